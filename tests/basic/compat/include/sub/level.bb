; Included from a folder below the main program; its own include sits beside the main program.
Include "include/shared.bb"
Function LevelName$()
  Return "level one"
End Function
