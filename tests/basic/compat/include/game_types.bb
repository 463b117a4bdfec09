; Types and functions of hobby_game.bb.
Type Alien
  Field x#, speed#, kind$ = "scout"
  Field hp = 2, shield% = True
End Type

Function Points(kind$)
  Select kind$
    Case "scout" : Return 10
    Case "drone" : Return 25
    Default : Return 100
  End Select
End Function

Function CountAliens()
  For a.Alien = Each Alien : n = n + 1 : Next
  Return n
End Function

Function Describe$(a.Alien)
  If a = Null Then Return "none"
  Return a\kind + "@" + Int a\x + " hp " + a\hp + " shield " + a\shield
End Function
