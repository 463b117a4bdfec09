// The debug adapter's requests, events and the program's stops.
#include "tools/krandle/dap_session.h"

#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <thread>

#include "compiler/compile.h"
#include "host/compiled_code.h"
#include "host/linker.h"
#include "host/module_image.h"
#include "host/native_program.h"
#include "krandle/host.h"
#include "platform/backends.h"
#include "platform/program_directory.h"
#include "runtime/kr_error.h"

namespace dap {

namespace {

constexpr int kThreadId = 1;
constexpr int64_t kMaxFramesShown = 1000;
// How long a disconnect waits for the program to end before the adapter leaves anyway (a program
// inside a command that never polls its events cannot be ended otherwise).
constexpr auto kEndGrace = std::chrono::seconds(10);

std::string realPath(const std::string& path) {
  char real[PATH_MAX];
  return realpath(path.c_str(), real) ? std::string(real) : path;
}

std::string baseName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// A request's argument of the given kind, or the default when it is absent; a wrong kind is an error.
std::string stringArgument(const json& arguments, const char* name, bool required) {
  auto it = arguments.find(name);
  if (it == arguments.end() || it->is_null()) {
    if (required) throw std::invalid_argument(std::string("'") + name + "' is missing");
    return "";
  }
  if (!it->is_string()) throw std::invalid_argument(std::string("'") + name + "' must be a string");
  return it->get<std::string>();
}

int64_t intArgument(const json& arguments, const char* name, int64_t fallback) {
  auto it = arguments.find(name);
  if (it == arguments.end() || it->is_null()) return fallback;
  if (!it->is_number_integer()) throw std::invalid_argument(std::string("'") + name + "' must be an integer");
  return it->get<int64_t>();
}

bool boolArgument(const json& arguments, const char* name) {
  auto it = arguments.find(name);
  if (it == arguments.end() || it->is_null()) return false;
  if (!it->is_boolean()) throw std::invalid_argument(std::string("'") + name + "' must be true or false");
  return it->get<bool>();
}

// Stack a runaway recursion leaves when the adapter stops it: room enough to report the error and to wait
// for the client inside the Debugger call.
constexpr uintptr_t kStackReserve = 256 * 1024;

// The debug table's address in a linked program: a native program's symbol, or a module image's
// symbol offset from the start of its code block (which is its entry).
const intptr_t* debugTable(const std::vector<uint8_t>& bytes, void (*entry)()) {
  if (isNativeProgram(bytes.data(), bytes.size())) {
    size_t size = 0;
    return static_cast<const intptr_t*>(nativeProgramSymbol("__DEBUGINFO", size));
  }
  ModuleImage image;
  if (!parseModuleImage(bytes.data(), bytes.size(), image)) return nullptr;
  for (const ImageEntry& symbol : image.symbols)
    if (symbol.name == "__DEBUGINFO")
      return reinterpret_cast<const intptr_t*>(reinterpret_cast<const uint8_t*>(entry) + symbol.offset);
  return nullptr;
}

}  // namespace

// ---- the protocol ---------------------------------------------------------------------------------

void Session::send(json message) {
  std::lock_guard<std::mutex> lock(sendMutex_);
  message["seq"] = ++seq_;
  // Program text need not be UTF-8: bytes that are not go out as replacement characters.
  transport_.write(message.dump(-1, ' ', false, json::error_handler_t::replace));
}

void Session::respond(const json& request, bool success, const json& body, const std::string& error) {
  // The request's own fields are echoed only where they have the protocol's types.
  auto seq = request.find("seq");
  auto command = request.find("command");
  json response = {{"type", "response"},
                   {"request_seq", seq != request.end() && seq->is_number_integer() ? *seq : json(0)},
                   {"command", command != request.end() && command->is_string() ? *command : json("")},
                   {"success", success}};
  if (!body.is_null()) response["body"] = body;
  if (!success) {
    response["message"] = error;
    response["body"] = {{"error", {{"id", 1}, {"format", error}, {"showUser", true}}}};
  }
  send(std::move(response));
}

void Session::event(const std::string& name, const json& body) {
  send({{"type", "event"}, {"event", name}, {"body", body}});
}

void Session::output(const std::string& category, const std::string& text) {
  event("output", {{"category", category}, {"output", text}});
}

void Session::programOutput(const std::string& text) { output("stdout", text); }

void Session::readRequests() {
  std::string body, error;
  for (;;) {
    lsp::Transport::Read r = transport_.read(body, error);
    if (r != lsp::Transport::Read::Message) break;
    json message = json::parse(body, nullptr, false);
    // Anything but a request object has nothing to answer.
    if (!message.is_object() || !message.contains("type") || message["type"] != "request") continue;
    handle(message);
    std::lock_guard<std::mutex> lock(mutex_);
    if (quit_) break;
  }
  // Disconnected, or the client has gone: end the program and leave.
  std::unique_lock<std::mutex> lock(mutex_);
  quit_ = true;
  endProgram();
  if (state_ == State::Running && !changed_.wait_for(lock, kEndGrace, [&] { return state_ == State::Ended; }))
    std::_Exit(failed_ ? 1 : 0);  // a program that does not end cannot keep the adapter
  changed_.notify_all();
}

void Session::handle(const json& message) {
  auto command = message.find("command");
  if (command == message.end() || !command->is_string())
    return respond(message, false, nullptr, "no command");
  const json& arguments = message.contains("arguments") && message["arguments"].is_object()
                              ? message["arguments"]
                              : json::object();
  try {
    json body = json::object();
    request(*command, arguments, body);
    if (!body.is_null()) respond(message, true, body);
    if (*command == "initialize") {
      // Configuration comes after launch, once the program's files and lines are known.
    } else if (*command == "launch") {
      event("initialized");
    } else if (*command == "disconnect") {
      std::lock_guard<std::mutex> lock(mutex_);
      quit_ = true;
      changed_.notify_all();
    }
  } catch (const std::exception& e) {
    respond(message, false, nullptr, e.what());
  }
}

void Session::request(const std::string& command, const json& arguments, json& body) {
  if (command == "initialize") {
    body = {{"supportsConfigurationDoneRequest", true}, {"supportsTerminateRequest", true}};
  } else if (command == "launch") {
    launch(arguments);
  } else if (command == "setBreakpoints") {
    body = setBreakpoints(arguments);
  } else if (command == "setExceptionBreakpoints") {
    body = {{"breakpoints", json::array()}};
  } else if (command == "configurationDone") {
    std::lock_guard<std::mutex> lock(mutex_);
    configured_ = true;
    changed_.notify_all();
  } else if (command == "threads") {
    body = {{"threads", {{{"id", kThreadId}, {"name", "program"}}}}};
  } else if (command == "stackTrace") {
    body = stackTrace(arguments);
  } else if (command == "scopes") {
    std::lock_guard<std::mutex> lock(mutex_);
    int64_t frame = intArgument(arguments, "frameId", -1) - 1;
    if (!stopped_) throw std::invalid_argument("the program is not stopped");
    if (frame < 0 || static_cast<size_t>(frame) >= locations_.frames())
      throw std::invalid_argument("no such frame");
    body = {{"scopes",
             {{{"name", "Locals"},
               {"presentationHint", "locals"},
               {"variablesReference", variables_.localsOf(static_cast<size_t>(frame), framesLive_)},
               {"expensive", false}},
              {{"name", "Globals"}, {"variablesReference", variables_.globals()}, {"expensive", false}}}}};
  } else if (command == "variables") {
    std::lock_guard<std::mutex> lock(mutex_);
    int64_t reference = intArgument(arguments, "variablesReference", 0);
    int64_t start = intArgument(arguments, "start", 0), count = intArgument(arguments, "count", 0);
    json list;
    if (!stopped_ || start < 0 || count < 0 || reference > INT_MAX ||
        !variables_.children(static_cast<int>(reference), static_cast<size_t>(start),
                             static_cast<size_t>(count), list))
      throw std::invalid_argument("no such variables (the program has run on since, or never had them)");
    body = {{"variables", list}};
  } else if (command == "continue") {
    resume(RunControl::Mode::Continue);
    body = {{"allThreadsContinued", true}};
  } else if (command == "next" || command == "stepIn" || command == "stepOut") {
    resume(command == "next"     ? RunControl::Mode::StepOver
           : command == "stepIn" ? RunControl::Mode::StepIn
                                 : RunControl::Mode::StepOut);
  } else if (command == "pause") {
    std::lock_guard<std::mutex> lock(mutex_);
    control_.pause();
  } else if (command == "terminate" || command == "disconnect") {
    std::unique_lock<std::mutex> lock(mutex_);
    endProgram();
    if (state_ == State::Running) {
      // Answered once the program has ended (or has been given its time to).
      changed_.wait_for(lock, kEndGrace, [&] { return state_ == State::Ended; });
    }
  } else {
    throw std::invalid_argument("unsupported request '" + command + "'");
  }
}

// ---- launching ------------------------------------------------------------------------------------

void Session::launch(const json& arguments) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (state_ != State::Idle) throw std::invalid_argument("a program has been launched already");
  }
  std::string program = stringArgument(arguments, "program", true);
  std::string cwd = stringArgument(arguments, "cwd", false);
  bool stopOnEntry = boolArgument(arguments, "stopOnEntry");
  std::string args;
  if (arguments.contains("args") && !arguments["args"].is_null()) {
    const json& list = arguments["args"];
    if (list.is_string()) {
      args = list.get<std::string>();
    } else if (list.is_array()) {
      for (const json& a : list) {
        if (!a.is_string()) throw std::invalid_argument("'args' must be a list of strings");
        args += (args.empty() ? "" : " ") + a.get<std::string>();
      }
    } else {
      throw std::invalid_argument("'args' must be a list of strings");
    }
  }
  if (!cwd.empty() && chdir(cwd.c_str()) != 0)
    throw std::invalid_argument("cannot change to directory " + cwd);
  if (!basic::isBasicSource(program))
    throw std::invalid_argument("'program' must be a BASIC source file (.bb): " + program);
  if (noDisplayNamed()) throw std::invalid_argument(kNoDisplayAdvice);

  basic::CompileOptions options;
  options.debug = true;
  options.tool = "krandle dap";
  std::vector<uint8_t> bytes;
  std::string messages;
  bool ok = basic::compileFile(program, options, bytes, messages);
  if (!messages.empty()) output("stderr", messages);
  if (!ok)
    throw std::invalid_argument("the program did not compile: " + messages.substr(0, messages.find('\n')));

  krandle::HostRuntime* runtime = runtimeGetRuntime();
  runtime->setInstance(dlopen(nullptr, RTLD_LAZY));
  LinkTable table = runtimeLinkTable(*runtime);
  LinkResult linked = linkProgramBytes(bytes.data(), bytes.size(), table);
  if (linked.status != LinkResult::Status::Ok)
    throw std::invalid_argument("the program could not be linked: " + linked.detail);
  setProgramDirectory(realPath(program).substr(0, realPath(program).rfind('/') + 1));

  std::lock_guard<std::mutex> lock(mutex_);
  entry_ = linked.entry;
  arguments_ = args;
  variables_.load(debugTable(bytes, linked.entry));
  if (isNativeProgram(bytes.data(), bytes.size())) {
    std::string names = nativeDebugNames();
    locations_.loadNames(reinterpret_cast<const uint8_t*>(names.data()), names.size());
  } else {
    ModuleImage image;
    if (parseModuleImage(bytes.data(), bytes.size(), image)) locations_.load(image);
  }
  for (const std::string& file : locations_.files()) canonicalFiles_.push_back(realPath(file));
  // Breakpoints set before the launch now find their lines.
  for (auto& [path, lines] : requested_) {
    json resolved = breakpointsOf(path);
    for (const json& b : resolved) event("breakpoint", {{"reason", "changed"}, {"breakpoint", b}});
  }
  if (stopOnEntry) control_.stopOnEntry();
  state_ = State::Launched;
  changed_.notify_all();
}

