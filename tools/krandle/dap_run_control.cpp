// Stopping decisions of the debug adapter.
#include "tools/krandle/dap_run_control.h"

namespace dap {

RunControl::Reason RunControl::atStatement(const Place& here) {
  // A line of several statements is one stop: the rest of it runs on.
  const bool newLine = !(here == last_);
  last_ = here;
  Reason reason = Reason::None;
  if (entry_) {
    reason = Reason::Entry;
  } else if (pause_) {
    reason = Reason::Pause;
  } else if (newLine && breakpoints_.count(here.file) && breakpoints_[here.file].count(here.line)) {
    reason = Reason::Breakpoint;
  } else {
    const bool sameLine = here.file == from_.file && here.line == from_.line;
    switch (mode_) {
      case Mode::StepIn:
        if (!(here == from_)) reason = Reason::Step;
        break;
      case Mode::StepOver:
        if (here.depth < from_.depth || (here.depth == from_.depth && !sameLine)) reason = Reason::Step;
        break;
      case Mode::StepOut:
        if (here.depth < from_.depth) reason = Reason::Step;
        break;
      case Mode::Continue:
        break;
    }
  }
  if (reason != Reason::None) entry_ = pause_ = false, mode_ = Mode::Continue;
  return reason;
}

}  // namespace dap
