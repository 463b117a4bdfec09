; Object lists: create, walk with For Each, delete.
Type P
  Field x#, y#, vx#
End Type
t = MilliSecs()
For k = 1 To 500
  For i = 1 To 1000 : p.P = New P : p\vx = i : Next
  For r = 1 To 10
    For p = Each P : p\x = p\x + p\vx : Next
  Next
  For p = Each P : total# = total + p\x : Next
  Delete Each P
Next
DebugLog MilliSecs() - t
DebugLog total