// ---- breakpoints ----------------------------------------------------------------------------------

json Session::setBreakpoints(const json& arguments) {
  if (!arguments.contains("source") || !arguments["source"].is_object())
    throw std::invalid_argument("'source' is missing");
  std::string path = realPath(stringArgument(arguments["source"], "path", true));
  std::vector<int> lines;
  if (arguments.contains("breakpoints")) {
    if (!arguments["breakpoints"].is_array()) throw std::invalid_argument("'breakpoints' must be a list");
    for (const json& b : arguments["breakpoints"]) {
      if (!b.is_object()) throw std::invalid_argument("a breakpoint must be an object");
      int64_t line = intArgument(b, "line", -1);
      if (line < 1 || line > INT_MAX) throw std::invalid_argument("a breakpoint needs a line");
      lines.push_back(static_cast<int>(line));
    }
  }
  std::lock_guard<std::mutex> lock(mutex_);
  requested_[path] = lines;
  return {{"breakpoints", breakpointsOf(path)}};
}

// The breakpoints of one file, each moved to the nearest line with code at or after it (else before it),
// and handed to the run control. Unverified while the program is not compiled or has no code there.
json Session::breakpointsOf(const std::string& canonical) {
  json list = json::array();
  int file = -1;
  for (size_t i = 0; i < canonicalFiles_.size(); ++i)
    if (canonicalFiles_[i] == canonical) file = static_cast<int>(i);
  const auto code = variables_.codeLines().find(file);
  std::set<int> lines;
  for (int line : requested_[canonical]) {
    auto& id = breakpointIds_[{canonical, line}];
    if (!id) id = nextBreakpointId_++;
    json b = {{"id", id},
              {"verified", false},
              {"line", line},
              {"source", {{"name", baseName(canonical)}, {"path", canonical}}}};
    if (code == variables_.codeLines().end() || code->second.empty()) {
      b["message"] =
          canonicalFiles_.empty() ? "the program is not launched yet" : "no code of the program is here";
    } else {
      auto at = code->second.lower_bound(line);
      int moved = at != code->second.end() ? *at : *code->second.rbegin();
      lines.insert(moved);
      b["verified"] = true;
      b["line"] = moved;
    }
    list.push_back(b);
  }
  if (file >= 0) control_.setBreakpoints(file, lines);
  return list;
}

