/*
 * Pins the conversions between numbers and text that tool files and the display depend on: text to
 * double, double to small integers, and floats to plain decimals. Most tests run a table of inputs
 * through one function, with the limits and ties among the cases. The random test joins both
 * directions by formatting a value, reading it with ToNumber and formatting it again. Text that is
 * no number gives no value, whereas integers out of range are held at the limit.
 */
#include "common/numbers.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <random>

namespace pelkano {
namespace {

// Blanks and tabs may surround the number but not split it. One digit before or after the point is
// enough, and an exponent needs digits of its own. The comma is refused; in tool lines it
// separates values.
TEST(IsNumeric, AcceptsDecimalNumbersOnly) {
  struct Case {
    const char* text;
    bool numeric;
  } cases[] = {
      {"10", true},    {"  -2.5 ", true}, {"+3", true},   {".5", true},   {"5.", true},
      {"1e5", true},   {"1E-3", true},    {"-0", true},   {"", false},    {"-", false},
      {".", false},    {"+", false},      {"1e", false},  {"1e+", false}, {"1.2.3", false},
      {"12a", false},  {"a12", false},    {"1 2", false}, {"--1", false}, {"0x10", false},
      {"\t7\t", true}, {"1,5", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsNumeric(c.text), c.numeric) << '"' << c.text << '"';
}

TEST(ToNumber, ConvertsOrRefuses) {
  EXPECT_DOUBLE_EQ(*ToNumber(" -2.5 "), -2.5);
  EXPECT_DOUBLE_EQ(*ToNumber("+3"), 3.0);
  EXPECT_DOUBLE_EQ(*ToNumber("5."), 5.0);
  EXPECT_DOUBLE_EQ(*ToNumber("1e-400"), 0.0);  // underflow reads as zero
  EXPECT_FALSE(ToNumber("1e400"));             // overflow has no value
  EXPECT_FALSE(ToNumber("-"));
  EXPECT_FALSE(ToNumber("abc"));
}

// Ties go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. Values out of range stop at the
// nearest limit instead of wrapping, and NaN gives the lowest value.
TEST(ToInt16, RoundsToNearestEvenAndSaturates) {
  struct Case {
    double in;
    int16_t out;
  } cases[] = {{2.4, 2},         {2.5, 2},       {3.5, 4},         {-2.5, -2},
               {-2.6, -3},       {32767, 32767}, {32767.4, 32767}, {40000, 32767},
               {-32768, -32768}, {-1e9, -32768}, {NAN, -32768}};
  for (const auto& c : cases) EXPECT_EQ(ToInt16(c.in), c.out) << c.in;
  EXPECT_EQ(ToByte(255.4), 255);
  EXPECT_EQ(ToByte(300), 255);
  EXPECT_EQ(ToByte(-1), 0);
  EXPECT_EQ(ToByte(1.5), 2);
}

// Digits beyond the seventh are rounded and replaced by zeros, so 12345678 becomes 12345680.
// Negative zero loses its sign.
TEST(FormatSingle, ShortestPlainDecimalWithSevenDigits) {
  struct Case {
    float in;
    const char* out;
  } cases[] = {
      {10.0f, "10"},
      {2.5f, "2.5"},
      {1.0f / 3.0f, "0.3333333"},
      {-3.0f, "-3"},
      {0.1f, "0.1"},
      {0.5f, "0.5"},
      {12.345f, "12.345"},
      {0.0f, "0"},
      {-0.0f, "0"},
      {12345678.0f, "12345680"},
      {0.00001234f, "0.00001234"},
      {1e7f, "10000000"},
      {1.5e-10f, "0.00000000015"},
      {-1234567.0f, "-1234567"},
      {9999999.0f, "9999999"},
      {99999999.0f, "100000000"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatSingle(c.in), c.out) << c.in;
  // The largest float still has no exponent.
  std::string big = FormatSingle(FLT_MAX);
  EXPECT_EQ(big.find_first_of("eE+"), std::string::npos) << big;
  EXPECT_EQ(big.substr(0, 7), "3402823");
  // The largest float is about 3.4e38: seven digits followed by 32 zeros.
  EXPECT_EQ(big.size(), 39u);
}

TEST(FormatDouble, FifteenDigits) {
  EXPECT_EQ(FormatDouble(10.15427), "10.15427");
  EXPECT_EQ(FormatDouble(1.0 / 3.0), "0.333333333333333");
  EXPECT_EQ(FormatDouble(5.0), "5");
  EXPECT_EQ(FormatDouble(-0.000000001), "-0.000000001");
  EXPECT_EQ(FormatDouble(123456789012345678.0), "123456789012346000");
}

// A value written and read back is written again as the same text, for every magnitude the
// editor can produce; so a file written twice is identical.
TEST(FormatSingle, ReadBackWritesTheSameText) {
  // The fixed seed gives the same values on each run, so a failure can be repeated.
  std::mt19937 rng(1234);
  std::uniform_real_distribution<float> mant(1.0f, 10.0f);
  std::uniform_int_distribution<int> exp10(-12, 8);
  for (int i = 0; i < 20000; ++i) {
    float v = mant(rng) * std::pow(10.0f, static_cast<float>(exp10(rng)));
    if (i % 2) v = -v;
    std::string text = FormatSingle(v);
    ASSERT_EQ(text.find_first_of("eE"), std::string::npos) << text;
    auto back = ToNumber(text);
    ASSERT_TRUE(back) << text;
    float f = static_cast<float>(*back);
    // Seven digits are off by at most half a unit in the last one, 5e-7 of a value near 1.
    // Rounding to a float adds about 0.6e-7, which just fits in 6e-7.
    EXPECT_NEAR(f, v, std::fabs(v) * 6e-7f) << text;
    // The text is compared, not the float, because seven digits do not always lead back to the
    // same float.
    EXPECT_EQ(FormatSingle(f), text);
  }
}

// Zeros fill up to the least number of decimals and rounding cuts at the most: 3 gives 3.0 and
// 1.23456 gives 1.235. Ties go away from zero, unlike in ToInt16, and a value that rounds to zero
// drops its minus.
TEST(FormatFixed, DisplayFormats) {
  struct Case {
    double in;
    int minD, maxD;
    const char* out;
  } cases[] = {
      {10, 1, 3, "10.0"},       {0.5, 1, 3, "0.5"},    {1.25, 1, 3, "1.25"},
      {1.23456, 1, 3, "1.235"}, {3, 1, 3, "3.0"},      {-0.0001, 1, 3, "0.0"},
      {12.5, 2, 2, "12.50"},    {0, 2, 2, "0.00"},     {30, 1, 1, "30.0"},
      {5.25, 1, 1, "5.3"},      {-7.25, 1, 1, "-7.3"}, {1e9, 1, 1, "1000000000.0"},
      {-7.5, 1, 1, "-7.5"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatFixed(c.in, c.minD, c.maxD), c.out) << c.in;
  // Magazine numbers are padded to two digits, and longer ones are left whole.
  EXPECT_EQ(FormatMagazine(1), "01");
  EXPECT_EQ(FormatMagazine(99), "99");
  EXPECT_EQ(FormatMagazine(100), "100");
  EXPECT_EQ(FormatMagazine(0), "00");
  EXPECT_EQ(FormatRowNumber(100), "100");
}

}  // namespace
}  // namespace pelkano
