; Peek and Poke in loops that hold a bank's view: inside the bank they read and write it, outside it a
; Peek gives 0 and a Poke does nothing, and a bank that grows in the loop (its bytes moved) is seen at
; its new place and size.
b = CreateBank(8)
For i = -1 To 8
  PokeByte b, i, i + 1
Next
For i = -1 To 8
  s = s * 10 + PeekByte(b, i)
Next
DebugLog s
For i = 0 To 3
  PokeShort b, i * 2, 1000 + i
  PokeFloat b, 4, i * 0.5
  ResizeBank b, BankSize(b) + 4
  PokeInt b, BankSize(b) - 4, i
Next
DebugLog BankSize(b) + " " + PeekShort(b, 6) + " " + PeekFloat(b, 4) + " " + PeekInt(b, 20) + " " + PeekInt(b, 21)
FreeBank b
;> 123456780
;> 24 16320 1.500000 3 0
