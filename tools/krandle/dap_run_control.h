// When a program under the debug adapter stops: at a breakpoint's line, after a step over, into or out
// of a call, on a pause request, or on entry. Fed every statement the program reaches; the adapter
// holds its lock around every call.
#pragma once
#include <cstddef>
#include <map>
#include <set>

namespace dap {

// Where a statement is: its file and line, and how many functions are running (the main program is 1).
struct Place {
  int file = -1, line = 0;
  size_t depth = 0;
  bool operator==(const Place& o) const { return file == o.file && line == o.line && depth == o.depth; }
};

class RunControl {
 public:
  enum class Reason { None, Entry, Breakpoint, Step, Pause };
  enum class Mode { Continue, StepIn, StepOver, StepOut };

  void setBreakpoints(int file, std::set<int> lines) { breakpoints_[file] = std::move(lines); }
  void stopOnEntry() { entry_ = true; }
  void pause() { pause_ = true; }
  // Runs on from `from` (where the program stopped).
  void resume(Mode mode, const Place& from) { mode_ = mode, from_ = from, pause_ = false; }
  // The program reached a statement: why it stops there, or None.
  Reason atStatement(const Place& here);

 private:
  std::map<int, std::set<int>> breakpoints_;
  Mode mode_ = Mode::Continue;
  Place from_, last_;
  bool entry_ = false, pause_ = false;
};

}  // namespace dap
