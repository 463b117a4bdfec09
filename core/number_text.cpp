// The language's number texts: integer and float to text, text to integer and float.
//
// Floats print in the fixed form "%f" gives for ordinary positive values and in seven significant
// digits otherwise (negative values, tiny and huge ones), with the trailing zeros of the fraction
// removed and the point kept ("-2.", "1.e+007"). Exact ties round away from zero, as the texts that
// existing programs printed do. Every conversion is exact: the fixed form works on the float's integer
// mantissa, the seven-digit form in double precision with an exact fallback for values that sit on a
// rounding boundary.
#include <locale.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/strings.h"

namespace {

// 1e-33 ... 1e52, correctly rounded by the compiler: enough to scale any finite float to seven digits.
constexpr int kPow10Min = -33;
const double kPow10[] = {
    1e-33, 1e-32, 1e-31, 1e-30, 1e-29, 1e-28, 1e-27, 1e-26, 1e-25, 1e-24, 1e-23, 1e-22, 1e-21, 1e-20, 1e-19,
    1e-18, 1e-17, 1e-16, 1e-15, 1e-14, 1e-13, 1e-12, 1e-11, 1e-10, 1e-9,  1e-8,  1e-7,  1e-6,  1e-5,  1e-4,
    1e-3,  1e-2,  1e-1,  1e0,   1e1,   1e2,   1e3,   1e4,   1e5,   1e6,   1e7,   1e8,   1e9,   1e10,  1e11,
    1e12,  1e13,  1e14,  1e15,  1e16,  1e17,  1e18,  1e19,  1e20,  1e21,  1e22,  1e23,  1e24,  1e25,  1e26,
    1e27,  1e28,  1e29,  1e30,  1e31,  1e32,  1e33,  1e34,  1e35,  1e36,  1e37,  1e38,  1e39,  1e40,  1e41,
    1e42,  1e43,  1e44,  1e45,  1e46,  1e47,  1e48,  1e49,  1e50,  1e51,  1e52,
};

// Writes the decimal digits of v, without leading zeros; returns their count.
size_t writeDigits(uint32_t v, char* out) {
  char tmp[10];
  size_t n = 0;
  do {
    tmp[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v);
  for (size_t i = 0; i < n; ++i) out[i] = tmp[n - 1 - i];
  return n;
}

// Writes exactly `width` digits of v (with leading zeros).
void writeFixedDigits(uint32_t v, size_t width, char* out) {
  for (size_t i = width; i-- > 0;) {
    out[i] = static_cast<char>('0' + v % 10);
    v /= 10;
  }
}

// Six-decimal fixed form of a positive normal float below 2^24: the mantissa times 10^6, shifted right
// by the binary exponent with the half added first, is the exactly rounded value.
size_t formatFixed(uint32_t bits, char* out) {
  uint64_t mantissa = (bits & 0x7FFFFFu) | 0x800000u;
  int shift = 150 - static_cast<int>((bits >> 23) & 0xFF);  // value = mantissa / 2^shift, shift >= 0 here
  uint64_t scaled = mantissa * 1000000u;
  uint64_t q = shift == 0 ? scaled : (scaled + (uint64_t{1} << (shift - 1))) >> shift;
  size_t n = writeDigits(static_cast<uint32_t>(q / 1000000u), out);
  out[n++] = '.';
  writeFixedDigits(static_cast<uint32_t>(q % 1000000u), 6, out + n);
  return n + 6;
}

// Seven significant digits of the exact value v (finite, > 0) by its exact decimal expansion, which
// glibc prints digit for digit: the first seven digits, rounded up when the eighth is 5 or more.
void sevenDigitsExact(double v, uint32_t& digits, int& exponent) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "%.120e", v);
  uint32_t d = static_cast<uint32_t>(buf[0] - '0');
  for (int i = 2; i < 8; ++i) d = d * 10 + static_cast<uint32_t>(buf[i] - '0');
  if (buf[8] >= '5') ++d;
  exponent = std::atoi(std::strchr(buf, 'e') + 1);
  if (d == 10000000u) {
    d = 1000000u;
    ++exponent;
  }
  digits = d;
}

// Seven significant digits of v (finite, > 0): digits in [10^6, 10^7) and the decimal exponent of
// the rounded value. The double-precision product is off by far less than 10^-6 of a unit, so only a
// fraction that close to one half needs the exact expansion.
void sevenDigits(double v, uint32_t& digits, int& exponent) {
  int e = static_cast<int>(std::floor(std::log10(v)));
  double s = 0;
  for (int tries = 0; tries < 4; ++tries) {
    int k = 6 - e;
    if (k < kPow10Min || k > 52) break;
    s = v * kPow10[k - kPow10Min];
    if (s < 1000000.0) {
      --e;
    } else if (s >= 10000000.0) {
      ++e;
    } else {
      double whole = std::floor(s);
      double frac = s - whole;
      if (std::fabs(frac - 0.5) < 1e-6) break;
      uint32_t d = static_cast<uint32_t>(whole) + (frac > 0.5 ? 1u : 0u);
      if (d == 10000000u) {
        d = 1000000u;
        ++e;
      }
      digits = d;
      exponent = e;
      return;
    }
  }
  sevenDigitsExact(v, digits, exponent);
}

