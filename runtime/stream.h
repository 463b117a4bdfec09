// The byte stream that files, TCP connections and UDP sockets share, and the set of live streams.
//
// A stream handle in the language is an id of the registry of live streams: every Stream gets one when
// it is constructed and gives it up when it is destroyed, so a stale handle names nothing.
#pragma once
#include <cstdint>

#include "runtime/handle_registry.h"

class Stream : public Handled {
 public:
  Stream();
  virtual ~Stream();
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;

  // Reads up to `count` bytes; returns how many arrived (0 at the end or on failure).
  virtual int read(void* buffer, int count) = 0;
  // Writes `count` bytes; returns how many were taken (0 on failure).
  virtual int write(const void* buffer, int count) = 0;
  // Bytes that can be read at once without waiting.
  virtual int avail() = 0;
  // 0 while more data may come; non-zero at the end or after a failure.
  virtual int eof() = 0;

  // ReadLine and ReadString take their text in many reads. A stream whose reads wait counts one
  // time-out for everything between beginText and endText, so the time-out bounds the whole call.
  virtual void beginText() {}
  virtual void endText() {}
  // The most bytes one ReadLine or ReadString may take (0: no limit). Files have none; a network
  // stream has one, so that a peer cannot make a program take all its memory.
  virtual int textLimit() const { return 0; }
  // A ReadString length beyond textLimit(): what follows cannot be found again, so the stream fails.
  virtual void refuseText() {}
};

// The live stream a handle names, or null.
Stream* findStream(int32_t handle);

// The stream behind a handle argument: a handle that names no live stream is the run-time error
// "Stream does not exist", in every mode.
Stream* streamArg(int32_t handle);
