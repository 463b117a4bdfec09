// The close prompt as a person meets it: a real message box on a virtual X display, answered with the
// keyboard. Cancel keeps the program running; OK ends it quietly at its next wait. (Headless runs take
// OK without asking; that path is in platform_requests.)
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "host/quiet_debugger.h"
#include "krandle/host.h"
#include "platform/platform_runtime.h"

namespace {

pid_t xvfb = 0;

// Starts Xvfb on a display number it picks itself (-displayfd: stale lock files and parallel tests never
// collide) and points SDL at it, before any run starts SDL's video.
bool startVirtualDisplay() {
  if (access("/usr/bin/Xvfb", X_OK) != 0 || access("/usr/bin/xdotool", X_OK) != 0) return false;
  int fds[2];
  if (pipe(fds) != 0) return false;
  xvfb = fork();
  if (xvfb == 0) {
    close(fds[0]);
    std::string fd = std::to_string(fds[1]);
    execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x600x24", "-nolisten", "tcp",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string number;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (number.empty() || waitpid(xvfb, nullptr, WNOHANG) != 0) return false;
  std::string display = ":" + number;
  setenv("DISPLAY", display.c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  return true;
}

class ClosePrompt : public testing::Test {
 protected:
  static void SetUpTestSuite() { available = startVirtualDisplay(); }
  static void TearDownTestSuite() {
    if (xvfb > 0) {
      kill(xvfb, SIGTERM);
      waitpid(xvfb, nullptr, 0);
    }
  }
  static bool available;
};
bool ClosePrompt::available = false;

struct CountingDebugger : QuietDebugger {
  std::atomic<int> infos{0}, errors{0};
  void debugInfo(const char*) override { ++infos; }
  void debugError(const char*) override { ++errors; }
};

// -2 until the run has started: the "person" forks shell commands, and a fork while SDL starts up could
// inherit the pipes of its start-up helpers and keep them open.
std::atomic<int> stage{-2};

void pressCloseButton() {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_CLOSE;
  e.window.windowID = SDL_GetWindowID(currentPlatform->window);
  SDL_PushEvent(&e);
}

// Asks twice: the first answer (Cancel) must keep it running, the second (OK) must end it.
std::string windowProblem;

void closedTwice() {
  stage = 0;
  if (!currentPlatform->window) {
    windowProblem = SDL_GetError();
    return;
  }
  currentPlatform->setTitle("Close Me", "Really quit?");
  pressCloseButton();
  bool first = currentPlatform->pollEvents();  // the box is up until the answer
  stage = first ? 1 : -1;
  if (!first) return;
  pressCloseButton();
  stage = currentPlatform->pollEvents() ? 3 : 2;
}

// Answers the box titled "Close Me" with one key, as a person at the keyboard would. The box is the
// window of that name without a class (the runtime window carries the same title, with a class).
void answerBox(const char* key) {
  std::string cmd = std::string(
                        "timeout 90 sh -c 'while :; do "
                        "id=$(xwininfo -root -tree | sed -n \"s/^ *\\(0x[0-9a-f]*\\) \\\"Close Me\\\": "
                        "().*/\\1/p\" | head -n1); "
                        "[ -n \"$id\" ] && exec xdotool key --window \"$id\" ") +
                    key + "; sleep 0.1; done' >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
}

TEST_F(ClosePrompt, CancelKeepsRunningAndOkEnds) {
  if (!available) GTEST_SKIP() << "no Xvfb/xdotool";
  CountingDebugger d;
  std::thread person([] {
    for (int i = 0; i < 90000 && stage == -2; ++i) usleep(1000);
    answerBox("Escape");
    for (int i = 0; i < 90000 && stage == 0; ++i) usleep(1000);
    answerBox("Return");
  });
  runtimeGetRuntime()->execute(closedTwice, "", &d, false, 0);
  person.join();
  ASSERT_EQ(windowProblem, "") << "no runtime window on the virtual display";
  EXPECT_EQ(stage, 2);  // Cancel kept it running, OK ended it
  EXPECT_EQ(d.errors, 0);
}

}  // namespace
