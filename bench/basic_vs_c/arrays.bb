; Array sums: fill a Dim array and a vector, sum them many times. Prints its milliseconds.
Dim a(9999)
Local v[99]
For i = 0 To 9999 : a(i) = i : Next
For i = 0 To 99 : v[i] = i : Next
t = MilliSecs()
For k = 1 To 30000
  For i = 0 To 9999 : s = s + a(i) : Next
  For i = 0 To 99 : s = s + v[i] : Next
Next
DebugLog MilliSecs() - t
DebugLog s
