; In a debug build the bounds errors name the array or vector, the index and the extent; in a
; two-dimensional array, also the dimension.
;@ debug
Type T
  Field v[2]
End Type
Dim grid(3, 2)
grid(3, 2) = 1
t.T = New T
t\v[2] = grid(3, 2)
DebugLog t\v[2]
If t\v[2] = 1 Then grid(1, 3) = 0
;> 1
;! exit 1
;! stderr field_vector_bounds_debug.bb:12:20: Array index out of bounds: index 3 in dimension 2 of grid (indices 0 to 2)
