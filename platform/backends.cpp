// The one place that chooses each subsystem's backend when a run starts.
//
// Every subsystem has a real backend over its platform library and an inert null backend that still
// hands out working objects. The real one is tried first; when it cannot start, the null one is taken
// and the reason goes to the debug log. KRANDLE_NULL_BACKENDS forces null backends: a comma-separated
// list of subsystem names ("video,files,audio,sockets,sessions"), or "all".
//
// A new subsystem plugs in the same way: its folder holds the interface, the real backend and the null
// one; Backends gets a field for it; chooseBackends tries the real backend (audio: open the OpenAL
// device) with `backendForcedNull("audio")` checked first, falls back to the null one with the reason, and
// releaseBackends frees it. PlatformRuntime's factories (openAudio/closeAudio for audio) then hand the
// chosen backend to the command module. Its CMakeLists.txt makes the folder a library; the platform
// library links it when it exists.
#include "platform/backends.h"

#include <cstdlib>
#include <string_view>

#include "files/file_system.h"
#include "movie/movie_decoder.h"
#include "net/session/session_backend.h"
#include "net/sockets/socket_api.h"
#include "platform/video_backend.h"

bool backendForcedNull(std::string_view subsystem) {
  const char* list = std::getenv("KRANDLE_NULL_BACKENDS");
  if (!list) return false;
  std::string_view rest(list);
  while (!rest.empty()) {
    size_t comma = rest.find(',');
    std::string_view name = rest.substr(0, comma);
    if (name == subsystem || name == "all") return true;
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return false;
}

bool noDisplayNamed() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* value = std::getenv(name);
    if (value && *value) return false;
  }
  return !backendForcedNull("video");
}

const char* const kNoDisplayAdvice =
    "There is no display to show the game on (DISPLAY and WAYLAND_DISPLAY are not set). To run it "
    "without one, set SDL_VIDEODRIVER=dummy (the game runs unseen), or start it under xvfb-run.";

Backends chooseBackends(void (*log)(const std::string& line)) {
  Backends b;
  std::string reason = "forced";
  if (!backendForcedNull("video")) b.video = makeSdlVideo(reason);
  if (!b.video) {
    b.video = makeNullVideo();
    log("video: null backend (" + reason + ")");
  }

  if (backendForcedNull("files")) {
    b.files = new NullFileSystem();
    log("files: null backend (forced)");
  } else {
    b.files = new PosixFileSystem();
  }

  reason = "forced";
  if (!backendForcedNull("sockets")) b.sockets = openPosixSocketApi(reason);
  if (!b.sockets) {
    b.sockets = openNullSocketApi();
    log("sockets: null backend (" + reason + ")");
  }

  reason = "forced";
  std::unique_ptr<net::SessionBackend> sessions;
  if (!backendForcedNull("sessions")) sessions = net::openEnetSessions(reason);
  if (!sessions) {
    sessions = net::openLoopbackSessions();
    log("sessions: null backend, the in-process loopback network (" + reason + ")");
  }
  b.sessions = sessions.release();

  if (backendForcedNull("movies")) {
    b.movies = makeNullMovieDecoder().release();
    log("movies: null backend (forced)");
  } else {
    b.movies = makeModuleMovieDecoder(log).release();
  }
  return b;
}

void releaseBackends(Backends& b) {
  delete b.video;
  b.video = nullptr;
  delete b.files;
  b.files = nullptr;
  delete b.sockets;
  b.sockets = nullptr;
  delete b.sessions;
  b.sessions = nullptr;
  delete b.movies;
  b.movies = nullptr;
}
