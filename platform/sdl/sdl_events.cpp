// The SDL backend's event side: start-up, the event queue translated into the platform's events, the
// private requests (SDL user events, pushed thread-safely from host threads) and input start-up.
#include <cmath>

#include "platform/sdl/sdl_video.h"

namespace {

// The SDL event type that carries the private requests, registered once per process.
Uint32 requestEventType = 0;

int buttonNumber(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 1;
    case SDL_BUTTON_RIGHT:
      return 2;
    case SDL_BUTTON_MIDDLE:
      return 3;
    default:
      return 0;
  }
}

// Wheel units of the original interface: 120 per notch, positive away from the user.
int wheelUnits(const SDL_MouseWheelEvent& w) {
  int units = static_cast<int>(std::lround(static_cast<double>(w.preciseY) * 120.0));
  return w.direction == SDL_MOUSEWHEEL_FLIPPED ? -units : units;
}

}  // namespace

VideoBackend* makeSdlVideo(std::string& reason) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // Ctrl+C keeps its usual meaning
  // The window surface through the window system's own framebuffer (X11: shared memory images), not a
  // renderer texture: SDL ties such a texture's renderer to the window, and the scaled window and
  // desktop full screen need their own renderer on the same window. The environment may still say
  // otherwise.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  // Full screen reads the mouse as relative motion. SDL takes it from the pointer's raw device events
  // by default, which carry nothing when the pointer is moved to a place rather than by an amount (a
  // tablet, a virtual machine's pointer, a remote desktop, xdotool): the mouse would never move. Warping
  // the pointer back to the window's centre and measuring each move from there serves every pointer.
  SDL_SetHintWithPriority(SDL_HINT_MOUSE_RELATIVE_MODE_WARP, "1", SDL_HINT_DEFAULT);
  // SDL's video and events start once per process and stay up for every later run.
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    reason = SDL_GetError();
    return nullptr;
  }
  if (!SDL_WasInit(SDL_INIT_EVENTS)) SDL_InitSubSystem(SDL_INIT_EVENTS);
  if (requestEventType == 0) {
    Uint32 type = SDL_RegisterEvents(1);
    if (type != static_cast<Uint32>(-1)) requestEventType = type;
  }
  return new SdlVideo();
}

SdlVideo::SdlVideo() = default;

SdlVideo::~SdlVideo() { destroyWindow(); }

void SdlVideo::translate(const SDL_Event& in, VideoEvent& out) const {
  out = VideoEvent{};
  const Uint32 ours = window_ ? SDL_GetWindowID(window_) : 0;
  // Input events of another window are marked; 0 means the event belongs to no window in particular.
  auto mark = [&](Uint32 id) { out.otherWindow = id && window_ && id != ours; };
  switch (in.type) {
    case SDL_WINDOWEVENT:
      if (!window_ || in.window.windowID != ours) return;
      switch (in.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
          out.kind = VideoEvent::Exposed;
          break;
        case SDL_WINDOWEVENT_CLOSE:
          out.kind = VideoEvent::CloseButton;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          out.kind = VideoEvent::FocusLost;
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          out.kind = VideoEvent::Minimized;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          out.kind = VideoEvent::FocusGained;
          break;
        default:
          break;
      }
      return;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      out.kind = in.type == SDL_KEYDOWN ? VideoEvent::KeyDown : VideoEvent::KeyUp;
      out.code = keyCodeFromScancode(in.key.keysym.scancode);
      out.repeat = in.key.repeat != 0;
      out.altTab = in.key.keysym.sym == SDLK_TAB && (in.key.keysym.mod & KMOD_ALT);
      mark(in.key.windowID);
      return;
    case SDL_MOUSEMOTION:
      out.kind = VideoEvent::MouseMotion;
      out.x = in.motion.x;
      out.y = in.motion.y;
      out.dx = in.motion.xrel;
      out.dy = in.motion.yrel;
      mark(in.motion.windowID);
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      out.kind = in.type == SDL_MOUSEBUTTONDOWN ? VideoEvent::ButtonDown : VideoEvent::ButtonUp;
      out.code = buttonNumber(in.button.button);
      mark(in.button.windowID);
      return;
    case SDL_MOUSEWHEEL:
      out.kind = VideoEvent::Wheel;
      out.dy = wheelUnits(in.wheel);
      mark(in.wheel.windowID);
      return;
    default:
      if (in.type == requestEventType && requestEventType != 0) {
        out.kind = VideoEvent::Request;
        out.code = in.user.code;
        out.serial = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(in.user.data1));
      }
      return;
  }
}

void SdlVideo::pumpEvents() { SDL_PumpEvents(); }

bool SdlVideo::nextEvent(VideoEvent& e) {
  SDL_Event in;
  if (SDL_PeepEvents(&in, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) <= 0) return false;
  translate(in, e);
  return true;
}

bool SdlVideo::waitEvent(VideoEvent& e, int ms) {
  SDL_Event in;
  if (!SDL_WaitEventTimeout(&in, ms)) return false;
  translate(in, e);
  return true;
}

// Thread-safe: SDL's event queue takes its own lock.
void SdlVideo::pushRequest(int code, uint32_t serial) {
  if (requestEventType == 0) return;
  SDL_Event e{};
  e.type = requestEventType;
  e.user.code = code;
  e.user.data1 = reinterpret_cast<void*>(static_cast<uintptr_t>(serial));
  SDL_PushEvent(&e);
}

void SdlVideo::flushRequests() {
  if (requestEventType) SDL_FlushEvent(requestEventType);
}

// Keyboard and mouse data arrive as SDL events: without the event system there is no input at all.
bool SdlVideo::startInput() { return SDL_InitSubSystem(SDL_INIT_EVENTS) == 0; }
void SdlVideo::stopInput() { SDL_QuitSubSystem(SDL_INIT_EVENTS); }
