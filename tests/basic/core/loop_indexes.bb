; Loops whose bounds prove their index checks give what checked loops give: nested loops that leave
; early, a downward Step, a vector, a two-dimensional array, an array read from two loops at once, and
; a loop that never runs.
Dim a(9), b(9, 2)
Local v[9]
For i = 0 To 9
  a(i) = i : v[i] = 10 - i
  For j = 0 To 2
    b(i, j) = i * j
    If j = 1 Then Exit
  Next
Next
s = 0
For i = 9 To 0 Step -2
  s = s + a(i) * v[i] + b(i, 1) + b(i, 2)
Next
DebugLog s
For i = 0 To 9
  For j = 0 To 9
    If a(j) > i Then Exit
    s = s + v[j] * a(i)
  Next
Next
DebugLog s
For i = 5 To 20 Step 3
  If i > 9 Then Exit
  s = s + a(i)
Next
DebugLog s
For i = 20 To 10
  s = s + a(i)
Next
DebugLog s + i
; Texts that look like the checks and labels of the generated C stay as written.
For i = 0 To 0
  a(i) = i
  For j = 1 To 1 : Next
  DebugLog "ka(l_i, kax_a[0]) kv(l_v, l_i, 10) kbrk17 kbrk18"
Next
;> 110
;> 2255
;> 2268
;> 2288
;> ka(l_i, kax_a[0]) kv(l_v, l_i, 10) kbrk17 kbrk18
