; A For loop whose range runs past the array's end writes every element up to the last one and stops
; with the error at the first index out of range.
Dim a(3)
For i = 1 To 6
  a(i) = i * 2
  DebugLog a(i)
Next
;> 2
;> 4
;> 6
;! exit 1
;! stderr Array index out of bounds (run again with krandle run --debug to see the line)
