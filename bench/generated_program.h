// A generated BASIC program of about `lines` lines (a type, a global, functions with locals, loops,
// Select and calls) for the benchmarks that compile or analyse programs of a given size.
#pragma once
#include <string>

inline std::string generateProgram(int lines) {
  std::string s = "Type Thing\n  Field x#, y#, name$, hits[3]\nEnd Type\nGlobal total\n";
  int n = 4, f = 0;
  while (n < lines) {
    std::string name = "Work" + std::to_string(++f);
    s += "Function " + name + "(a, b# = 1.5, c$ = \"x\")\n";
    s += "  Local t.Thing = New Thing\n";
    s += "  For i = 1 To a\n    t\\x = t\\x + b * i : t\\name = c + i\n    If i Mod 3 = 0 Then total = total "
         "+ 1\n  Next\n";
    s += "  Select a\n    Case 1 : Return 1\n    Case 2, 3 : Return Len(t\\name)\n    Default : Delete t\n  "
         "End Select\n";
    s += "  Return a * 2\nEnd Function\n";
    s += name + "(" + std::to_string(f % 7) + ")\n";
    n += 14;  // lines per function, its call included
  }
  return s;
}
