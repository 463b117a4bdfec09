// A Debugger that ignores every event. The standalone executable, the krandle tool, the benchmarks and
// the tests derive from it and override only the events they show or record.
#pragma once
#include "krandle/host.h"

class QuietDebugger : public krandle::Debugger {
 public:
  void debugRun() override {}
  void debugStop() override {}
  void debugStmt(int, int) override {}
  void debugEnter(int, int, int) override {}
  void debugLeave() override {}
  void debugInfo(const char*) override {}
  void debugError(const char*) override {}
  void debugLog(const char*) override {}
  int debugSys(void*) override { return 0; }
};
