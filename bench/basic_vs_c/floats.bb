; Float math: a small physics loop with Sqr.
t = MilliSecs()
x# = 0 : y# = 0 : vx# = 1.5 : vy# = 0.5
For i = 1 To 3000000
  vx = vx * 0.999 + 0.001 : vy = vy - 0.01
  x = x + vx : y = y + vy
  If y < 0 Then y = -y : vy = -vy * 0.9
  d# = d + Sqr(x * x + y * y) * 0.000001
Next
DebugLog MilliSecs() - t
DebugLog d
