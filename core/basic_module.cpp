// The basic module: the language core's type descriptors, helper routines and RuntimeStats, and the
// start and end of its run state.
#include "core/alloc_registry.h"
#include "core/core_routines.h"
#include "core/objects.h"
#include "core/string_pool.h"
#include "runtime/modules.h"

namespace {

// Routines that cannot throw are entered directly, without a thunk.
template <typename R, typename... A>
uint32_t direct(R (*routine)(A...) noexcept) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(routine));
}

}  // namespace

int32_t krIntType = kIntKind;
int32_t krFltType = kFloatKind;
int32_t krStrType = kStringKind;
int32_t krCStrType = kCStringKind;

void basic_register(RegisterFn fn) {
  fn("_krIntType", symAddress(&krIntType));
  fn("_krFltType", symAddress(&krFltType));
  fn("_krStrType", symAddress(&krStrType));
  fn("_krCStrType", symAddress(&krCStrType));
  KR_REG(fn, "_krStrLoad", krStrLoad);
  fn("_krStrRelease", direct(&krStrRelease));
  fn("_krStrStore", direct(&krStrStore));
  fn("_krStrCompare", direct(&krStrCompare));
  KR_REG(fn, "_krStrConcat", krStrConcat);
  fn("_krStrToInt", direct(&krStrToInt));
  KR_REG(fn, "_krStrFromInt", krStrFromInt);
  KR_REG(fn, "_krStrToFloat", krStrToFloat);
  KR_REG(fn, "_krStrFromFloat", krStrFromFloat);
  KR_REG(fn, "_krStrConst", krStrConst);
  KR_REG(fn, "_krDimArray", krDimArray);
  fn("_krUndimArray", direct(&krUndimArray));
  KR_REG(fn, "_krArrayBoundsEx", krArrayBoundsEx);
  KR_REG(fn, "_krVecAlloc", krVecAlloc);
  fn("_krVecFree", direct(&krVecFree));
  KR_REG(fn, "_krVecBoundsEx", krVecBoundsEx);
  KR_REG(fn, "_krObjNew", krObjNew);
  fn("_krObjDelete", direct(&krObjDelete));
  fn("_krObjDeleteEach", direct(&krObjDeleteEach));
  fn("_krObjRelease", direct(&krObjRelease));
  fn("_krObjStore", direct(&krObjStore));
  fn("_krObjCompare", direct(&krObjCompare));
  fn("_krObjNext", direct(&krObjNext));
  fn("_krObjPrev", direct(&krObjPrev));
  fn("_krObjFirst", direct(&krObjFirst));
  fn("_krObjLast", direct(&krObjLast));
  fn("_krObjInsBefore", direct(&krObjInsBefore));
  fn("_krObjInsAfter", direct(&krObjInsAfter));
  fn("_krObjEachFirst", direct(&krObjEachFirst));
  fn("_krObjEachNext", direct(&krObjEachNext));
  KR_REG(fn, "_krObjToStr", krObjToStr);
  KR_REG(fn, "_krObjToHandle", krObjToHandle);
  fn("_krObjFromHandle", direct(&krObjFromHandle));
  KR_REG(fn, "_krNullObjEx", krNullObjEx);
  fn("_krRestore", direct(&krRestore));
  KR_REG(fn, "_krReadInt", krReadInt);
  KR_REG(fn, "_krReadFloat", krReadFloat);
  KR_REG(fn, "_krReadStr", krReadStr);
  fn("_krAbs", direct(&krAbs));
  fn("_krSgn", direct(&krSgn));
  fn("_krMod", direct(&krMod));
  fn("_krFAbs", direct(&krFAbs));
  fn("_krFSgn", direct(&krFSgn));
  fn("_krFMod", direct(&krFMod));
  fn("_krFPow", direct(&krFPow));
  fn("RuntimeStats", direct(&runtimeStats));
}

namespace {

// Frees everything a run left: the live strings (oldest first, which returns their texts), then
// every registered block (string pools, text chunks, object pools, arrays, vectors), then the handle
// tables and counters.
void clearRunState() {
  releaseAllStrings();
  coreFreeAll();
  resetStringPool();
  resetHandles();
  activeObjects = 0;
  unreleasedObjects = 0;
}

}  // namespace

bool basic_create() {
  clearRunState();
  return true;
}

void basic_destroy() { clearRunState(); }
