; Include: types, constants and functions of another file; a file included twice is read once;
; the path is relative to the including file, with either slash.
Include "include/shapes.bb"
Include "include\shapes.bb"
s.Shape = New Shape
s\sides = TRIANGLE
DebugLog Describe(s)
;> shape with 3 sides
