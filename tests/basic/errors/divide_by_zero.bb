; Integer division and Mod by zero are run-time errors; float division gives infinity.
DebugLog 1 / 0.0
x = 0
DebugLog 7 Mod x
;> INFINITY
;! exit 1
;! stderr Integer divide by zero
