; A vector parameter takes a Local, Global or field vector of its size and element type by reference.
Global totals[3]
Type Bag
  Field weights#[3]
End Type
Function Sum(v[3])
  For i = 0 To 3 : s = s + v[i] : Next
  Return s
End Function
Function Scale(w#[3], k#)
  For i = 0 To 3 : w[i] = w[i] * k : Next
End Function
Function Fill(v[3], start)
  For i = 0 To 3 : v[i] = start + i : Next
  DebugLog "sum inside " + Sum(v)
End Function
Local mine[3]
Fill mine, 10
DebugLog Sum(mine)
Fill(totals, 1)
DebugLog Sum(totals) + " " + totals[3]
b.Bag = New Bag
b\weights[2] = 1.5
Scale b\weights, 2
DebugLog b\weights[2]
;> sum inside 46
;> 46
;> sum inside 10
;> 10 4
;> 3.000000
