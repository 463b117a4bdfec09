; Two statements on one line without ':' where one plainly ends and the next begins: accepted with a
; warning, both in the branch or loop where they stand.
x = 0
While x < 3 x = x + 1 : Wend
DebugLog "x=" + x
If x = 3 Then y = 1 z = 2
DebugLog "y=" + y + " z=" + z
If x = 4 Then y = 5 z = 6
DebugLog "y=" + y + " z=" + z
For i = 1 To 2 DebugLog "i=" + i : Next
a = 1 b = 2
DebugLog a + b
;> x=3
;> y=1 z=2
;> y=1 z=2
;> i=1
;> i=2
;> 3
;! stderr missing_colon.bb:4:13: warning: no ':' before 'x': taken as the start of a new statement
;! stderr missing_colon.bb:6:21: warning: no ':' before 'z'
;! stderr missing_colon.bb:10:16: warning: no ':' before 'DebugLog'
;! stderr missing_colon.bb:11:7: warning: no ':' before 'b'
