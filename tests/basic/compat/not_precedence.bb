; Not applies to the whole comparison after it, wherever it stands, and to one operand of And/Or.
Type Snake
  Field dir
End Type
a = 1 : b = 2 : x = 0
DebugLog Not a = b
DebugLog Not a = 1
DebugLog Not x + 1
DebugLog Not x - x
DebugLog (Not a And b) + " " + (Not x And b) + " " + (Not x Or b)
DebugLog Not a > 5 Or b = 2
DebugLog 1 + Not a = 2
DebugLog Not Not a = a
s$ = ""
DebugLog Not s$ = "x"
; A loop that waits for a count: with Not binding to `n` alone it never ended.
n = 0
While Not n = 3
  n = n + 1
Wend
DebugLog "n=" + n
; A Snake turns only when it is not already going that way.
sn.Snake = New Snake
sn\dir = 1
If Not sn\dir = 2 Then sn\dir = 2
DebugLog "dir=" + sn\dir
If Not sn = Null Then DebugLog "snake exists"
Repeat
  k = k + 1
Until Not k < 4
DebugLog "k=" + k
Const LIMIT = 2
DebugLog Not LIMIT = 2
;> 1
;> 0
;> 0
;> 1
;> 0 0 3
;> 1
;> 2
;> 1
;> 1
;> n=3
;> dir=2
;> snake exists
;> k=4
;> 0
