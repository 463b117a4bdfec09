// The Stream base and the set of live streams.
#include "commands/stream/stream.h"

#include <set>

#include "runtime/kr_error.h"

namespace {
std::set<const Stream*>& liveStreams() {
  // A function-local static, so the set exists before any Stream constructor can run, whatever the
  // order of static initialization.
  static std::set<const Stream*> live;
  return live;
}
}  // namespace

Stream::Stream() { liveStreams().insert(this); }
Stream::~Stream() { liveStreams().erase(this); }

bool isLiveStream(const Stream* s) { return liveStreams().count(s) != 0; }

Stream* streamArg(int32_t handle) {
  Stream* s = handleToPointer<Stream>(handle);
  // Outside debug mode the handle is converted without checking that it is live.
  if (debugMode && !isLiveStream(s)) raiseError("Stream does not exist");
  return s;
}
