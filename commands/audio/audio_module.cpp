// The audio module: registration and module life cycle.
#include "runtime/modules.h"

void audio_register(RegisterFn fn) {}

bool audio_create() { return true; }

void audio_destroy() {}