// ---- running and stopping -------------------------------------------------------------------------

Place Session::place() const {
  SourceLocations::Frame top = locations_.frame(0);
  return {top.file, top.line, locations_.depth()};
}

void Session::resume(RunControl::Mode mode) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!stopped_) throw std::invalid_argument("the program is not stopped");
  control_.resume(mode, place());
  stopped_ = false;
  variables_.reset();
  changed_.notify_all();
}

// The lock is held. Ends the program at its next statement or event; a stopped program is let go.
void Session::endProgram() {
  if (ending_) return;
  ending_ = true;
  if (state_ == State::Running) runtimeGetRuntime()->asyncEnd();
  stopped_ = false;
  changed_.notify_all();
}

void Session::stopHere(std::unique_lock<std::mutex>& lock, const std::string& reason, const std::string& text,
                       bool framesLive) {
  stopped_ = true;
  framesLive_ = framesLive;
  json body = {{"reason", reason}, {"threadId", kThreadId}, {"allThreadsStopped", true}};
  if (!text.empty()) body["text"] = text, body["description"] = text;
  event("stopped", body);
  changed_.wait(lock, [&] { return !stopped_ || ending_; });
  stopped_ = false;
  framesLive_ = false;
  variables_.reset();
}

void Session::debugStmt(int a, int b) {
  std::unique_lock<std::mutex> lock(mutex_);
  locations_.statement(a, b);
  // An end asked for just as the program started, before the run-time knew of it, is asked again.
  if (ending_) return runtimeGetRuntime()->asyncEnd();
  switch (control_.atStatement(place())) {
    case RunControl::Reason::None:
      return;
    case RunControl::Reason::Entry:
      return stopHere(lock, "entry", "", true);
    case RunControl::Reason::Breakpoint:
      return stopHere(lock, "breakpoint", "", true);
    case RunControl::Reason::Step:
      return stopHere(lock, "step", "", true);
    case RunControl::Reason::Pause:
      return stopHere(lock, "pause", "", true);
  }
}

