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

typedef struct StringObject StringObject;
typedef StringObject* Str;

/* --- language core helpers --- */
Str __krStrLoad(Str* var);
void __krStrRelease(Str s);
void __krStrStore(Str* var, Str s);
int __krStrCompare(Str a, Str b);
Str __krStrConcat(Str a, Str b);
int __krStrToInt(Str s);
Str __krStrFromInt(int v);
float __krStrToFloat(Str s);
Str __krStrFromFloat(float v);
Str __krStrConst(const char* text);
void __krDimArray(void* array);
void __krUndimArray(void* array);
void __krArrayBoundsEx(void);
void* __krVecAlloc(void* vectorType);
void __krVecFree(void* block, void* vectorType);
void __krVecBoundsEx(void);
void* __krObjNew(void* type);
void __krObjDelete(void* obj);
void __krObjDeleteEach(void* type);
void __krObjRelease(void* obj);
void __krObjStore(void** var, void* obj);
int __krObjCompare(void* a, void* b);
void* __krObjNext(void* obj);
void* __krObjPrev(void* obj);
void* __krObjFirst(void* type);
void* __krObjLast(void* type);
void* __krObjInsBefore(void* a, void* b);
void* __krObjInsAfter(void* a, void* b);
int __krObjEachFirst(void** var, void* type);
int __krObjEachNext(void** var);
Str __krObjToStr(void* obj);
int __krObjToHandle(void* obj);
void* __krObjFromHandle(int handle, void* type);
void __krNullObjEx(void);
void __krRestore(void* item);
int __krReadInt(void);
float __krReadFloat(void);
Str __krReadStr(void);
int __krAbs(int v);
int __krSgn(int v);
int __krMod(int a, int b);
float __krFAbs(float v);
float __krFSgn(float v);
float __krFMod(float a, float b);
float __krFPow(float a, float b);
void __krDebugStmt(int a, int b);
void __krDebugEnter(int a, int b, int c);
void __krDebugLeave(void);
extern int __krIntType, __krFltType, __krStrType, __krCStrType;
void _fruntimestats(void);

/* --- system commands --- */
void _fend(void);
void _fstop(void);
void _fapptitle(Str title, Str close_prompt);
void _fruntimeerror(Str message);
void _fexecfile(Str command);
void _fdelay(int millisecs);
int _fmillisecs(void);
Str _fcommandline(void);
Str _fsystemproperty(Str property);
Str _fgetenv(Str env_var);
void _fsetenv(Str env_var, Str value);
int _fcreatetimer(int hertz);
int _fwaittimer(int timer);
void _ffreetimer(int timer);
void _fdebuglog(Str text);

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
#include "kr_audio.h"

#endif
