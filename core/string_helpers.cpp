// The string helper routines of compiled code. `$` arguments are consumed: each routine releases the
// strings it was given unless it hands them back (Concat) or stores them (Store).
#include <cstring>

#include "core/core_routines.h"

StringObject* krStrLoad(StringObject** var) {
  StringObject* s = *var;
  return s ? newString(s->data, s->size) : newString();
}

void krStrRelease(StringObject* s) noexcept { releaseString(s); }

void krStrStore(StringObject** var, StringObject* s) noexcept {
  StringObject* old = *var;
  if (old != s) releaseString(old);
  *var = s;
}

int32_t krStrCompare(StringObject* a, StringObject* b) noexcept {
  std::string_view x = view(a), y = view(b);
  size_t common = x.size() < y.size() ? x.size() : y.size();
  int32_t result = common ? std::memcmp(x.data(), y.data(), common) : 0;  // memcmp compares unsigned bytes
  if (result == 0) result = x.size() < y.size() ? -1 : x.size() > y.size() ? 1 : 0;
  releaseString(a);
  if (b != a) releaseString(b);
  return result;
}

StringObject* krStrConcat(StringObject* a, StringObject* b) {
  if (!a) return b ? b : newString();
  if (b == a) {
    appendString(a, view(a));
    return a;
  }
  appendString(a, view(b));
  releaseString(b);
  return a;
}

int32_t krStrToInt(StringObject* s) noexcept {
  int32_t v = parseInt(view(s));
  releaseString(s);
  return v;
}

StringObject* krStrFromInt(int32_t value) { return stringFromInt(value); }

float krStrToFloat(StringObject* s) {
  float v = parseFloat(view(s));
  releaseString(s);
  return v;
}

StringObject* krStrFromFloat(float value) { return stringFromFloat(value); }

StringObject* krStrConst(const char* text) { return newString(text ? text : ""); }
