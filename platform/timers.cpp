#include "platform/timers.h"

#include <system_error>

#include "platform/platform_runtime.h"

int timerPeriodFor(int hertz) {
  if (hertz <= 0) return 0;
  int period = 1000 / hertz;
  return period < 1 ? 1 : period;
}

Timer::Timer(int periodMs) : period_(periodMs) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, 128 * 1024);
  int rc = pthread_create(&thread_, &attr, &Timer::threadMain, this);
  pthread_attr_destroy(&attr);
  if (rc != 0) throw std::system_error(rc, std::generic_category(), "timer thread");
}

void* Timer::threadMain(void* self) {
  static_cast<Timer*>(self)->run();
  return nullptr;
}

Timer::~Timer() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  stopCv_.notify_one();
  pthread_join(thread_, nullptr);
}

void Timer::run() {
  using Clock = std::chrono::steady_clock;
  auto deadline = Clock::now() + period_;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    if (stopCv_.wait_until(lock, deadline, [this] { return stopping_; })) return;
    // Count every period that has passed: a thread woken late by whole periods still reports them.
    auto now = Clock::now();
    uint32_t passed = 1;
    if (now - deadline >= period_) passed += static_cast<uint32_t>((now - deadline) / period_);
    deadline += period_ * passed;
    ticks.fetch_add(passed, std::memory_order_relaxed);
    signalled_ = true;
    tickCv_.notify_one();
  }
}

int32_t Timer::waitTick() {
  // The count is read under the same lock that the tick takes to count and signal, so a tick is either
  // in this result with its signal consumed, or left for the next wait; a wait never returns 0.
  std::unique_lock<std::mutex> lock(mutex_);
  tickCv_.wait(lock, [this] { return signalled_; });
  signalled_ = false;
  uint32_t now = ticks.load(std::memory_order_relaxed);
  int32_t result = static_cast<int32_t>(now - ticksSeen);
  ticksSeen = now;
  return result;
}

// A frequency with no period (0 or below) makes no timer: createTimer returns null. The command layer
// reports CreateTimer(0) as the division by zero it is.
Timer* PlatformRuntime::createTimer(int hertz) {
  int period = timerPeriodFor(hertz);
  if (period <= 0) return nullptr;
  Timer* t;
  try {
    t = new Timer(period);
  } catch (const std::system_error&) {
    return nullptr;  // no thread could be started
  }
  try {
    timers.add(t);
  } catch (const std::bad_alloc&) {
    delete t;
    throw;
  }
  return t;
}

void PlatformRuntime::freeTimer(Timer* t) {
  if (timers.remove(t)) delete t;
}

Timer* PlatformRuntime::findTimer(int32_t handle) const { return timers.find(handle); }
