/*
 * Pins down how numbers, value pairs, quoted names and bytes are taken from a line of text, and
 * how a float is turned back into text. ScanNumber, CutAfter and the pair readers move the
 * caller's string_view past what they consumed, so the tests check the result together with the
 * text left over. Fast paths are held to slower references: ScanNumber to strtof and
 * ScanNumberInGeneral, AppendSingle to FormatSingle. Random inputs use fixed seeds, so a failure
 * recurs on the next run.
 */
#include "toolfile/scan.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "common/numbers.h"
#include "toolfile/number_text.h"

namespace pelkano::toolscan {
namespace {

// The scan reads a number, then cuts after the first comma or space and trims spaces. In "6 ,20"
// the space comes first, so the rest is ",20" and cutAtComma is false. In "20LENGTH/30" there is
// neither, so the whole text is consumed. When nothing scans, the value is 0 and the text stays as
// it was. Trimming leaves tabs, as the rest "\t,4" shows.
TEST(ScanNumber, FollowsTheScanAndCutRule) {
  struct Case {
    const char* text;
    float value;
    const char* rest;
    bool scanned;
    bool cutAtComma;
  } cases[] = {
      // The design's own examples.
      {"6,20", 6, "20", true, true},
      {"10 20", 10, "20", true, false},
      {"20", 20, "", true, false},
      {"abc", 0, "abc", false, false},
      // Cut after whichever of comma and space comes first, then trimmed.
      {"6, 20", 6, "20", true, true},
      {"6 ,20", 6, ",20", true, false},
      {"20 LENGTH/30 PEN/3", 20, "LENGTH/30 PEN/3", true, false},
      {"20,\"BALL 6\"", 20, "\"BALL 6\"", true, true},
      {"20LENGTH/30", 20, "", true, false},
      {"", 0, "", false, false},
      {",5", 0, ",5", false, false},
      // Signs and points.
      {"-3,1", -3, "1", true, true},
      {"-", 0, "", true, false},  // a lone minus reads as 0 and is consumed
      {"-,7", 0, "7", true, true},
      {"--5,7", 0, "7", true, true},
      {"5-3,7", 5, "7", true, true},
      {".5,1", 0.5f, "1", true, true},
      {"-.5,1", -0.5f, "1", true, true},
      {"5.,1", 5, "1", true, true},
      {"1.2.3,4", 1.2f, "4", true, true},
      {".,4", 0, "4", true, true},
      {"+5,6", 0, "+5,6", false, false},  // no plus sign in the format
      // Exponent form is not read: the scan stops at the letter.
      {"1e5,2", 1, "2", true, true},
      {"1.5E-3", 1.5f, "", true, false},
      // Blanks: trailing ones belong to the number, a leading one is not a number.
      {"3 \t,4", 3, "\t,4", true, false},  // the space comes before the comma
      {" 3,4", 0, " 3,4", false, false},
      {"\t3", 0, "\t3", false, false},
      {"0.00001234", 0.00001234f, "", true, false},
      {"12345678", 12345678.0f, "", true, false},
  };
  for (const auto& c : cases) {
    // A separate view is consumed, so c.text stays whole for the failure messages.
    std::string_view text = c.text;
    NumberScan s = ScanNumber(text);
    EXPECT_EQ(s.value, c.value) << '"' << c.text << '"';
    EXPECT_EQ(text, c.rest) << '"' << c.text << '"';
    EXPECT_EQ(s.scanned, c.scanned) << '"' << c.text << '"';
    EXPECT_EQ(s.cutAtComma, c.cutAtComma) << '"' << c.text << '"';
    EXPECT_FALSE(s.outOfRange) << '"' << c.text << '"';
  }
}

// Values too large are clamped to FLT_MAX with their sign, and nonzero values too small become 0;
// both set outOfRange.
TEST(ScanNumber, ValuesBeyondSinglePrecision) {
  struct Case {
    std::string text;
    float value;
  } cases[] = {
      {"340282300000000000000000000000000000000", 3.402823e38f},  // the largest as written
      {"1" + std::string(39, '0'), FLT_MAX},
      {"-1" + std::string(45, '0'), -FLT_MAX},
      {"9" + std::string(400, '9') + ".5", FLT_MAX},
      {"0." + std::string(50, '0') + "1", 0.0f},
      {"-0." + std::string(50, '0') + "1", -0.0f},
  };
  for (const auto& c : cases) {
    std::string_view text = c.text;
    NumberScan s = ScanNumber(text);
    EXPECT_EQ(s.value, c.value) << c.text;
    // The expected flag is derived from the value: the first row alone has the magnitude
    // 3.402823e38, which is just below FLT_MAX and in range. A new in-range row would need this
    // condition changed.
    EXPECT_EQ(s.outOfRange, std::fabs(c.value) != 3.402823e38f) << c.text;
    EXPECT_TRUE(text.empty());
  }
  // The smallest subnormal still reads as itself.
  std::string tiny = "0." + std::string(44, '0') + "1401298";
  // The text stands for 1.401298e-45, one step above zero, so a tiny value that still rounds to
  // something nonzero must not be flagged.
  std::string_view text = tiny;
  NumberScan s = ScanNumber(text);
  EXPECT_EQ(s.value, std::numeric_limits<float>::denorm_min());
  EXPECT_FALSE(s.outOfRange);
}

TEST(ScanNumber, AgreesWithTheFullConversion) {
  // The fast path (small mantissa, few decimals) must round exactly as the full conversion does.
  std::mt19937 gen(7);
  for (int i = 0; i < 200000; ++i) {
    unsigned mantissa = gen() % 100000000;
    int decimals = static_cast<int>(gen() % 13);
    std::string digits = std::to_string(mantissa);
    if (decimals > 0) {
      // Pads with zeros so that a digit stands before the point. Mantissa 42 with 5 decimals gets
      // 5 - 2 + 1 = 4 zeros, "000042", and the point goes in at 6 - 5 = 1, giving "0.00042".
      if (digits.size() <= static_cast<size_t>(decimals))
        digits.insert(0, static_cast<size_t>(decimals) - digits.size() + 1, '0');
      digits.insert(digits.size() - static_cast<size_t>(decimals), ".");
    }
    std::string_view text = digits;
    // strtof takes its decimal point from the C locale, so this reference relies on the default
    // "C" locale being in force.
    float expected = std::strtof(digits.c_str(), nullptr);
    EXPECT_EQ(ScanNumber(text).value, expected) << digits;
  }
}

TEST(ScanNumber, FastPathAgreesWithTheGeneralScan) {
  // Short texts over the characters that matter to the scan, each read both ways.
  static constexpr char kAlphabet[] = "0123456789012345.-, \te+x";
  std::mt19937 gen(3);
  for (int i = 0; i < 300000; ++i) {
    std::string text;
    // Texts run from 0 to 11 characters. Digits fill 16 of the 24 places in the alphabet, so many
    // texts hold a number, and the - 1 keeps out the terminating zero.
    for (size_t n = gen() % 12; n > 0; --n) text += kAlphabet[gen() % (sizeof kAlphabet - 1)];
    std::string_view fast = text, general = text;
    NumberScan a = ScanNumber(fast);
    NumberScan b = ScanNumberInGeneral(general);
    ASSERT_EQ(fast, general) << '"' << text << '"';
    // Compares bits because == would let 0 and -0 pass as equal.
    ASSERT_EQ(std::bit_cast<uint32_t>(a.value), std::bit_cast<uint32_t>(b.value)) << text;
    ASSERT_EQ(a.scanned, b.scanned) << '"' << text << '"';
    ASSERT_EQ(a.cutAtComma, b.cutAtComma) << '"' << text << '"';
    ASSERT_EQ(a.outOfRange, b.outOfRange) << '"' << text << '"';
  }
}

// The spaces after the separator go too, so "=  BAL" leaves "BAL". Without the separator the call
// returns false and leaves the text untouched.
TEST(CutAfter, TakesWhatFollowsTheFirstSeparator) {
  std::string_view text = "MAGAZINE01 =  BAL/6,20";
  EXPECT_TRUE(CutAfter(text, '='));
  EXPECT_EQ(text, "BAL/6,20");
  EXPECT_TRUE(CutAfter(text, '/'));
  EXPECT_EQ(text, "6,20");
  EXPECT_FALSE(CutAfter(text, '/'));
  EXPECT_EQ(text, "6,20");
}

// The comma ends the pair and the semicolon splits it, each half being scanned as a number, so
// "abc" gives 0. In "5;2 LENGTH/30" no comma ends the pair, so LENGTH/30 is consumed unread and
// restIgnored reports it.
TEST(ReadValueAndOption, SplitsThePairAtTheSemicolon) {
  struct Case {
    const char* text;
    float value;
    bool optionGiven;
    float option;
    const char* rest;
    bool restIgnored;
  } cases[] = {
      {"5;2,30", 5, true, 2, "30", false},
      {"3,25", 3, false, 0, "25", false},
      {"5;2, 30", 5, true, 2, "30", false},  // a space after the comma does not lose the length
      {"5 ; 2,30", 5, true, 2, "30", false},
      {"5;abc,30", 5, true, 0, "30", false},
      {"abc;2,30", 0, true, 2, "30", false},
      {"-5;-2,30", -5, true, -2, "30", false},
      // Without a comma the pair takes the rest of the line.
      {"5;2", 5, true, 2, "", false},
      {"5;2 LENGTH/30", 5, true, 2, "", true},
      {"5 LENGTH/30", 5, false, 0, "", true},
      {"1e1;2,3", 1, true, 2, "3", false},  // no exponent here either
  };
  for (const auto& c : cases) {
    std::string_view text = c.text;
    PairScan p = ScanValueAndOption(text);
    EXPECT_EQ(p.value, c.value) << c.text;
    EXPECT_EQ(p.optionGiven, c.optionGiven) << c.text;
    if (c.optionGiven) {
      EXPECT_EQ(p.option, c.option) << c.text;
    }
    EXPECT_EQ(text, c.rest) << c.text;
    EXPECT_EQ(p.restIgnored, c.restIgnored) << c.text;
  }
  // The option is stored only when given.
  float option = 7;
  std::string_view text = "3,25";
  // A caller can preset option with a default, since a missing semicolon leaves it alone.
  EXPECT_EQ(ReadValueAndOption(text, option), 3);
  EXPECT_EQ(option, 7);
}

// The name is trimmed and may hold separators. close receives the index of the closing quote, 7
// for "BALL 6" with its quotes, or npos when the quote is missing; the returned name is empty in
// that case, just as for "".
TEST(ReadQuotedName, TakesTheTextBetweenQuotes) {
  size_t close = 0;
  EXPECT_EQ(ReadQuotedName("\"BALL 6\"", &close), "BALL 6");
  EXPECT_EQ(close, 7u);
  EXPECT_EQ(ReadQuotedName("\"  padded  \" PEN/3"), "padded");
  EXPECT_EQ(ReadQuotedName("\"a,b/c=d\""), "a,b/c=d");
  EXPECT_EQ(ReadQuotedName("\"no end", &close), "");
  EXPECT_EQ(close, std::string_view::npos);
  EXPECT_EQ(ReadQuotedName("BAL"), "");
  EXPECT_EQ(ReadQuotedName("\"\""), "");
}

// Halves round to the even neighbour, so 1.5 and 2.5 both give 2. The flag marks values that had
// to be clamped: -0.4 rounds to 0 and is in range, while -1 is not. Text without a number gives 0
// unflagged.
TEST(ReadByte, RoundsAndSaturates) {
  struct Case {
    const char* text;
    uint8_t value;
    bool outOfRange;
  } cases[] = {{"1", 1, false},   {"255", 255, false}, {"1.5", 2, false},
               {"2.5", 2, false}, {"256", 255, true},  {"1000", 255, true},
               {"-1", 0, true},   {"-0.4", 0, false},  {"abc", 0, false}};
  for (const auto& c : cases) {
    std::string_view text = c.text;
    bool outOfRange = false;
    EXPECT_EQ(ReadByte(text, &outOfRange), c.value) << c.text;
    EXPECT_EQ(outOfRange, c.outOfRange) << c.text;
  }
}

TEST(Utf8Offsets, CountCodePoints) {
  // The literal is split because c and d are hex digits and would otherwise extend the \x82
  // escape. The middle character takes bytes 2 to 4, so character 3 starts at byte 5.
  std::string_view s =
      "ab\xE3\x81\x82"
      "cd";  // "abあcd"
  EXPECT_EQ(OffsetOfChar(s, 2), 2u);
  EXPECT_EQ(OffsetOfChar(s, 3), 5u);
  EXPECT_EQ(OffsetOfChar(s, 10), s.size());
  EXPECT_TRUE(HasChars(s, 5));
  EXPECT_FALSE(HasChars(s, 6));
  EXPECT_FALSE(HasChars("\xE3\x81\x82\xE3\x81\x82", 3));  // six bytes, two characters
}

// The writer's fast formatter must give exactly FormatSingle's text.
TEST(AppendSingle, EqualsFormatSingle) {
  // The leading "x" is there because AppendSingle adds to a string that already has content.
  // ASSERT leaves just this lambda, so the loops go on after a mismatch.
  auto check = [](float v) {
    std::string out = "x";
    toolfile::AppendSingle(out, v);
    ASSERT_EQ(out.substr(1), FormatSingle(v)) << std::hexfloat << v;
  };
  // Covers both zeros, the ends of the range, the non-finite values and both sides of 0.001 and
  // 10000000.
  const float special[] = {
      0.0f,        -0.0f,       1.0f,       -1.0f,
      0.1f,        0.5f,        9999999.0f, 10000000.0f,
      12345678.0f, 12345675.0f, 1234567.5f, 0.3333333f,
      FLT_MAX,     -FLT_MAX,    FLT_MIN,    std::numeric_limits<float>::denorm_min(),
      INFINITY,    -INFINITY,   NAN,        0.001f,
      0.00099999f, 9.9999995f,  99999.995f};
  for (float v : special) check(v);
  std::mt19937 gen(11);
  for (int i = 0; i < 150000; ++i) {
    uint32_t bits = gen();
    float v;
    // Raw bits spread over the whole exponent range, NaN and infinities included; the second check
    // adds decimal values of everyday size, from -1000000 to 999999 divided by a power of ten up
    // to 8.
    std::memcpy(&v, &bits, sizeof v);
    check(v);
    check(static_cast<float>(static_cast<int>(gen() % 2000000) - 1000000) /
          static_cast<float>(std::pow(10.0, gen() % 9)));
  }
}

}  // namespace
}  // namespace pelkano::toolscan
