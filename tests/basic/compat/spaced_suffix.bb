; A space before a type suffix still gives the name its type.
Local speed # = 2.5
name $ = "Zed"
Global lives % = 3
DebugLog speed * 2 + " " + name + " " + lives
Function Half# (x #)
  Return x / 2
End Function
DebugLog Half(3)
;> 5.000000 Zed 3
;> 1.500000
;! stderr spaced_suffix.bb:2:7: warning: a space before the type suffix: taken as speed#
