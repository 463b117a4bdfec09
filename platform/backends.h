// The backends of a run, chosen once when the run starts (see backends.cpp for the pattern).
#pragma once
#include <string>
#include <string_view>

class FileSystem;
class MovieDecoder;
class SocketApi;
namespace net {
class SessionBackend;
}
class VideoBackend;

struct Backends {
  // Video, window and events: SDL's video (a window, or SDL's dummy driver where there is no display)
  // when it starts; else the null video, where displays are canvases in memory that nothing shows and
  // no window sends events.
  VideoBackend* video = nullptr;
  FileSystem* files = nullptr;   // PosixFileSystem, or NullFileSystem
  SocketApi* sockets = nullptr;  // BSD sockets, or the inert null backend
  // ENet, or (null) the in-process loopback network, where sessions meet only those of this process:
  // what deterministic multiplayer tests select with KRANDLE_NULL_BACKENDS=sessions.
  net::SessionBackend* sessions = nullptr;
  // Movies: FFmpeg, or the null decoder that opens no movie.
  MovieDecoder* movies = nullptr;
};

// Chooses every backend; `log` receives the reason for each null backend chosen.
Backends chooseBackends(void (*log)(const std::string& line));
// Frees what chooseBackends made.
void releaseBackends(Backends& backends);
// Whether KRANDLE_NULL_BACKENDS names `subsystem` (or says "all"): the run must use its null backend.
bool backendForcedNull(std::string_view subsystem);
// Whether the environment names no display at all (DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER all
// unset or empty) while the video is not forced null: a window could only fall back to the null video,
// where the game would run unseen and nothing could end it from its window.
bool noDisplayNamed();
// What to tell the user then: that there is no display, and how to run without one.
extern const char* const kNoDisplayAdvice;
