; Without debugging, the same error has the run-time's message and a hint to run again with --debug;
; a negative index is out too.
Dim a(3, 2)
a(3, 2) = 1
DebugLog a(3, 2)
a(1, -1) = 1
;> 1
;! exit 1
;! stderr Array index out of bounds (run again with krandle run --debug to see the line)
;! nostderr array_bounds.bb
