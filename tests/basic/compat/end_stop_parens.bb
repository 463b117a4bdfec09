; End() and Stop() with empty parentheses, as Cls() is written.
DebugLog "start"
If False Then Stop()
Finish()
DebugLog "never"
Function Finish()
  DebugLog "finishing"
  End()
End Function
;> start
;> finishing
