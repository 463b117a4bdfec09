; Fields with initial values (constant expressions, set by New), and a Const as the size of a field
; vector.
Const SLOTS = 3, START# = 2.5
Type Door
  Field open% = True, name$ = "none", speed# = START * 2
  Field item[SLOTS], hits = SLOTS + 1
  Field nxt.Door = Null, plain
End Type
d.Door = New Door
DebugLog d\open + " " + d\name + " " + d\speed + " " + d\hits + " " + d\plain
For i = 0 To SLOTS
  d\item[i] = i * 10
Next
DebugLog d\item[SLOTS]
d\name = "front"
e.Door = New Door
DebugLog e\name + " " + d\name
Delete d
DebugLog Str(e)
;> 1 none 5.000000 4 0
;> 30
;> none front
;> [1,"none",5.000000,???,4,[NULL],0]
