; Include: types, constants and functions of another file; a file included twice is read once;
; the path is relative to the including file, with either slash, its case matched where it differs.
Include "include/shapes.bb"
Include "INCLUDE\Shapes.bb"
s.Shape = New Shape
s\sides = TRIANGLE
DebugLog Describe(s)
;> shape with 3 sides
