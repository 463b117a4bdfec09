// The debug adapter: one BASIC program, compiled with the debug hooks, run under the Debug Adapter
// Protocol.
//
// Two threads. The reader thread takes the client's requests and answers them; the program runs on the
// thread that called run() (the run-time's window belongs to it), and the adapter's Debugger is called
// there. When the program stops (a breakpoint, a step, a pause, a run-time error) its thread waits
// inside the Debugger call; the reader thread then reads its stack and variables, which stay as they are
// until the client lets it go on. Every piece of state the two threads share is under one lock.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "host/quiet_debugger.h"
#include "tools/krandle/dap_run_control.h"
#include "tools/krandle/dap_variables.h"
#include "tools/krandle/lsp_transport.h"
#include "tools/krandle/source_locations.h"

namespace dap {

using json = nlohmann::json;

class Session final : public QuietDebugger {
 public:
  explicit Session(lsp::Transport& transport) : transport_(transport) {}
  // Serves until the client disconnects or its input ends; returns the process's exit status.
  int run();
  // Sends what the program writes to its standard output as output events.
  void programOutput(const std::string& text);

  // The Debugger, called on the program's thread.
  void debugStmt(int a, int b) override;
  void debugEnter(int a, int b, int c) override;
  void debugLeave() override;
  void debugStop() override;
  void debugInfo(const char* message) override;
  void debugError(const char* message) override;
  void debugLog(const char* text) override;

 private:
  enum class State { Idle, Launched, Running, Ended };

  void readRequests();
  void handle(const json& message);
  void request(const std::string& command, const json& arguments, json& body);
  void send(json message);
  void respond(const json& request, bool success, const json& body, const std::string& error = "");
  void event(const std::string& name, const json& body = json::object());
  void output(const std::string& category, const std::string& text);

  void launch(const json& arguments);
  json setBreakpoints(const json& arguments);
  json breakpointsOf(const std::string& canonical);
  void resume(RunControl::Mode mode);
  json stackTrace(const json& arguments);
  void endProgram();
  // Waits on the program's thread until the client lets it go on (the lock held).
  void stopHere(std::unique_lock<std::mutex>& lock, const std::string& reason, const std::string& text,
                bool framesLive);
  Place place() const;

  lsp::Transport& transport_;
  std::mutex sendMutex_;
  int seq_ = 0;

  std::mutex mutex_;
  std::condition_variable changed_;
  State state_ = State::Idle;
  bool configured_ = false;  // configurationDone arrived
  bool stopped_ = false;     // the program waits in a Debugger call
  bool ending_ = false;      // the client asked for the end: no more stops
  bool quit_ = false;        // disconnected, or the input ended
  bool failed_ = false;      // a run-time error ended the program
  bool framesLive_ = false;  // while stopped: the program's frames are there to read
  RunControl control_;
  SourceLocations locations_;
  ProgramVariables variables_;
  std::vector<std::string> canonicalFiles_;  // the program's files by index, as real paths
  // Breakpoints as the client set them (real path -> lines), kept for files not yet compiled.
  std::map<std::string, std::vector<int>> requested_;
  int nextBreakpointId_ = 1;
  std::map<std::pair<std::string, int>, int> breakpointIds_;

  void (*entry_)() = nullptr;
  std::string arguments_;
};

}  // namespace dap
