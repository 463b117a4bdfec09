/* Declarations for test programs written in C and compiled into Krandle modules.
 *
 * A compiled game calls the run-time by link name: commands as _f + lower-case name, helper routines
 * with a doubled underscore. C names here are exactly those link names, so `krandle build` turns each
 * call into a named relocation that the run-time resolves. Every routine is cdecl with 32-bit
 * arguments; floats come back on the x87 stack. A string is a StringObject pointer: `$` arguments are
 * consumed by the callee, `$` results belong to the caller.
 *
 * The entry point of a test module is `main` (placed at byte 0 by `krandle build`). */
#ifndef KR_TEST_H
#define KR_TEST_H

/* Every command, helper routine and type descriptor of the run-time, generated from its registry
 * (`krandle header`) into the build tree: Str, the helpers (__krStrConst...) and the commands. */
#include "krandle/game.h"

/* --- conveniences for tests --- */
#define S(text) __krStrConst(text)
/* Prints one line on the host's standard output (krandle run writes each DebugLog as a line). */
static inline void say(const char* text) { _fdebuglog(S(text)); }
static inline void sayStr(Str s) { _fdebuglog(s); }
static inline void sayInt(int v) { _fdebuglog(__krStrFromInt(v)); }
static inline void sayFloat(float v) { _fdebuglog(__krStrFromFloat(v)); }
/* "label value" on one line. */
static inline void sayKV(const char* label, Str value) {
  _fdebuglog(__krStrConcat(__krStrConcat(S(label), S(" ")), value));
}
static inline void sayKI(const char* label, int v) { sayKV(label, __krStrFromInt(v)); }
static inline void sayKF(const char* label, float v) { sayKV(label, __krStrFromFloat(v)); }

/* Each subsystem's commands. */
#include "kr_math.h"
#include "kr_string.h"
#include "kr_files.h"
#include "kr_graphics.h"
#include "kr_input.h"
#include "kr_text.h"
#include "kr_sockets.h"
#include "kr_audio.h"

#endif