// Removes the zeros that end the fraction of text[0, n) (which has a point), keeping the point.
size_t trimFraction(char* text, size_t n) {
  while (text[n - 1] == '0') --n;
  return n;
}

size_t formatSignificant(float magnitude, char* out) {
  uint32_t digits;
  int m;
  sevenDigits(static_cast<double>(magnitude), digits, m);
  char d[7];
  writeFixedDigits(digits, 7, d);
  size_t n = 0;
  if (m < -1 || m > 6) {
    out[n++] = d[0];
    out[n++] = '.';
    std::memcpy(out + n, d + 1, 6);
    n = trimFraction(out, n + 6);
    out[n++] = 'e';
    out[n++] = m < 0 ? '-' : '+';
    uint32_t em = static_cast<uint32_t>(m < 0 ? -m : m);
    if (em < 100) {
      out[n++] = '0';
      if (em < 10) out[n++] = '0';
    }
    n += writeDigits(em, out + n);
    return n;
  }
  if (m == -1) {
    out[n++] = '0';
    out[n++] = '.';
    std::memcpy(out + n, d, 7);
    return trimFraction(out, n + 7);
  }
  size_t whole = static_cast<size_t>(m) + 1;
  std::memcpy(out, d, whole);
  n = whole;
  out[n++] = '.';
  std::memcpy(out + n, d + whole, 7 - whole);
  return trimFraction(out, n + 7 - whole);
}

bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

locale_t cLocale() {
  static locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
  return c;
}

}  // namespace

size_t formatFloat(float value, char* out) {
  uint32_t bits = std::bit_cast<uint32_t>(value);
  uint32_t exponentBits = (bits >> 23) & 0xFF;
  uint32_t mantissaBits = bits & 0x7FFFFF;
  size_t n = 0;
  if (exponentBits == 0xFF && mantissaBits) {
    std::memcpy(out, "NAN", 4);
    return 3;
  }
  if (bits >> 31) out[n++] = '-';
  if (exponentBits == 0xFF) {
    std::memcpy(out + n, "INFINITY", 8);
    n += 8;
  } else if (exponentBits == 0 && mantissaBits == 0) {
    std::memcpy(out + n, "0.000000", 8);
    n += 8;
  } else if (value >= std::bit_cast<float>(0x358637BDu) && value <= 9999999.0f) {
    n += formatFixed(bits, out + n);
  } else {
    n += formatSignificant(std::fabs(value), out + n);
  }
  out[n] = 0;
  return n;
}

size_t formatInt(int32_t value, char* out) {
  size_t n = 0;
  uint32_t magnitude = static_cast<uint32_t>(value);
  if (value < 0) {
    out[n++] = '-';
    magnitude = 0u - magnitude;
  }
  n += writeDigits(magnitude, out + n);
  out[n] = 0;
  return n;
}

// Leading white space, an optional sign, then digits up to the first non-digit. Like the C library's
// atoi of old, the value wraps around on overflow.
int32_t parseInt(std::string_view text) {
  size_t i = 0, n = text.size();
  while (i < n && isSpace(text[i])) ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  uint32_t value = 0;
  while (i < n && isDigit(text[i])) value = value * 10u + static_cast<uint32_t>(text[i++] - '0');
  return static_cast<int32_t>(negative ? 0u - value : value);
}

// The longest prefix of the form [white space][sign]digits[.digits][(e|E)[sign]digits], with at least
// one digit in the mantissa, converted in double precision (C locale) and narrowed to a float.
float parseFloat(std::string_view text) {
  size_t i = 0, n = text.size();
  while (i < n && isSpace(text[i])) ++i;
  size_t start = i;
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  size_t digits = 0;
  while (i < n && isDigit(text[i])) ++i, ++digits;
  if (i < n && text[i] == '.') {
    ++i;
    while (i < n && isDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return 0.0f;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < n && isDigit(text[j])) {
      while (j < n && isDigit(text[j])) ++j;
      i = j;
    }
  }
  std::string_view number = text.substr(start, i - start);
  char small[64];
  std::string large;
  const char* z;
  if (number.size() < sizeof small) {
    std::memcpy(small, number.data(), number.size());
    small[number.size()] = 0;
    z = small;
  } else {
    large.assign(number);
    z = large.c_str();
  }
  return static_cast<float>(strtod_l(z, nullptr, cLocale()));
}

StringObject* stringFromInt(int32_t value) {
  char buf[16];
  size_t n = formatInt(value, buf);
  return newString(buf, n);
}

StringObject* stringFromFloat(float value) {
  char buf[32];
  size_t n = formatFloat(value, buf);
  return newString(buf, n);
}
