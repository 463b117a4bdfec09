; Every operator on integers, floats and strings, with the precedence of the language.
DebugLog 7 + 2 * 3 - 1
DebugLog (7 + 2) * 3
DebugLog 7 / 2 + " " + -7 / 2 + " " + 7 Mod 3 + " " + -7 Mod 3 + " " + 7 Mod -3
DebugLog 7 / 2.0 + " " + 7.5 Mod 2 + " " + -7.5 Mod 2
DebugLog 2 ^ 10 + " " + 2 ^ 0.5 + " " + -2 ^ 2
DebugLog (1 Shl 4) + " " + (1 Shl 33) + " " + (-16 Sar 2) + " " + (-16 Shr 28)
DebugLog (12 And 10) + " " + (12 Or 10) + " " + (12 Xor 10) + " " + ~0 + " " + ~5
DebugLog (Not 0) + " " + (Not 5) + " " + (Not 0.0) + " " + (Not 1 = 2)
DebugLog (1 < 2) + " " + (2 < 1) + " " + (1 <= 1) + " " + (1 >= 2) + " " + (1 <> 1) + " " + (1.5 > 1)
DebugLog ("abc" < "abd") + " " + ("ab" < "abc") + " " + ("b" > "abc") + " " + ("x" = "x") + " " + (Chr(200) > "z")
DebugLog 2147483647 + 1
DebugLog -2147483648 / -1
DebugLog 1 = 1 And 2 = 2
DebugLog "n=" + 5 + " f=" + 1.5 + " " + (1 + 2) + "3"
DebugLog 10 - 2 - 3 + " " + 100 / 10 / 5 + " " + 2 ^ 3 ^ 2
DebugLog 3 * -2 + " " + - -4 + " " + +5
i = 5 : f# = 2.5
DebugLog i * f + " " + i / 2 + " " + f / 2 + " " + i Mod 2
;> 12
;> 27
;> 3 -3 1 -1 1
;> 3.500000 1.500000 -1.5
;> 1024.000000 1.414214 -4.
;> 16 2 -4 15
;> 8 14 6 -1 -6
;> 1 0 1 1
;> 1 0 1 0 0 1
;> 1 1 1 1 1
;> -2147483648
;> -2147483648
;> 1
;> n=5 f=1.500000 33
;> 5 2 64.000000
;> -6 4 5
;> 12.500000 2 1.250000 1
