;@ debug
Type T
  Field v[2]
End Type
t.T = New T
t\v[2] = 5
DebugLog t\v[2]
Local w[1]
w[2] = 1
;> 5
;! exit 1
;! stderr vector_bounds.bb:9:1: Vector index out of bounds: w[2] (indices 0 to 1)
