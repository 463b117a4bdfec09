; An error in a statement after a call in it has returned is reported at the caller's line, in the
; caller, not at the last line the called function ran.
;@ debug
Dim aliens(5)
x = aliens(Offset() + 3)
Function Offset()
  Return 4
End Function
;! exit 1
;! stderr after_call_debug.bb:5:1: Array index out of bounds: aliens(7) (indices 0 to 5)
