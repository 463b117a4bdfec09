// Timers: a thread that ticks at a fixed period, and the program's wait for the next tick.
//
// Each Timer has its own thread that sleeps to absolute deadlines (start + n × period on the monotonic
// clock), so the ticks do not drift however long each wake-up takes. A tick adds to `ticks` and sets an
// auto-reset event; the program's wait consumes the event and returns how many ticks arrived since the
// previous wait. Any number of ticks before a wait collapse into one signal: a wait that starts after
// several periods returns at once with their count, a wait that starts right after a tick blocks until
// the next one. If the thread itself wakes late by whole periods, it counts every period that passed.
#pragma once
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "runtime/handle_registry.h"

// Converts a frequency to the tick period in milliseconds: 1000 ÷ hertz, truncated (60 Hz gives 16 ms).
// Frequencies above 1000 Hz would give 0 ms; they tick every millisecond, the fastest the clock counts.
// Returns 0 for hertz ≤ 0, which has no period.
int timerPeriodFor(int hertz);

struct Timer : Handled {
  // Starts the ticking thread (with a small stack: a program may keep many timers in a 32-bit address
  // space). Throws std::system_error if no thread can be started.
  explicit Timer(int periodMs);
  // Stops and joins the thread.
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  // Blocks until the event is signalled (it may already be), then returns ticks − ticksSeen and
  // remembers ticks. Window events are not handled during the wait.
  int32_t waitTick();

  std::atomic<uint32_t> ticks{0};  // written only by the timer thread
  uint32_t ticksSeen = 0;          // written only by the program's thread

 private:
  static void* threadMain(void* self);
  void run();

  std::chrono::milliseconds period_;
  std::mutex mutex_;
  std::condition_variable tickCv_;  // the auto-reset event
  std::condition_variable stopCv_;  // wakes the timer thread to stop
  bool signalled_ = false;
  bool stopping_ = false;
  pthread_t thread_;
};
