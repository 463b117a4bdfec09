; A type tag on a field access that matches the field's type is accepted; a suffix that differs from
; the field's declared type is a warning, and the declared type wins.
Type Node
  Field value, nxt.Node
  Field speed, label$
End Type
a.Node = New Node
a\nxt.Node = New Node
a\nxt\value = 5
DebugLog a\nxt.Node\value
a\speed# = 3.7
DebugLog a\speed
a\speed% = a\speed# + 1
DebugLog a\speed
;> 5
;> 4
;> 5
;! stderr field_access_types.bb:11:2: warning: field 'speed' is an integer: the suffix # is ignored
