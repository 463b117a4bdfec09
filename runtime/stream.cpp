// The Stream base and the set of live streams.
#include "runtime/stream.h"

#include "runtime/handle_registry.h"

namespace {
HandleRegistry<Stream>& liveStreams() {
  static HandleRegistry<Stream> live;
  return live;
}
}  // namespace

Stream::Stream() { liveStreams().add(this); }
Stream::~Stream() { liveStreams().remove(this); }

bool isLiveStream(const Stream* s) { return liveStreams().contains(s); }

Stream* streamArg(int32_t handle) { return liveStreams().checked(handle, "Stream does not exist"); }
