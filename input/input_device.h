// The state every input device keeps: axes, down flags, hit counts and the queue of presses.
//
// Keyboard codes, mouse buttons and joystick buttons all index the same 256-entry tables. Everything
// lives in fixed arrays, so recording an event never allocates.
#pragma once
#include <cstdint>

class InputDriver;

class InputDevice {
 public:
  static constexpr int kCodes = 256;
  static constexpr int kQueue = 32;
  static constexpr int kAxes = 32;

  virtual ~InputDevice() = default;

  // Records a press: down flag, one more hit and, while the queue has room, the code at its end.
  void press(int code);
  void release(int code);
  // Sampled buttons: a change to down records a press, a change to up a release.
  void setButton(int code, bool state);

  // The queries only read: the event pump has brought the state up to date before.
  uint8_t isDown(int code);
  int32_t takeHits(int code);
  int32_t nextEvent();  // the oldest queued press, or 0
  // The same, also giving the modifier keys held when that press happened (see queueModifiers).
  int32_t nextEvent(uint8_t& modifiers);
  float axis(int index);
  // Forgets hits and queued presses; down flags and axes stay.
  void flush();
  // Clears everything: down flags, axes, hits and the queue.
  void reset();

  static bool validCode(int code) { return code >= 0 && code < kCodes; }

  float axes[kAxes] = {};  // only x (0), y (1) and z (2) are used
  int32_t hits[kCodes] = {};
  uint8_t down[kCodes] = {};
  int32_t queue[kQueue] = {};
  // Per queued press, which modifier keys were down when it happened (kShiftHeld...): a key's
  // character is the one typed, however long the program takes to dequeue it. Key codes index `down`
  // on every device, so this is only meaningful for the keyboard.
  uint8_t queueModifiers[kQueue] = {};
  static constexpr uint8_t kShiftHeld = 1, kControlHeld = 2, kAltHeld = 4;
  uint8_t modifiersHeld() const;
  // Presses ever queued and taken since the last flush or reset; the queue holds put - get codes and the
  // slot of counter n is n & 31. Unsigned so that the counters wrap instead of overflowing.
  uint32_t put = 0;
  uint32_t get = 0;
};

// A device backed by a platform source that can be acquired (read directly) or not.
class HardwareInputDevice : public InputDevice {
 public:
  explicit HardwareInputDevice(InputDriver* d) : driver(d) {}

  // Acquiring a device that was not acquired starts it from a clean state; acquiring one that is keeps
  // its state unless the platform refuses, in which case it drops out without a reset.
  void acquire();
  // Gives the source back; the state of a device that was acquired is cleared.
  void unacquire();

  bool acquired = false;
  InputDriver* driver;

 protected:
  // The platform side of acquire and unacquire. acquireSource returns whether the source is now ours.
  virtual bool acquireSource(bool wasAcquired) = 0;
  virtual void releaseSource() = 0;
};
