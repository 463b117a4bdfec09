; A run-time error in a debug build names the file, line, column and function.
;@ debug
Dim aliens(5)
MoveAliens(3)
DebugLog "three moved"
MoveAliens(6)
DebugLog "never"
Function MoveAliens(n)
  For i = 0 To n
    aliens(i) = i
  Next
End Function
;> three moved
;! exit 1
;! stderr array_bounds_debug.bb:10:5: Array index out of bounds: aliens(6) (indices 0 to 5) (in function MoveAliens)
;! nostderr --debug
