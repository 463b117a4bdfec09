; String building: concatenate numbers and take them apart again.
t = MilliSecs()
For k = 1 To 20000
  s$ = ""
  For i = 1 To 50 : s = s + i + "," : Next
  n = n + Len(s) + Len(Mid(s, 10, 20))
Next
DebugLog MilliSecs() - t
DebugLog n
