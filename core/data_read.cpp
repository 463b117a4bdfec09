// Data statements: the module's table of 8-byte items (kind, value) and the read pointer into it.
#include <cstring>

#include "core/core_routines.h"
#include "runtime/kr_error.h"

namespace {

enum DataKind : int32_t { kEndOfData = 0, kDataInt = 1, kDataFloat = 2, kDataText = 4 };

int32_t* dataPointer = nullptr;

// The item under the data pointer, after checking that it can be read.
int32_t* currentItem() {
  if (!dataPointer || dataPointer[0] == kEndOfData) raiseError("Out of data");
  int32_t kind = dataPointer[0];
  if (kind != kDataInt && kind != kDataFloat && kind != kDataText) raiseError("Bad data type");
  return dataPointer;
}

inline float itemFloat(const int32_t* item) {
  float f;
  std::memcpy(&f, item + 1, 4);
  return f;
}

inline const char* itemText(const int32_t* item) {
  auto* text = reinterpret_cast<const char*>(static_cast<uintptr_t>(static_cast<uint32_t>(item[1])));
  return text ? text : "";
}

// Truncation toward zero; a value outside the integer range (or NaN) gives the processor's
// "integer indefinite" 0x80000000, as compiled code's own conversions do.
inline int32_t truncateToInt(float f) {
  double d = f;
  return d > -2147483649.0 && d < 2147483648.0 ? static_cast<int32_t>(d) : INT32_MIN;
}

}  // namespace

void krRestore(int32_t* item) noexcept { dataPointer = item; }

int32_t krReadInt() {
  int32_t* item = currentItem();
  int32_t v = item[0] == kDataInt     ? item[1]
              : item[0] == kDataFloat ? truncateToInt(itemFloat(item))
                                      : parseInt(itemText(item));
  dataPointer += 2;
  return v;
}

float krReadFloat() {
  int32_t* item = currentItem();
  float v = item[0] == kDataInt     ? static_cast<float>(item[1])
            : item[0] == kDataFloat ? itemFloat(item)
                                    : parseFloat(itemText(item));
  dataPointer += 2;
  return v;
}

StringObject* krReadStr() {
  int32_t* item = currentItem();
  StringObject* s = item[0] == kDataInt     ? stringFromInt(item[1])
                    : item[0] == kDataFloat ? stringFromFloat(itemFloat(item))
                                            : newString(itemText(item));
  dataPointer += 2;
  return s;
}
