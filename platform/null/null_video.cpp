// The null window system: no window, no displays, no keyboard or mouse events. Displays opened on it
// are canvases in memory that draw and read back as usual and are never shown. The private requests of
// host threads still arrive, through a small queue of its own.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/video_backend.h"

namespace {

// Every window, display and input call does nothing or reports none. Only the request queue works:
// pushRequest appends under the mutex from any thread, and nextEvent and waitEvent hand requests
// out in the order they arrived.
class NullVideo final : public VideoBackend {
 public:
  const char* name() const override { return "null"; }

  void createWindow(const std::string&, bool) override {}
  void destroyWindow() override {}
  bool hasWindow() const override { return false; }
  void setTitle(const std::string&) override {}
  void setCursorVisible(bool) override {}

  int displayCount() override { return 0; }
  DisplayInfo describeDisplay(int) override { return {}; }
  // Always reports 60 Hz and XRGB32; refreshHz must not be null.
  PixelFormat desktopFormat(int, int* refreshHz) override {
    *refreshHz = 60;
    return pixelFormatXRGB32();
  }

  void showWindowed(int, int, bool) override {}
  // Always false, so full screen can never be entered on this backend.
  bool enterFullScreen(int, int, int, int*) override { return false; }
  bool enterDesktopFullScreen(int) override { return false; }
  void leaveFullScreen() override {}
  void minimize() override {}
  void restoreAndRaise() override {}
  // A zero size: moveTo skips the viewport mapping when either size is not positive.
  void windowSize(int& cw, int& ch) override { cw = ch = 0; }

  int present(const Canvas&) override { return 0; }
  void forgetCanvases() override {}
  void startRefreshTimer(const Canvas*, std::atomic<uint32_t>*) override {}
  void stopRefreshTimer() override {}

  void warpMouseInWindow(int, int) override {}
  void warpMouseGlobal(int, int) override {}
  void captureMouse(bool) override {}

  // Nothing to pump; the queue only ever holds requests.
  void pumpEvents() override {}
  bool nextEvent(VideoEvent& e) override {
    std::lock_guard<std::mutex> lock(mutex_);
    return take(e);
  }
  bool waitEvent(VideoEvent& e, int ms) override {
    std::unique_lock<std::mutex> lock(mutex_);
    // Waits at most ms milliseconds; the predicate ignores spurious wake-ups. On a timeout with an
    // empty queue, take returns false.
    arrived_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return !requests_.empty(); });
    return take(e);
  }
  void pushRequest(int code, uint32_t serial) override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      VideoEvent e;
      e.kind = VideoEvent::Request;
      e.code = code;
      e.serial = serial;
      requests_.push_back(e);
    }
    // Notifies after the lock is released, so a woken waiter can take the mutex at once.
    arrived_.notify_all();
  }
  // Drops every pending request, including ones sent to a run that has ended.
  void flushRequests() override {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.clear();
  }
  // True so that openInput succeeds even though no input events ever arrive.
  bool startInput() override { return true; }
  void stopInput() override {}
  void sleep(int ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

  bool grabKeyboard(bool) override { return false; }
  bool grabMouse(bool) override { return false; }
  uint32_t mouseButtonsHeld() const override { return 0; }
  void showSystemCursor(bool) override {}
  int startJoysticks() override { return 0; }
  JoystickPort* openJoystick(int) override { return nullptr; }
  void stopJoysticks() override {}

 private:
  // Must be called with mutex_ held; false when the queue is empty.
  bool take(VideoEvent& e) {
    if (requests_.empty()) return false;
    e = requests_.front();
    requests_.pop_front();
    return true;
  }
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<VideoEvent> requests_;
};

}  // namespace

// The caller owns the new backend.
VideoBackend* makeNullVideo() { return new NullVideo(); }
