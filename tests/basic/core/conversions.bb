; Conversions: float text, float to integer rounding (ties to even), text to numbers, suffix types.
Local i, f#, s$
DebugLog 0.0 + " " + -0.0 * 1 + " " + 1.0 + " " + 0.5 + " " + 0.000001 + " " + 9999999.0
DebugLog 10000000.0 + " " + -1.0 + " " + -123.25 + " " + 1e10 + " " + 5e-7 + " " + -0.05
i = 2.5 : DebugLog i
i = 3.5 : DebugLog i
i = -2.5 : DebugLog i
i = 2.6 : DebugLog i
DebugLog Int(0.5) + " " + Int(1.5) + " " + Int(-1.5) + " " + Int("  42abc") + " " + Int("abc")
f = 7 : DebugLog f
f = "2.5e2xyz" : DebugLog f
i = "-17" : DebugLog i
s = 12 : DebugLog s + s
s = 1.25 : DebugLog s
DebugLog Float(3) / 2 + " " + Float("1e3")
DebugLog Str(42) + Str(1.5) + Str("x")
n# = 1 / 3.0 : DebugLog n
k% = 9 : DebugLog k / 2
DebugLog 16777217.0
DebugLog Sqr(2) + " " + Sin(90) + " " + Floor(-1.5) + " " + Ceil(1.2)
DebugLog Abs(-3) + " " + Abs(-2.5) + " " + Sgn(-4) + " " + Sgn(0.0) + " " + Abs(-2147483648)
DebugLog $FF + " " + $FFFFFFFF + " " + %1010 + " " + .5 + " " + 2. + " " + 1.5e3
DebugLog True + False + " " + Pi
;> 0.000000 -0.000000 1.000000 0.500000 0.000001 9999999.000000
;> 1.e+007 -1. -123.25 1.e+010 5.e-007 -5.e-002
;> 2
;> 4
;> -2
;> 3
;> 0 2 -2 42 0
;> 7.000000
;> 250.000000
;> -17
;> 1212
;> 1.250000
;> 1.500000 1000.000000
;> 421.500000x
;> 0.333333
;> 4
;> 1.677722e+007
;> 1.414214 1.000000 -2. 2.000000
;> 3 2.500000 -1 0.000000 -2147483648
;> 255 -1 10 0.500000 2.000000 1500.000000
;> 1 3.141593
