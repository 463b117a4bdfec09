// Number texts: the documented float and integer examples, parse rules, and a sweep of random floats
// against the C library's exact conversions (ties aside, which round away from zero here).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "core/strings.h"

namespace {

// Formats into a 32-byte buffer and checks that the returned length leaves room for the
// terminating NUL written at buf[n], so a text of 32 or more characters fails here.
std::string floatText(float v) {
  char buf[32];
  size_t n = formatFloat(v, buf);
  EXPECT_LT(n, sizeof buf);
  EXPECT_EQ(buf[n], 0);
  return std::string(buf, n);
}

// Two styles show in the table: positive values from 1e-6 to 9999999 get exactly six decimals,
// while negative values and those outside that range get seven significant digits with trailing
// zeros cut and a three-digit exponent, e.g. -0.05f gives "-5.e-002".
TEST(NumberText, FloatExamples) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float value;
    const char* text;
  } cases[] = {
      {0.0f, "0.000000"},
      {-0.0f, "-0.000000"},
      {1.0f, "1.000000"},
      {0.5f, "0.500000"},
      {1e-6f, "0.000001"},
      {9999999.0f, "9999999.000000"},
      {10000000.0f, "1.e+007"},
      {-1.0f, "-1."},
      {-123.25f, "-123.25"},
      {inf, "INFINITY"},
      {-inf, "-INFINITY"},
      {1.5f, "1.500000"},
      {0.001234f, "0.001234"},
      {-1.5f, "-1.5"},
      {-2.0f, "-2."},
      {1e10f, "1.e+010"},
      {5e-7f, "5.e-007"},
      {-0.05f, "-5.e-002"},
      {2.75f, "2.750000"},
      {-0.1f, "-0.1"},
      {-9999999.0f, "-9999999."},
      {123456789.0f, "1.234568e+008"},
      {3.14159265f, "3.141593"},
      {-5.0f, "-5."},
      // Exact ties round away from zero.
      {0.0078125f, "0.007813"},
      {16777215.0f, "1.677722e+007"},
      {-0.0078125f, "-7.8125e-003"},
      {std::numeric_limits<float>::max(), "3.402823e+038"},
      {std::numeric_limits<float>::denorm_min(), "1.401298e-045"},
      {-std::numeric_limits<float>::min(), "-1.175494e-038"},
      {9.9999997e-7f, "0.000001"},
      {9.9999988e-7f, "9.999999e-007"},
      {-0.099999994f, "-9.999999e-002"},
      {0.099999994f, "0.100000"},
      {-0.099999999f, "-0.1"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(floatText(c.value), c.text) << "bits " << std::hex << std::bit_cast<uint32_t>(c.value);
  // NaN prints without a sign, whatever its sign bit or payload.
  EXPECT_EQ(floatText(std::bit_cast<float>(0x7FC00000u)), "NAN");
  EXPECT_EQ(floatText(std::bit_cast<float>(0xFFC00001u)), "NAN");
}

// Reference: the C library's exact digits, rounded half away from zero at the wanted place.
std::string roundedDigits(double v, bool fixed, int& exponent) {
  // The fixed branch keeps the integer digits plus six decimals and returns the point's position
  // as the exponent; the other keeps seven significant digits and the printed exponent.
  char buf[256];
  if (fixed) {
    std::snprintf(buf, sizeof buf, "%.40f", v);
    std::string s(buf);
    size_t point = s.find('.');
    std::string digits = s.substr(0, point) + s.substr(point + 1, 6);
    // Only the next digit decides, so halves round up: 0.0078125 gives "0007812" with '5' after
    // it, hence "0007813".
    bool up = s[point + 7] >= '5';
    exponent = static_cast<int>(point);
    if (up) {
      int i = static_cast<int>(digits.size()) - 1;
      while (i >= 0 && digits[i] == '9') digits[i--] = '0';
      // An all-nines carry, as in "9999999" rounded up, grows the text by one leading '1' and
      // moves the point one place right.
      if (i < 0) {
        digits.insert(digits.begin(), '1');
        ++exponent;
      } else {
        ++digits[i];
      }
    }
    return digits;
  }
  std::snprintf(buf, sizeof buf, "%.120e", v);
  std::string s(buf);
  std::string digits = s.substr(0, 1) + s.substr(2, 6);
  exponent = std::atoi(s.c_str() + s.find('e') + 1);
  // s[8] is the eighth significant digit: s[0] is the first, s[1] the point, s[2..7] the next six.
  if (s[8] >= '5') {
    int i = 6;
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i < 0) {
      digits = "1000000";
      ++exponent;
    } else {
      ++digits[i];
    }
  }
  return digits;
}

