// A bank: a block of raw memory that a program creates, resizes, peeks and pokes.
//
// Bytes 0 ... size - 1 are the bank; they read as 0 until written. The capacity, a multiple of 16, only
// grows: shrinking keeps the block, growing within the capacity zeroes the new bytes, and growing past
// it moves the data to a block about half as large again.
#pragma once
#include <cstdint>
#include <cstring>

#include "runtime/handle_registry.h"

// What compiled code reads of a bank that a loop holds (see bankView in bank_module.cpp): its bytes and their
// number.
struct BankView {
  uint8_t* data = nullptr;
  int32_t size = 0;
  int32_t capacity = 0;
};

struct Bank : Handled, BankView {
  // A negative size counts as 0. Throws std::bad_alloc when the block cannot be had.
  explicit Bank(int32_t size);
  ~Bank();
  Bank(const Bank&) = delete;
  Bank& operator=(const Bank&) = delete;

  void resize(int32_t newSize);  // a negative size counts as 0

  // True when bytes offset ... offset + count - 1 all lie inside the bank (count 0 included).
  bool contains(int32_t offset, int32_t count) const {
    return offset >= 0 && count >= 0 && count <= size && offset <= size - count;
  }
};

// The live banks: a bank handle is an id of this registry (commands/bank/bank_module.cpp).
extern __attribute__((visibility("hidden"))) HandleRegistry<Bank> liveBanks;
