; Dim arrays (one and more dimensions, every element type, Dim again clears, Dim inside a function)
; and vectors (local, global, field; of strings and objects).
Type Unit
  Field id, tags$[2]
End Type
Dim grid(3, 4)
Dim names$(2), speeds#(1), squad.Unit(2)
Global w#[3]
For x = 0 To 3 : For y = 0 To 4 : grid(x, y) = x * 10 + y : Next : Next
DebugLog grid(2, 3) + " " + grid(3, 4) + " " + grid(0, 0)
names(1) = "bob" : names$(2) = "al" : speeds(1) = 1.5
DebugLog names(1) + names(2) + names(0) + "|" + speeds(1) + " " + speeds(0)
squad(1) = New Unit : squad(1)\id = 7 : squad(1)\tags[2] = "x"
DebugLog squad(1)\id + squad(1)\tags[2] + squad(1)\tags[0] + "|" + (squad(0) = Null)
Regrid(5)
DebugLog grid(5, 5) + " " + grid(1, 1)
Local v[9]
For i = 0 To 9 : v[i] = i * i : Next
DebugLog v[9] + " " + v[0]
w[3] = 2.5 : DebugLog w[3] + " " + Total#()
Const SIZE = 4
Local z$[SIZE]
z[SIZE] = "last" : DebugLog z[4]
DebugLog Counter() + Counter() + Counter()
Dim names$(1)
DebugLog names(0) + names(1) + "|"
Delete Each Unit
Dim squad.Unit(0)
z[4] = "" : names(0) = ""
RuntimeStats
Function Regrid(n)
  Dim grid(n, n)
  grid(n, n) = n
End Function
Function Total#()
  For i = 0 To 3 : t# = t + w[i] : Next
  Return t
End Function
Function Counter()
  Local c[0]
  c[0] = c[0] + 1
  Return c[0]
End Function
;> 23 34 0
;> bobal|1.500000 0.000000
;> 7x|1
;> 5 0
;> 81 0
;> 2.500000 2.500000
;> last
;> 3
;> |
;! stderr Active strings:0
;! stderr Active objects:0
