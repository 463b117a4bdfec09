; A million strings and a million objects built and dropped: nothing is left behind.
Type Particle
  Field x#, label$, nxt.Particle
End Type
Churn(1000000)
RuntimeStats
Function Churn(n)
  Local s$, total
  For i = 1 To n
    s = "p" + i + ":" + Str(i * 0.5)
    p.Particle = New Particle
    p\label = s + Upper(s)
    p\nxt = First Particle
    total = total + Len(p\label)
    If i Mod 3 = 0 Then Delete Each Particle
  Next
  Delete Each Particle
  DebugLog total
End Function
;>~ \d+
;! stderr Active strings:0
;! stderr Active objects:0
;! stderr Unreleased Objects:0
