;@ debug
Type T
  Field x
End Type
t.T = New T
Delete t
DebugLog "deleted"
Show(t)
Function Show(t.T)
  DebugLog t\x
End Function
;> deleted
;! exit 1
;! stderr null_object.bb:10:3: Object does not exist (in function Show)
