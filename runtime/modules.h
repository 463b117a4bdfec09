// The eleven command modules: their registration functions and their create/destroy entry points.
// runtime_register calls the registration functions in this order; createModules creates the modules
// in this order and destroyModules destroys them in reverse.
#pragma once
#include "runtime/registry.h"

#define KR_MODULE(name)             \
  void name##_register(RegisterFn); \
  bool name##_create();             \
  void name##_destroy();

KR_MODULE(basic)
KR_MODULE(math)
KR_MODULE(string)
KR_MODULE(stream)
KR_MODULE(sockets)
KR_MODULE(filesystem)
KR_MODULE(bank)
KR_MODULE(graphics)
KR_MODULE(input)
KR_MODULE(audio)
KR_MODULE(multiplay)

#undef KR_MODULE

// Registers the system commands and the debug hooks (the first registrations of every walk).
void system_register(RegisterFn fn);
