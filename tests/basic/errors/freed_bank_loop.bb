; A loop over a bank that no longer exists stops with the error at its first Poke.
b = CreateBank(4)
FreeBank b
For i = 0 To 3
  DebugLog i
  PokeByte b, i, 1
Next
;> 0
;! exit 1
;! stderr krBank does not exist (run again with krandle run --debug to see the line)
