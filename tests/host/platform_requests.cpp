// A host's stop, run and end requests sent from its own thread while a program runs, the Stop command,
// and the window's close button and title. Programs reach the commands through symValue's addresses.
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <thread>

#include "host/quiet_debugger.h"
#include "krandle/host.h"
#include "platform/platform_runtime.h"

namespace {

using namespace std::chrono_literals;

// Every run-time declaration with its address, read the way a host links a program.
std::map<std::string, intptr_t> symbols() {
  std::map<std::string, intptr_t> out;
  krandle::HostRuntime* rt = runtimeGetRuntime();
  while (const char* decl = rt->nextSym()) out[decl] = rt->symValue(decl);
  return out;
}

template <typename F>
F routine(const char* declaration) {
  static std::map<std::string, intptr_t> table = symbols();
  auto it = table.find(declaration);
  if (it == table.end() || it->second == -1) return nullptr;
  return reinterpret_cast<F>(it->second);
}

struct CountingDebugger : QuietDebugger {
  std::atomic<int> stops{0}, runs{0}, infos{0}, errors{0};
  void debugRun() override { ++runs; }
  void debugStop() override { ++stops; }
  void debugInfo(const char*) override { ++infos; }
  void debugError(const char*) override { ++errors; }
};

// Waits (without a deadline that could fail a slow machine) until the condition holds.
template <typename C>
void waitFor(C condition) {
  while (!condition()) std::this_thread::sleep_for(1ms);
}

std::atomic<int> loops{0};

// A program that never ends by itself: it loops on Delay, which handles the window's events.
void delaysForever() {
  auto delay = routine<void (*)(int)>("Delay%millisecs");
  for (;;) {
    delay(1);
    ++loops;
  }
}

TEST(PlatformRequests, StopRunAndEndFromAnotherThread) {
  CountingDebugger d;
  loops = 0;
  std::thread host([&] {
    krandle::HostRuntime* rt = runtimeGetRuntime();
    waitFor([] { return loops > 0; });
    rt->asyncStop();
    waitFor([&] { return d.stops == 1; });
    // Suspended: the program is blocked in its event handling and makes no progress.
    int frozen = loops;
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(loops, frozen);
    rt->asyncStop();  // already stopped: nothing new
    rt->asyncRun();
    waitFor([&] { return d.runs == 1; });
    waitFor([&] { return loops > frozen + 1; });
    rt->asyncEnd();
  });
  runtimeGetRuntime()->execute(delaysForever, "", &d, false, 0);
  host.join();
  EXPECT_EQ(d.stops, 1);
  EXPECT_EQ(d.runs, 1);
  // An end requested by the host is not reported back to it.
  EXPECT_EQ(d.infos, 0);
  EXPECT_EQ(d.errors, 0);
}

TEST(PlatformRequests, EndWhileSuspendedAndRequestsWithoutAProgram) {
  krandle::HostRuntime* rt = runtimeGetRuntime();
  // No program runs: the requests do nothing, and none is left over for the next run.
  rt->asyncStop();
  rt->asyncEnd();
  CountingDebugger d;
  loops = 0;
  std::thread host([&] {
    waitFor([] { return loops > 0; });
    rt->asyncStop();
    waitFor([&] { return d.stops == 1; });
    rt->asyncEnd();
  });
  rt->execute(delaysForever, "", &d, false, 0);
  host.join();
  EXPECT_EQ(d.stops, 1);
  EXPECT_EQ(d.runs, 0);
  EXPECT_EQ(d.infos + d.errors, 0);
}

// The window's close button, as SDL reports it.
void pressCloseButton() {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_CLOSE;
  e.window.windowID = SDL_GetWindowID(currentPlatform->window);
  SDL_PushEvent(&e);
}

// Returns (and so reports "Program has ended") only if the close button was ignored.
void delaysAWhile() {
  auto delay = routine<void (*)(int)>("Delay%millisecs");
  for (int i = 0; i < 1000; ++i) {
    delay(1);
    ++loops;
  }
}

void closedWithoutPrompt() {
  pressCloseButton();
  delaysAWhile();
}

// Without a display to show the prompt on, its text goes to standard error and OK is the answer.
void closedWithPrompt() {
  currentPlatform->setTitle("My Game", "Really quit?");
  pressCloseButton();
  delaysAWhile();
}

TEST(CloseButton, EndsTheProgramQuietlyAfterThePrompt) {
  CountingDebugger plain;
  loops = 0;
  runtimeGetRuntime()->execute(closedWithoutPrompt, "", &plain, false, 0);
  EXPECT_EQ(loops, 0);
  EXPECT_EQ(plain.infos + plain.errors, 0);

  CountingDebugger prompted;
  testing::internal::CaptureStderr();
  runtimeGetRuntime()->execute(closedWithPrompt, "", &prompted, false, 0);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("My Game: Really quit?"), std::string::npos) << err;
  EXPECT_EQ(loops, 0);
  EXPECT_EQ(prompted.infos + prompted.errors, 0);
}

std::string titleSeen;
bool onTopSeen = false;

void readsWindow() {
  titleSeen = SDL_GetWindowTitle(currentPlatform->window);
  onTopSeen = SDL_GetWindowFlags(currentPlatform->window) & SDL_WINDOW_ALWAYS_ON_TOP;
}

void setsTitle() {
  currentPlatform->setTitle("Star Catcher", "");
  readsWindow();
}

TEST(Window, TitleAndTopmostFollowTheFlags) {
  struct Case {
    void (*code)();
    int flags;
    const char* title;
    bool onTop;
  } cases[] = {
      {readsWindow, 0, "Krandle Runtime Window", false},
      {readsWindow, 2, " ", false},
      {readsWindow, 1, "Krandle Runtime Window", true},
      {setsTitle, 2, "Star Catcher", false},
  };
  for (const Case& c : cases) {
    CountingDebugger d;
    titleSeen.clear();
    runtimeGetRuntime()->execute(c.code, "", &d, false, c.flags);
    EXPECT_EQ(titleSeen, c.title) << "flags " << c.flags;
    EXPECT_EQ(onTopSeen, c.onTop) << "flags " << c.flags;
  }
}

std::atomic<bool> pastStop{false};

// The Stop command suspends the program inside the command; the host's run request lets it go on.
void stopsItself() {
  routine<void (*)()>("Stop")();
  pastStop = true;
}

TEST(StopCommand, SuspendsUntilTheHostResumes) {
  CountingDebugger d;
  pastStop = false;
  std::thread host([&] {
    waitFor([&] { return d.stops == 1; });
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(pastStop);
    runtimeGetRuntime()->asyncRun();
  });
  runtimeGetRuntime()->execute(stopsItself, "", &d, false, 0);
  host.join();
  EXPECT_TRUE(pastStop);
  EXPECT_EQ(d.runs, 1);
  EXPECT_EQ(d.infos, 1);  // it went on to return: "Program has ended"
}

}  // namespace
