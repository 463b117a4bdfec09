// Commands between text and numbers: Chr, Asc, Len, Hex, Bin, and the date and time as text.
#include <locale.h>

#include <ctime>

#include "commands/string/string_commands.h"

StringObject* chr(int32_t ascii) {
  char c = static_cast<char>(ascii & 0xFF);
  return newString(&c, 1);
}

int32_t asc(StringObject* text) {
  StrArg arg(text);
  return arg.view().empty() ? -1 : static_cast<unsigned char>(arg.view()[0]);
}

int32_t len(StringObject* text) {
  StrArg arg(text);
  return static_cast<int32_t>(arg.view().size());
}

namespace {

// The digits of a 32-bit value in base 2^bits, most significant first, leading zeros kept.
template <int Bits>
StringObject* digitsOf(int32_t value) {
  constexpr int count = 32 / Bits;
  char out[count];
  uint32_t v = static_cast<uint32_t>(value);
  for (int i = count - 1; i >= 0; --i, v >>= Bits) out[i] = "0123456789ABCDEF"[v & ((1u << Bits) - 1)];
  return newString(out, count);
}

// The local date or time through strftime in the C locale, whatever locale the process runs in.
StringObject* localTimeAs(const char* format) {
  static locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
  char out[256];
  std::time_t now = std::time(nullptr);
  std::tm local{};
  size_t size = 0;
  if (cLocale && localtime_r(&now, &local)) size = strftime_l(out, sizeof out, format, &local, cLocale);
  return newString(out, size);
}

}  // namespace

StringObject* hex(int32_t value) { return digitsOf<4>(value); }

StringObject* bin(int32_t value) { return digitsOf<1>(value); }

StringObject* currentDate() { return localTimeAs("%d %b %Y"); }

StringObject* currentTime() { return localTimeAs("%H:%M:%S"); }
