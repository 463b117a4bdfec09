; A freed font is refused with its message outside debug mode too.
Graphics 64, 64, 32, 2
f = LoadFont("courier", 12)
DebugLog "small id " + (f > 0 And f < 1000000)
SetFont f
FreeFont f
SetFont f
DebugLog "not reached"
;> small id 1
;! exit 1
;! stderr Font does not exist
;! nostderr Illegal memory address
