Function Shared()
  Return 42
End Function
