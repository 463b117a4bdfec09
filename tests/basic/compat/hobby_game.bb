; A small game of the kind people publish, written the loose way they write: includes, types with
; initial values, one-line Ifs with ElseIf, Select/Case, Data with Restore, Gosub, Not before a
; comparison, Float without parentheses, and statements without ':' between them.
Include "include/game_types.bb"

Const MAXWAVE = 3, TITLE$ = "Space Raid"
Global score, wave = 1, hiscore% = 0
Dim board$(MAXWAVE)

DebugLog TITLE$ + " - " + Upper("start")
Restore waves
For w = 1 To MAXWAVE
  Read count, kind$, speed#
  board$(w) = kind$
  For n = 1 To count
    a.Alien = New Alien
    a\kind = kind$ : a\x = n * 10 a\speed = speed
  Next
Next

Gosub report
frame = 0
While Not frame = 5
  frame = frame + 1
  For a.Alien = Each Alien
    a\x = a\x + a\speed
    If a\x > 40 Then a\hp = a\hp - 1 ElseIf a\x > 30 Then a\shield = False Else a\shield = True
    If a\hp <= 0 Then score = score + Points(a\kind) : Delete a
  Next
Wend
Gosub report

Select board$(2)
  Case "drone" : DebugLog "wave 2 is drones"
  Case "tank", "boss"
    DebugLog "wave 2 is heavy"
  Default
    DebugLog "wave 2 is unknown"
End Select

ratio# = Float score / CountAliens()
DebugLog "ratio " + ratio
If score > hiscore Then hiscore = score : DebugLog "new hiscore " + hiscore
End()

.report
DebugLog "aliens " + CountAliens() + " score " + score + " " + Describe$(First Alien)
Return

.waves
Data 2, "scout", 12.5
Data 3, "drone", 4
Data 1, "boss", 1.5
;> Space Raid - START
;> aliens 6 score 0 scout@10 hp 2 shield 1
;> aliens 3 score 45 drone@30 hp 2 shield 1
;> wave 2 is drones
;> ratio 15.000000
;> new hiscore 45
;! stderr hobby_game.bb:17:35: warning: no ':' before 'a': taken as the start of a new statement
;! nostderr is also used in the main program
