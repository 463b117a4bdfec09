; Functions: defaults (also a command's defaults), recursion, calls before the definition, calls as
; statements, locals against globals, string and object parameters and results, falling off the end.
Global calls
Type Node
  Field value, nxt.Node
End Type
DebugLog Fib(20) + " " + calls
DebugLog Join$() + "|" + Join$("a") + "|" + Join$("a", "b", 3)
DebugLog Half#(5) + " " + Nothing() + " " + Empty$() + "|" + (NoNode() = Null)
Bump 5
Bump()
DebugLog "calls " + calls
x = 1
Shadow()
DebugLog "x " + x
n.Node = Chain(4)
total = 0
While n <> Null : total = total + n\value : n = n\nxt : Wend
DebugLog "chain " + total
DebugLog Mid("abcdef", 3) + " " + Mid("abcdef", 2, 2) + " " + Instr("banana", "an") + " " + Instr("banana", "an", 3)
DebugLog Rand(1) + " " + Left(Str(Rnd(1) < 1), 1)
DebugLog Keep(New Node)\value
DebugLog Gone() = Null
Delete Each Node
Function Fib(n)
  calls = calls + 1
  If n < 2 Then Return n
  Return Fib(n - 1) + Fib(n - 2)
End Function
Function Join$(a$ = "x", b$ = "y", times = 1)
  Local r$
  For i = 1 To times : r = r + a + b : Next
  Return r
End Function
Function Half#(v#)
  Return v / 2
End Function
Function Nothing()
End Function
Function Empty$()
End Function
Function NoNode.Node()
End Function
Function Bump(by = 1)
  calls = calls + by
End Function
Function Shadow()
  x = 99
  Local calls = 1000
  calls = calls + 1
End Function
Function Chain.Node(length)
  If length = 0 Then Return Null
  n.Node = New Node
  n\value = length
  n\nxt = Chain(length - 1)
  Return n
End Function
Function Keep.Node(n.Node)
  n\value = 7
  Return n
End Function
Function Gone.Node()
  n.Node = New Node
  Delete n
  Return n
End Function
;> 6765 21891
;> xy|ay|ababab
;> 2.500000 0 |1
;> calls 21897
;> x 1
;> chain 10
;> cdef bc 2 4
;> 1 1
;> 7
;> 1
