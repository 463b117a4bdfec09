// Where the C library's code lies, so that a fault handler can tell a fault inside the allocator.
//
// A fault inside malloc or free (a stack overflow while a recursion allocates, a heap damaged by a bad
// write) may leave the allocator's lock held by the faulting thread; the lock is not recursive, so the
// next malloc or free on that thread waits for ever. Such a fault must end the process without touching
// the heap again.
#pragma once

// Finds the code segments of the object that holds malloc. Call before the handlers are installed.
void noteAllocatorCode();

// Whether the instruction that faulted (read from the signal handler's context argument) lies in that
// object's code. Safe inside a signal handler. True too where the instruction cannot be read from the
// context, so that an unknown place is never taken for a safe one.
bool faultInsideAllocator(const void* signalContext);