void Session::debugEnter(int a, int, int) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    locations_.enter(a);
  }
  // A recursion that would run out of stack stops here as a run-time error, with its frames still there
  // to show; left to run on, it would fault inside this very call or the run-time's and end the adapter
  // with it.
  const uintptr_t low = programStackLow();
  char here;
  if (low && reinterpret_cast<uintptr_t>(&here) < low + kStackReserve) raiseError("Stack overflow!");
}

void Session::debugLeave() {
  std::lock_guard<std::mutex> lock(mutex_);
  locations_.leave();
}

// The Stop command (or the window losing full screen) has suspended the program: a pause, after which
// the program is resumed.
void Session::debugStop() {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    if (ending_) return;
    stopHere(lock, "pause", "", insideCompiledCode());
  }
  runtimeGetRuntime()->asyncRun();
}

void Session::debugInfo(const char* message) {
  output("console", std::string(message ? message : "") + "\n");
}

void Session::debugLog(const char* text) { output("stdout", std::string(text ? text : "") + "\n"); }

// A run-time error: shown where it happened, with the program's state as it was, until the client lets
// the program end.
void Session::debugError(const char* message) {
  std::unique_lock<std::mutex> lock(mutex_);
  failed_ = true;
  std::string text = message ? message : "";
  output("stderr", locations_.describe(text) + "\n");
  if (ending_) return;
  // After a hardware fault the program's frames are gone: its globals are still there.
  stopHere(lock, "exception", text, insideCompiledCode());
}

