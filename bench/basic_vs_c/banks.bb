; Bank access: fill a bank with PokeInt and sum it with PeekInt.
b = CreateBank(40000)
t = MilliSecs()
For k = 1 To 3000
  For i = 0 To 9999 : PokeInt b, i * 4, i + k : Next
  For i = 0 To 9999 : s = s + PeekInt(b, i * 4) : Next
Next
DebugLog MilliSecs() - t
DebugLog s
FreeBank b
