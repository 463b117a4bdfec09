; Bank handles are small ids; Peek and Poke, which compiled code calls directly, refuse a freed bank
; outside debug mode too. FreeBank of a freed bank is ignored. CallDLL passes banks by their handles.
b = CreateBank(16)
DebugLog "small id " + (b > 0 And b < 1000000)
PokeInt b, 4, 1234
DebugLog "peek " + PeekInt(b, 4)
FreeBank b
FreeBank b
PokeInt b, 4, 1
DebugLog "not reached"
;> small id 1
;> peek 1234
;! exit 1
;! stderr krBank does not exist
;! nostderr Illegal memory address
