// The platform's full-screen hooks: acquired mode on and off.
#include "input/input_driver.h"
#include "platform/device_hooks.h"

void inputAcquireAll(InputDriver* input) {
  if (input) input->acquireAll();
}

void inputUnacquireAll(InputDriver* input) {
  if (input) input->unacquireAll();
}