json Session::stackTrace(const json& arguments) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!stopped_) throw std::invalid_argument("the program is not stopped");
  int64_t start = intArgument(arguments, "startFrame", 0), levels = intArgument(arguments, "levels", 0);
  if (start < 0 || levels < 0) throw std::invalid_argument("bad frame range");
  const size_t total = locations_.frames();
  // A runaway recursion has a hundred thousand frames: a client that asks for all gets the innermost.
  if (levels == 0 || levels > kMaxFramesShown) levels = kMaxFramesShown;
  json frames = json::array();
  for (size_t i = static_cast<size_t>(start); i < total && i - start < static_cast<size_t>(levels); ++i) {
    SourceLocations::Frame f = locations_.frame(i);
    json frame = {{"id", i + 1},
                  {"name", f.function.empty() ? "(main program)" : f.function},
                  {"line", f.line},
                  {"column", f.column}};
    if (f.file >= 0 && static_cast<size_t>(f.file) < canonicalFiles_.size())
      frame["source"] = {{"name", baseName(canonicalFiles_[f.file])}, {"path", canonicalFiles_[f.file]}};
    frames.push_back(frame);
  }
  return {{"stackFrames", frames}, {"totalFrames", total}};
}

int Session::run() {
  std::thread reader([this] { readRequests(); });
  reader.detach();
  {
    std::unique_lock<std::mutex> lock(mutex_);
    // Ended before it started: the process stays until the disconnect has been answered.
    changed_.wait(lock, [&] { return quit_ || (state_ == State::Launched && configured_ && !ending_); });
    if (quit_) return 0;
    state_ = State::Running;
  }
  runtimeGetRuntime()->execute(entry_, arguments_.c_str(), this, true, 0);
  std::unique_lock<std::mutex> lock(mutex_);
  state_ = State::Ended;
  event("exited", {{"exitCode", failed_ ? 1 : 0}});
  event("terminated");
  changed_.notify_all();
  // The client disconnects (or closes its end); it may still ask for threads meanwhile.
  changed_.wait(lock, [&] { return quit_; });
  return failed_ ? 1 : 0;
}

}  // namespace dap
