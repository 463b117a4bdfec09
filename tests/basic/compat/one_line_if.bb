; One-line ElseIf chains, and a block If written on one line.
For a = 1 To 4
  If a = 1 Then s$ = "one" ElseIf a = 2 Then s$ = "two" ElseIf a = 3 s$ = "three" Else s$ = "many"
  DebugLog s$
Next
x = 1
If x : DebugLog "block 1" : DebugLog "block 2" : EndIf
If x = 0 : DebugLog "not shown" : Else : DebugLog "else part" : End If
If x Then : DebugLog "then block" : EndIf
If x : If x = 2 Then DebugLog "inner" : EndIf
DebugLog "after"
;> one
;> two
;> three
;> many
;> block 1
;> block 2
;> else part
;> then block
;> after
