// The PlatformRuntime: the owner of a run's backends (chosen in backends.cpp) and the devices made on
// them. Through its video backend it keeps the run's window (hidden until a display opens) and pumps
// its events; it suspends and resumes the program, is the run's error sink (forwarding errors and debug
// events to the attached Debugger), and hands out the device objects that the command modules use
// through `currentPlatform`.
#pragma once
#include <atomic>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/display_mode.h"
#include "krandle/host.h"
#include "platform/backends.h"
#include "runtime/error_sink.h"
#include "runtime/handle_registry.h"

struct SDL_Window;
struct VideoEvent;
class VideoBackend;
class Graphics;
class InputDriver;
class AudioDriver;
class FileSystem;
struct Timer;
struct LibraryCache;

// graphicsMode values.
enum GraphicsMode { kNoDisplay = 0, kScaledWindow = 1, kWindow = 2, kFullScreen = 3 };

// One display "driver": a display of the video backend.
struct DisplayDriver {
  int display;
  std::string description;
  std::vector<DisplayModeInfo> modes;
};

// Process-wide platform state. Words shared with other threads are atomics with a single writer.
// `debugger` and `running` are also written by a host thread (asyncEnd), hence atomic.
struct PlatformState {
  std::atomic<krandle::Debugger*> debugger{nullptr};  // null once the program has been told to end
  std::atomic<bool> running{false};
  bool suspended = false;
  bool modeChanging = false;
  int graphicsMode = kNoDisplay;
};
extern PlatformState platformState;

class PlatformRuntime final : public ErrorSink {
 public:
  // Returns null when a PlatformRuntime already exists.
  static PlatformRuntime* create(void* instance, const char* arguments, krandle::Debugger* debugger,
                                 int flags);
  static void destroy(PlatformRuntime* p);

  // Event loop (window_events / platform_runtime).
  bool pollEvents();
  bool delay(int milliseconds);
  void stopProgram();
  void asyncStop();
  void asyncRun();
  void asyncEnd();

  // Ending and debugger forwarding.
  void runtimeError(const char* message) override;
  void endWithMessage(const char* message);
  void debugLog(const char* text) override;
  void debugStmt(int a, int b);
  void debugEnter(int a, int b, int c);
  void debugLeave();
  void setPointerVisible(bool visible);

  // Display side of the window.
  Graphics* openGraphics(int width, int height, int depth, int driverIndex, int flags);
  void closeGraphics(Graphics* g);
  void flip(bool vwait);
  void moveMouse(int x, int y);
  int countGraphicsDrivers();
  const char* graphicsDriverInfo(int driverIndex);
  int countGraphicsModes(int driverIndex);
  DisplayModeInfo graphicsModeInfo(int driverIndex, int modeIndex);
  void refreshWindow();

  // Device factories.
  InputDriver* openInput();
  void closeInput(InputDriver* d);
  AudioDriver* openAudio();
  void closeAudio(AudioDriver* d);
  FileSystem* openFileSystem();
  void closeFileSystem(FileSystem* f);

  // Timers.
  Timer* createTimer(int hertz);           // null for hertz <= 0 or when no timer thread can start
  void freeTimer(Timer* t);                // does nothing unless t is a live timer (null too)
  Timer* findTimer(int32_t handle) const;  // the live timer a handle names, or null

  // System services.
  const char* commandLine() const { return arguments.c_str(); }
  bool executeFile(const char* command);
  void setTitle(const char* title, const char* closePrompt);
  std::string systemProperty(const char* name);

  // CallDLL: loads the library and finds the function (both cached for the run; failures are not
  // remembered), then calls it with the two blocks; 0 when either cannot be found.
  int callDll(std::string_view library, std::string_view function, void* inData, int inSize, void* outData,
              int outSize);

  // Fields.
  Backends backends;              // chosen when the run starts
  VideoBackend* video = nullptr;  // backends.video: window, displays and events
  SDL_Window* window = nullptr;   // the SDL backend's window, for message boxes and hosts; else null
  void* instance = nullptr;
  AudioDriver* audio = nullptr;
  InputDriver* input = nullptr;
  Graphics* graphics = nullptr;
  FileSystem* fileSystem = nullptr;
  std::string arguments;
  bool pointerVisible = true;
  std::string title;
  std::string closePrompt;
  LibraryCache* libraryCache = nullptr;
  HandleRegistry<Timer> timers;
  int flags = 0;
  std::string baseTitle;  // "Krandle Runtime Window" or " "

  // Display window state.
  bool allDriversListed = false;
  std::vector<DisplayDriver> drivers;
  DisplayDriver* currentDriver = nullptr;
  std::atomic<uint32_t> lastShown{0};

 private:
  PlatformRuntime() = default;
  ~PlatformRuntime() = default;
  void dispatchEvent(const VideoEvent& e);
  void suspend();
  void resume();
  void requestSuspend();
  void requestResume();
  void endProgram(const char* message, bool isError);
  void handleRequest(int code);
  void handleCloseButton();
  void dispatchFullScreenEvent(const VideoEvent& e);
};

// Codes of the private requests that a host thread sends to the running program.
enum PlatformRequest { kStopRequest = 1025, kRunRequest = 1026, kEndRequest = 1027 };

// The PlatformRuntime of the current run, or null.
extern PlatformRuntime* currentPlatform;
