; Custom types and their lists: New, fields of every kind (vectors and objects included), For Each,
; First/Last/After/Before, Insert, Delete during For Each, Delete Each, handles, Str of an object.
Type Alien
  Field x#, y#, name$, hp
  Field target.Alien, trail[3]
End Type
Type Other
  Field v
End Type
For i = 1 To 4
  a.Alien = New Alien
  a\x = i * 10 : a\name = "A" + i : a\hp = i : a\trail[i - 1] = i * i
Next
For a = Each Alien : a\x = a\x + 0.5 : Next
s$ = "" : For a = Each Alien : s = s + a\name + "=" + a\x + "," + a\trail[a\hp - 1] + " " : Next
DebugLog s + "|"
f.Alien = First Alien : l.Alien = Last Alien
DebugLog f\name + " " + l\name + " " + After(f)\name + " " + Before(l)\name + " " + (After(l) = Null)
Insert l Before f
Insert f After After(f)
s = "" : For a = Each Alien : s = s + a\name : Next
DebugLog s + "|"
f\target = l : l\target = l
DebugLog Str(l)
DebugLog Str(Null) + " " + Str(New Other)
h = Handle(f)
DebugLog h + " " + Handle(f) + " " + Handle(l) + " " + (Object.Alien(h) = f) + " " + (Object.Other(h) = Null) + " " + (Object.Alien(99) = Null)
For a = Each Alien
  If a\hp Mod 2 = 0 Then Delete a
Next
s = "" : For a = Each Alien : s = s + a\name : Next
DebugLog "odd " + s
Delete f
DebugLog (f = Null) + " " + Handle(f) + " " + (Object.Alien(h) = Null) + " " + (f <> Null)
n = 0 : For a = Each Alien : n = n + 1 : Next
DebugLog "left " + n
Delete Each Alien
DebugLog (First Alien = Null) + " " + (Last Other <> Null)
Delete Each Other
a = Null : f = Null : l = Null : s = ""
RuntimeStats
;> A1=10.500000,1 A2=20.500000,4 A3=30.500000,9 A4=40.500000,16 |
;> A1 A4 A2 A3 1
;> A4A2A1A3|
;> [40.500000,0.000000,"A4",4,[ROOT],???]
;> [NULL] [0]
;> 1 1 2 1 1 1
;> odd A1A3
;> 1 0 1 0
;> left 1
;> 1 1
;! stderr Active strings:0
;! stderr Active objects:0
;! stderr Unreleased Objects:0
