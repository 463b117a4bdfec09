// The Stream base and the registry of live streams.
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

Stream* findStream(int32_t handle) { return liveStreams().find(handle); }

Stream* streamArg(int32_t handle) { return liveStreams().checked(handle, "Stream does not exist"); }
