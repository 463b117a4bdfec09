// Dim arrays and vectors: element storage in registered blocks, cleared on allocation; strings and
// objects held by the elements are released when the storage goes.
#include <new>
#include <string>

#include "core/alloc_registry.h"
#include "core/core_routines.h"
#include "runtime/kr_error.h"

namespace {

// The most elements one block may hold (the same in every build): their words must stay addressable
// in a 32-bit process.
constexpr uint32_t kMaxElements = 0x3FFFFFFFu;

void releaseElements(KrWord* elements, uint32_t count, KrWord kind) {
  if (kind == kStringKind) {
    for (uint32_t i = 0; i < count; ++i) releaseString(reinterpret_cast<StringObject*>(elements[i]));
  } else if (kind == kObjectKind) {
    for (uint32_t i = 0; i < count; ++i) krObjRelease(reinterpret_cast<ObjectRecord*>(elements[i]));
  }
}

}  // namespace

// A Dim bound n gives n + 1 elements. A bound below -1, or a total beyond what a 32-bit process can
// hold, is a run-time error; the descriptor is left as it was. The bounds are 32-bit integers in their
// words.
void krDimArray(ArrayRecord* array) {
  int32_t d = static_cast<int32_t>(array->dimensions);
  uint64_t total = 1;
  for (int32_t i = 0; i < d; ++i) {
    int64_t count = int64_t{static_cast<int32_t>(array->scales[i])} + 1;
    if (count < 0) raiseError("Array size out of range");
    total *= static_cast<uint64_t>(count);
    if (total > kMaxElements) raiseError("Array size out of range");
  }
  for (int32_t i = 0; i < d; ++i) array->scales[i] = static_cast<int32_t>(array->scales[i]) + 1;
  for (int32_t i = 1; i < d; ++i) array->scales[i] *= array->scales[i - 1];
  array->data = static_cast<KrWord*>(coreAlloc(sizeof(KrWord) * static_cast<size_t>(total)));
}

void krUndimArray(ArrayRecord* array) noexcept {
  if (!array->data) return;
  int32_t d = static_cast<int32_t>(array->dimensions);
  uint32_t total = d > 0 ? static_cast<uint32_t>(array->scales[d - 1]) : 1;
  releaseElements(array->data, total, array->kind);
  coreFree(array->data);
  array->data = nullptr;
}

void krArrayBoundsEx() { raiseError("Array index out of bounds"); }

KrWord* krVecAlloc(VectorType* type) {
  if (type->count < 0 || static_cast<uint64_t>(type->count) > kMaxElements)
    raiseError("Array size out of range");
  return static_cast<KrWord*>(coreAlloc(sizeof(KrWord) * static_cast<size_t>(type->count)));
}

void krVecFree(KrWord* block, VectorType* type) noexcept {
  if (!block) return;
  releaseElements(block, static_cast<uint32_t>(type->count), *type->elementType);
  coreFree(block);
}

void krVecBoundsEx() { raiseError("Vector index out of bounds"); }

// The bounds error of debug builds: which array or vector, which index, and what the extent allows.
void krIndexEx(const char* name, int32_t index, int32_t extent, int32_t dimension, int32_t vector) {
  // The message must outlive the exception that carries it; one error ends the run.
  static std::string message;
  const std::string shown = name ? name : "?";
  message = vector ? "Vector index out of bounds: " : "Array index out of bounds: ";
  if (dimension > 0)
    message +=
        "index " + std::to_string(index) + " in dimension " + std::to_string(dimension) + " of " + shown;
  else
    message += shown + (vector ? "[" : "(") + std::to_string(index) + (vector ? "]" : ")");
  message += extent > 0 ? " (indices 0 to " + std::to_string(extent - 1) + ")" : " (no elements)";
  raiseError(message.c_str());
}
