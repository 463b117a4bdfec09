// Bank memory and its growth rule.
#include "commands/bank/bank.h"

#include <algorithm>
#include <new>

namespace {

// The largest capacity a bank may have: a multiple of 16 that fits the signed 32-bit fields.
constexpr int64_t kMaxCapacity = 0x7FFFFFF0;

int64_t roundUp16(int64_t n) { return (n + 15) & ~int64_t{15}; }

uint8_t* allocate(int64_t capacity) {
  if (capacity > kMaxCapacity) throw std::bad_alloc();
  return new uint8_t[static_cast<size_t>(std::max<int64_t>(capacity, 1))];
}

}  // namespace

Bank::Bank(int32_t n) {
  n = std::max(n, 0);
  int64_t cap = roundUp16(n);
  data = allocate(cap);
  std::memset(data, 0, static_cast<size_t>(n));
  size = n;
  capacity = static_cast<int32_t>(cap);
}

Bank::~Bank() { delete[] data; }

void Bank::resize(int32_t n) {
  n = std::max(n, 0);
  if (n <= size) {
    size = n;
    return;
  }
  if (n > capacity) {
    int64_t cap = static_cast<int64_t>(capacity) * 3 / 2;
    if (cap < n) cap = n;
    cap = roundUp16(cap);
    if (cap > kMaxCapacity) cap = roundUp16(n);  // the headroom never makes a possible size fail
    uint8_t* block = allocate(cap);
    std::memcpy(block, data, static_cast<size_t>(size));
    delete[] data;
    data = block;
    capacity = static_cast<int32_t>(cap);
  }
  std::memset(data + size, 0, static_cast<size_t>(n - size));
  size = n;
}
