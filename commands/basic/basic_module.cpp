// The basic module: the language core's type descriptors, helper routines and RuntimeStats, and the
// start and end of its run state.
#include "core/alloc_registry.h"
#include "core/core_routines.h"
#include "core/objects.h"
#include "core/string_pool.h"
#include "runtime/modules.h"

KrWord krIntType = kIntKind;
KrWord krFltType = kFloatKind;
KrWord krStrType = kStringKind;
KrWord krCStrType = kCStringKind;

void basic_register(RegisterFn fn) {
  fn("_krIntType", symAddress(&krIntType));
  fn("_krFltType", symAddress(&krFltType));
  fn("_krStrType", symAddress(&krStrType));
  fn("_krCStrType", symAddress(&krCStrType));
  KR_REG(fn, "_krStrLoad", krStrLoad);
  KR_REG(fn, "_krStrRelease", krStrRelease);
  KR_REG(fn, "_krStrStore", krStrStore);
  KR_REG(fn, "_krStrCompare", krStrCompare);
  KR_REG(fn, "_krStrConcat", krStrConcat);
  KR_REG(fn, "_krStrToInt", krStrToInt);
  KR_REG(fn, "_krStrFromInt", krStrFromInt);
  KR_REG(fn, "_krStrToFloat", krStrToFloat);
  KR_REG(fn, "_krStrFromFloat", krStrFromFloat);
  KR_REG(fn, "_krStrConst", krStrConst);
  KR_REG(fn, "_krDimArray", krDimArray);
  KR_REG(fn, "_krUndimArray", krUndimArray);
  KR_REG(fn, "_krArrayBoundsEx", krArrayBoundsEx);
  KR_REG(fn, "_krVecAlloc", krVecAlloc);
  KR_REG(fn, "_krVecFree", krVecFree);
  KR_REG(fn, "_krVecBoundsEx", krVecBoundsEx);
  KR_REG(fn, "_krIndexEx", krIndexEx);
  KR_REG(fn, "_krObjNew", krObjNew);
  KR_REG(fn, "_krObjDelete", krObjDelete);
  KR_REG(fn, "_krObjDeleteEach", krObjDeleteEach);
  KR_REG(fn, "_krObjRelease", krObjRelease);
  KR_REG(fn, "_krObjStore", krObjStore);
  KR_REG(fn, "_krObjCompare", krObjCompare);
  KR_REG(fn, "_krObjNext", krObjNext);
  KR_REG(fn, "_krObjPrev", krObjPrev);
  KR_REG(fn, "_krObjFirst", krObjFirst);
  KR_REG(fn, "_krObjLast", krObjLast);
  KR_REG(fn, "_krObjInsBefore", krObjInsBefore);
  KR_REG(fn, "_krObjInsAfter", krObjInsAfter);
  KR_REG(fn, "_krObjEachFirst", krObjEachFirst);
  KR_REG(fn, "_krObjEachNext", krObjEachNext);
  KR_REG(fn, "_krObjToStr", krObjToStr);
  KR_REG(fn, "_krObjToHandle", krObjToHandle);
  KR_REG(fn, "_krObjFromHandle", krObjFromHandle);
  KR_REG(fn, "_krNullObjEx", krNullObjEx);
  KR_REG(fn, "_krRestore", krRestore);
  KR_REG(fn, "_krReadInt", krReadInt);
  KR_REG(fn, "_krReadFloat", krReadFloat);
  KR_REG(fn, "_krReadStr", krReadStr);
  KR_REG(fn, "_krAbs", krAbs);
  KR_REG(fn, "_krSgn", krSgn);
  KR_REG(fn, "_krMod", krMod);
  KR_REG(fn, "_krFAbs", krFAbs);
  KR_REG(fn, "_krFSgn", krFSgn);
  KR_REG(fn, "_krFMod", krFMod);
  KR_REG(fn, "_krFPow", krFPow);
  KR_REG(fn, "RuntimeStats", runtimeStats);
}

namespace {

// Frees everything a run left: the live strings (oldest first, which returns their texts), then
// every registered block (string pools, text chunks, object pools, arrays, vectors), then the handle
// tables and counters. The object types' lists are emptied first, as they point into the object pools.
void clearRunState() {
  releaseAllStrings();
  forgetObjectTypes();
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
