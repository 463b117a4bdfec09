// The thin thunk through which compiled code enters every registered routine.
//
// Compiled code has no unwind tables, so no C++ exception may cross it. Each thunk calls its handler
// inside a try block; a krEx (or any other exception) is caught there and, once the catch block is
// finished, the thunk leaves through the landing point that runProgram set before it called the
// compiled code. Handlers declared noexcept are registered directly: they cannot throw.
#pragma once
#include <cstdint>
#include <exception>
#include <new>
#include <type_traits>

#include "runtime/kr_error.h"

// How a thunk left its handler.
enum class ThunkExit { KrEx, OutOfMemory, Unknown };

// Leaves the compiled code through the way out the host installed: it reports the exit if it was not a
// krEx, then jumps to the landing point. Without one (no program has run yet) it aborts.
[[noreturn]] void leaveCompiledCode(ThunkExit how, const char* message);
// The host's way out of compiled code (it never returns). The landing point belongs to the host, which
// sits above every layer, so the thunks reach it through this hook rather than by name.
using CompiledCodeExit = void (*)(ThunkExit how, const char* message);
void setCompiledCodeExit(CompiledCodeExit exit);

template <auto F>
struct Thunk;

template <typename R, typename... A, R (*F)(A...)>
struct Thunk<F> {
  static R call(A... args) {
    ThunkExit how;
    const char* message = nullptr;
    try {
      return F(args...);
    } catch (const krEx& e) {
      how = ThunkExit::KrEx;
      message = e.message;
    } catch (const std::bad_alloc&) {
      how = ThunkExit::OutOfMemory;
    } catch (...) {
      how = ThunkExit::Unknown;
    }
    leaveCompiledCode(how, message);
  }
  static uintptr_t address() { return reinterpret_cast<uintptr_t>(&call); }
};

// Whether a routine's type says it cannot throw.
template <typename T>
struct IsNothrowRoutine : std::false_type {};
template <typename R, typename... A>
struct IsNothrowRoutine<R (*)(A...) noexcept> : std::true_type {};

template <auto F>
uintptr_t thunkAddress() {
  if constexpr (IsNothrowRoutine<decltype(F)>::value)
    return reinterpret_cast<uintptr_t>(F);
  else
    return Thunk<F>::address();
}
