; Warnings by default: the forgotten Global (a function assigns a name the main program uses, so it
; assigns a local of its own). Reading a fresh local is an idiom, reported only with --warn.
score = 10
AddPoints()
DebugLog "score=" + score
Function AddPoints()
  score = score + 5
  For i = 1 To 2 : Next
  DebugLog "inside=" + score + " " + total
End Function
For i = 1 To 1 : Next
;> inside=5 0
;> score=10
;! stderr warnings.bb:7:3: warning: 'score' is also used in the main program, but without a Global declaring it this function assigns a local variable of its own
;! nostderr is read before anything is assigned
;! nostderr 'i' is also used
