; A loop counting down past a vector's start stops with the error at index -1.
Local v[3]
For i = 2 To -1 Step -1
  v[i] = i
  DebugLog v[i]
Next
;> 2
;> 1
;> 0
;! exit 1
;! stderr Vector index out of bounds (run again with krandle run --debug to see the line)
