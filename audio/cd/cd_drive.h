// The first CD drive, played through its own audio output with libcdio. The drive is looked for at the
// first command; without a drive or a disc every command does nothing.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

typedef struct _CdIo CdIo_t;

enum class CdPlayMode { kOnce, kLooped, kContinuous };

class CdDrive {
 public:
  CdDrive() = default;
  ~CdDrive();
  CdDrive(const CdDrive&) = delete;
  CdDrive& operator=(const CdDrive&) = delete;

  void play(int32_t track, CdPlayMode mode);
  void stop();
  void setPaused(bool paused);
  void setVolume(int32_t volume);  // 0 … 255

 private:
  bool open();        // with the lock held
  bool startTrack();  // with the lock held
  void watchLoop();   // replays a looped track when it ends

  std::mutex lock_;
  CdIo_t* cdio_ = nullptr;
  bool looked_ = false;
  int32_t track_ = 0;
  CdPlayMode mode_ = CdPlayMode::kOnce;
  bool looping_ = false;
  bool quit_ = false;
  std::condition_variable wake_;
  std::thread watcher_;
};
