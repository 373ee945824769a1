// The key filters, the number test and the angle limit the editor and its side dialogs share.

#include "editor/input_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "table/tool_table.h"

namespace pelkano {
namespace {

TEST(InputRules, EachKeyRulePassesItsKeys) {
  struct Case {
    const char* key;
    // The columns stand for KeyRule::Number, SignedNumber, PenNumber and Name, in that order. The
    // pen rule takes digits and Backspace; the number rule adds the point and the comma, the
    // signed one also the minus sign.
    bool number, signedNumber, pen, name;
  };
  // A key arrives as a string. "12" is not one key, so the number rules refuse it although each
  // digit alone would pass.
  const Case cases[] = {
      {"0", true, true, true, true},
      {"9", true, true, true, true},
      {"\b", true, true, true, true},
      {".", true, true, false, true},
      {"-", false, true, false, true},
      {"/", false, false, false, true},
      {"+", false, false, false, true},
      {",", true, true, false, true},  // the decimal point of many a keyboard
      {"e", false, false, false, true},
      {" ", false, false, false, true},
      {"\"", false, false, false, false},
      {"\t", false, false, false, false},
      {"\r", false, false, false, false},
      {"\x1b", false, false, false, false},
      {"\x7f", false, false, false, true},
      {"\xc3\xa9", false, false, false, true},
      {"\xe2\x88\x92", false, false, false, true},  // the minus sign U+2212
      {"\xb2", false, false, false, true},          // a byte above ASCII alone
      {"", false, false, false, false},
      {"12", false, false, false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyPasses(KeyRule::Number, c.key), c.number) << c.key;
    EXPECT_EQ(KeyPasses(KeyRule::SignedNumber, c.key), c.signedNumber) << c.key;
    EXPECT_EQ(KeyPasses(KeyRule::PenNumber, c.key), c.pen) << c.key;
    EXPECT_EQ(KeyPasses(KeyRule::Name, c.key), c.name) << c.key;
  }
}

TEST(InputRules, KeyCodesOutsideASCIIAreNoPartOfANumber) {
  // The last two codes carry a wanted character in their low bits: 0x2D + 256 has '-' in its low
  // byte, 0x37 + 65536 has '7' in its low 16 bits. Narrowing the code before the test would let
  // them pass.
  for (const int code : {-1, 0, 128, 0x2D + 256, 0x37 + 65536}) {
    EXPECT_FALSE(KeyCodePasses(KeyRule::SignedNumber, code)) << code;
    EXPECT_FALSE(KeyCodePasses(KeyRule::Number, code)) << code;
  }
  EXPECT_TRUE(KeyCodePasses(KeyRule::SignedNumber, '-'));
  EXPECT_TRUE(KeyCodePasses(KeyRule::SignedNumber, 8));
}

TEST(InputRules, ATextPassesOnlyWhenEachOfItsCharactersWould) {
  struct Case {
    KeyRule rule;
    const char* text;
    bool passes;
  };
  // An empty text passes, since it has no character to refuse. "12" passes here, while KeyPasses
  // refuses it as a single key.
  const Case cases[] = {
      {KeyRule::Number, "", true},
      {KeyRule::Number, "12.5", true},
      {KeyRule::Number, "1a2", false},
      {KeyRule::Number, "-1", false},
      {KeyRule::SignedNumber, "-1", true},
      {KeyRule::Number, "1\b", false},  // Backspace is a key, never part of a text
      {KeyRule::Name, "a\bb", false},
      {KeyRule::Name, "caf\xc3\xa9 1", true},
      {KeyRule::Name, "a\"b", false},
      {KeyRule::Name, "a\tb", false},
      {KeyRule::Number, "1\xc3\xa9", false},
      {KeyRule::Number, "1\x80", false},  // a stray continuation byte
      {KeyRule::PenNumber, "12", true},
      {KeyRule::PenNumber, "1.5", false},
  };
  for (const Case& c : cases) EXPECT_EQ(TextPasses(c.rule, c.text), c.passes) << c.text;
}

TEST(InputRules, OnlyTheCuttingToolAndTheBullNoseTakeANegativeRadius) {
  // Both ends of the range are included, so a kind that starts to take a minus sign fails here
  // until it is added to the pair.
  for (int kind = kKindEmpty; kind <= kKindCount; ++kind)
    EXPECT_EQ(RadiusTakesMinus(kind), kind == kKindCut || kind == kKindBul) << kind;
}

TEST(InputRules, ABoxNumberIsWhatTheSingleFieldKeeps) {
  struct Case {
    const char* text;
    std::optional<float> any;
    std::optional<float> notNegative;
  };
  const float max = std::numeric_limits<float>::max();
  // A number too small for a float becomes zero, one too large gives nothing: 1e39 fits a double
  // but not a float, 1e999 fits neither. A comma passes the key filter, yet "1,5" is no number
  // here.
  const Case cases[] = {
      {"12.5", 12.5f, 12.5f},
      {" 7 ", 7.0f, 7.0f},
      {"-3", -3.0f, std::nullopt},
      {"-0", -0.0f, -0.0f},
      {"1e-50", 0.0f, 0.0f},
      {"-1e-50", -0.0f, -0.0f},  // rounds to -0, which is not below 0
      {"0.1", 0.1f, 0.1f},
      {"3.4028234663852886e38", max, max},
      {"1e39", std::nullopt, std::nullopt},
      {"-1e39", std::nullopt, std::nullopt},
      {"1e999", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"-", std::nullopt, std::nullopt},
      {".", std::nullopt, std::nullopt},
      {"1e", std::nullopt, std::nullopt},
      {"1,5", std::nullopt, std::nullopt},
      {"abc", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    // Called without a range, BoxNumber takes either sign.
    EXPECT_EQ(BoxNumber(c.text), c.any) << c.text;
    EXPECT_EQ(BoxNumber(c.text, NumberRange::AnySign), c.any) << c.text;
    EXPECT_EQ(BoxNumber(c.text, NumberRange::NotNegative), c.notNegative) << c.text;
  }
}

TEST(InputRules, ThePenIsOneOfThePensTheSimulationHas) {
  struct Case {
    const char* text;
    bool taken;
  };
  // With 16 pens the numbers 1 to 15 can be taken. The text is rounded before the range test, so
  // 0.6 counts as pen 1 and 15.4 as pen 15.
  const Case cases[] = {
      {"1", true},   {"15", true},   {"16", false},  {"0", false},
      {"-1", false}, {"0.6", true},  {"15.4", true}, {"15.5", false},  // rounded, ties to even: 16
      {"1.5", true}, {"0.5", false},                                   // ties to even: 2 and 0
      {"", false},   {"x", false},   {"1e9", false},
  };
  for (const Case& c : cases) EXPECT_EQ(PenTaken(c.text, 16), c.taken) << c.text;
  // With a count of 1 the highest number is 0, below the first pen, so nothing is left to take.
  EXPECT_FALSE(PenTaken("1", 1));
}

TEST(InputRules, AngleAStaysBelowNinetyAngleBMayReachIt) {
  struct Case {
    float degrees;
    bool below, upTo;
  };
  const float inf = std::numeric_limits<float>::infinity();
  // Both rules start at 0, with -0 counted as 0, and differ at 90 alone. Comparisons with NaN are
  // false, so a test written as "refuse when below or above" would let it pass.
  const Case cases[] = {
      {0, true, true},      {-0.0f, true, true},
      {45, true, true},     {89.99f, true, true},
      {90, false, true},    {90.01f, false, false},
      {180, false, false},  {-0.01f, false, false},
      {-90, false, false},  {inf, false, false},
      {-inf, false, false}, {std::numeric_limits<float>::quiet_NaN(), false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AngleTaken(c.degrees, AngleRule::BelowRight), c.below) << c.degrees;
    EXPECT_EQ(AngleTaken(c.degrees, AngleRule::UpToRight), c.upTo) << c.degrees;
  }
}

}  // namespace
}  // namespace pelkano
