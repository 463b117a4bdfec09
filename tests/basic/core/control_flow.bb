; If (one-line and block, ElseIf), While, Repeat/Until/Forever, For (steps, float counters, bound
; evaluated once), Exit (also from inside Select), Select, Goto and Gosub.
x = 5
If x > 3 Then DebugLog "big" : DebugLog "still" Else DebugLog "small" : DebugLog "never"
If x < 3 Then DebugLog "never" Else DebugLog "else " + x
If x = 5 Then If x > 9 Then DebugLog "no" Else DebugLog "nested else"
For v = 1 To 4
  If v = 1
    DebugLog "one"
  ElseIf v = 2 Then
    DebugLog "two"
  Else If v = 3
    DebugLog "three"
  Else
    DebugLog "more"
  EndIf
Next
s$ = ""
For i = 10 To 1 Step -3 : s = s + i + "," : Next
DebugLog s + " after " + i
s = ""
For f# = 0 To 1 Step 0.25 : s = s + f + ";" : Next
DebugLog s
n = 3 : s = ""
For i = 1 To n : n = 10 : s = s + i : Next
DebugLog s
For i = 5 To 1 : DebugLog "never" : Next
i = 0
While i < 100
  i = i + 1
  If i = 7 Then Exit
Wend
DebugLog "while " + i
Repeat : i = i - 2 : Until i < 0
DebugLog "until " + i
Repeat
  i = i + 1
  Select i
    Case 3 : Exit
  End Select
Forever
DebugLog "forever " + i
For i = 1 To 6
  Select i Mod 4
    Case 0 : s = "zero"
    Case 1, 3 : s = "odd"
    Default : s = "two"
  End Select
  DebugLog i + " " + s
Next
Select "b" + "c"
  Case "a"
    DebugLog "a"
  Case "b" + "c"
    DebugLog "bc"
End Select
Select 2.5
  Case 2 : DebugLog "2"
  Case 2.5 : DebugLog "2.5"
End Select
count = 0
.again
count = count + 1
If count < 3 Then Goto again
DebugLog "goto " + count
Gosub twice
Gosub twice
DebugLog "gosub " + count
Goto done
DebugLog "skipped"
.twice
count = count * 2
Return
.done
DebugLog "end"
End
DebugLog "after End"
;> big
;> still
;> else 5
;> nested else
;> one
;> two
;> three
;> more
;> 10,7,4,1, after -2
;> 0.000000;0.250000;0.500000;0.750000;1.000000;
;> 123
;> while 7
;> until -1
;> forever 3
;> 1 odd
;> 2 two
;> 3 odd
;> 4 zero
;> 5 odd
;> 6 two
;> bc
;> 2.5
;> goto 3
;> gosub 12
;> end
