; Float, Int and Str without parentheses bind like a sign: Float a / b is Float(a) / b.
a = 7 : b = 2 : f# = 2.5
DebugLog Float a / b
DebugLog Int f * 3
DebugLog Str a + Str b
DebugLog Int 3.5 + Int 2.5
DebugLog "Lives: " + Str a
DebugLog Float -a
DebugLog Int(f) + Int (f) + " " + Str$ b
;> 3.500000
;> 6
;> 72
;> 6
;> Lives: 7
;> -7.
;> 4 2
