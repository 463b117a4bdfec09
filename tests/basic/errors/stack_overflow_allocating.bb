; A recursion that allocates on every level runs out of stack, often inside the allocator while it
; holds its lock: the run still ends at once with the fault's message and code 1, without touching the
; heap again (which would wait on that lock for ever).
;@ timeout 60
;! exit 1
;! stderr Stack overflow!
;! nostderr Program has ended
Function Dive(depth)
	Local v[15]
	v[depth Mod 16] = depth
	Return Dive(depth + 1) + v[0]
End Function
Print Dive(1)
