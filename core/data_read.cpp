// Data statements: the module's table of two-word items (kind, value) and the read pointer into it.
#include <cstring>

#include "core/core_routines.h"
#include "runtime/kr_error.h"

namespace {

enum DataKind : KrWord { kEndOfData = 0, kDataInt = 1, kDataFloat = 2, kDataText = 4 };

KrWord* dataPointer = nullptr;

// The item under the data pointer, after checking that it can be read.
KrWord* currentItem() {
  if (!dataPointer || dataPointer[0] == kEndOfData) raiseError("Out of data");
  KrWord kind = dataPointer[0];
  if (kind != kDataInt && kind != kDataFloat && kind != kDataText) raiseError("Bad data type");
  return dataPointer;
}

inline float itemFloat(const KrWord* item) {
  // The float's bits are the low 32 bits of the word.
  uint32_t bits = static_cast<uint32_t>(item[1]);
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

inline const char* itemText(const KrWord* item) {
  auto* text = reinterpret_cast<const char*>(item[1]);
  return text ? text : "";
}

// Truncation toward zero; a value outside the integer range (or NaN) gives the processor's
// "integer indefinite" 0x80000000, as compiled code's own conversions do.
inline int32_t truncateToInt(float f) {
  double d = f;
  return d > -2147483649.0 && d < 2147483648.0 ? static_cast<int32_t>(d) : INT32_MIN;
}

}  // namespace

void krRestore(KrWord* item) noexcept { dataPointer = item; }

int32_t krReadInt() {
  KrWord* item = currentItem();
  int32_t v = item[0] == kDataInt     ? static_cast<int32_t>(item[1])
              : item[0] == kDataFloat ? truncateToInt(itemFloat(item))
                                      : parseInt(itemText(item));
  dataPointer += 2;
  return v;
}

float krReadFloat() {
  KrWord* item = currentItem();
  float v = item[0] == kDataInt     ? static_cast<float>(static_cast<int32_t>(item[1]))
            : item[0] == kDataFloat ? itemFloat(item)
                                    : parseFloat(itemText(item));
  dataPointer += 2;
  return v;
}

StringObject* krReadStr() {
  KrWord* item = currentItem();
  StringObject* s = item[0] == kDataInt     ? stringFromInt(static_cast<int32_t>(item[1]))
                    : item[0] == kDataFloat ? stringFromFloat(itemFloat(item))
                                            : newString(itemText(item));
  dataPointer += 2;
  return s;
}