// Negative x always fails the range test, so the fixed branch never sees a sign and returns none.
std::string referenceText(float x) {
  std::string sign = std::signbit(x) ? "-" : "";
  double v = std::fabs(static_cast<double>(x));
  int e;
  if (x >= 1e-6f && x <= 9999999.0f) {
    std::string d = roundedDigits(v, true, e);
    std::string whole = d.substr(0, d.size() - 6);
    size_t nz = whole.find_first_not_of('0');
    // Strips the leading zeros of the integer part, leaving "0" when nothing else remains.
    whole = nz == std::string::npos ? "0" : whole.substr(nz);
    return whole + "." + d.substr(d.size() - 6);
  }
  std::string d = roundedDigits(v, false, e);
  std::string t;
  // Exponents below -1 or above 6 use the exponent form; -0.05f has e = -2, giving "5." and
  // "e-002".
  if (e < -1 || e > 6) {
    t = d.substr(0, 1) + "." + d.substr(1);
    while (t.back() == '0') t.pop_back();
    char ex[16];
    std::snprintf(ex, sizeof ex, "e%c%03d", e < 0 ? '-' : '+', std::abs(e));
    return sign + t + ex;
  }
  // Otherwise the point goes after e+1 digits: -123.25f has d "1232500" and e = 2, so "123.2500"
  // trims to "123.25"; -0.1f has e = -1, so "0.1000000" trims to "0.1".
  t = e == -1 ? "0." + d : d.substr(0, e + 1) + "." + d.substr(e + 1);
  while (t.back() == '0') t.pop_back();
  return sign + t;
}

TEST(NumberText, RandomFloatsMatchExactReference) {
  std::mt19937 rng(12345);
  for (int i = 0; i < 100000; ++i) {
    uint32_t bits = rng();
    // Every odd draw forces the exponent field into 100..159, an unbiased exponent of -27..32.
    if (i % 2) bits = (bits & 0x807FFFFFu) | ((100u + rng() % 60u) << 23);  // bias toward ordinary magnitudes
    float x = std::bit_cast<float>(bits);
    // Infinities, NaNs and both zeros are left to the example table.
    if (!std::isfinite(x) || x == 0) continue;
    ASSERT_EQ(floatText(x), referenceText(x)) << "bits " << std::hex << bits;
  }
}

TEST(NumberText, Integers) {
  char buf[16];
  struct Case {
    int32_t v;
    const char* text;
  } cases[] = {{0, "0"}, {-5, "-5"}, {42, "42"}, {INT32_MAX, "2147483647"}, {INT32_MIN, "-2147483648"}};
  // formatInt returns the length it wrote; 16 bytes hold INT32_MIN's eleven characters.
  for (const Case& c : cases) EXPECT_EQ(std::string(buf, formatInt(c.v, buf)), c.text);
}

// The cases show whitespace skipped, one sign allowed, a stop at the first non-digit, no hex
// prefix, and "2147483648" wrapping to INT32_MIN.
TEST(NumberText, ParseInt) {
  struct Case {
    const char* text;
    int32_t v;
  } cases[] = {{" 42abc", 42},
               {"abc", 0},
               {"", 0},
               {"-17", -17},
               {"+8", 8},
               {"\t\n 9", 9},
               {"- 3", 0},
               {"2147483647", INT32_MAX},
               {"2147483648", INT32_MIN},
               {"12.9", 12},
               {"0x10", 0}};
  for (const Case& c : cases) EXPECT_EQ(parseInt(c.text), c.v) << c.text;
  // The view is three bytes long, yet parsing stops at the embedded NUL, so the "9" after it is
  // never read.
  EXPECT_EQ(parseInt(std::string_view("7\0"
                                      "9",
                                      3)),
            7);
}

// Hex, "inf" and "nan" are not read, and an exponent without digits is ignored.
TEST(NumberText, ParseFloat) {
  struct Case {
    const char* text;
    float v;
  } cases[] = {{"1e3", 1000.0f}, {" -2.5xyz", -2.5f},
               {"abc", 0.0f},    {".5", 0.5f},
               {"5.", 5.0f},     {"1e", 1.0f},
               {"1e+", 1.0f},    {"2E-2", 0.02f},
               {"0x1p3", 0.0f},  {"inf", 0.0f},
               {"nan", 0.0f},    {".", 0.0f},
               {"-", 0.0f},      {"1e999", std::numeric_limits<float>::infinity()},
               {"0.1", 0.1f},    {"+7", 7.0f}};
  for (const Case& c : cases) EXPECT_EQ(parseFloat(c.text), c.v) << c.text;
  // Computed in double precision and then narrowed: this text would round differently if parsed
  // straight to float only through an intermediate decimal cut.
  EXPECT_EQ(parseFloat("16777217"), 16777216.0f);
  // Five thousand digits overflow to infinity rather than failing.
  std::string longDigits(5000, '1');
  EXPECT_EQ(parseFloat(longDigits), std::numeric_limits<float>::infinity());
  // "-0" keeps its sign bit.
  EXPECT_TRUE(std::signbit(parseFloat("-0")));
}

}  // namespace
