; Data, Read into every kind of place, Restore to a label and to the start; reading past the end is
; the run-time error "Out of data".
Type Item
  Field name$, cost#
End Type
Dim table(2)
Const BASE = 100
Read a, b#, c$
DebugLog a + " " + b + " " + c
For i = 0 To 2 : Read table(i) : Next
DebugLog table(0) + table(1) + table(2)
it.Item = New Item
Read it\name, it\cost
DebugLog it\name + " " + it\cost
Restore numbers
Read s$, f, g#
DebugLog s + " " + f + " " + g
Restore
Read a : DebugLog a
Restore strings
ReadAll()
Function ReadAll()
  Repeat
    Read s$
    DebugLog s
  Forever
End Function
Data 1, -2.5, "text"
Data 10, 20, BASE + 30
.items
Data "lamp", 9.75
.numbers
Data 42, 2.75, "1e3"
.strings
Data "x", 7
;> 1 -2.5 text
;> 160
;> lamp 9.750000
;> 42 2 1000.000000
;> 1
;> x
;> 7
;! exit 1
;! stderr Out of data
