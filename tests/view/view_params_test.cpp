/*
 * Checks how the texts typed into the fields become the numbers a tool is drawn from. The first
 * tests cover the readers of a single text; the others fill a ViewInput, pass it through
 * CollectViewParams and compare the ViewParams that come back. Fields a test does not set keep the
 * defaults of ViewInput, so a case sets what its rule depends on. Some tests change one input step
 * by step and collect again, so the order of the assignments matters there.
 */
#include "view/view_params.h"

#include <cmath>

#include <gtest/gtest.h>

#include "common/numbers.h"

namespace pelkano {
namespace {

// The text must be exactly one sign or one point. An empty text, "-." and a minus after a space
// pass through unchanged, and so does text that is no number.
TEST(NumText, OnlyASignOrAPointAloneBecomesZero) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"-", "0"}, {".", "0"}, {"", ""}, {"-.", "-."}, {" -", " -"}, {"12", "12"}, {"abc", "abc"},
  };
  for (const Case& c : cases) EXPECT_EQ(NumText(c.text), c.expected) << "'" << c.text << "'";
}

// The text has to be a number as a whole, apart from spaces around it: "1.2.3" gives 0, not 1.2.
TEST(FieldValue, TextsWithoutANumberDrawAsZero) {
  struct Case {
    const char* text;
    float expected;
  } cases[] = {
      {"2.5", 2.5f},
      {" 7 ", 7.0f},
      {"-3", -3.0f},
      {"1e2", 100.0f},
      {"-", 0},
      {".", 0},
      {"", 0},
      {"abc", 0},
      {"1.2.3", 0},
      // Fits a double but no float: it would turn every coordinate into infinity.
      {"1e39", 0},
      {"-1e39", 0},
      {"1e400", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(FieldValue(c.text), c.expected) << "'" << c.text << "'";
}

TEST(MagazineNumber, ReadAsSixteenBitInteger) {
  EXPECT_EQ(MagazineNumber("12"), 12);
  EXPECT_EQ(MagazineNumber("0"), 0);
  EXPECT_EQ(MagazineNumber("-"), 0);
  EXPECT_EQ(MagazineNumber(""), 0);
  EXPECT_EQ(MagazineNumber("2.5"), 2);  // ties to even
  // The sign is kept because DrawToolView treats a negative magazine differently from 0.
  EXPECT_EQ(MagazineNumber("-4"), -4);
}

// Computes in double and rounds to float once at the end. The tests compare angles with EXPECT_EQ,
// so another order of rounding could miss by the last bit.
float Radians(double degrees) { return static_cast<float>(degrees * kPi / 180.0); }

TEST(CollectViewParams, ReadsTheFieldsAndConvertsDegrees) {
  ViewInput in;
  in.tool = 0;
  in.para = {"12", "1.5", "4.5", "2", "30", "10", "25", "3"};
  ViewParams v = CollectViewParams(in);
  EXPECT_EQ(v.D, 12.0f);
  EXPECT_EQ(v.R, 1.5f);
  EXPECT_EQ(v.F, 2.0f);  // Para(3); Para(2) (E) is not drawn
  EXPECT_EQ(v.alpha, Radians(30));
  EXPECT_EQ(v.beta, Radians(10));
  // L stays as typed because 25 is above the radius 1.5.
  EXPECT_EQ(v.L, 25.0f);
  EXPECT_EQ(v.W, 3.0f);
}

// The program's own pi, not the full-precision one, to the last bit of the float.
TEST(CollectViewParams, DegreesUseTheProgramsPi) {
  ViewInput in;
  in.tool = 0;
  in.para[4] = "89.9";
  ViewParams v = CollectViewParams(in);
  // The field is already a float when it is converted, and 89.9 has no exact float. The expected
  // value must therefore start from 89.9f, not from the double 89.9.
  EXPECT_EQ(v.alpha, static_cast<float>(static_cast<double>(89.9f) * 3.14159265358979 / 180));
}

// For this kind the fifth field is a length, so 2 must arrive as 2 and not as radians. The sixth
// field is still an angle.
TEST(CollectViewParams, TtKeepsAlphaAsALength) {
  ViewInput in;
  in.tool = kKindTt;
  in.para[4] = "2";
  in.para[5] = "10";
  ViewParams v = CollectViewParams(in);
  EXPECT_EQ(v.alpha, 2.0f);
  EXPECT_EQ(v.beta, Radians(10));
}

// L becomes the larger of L and R: 3 with radius 5 gives 5, a negative radius changes nothing, and
// "-" counts as 0 before it is raised.
TEST(CollectViewParams, LengthIsRaisedToTheRadius) {
  struct Case {
    const char* r;
    const char* l;
    float expected;
  } cases[] = {{"5", "20", 20}, {"5", "3", 5}, {"-5", "3", 3}, {"5", "-", 5}};
  for (const Case& c : cases) {
    ViewInput in;
    in.para[1] = c.r;
    in.para[6] = c.l;
    EXPECT_EQ(CollectViewParams(in).L, c.expected) << c.r << " " << c.l;
  }
}

TEST(CollectViewParams, HolderChoice) {
  ViewInput in;
  in.editArborD[0] = 30;
  in.editArborH[0] = 10;
  in.editArborFlag[0] = 1;
  in.batchArborD[0] = 44;
  in.batchArborH[0] = 22;
  in.batchArborFlag[0] = 0;
  in.batchArborD[10] = 55;

  struct Case {
    const char* name;
    // A non-zero arbor picks the own holder and is also its kind. With arbor 0 a length definition
    // brings in the batch holder with the batch kind, and with both at 0 there is no holder.
    int arbor, lenDef;
    int16_t batchKind;
    bool drawHolder;
    int16_t holderKind;
    float stageD0, stageH0;
    ArborLabel label;
  } cases[] = {
      {"own holder", 2, 0, 1, true, 2, 30, 10, ArborLabel::Hide},
      {"own holder with length", 3, 1, 1, true, 3, 30, 10, ArborLabel::Hide},
      {"batch holder", 0, 1, 2, true, 2, 44, 22, ArborLabel::Show},
      {"batch holder of kind 0", 0, 2, 0, true, 0, 44, 22, ArborLabel::Keep},
      {"no holder", 0, 0, 2, false, 0, 0, 0, ArborLabel::Hide},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    in.arbor = c.arbor;
    in.lenDef = c.lenDef;
    in.batchArborKind = c.batchKind;
    ViewParams v = CollectViewParams(in);
    EXPECT_EQ(v.drawHolder, c.drawHolder);
    EXPECT_EQ(v.holderKind, c.holderKind);
    EXPECT_EQ(v.stageD[0], c.stageD0);
    EXPECT_EQ(v.stageH[0], c.stageH0);
    EXPECT_EQ(v.arborLabel, c.label);
    // The input still carries both sets of stages here, so zeros prove that they are not copied
    // without a holder.
    if (!c.drawHolder) {
      for (float d : v.stageD) EXPECT_EQ(d, 0);
      for (uint8_t f : v.stageFlag) EXPECT_EQ(f, 0);
    }
  }
  in.arbor = 0;
  in.lenDef = 1;
  in.batchArborKind = 1;
  // Index 10 is the eleventh diameter, which a flagged stage 10 tapers to, so it must be copied
  // along with the ten stages.
  EXPECT_EQ(CollectViewParams(in).stageD[10], 55);
}

// The default is the larger of 7 D and 2 L, at most 150 but at least 3 D. The projection is then
// the larger of this and the length field: D = 2 and L = 10 give a default of 20, and the typed
// 200 stays.
TEST(CollectViewParams, DefaultProjectionLength) {
  struct Case {
    const char* d;
    const char* r;
    const char* l;
    const char* length;
    float defaultLength;
    float projLength;
  } cases[] = {
      {"10", "0", "30", "50", 70, 70},    // max(70, 60) = 70; the 50 in the field is raised
      {"30", "0", "10", "50", 150, 150},  // max(210, 20) limited to 150
      {"60", "0", "10", "50", 180, 180},  // 150, then raised to 3 D
      {"2", "0", "40", "50", 80, 80},     // 2 L wins
      {"2", "0", "10", "200", 20, 200},   // a longer projection in the field stays
      {"10", "50", "5", "50", 70, 70},    // the L as entered (5), not the L raised to R (50)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.d) + " " + c.r + " " + c.l + " " + c.length);
    ViewInput in;
    in.para[0] = c.d;
    in.para[1] = c.r;
    in.para[6] = c.l;
    in.length = c.length;
    ViewParams v = CollectViewParams(in);
    EXPECT_EQ(v.defaultProjLength, c.defaultLength);
    EXPECT_EQ(v.projLength, c.projLength);
    // Without a length definition the neck covers the whole projection at the tool's diameter, so
    // the shank is a plain cylinder.
    EXPECT_EQ(v.shankN, c.projLength);
    EXPECT_EQ(v.shankDiameter, v.D);
    EXPECT_EQ(v.shankT, 0);
  }
}

TEST(CollectViewParams, DefaultProjectionOnlyWithoutHolderAndLength) {
  ViewInput in;
  in.para[0] = "10";
  in.para[6] = "30";
  in.length = "50";
  // Without the holder the same fields would give 70; here the typed 50 stays.
  in.arbor = 1;  // own holder, no length definition: no default projection
  ViewParams v = CollectViewParams(in);
  EXPECT_EQ(v.defaultProjLength, 0);
  EXPECT_EQ(v.projLength, 50);
}

TEST(CollectViewParams, ShankFieldsByLengthKind) {
  ViewInput in;
  in.para[0] = "10";
  in.length = "80";
  in.shD = "16";
  in.shN = "30";
  in.shT = "40";
  in.shNb = "45";
  in.shTb = "5";
  in.arbor = 1;

  in.lenDef = 1;
  ViewParams v = CollectViewParams(in);
  EXPECT_EQ(v.projLength, 80);
  EXPECT_EQ(v.shankN, 80);
  // The shank diameter typed as 16 is ignored for this form and the tool's own 10 is used.
  EXPECT_EQ(v.shankDiameter, 10);
  EXPECT_EQ(v.shankT, 0);

  in.lenDef = 2;
  v = CollectViewParams(in);
  EXPECT_EQ(v.shankN, 30);
  EXPECT_EQ(v.shankT, 40);
  EXPECT_EQ(v.shankDiameter, 16);
  EXPECT_EQ(v.shankNb, 45);  // not an angle for this form

  in.lenDef = 3;
  v = CollectViewParams(in);
  // Only form 3 reads these two fields as angles; the same 30 was a height for form 2. The fields
  // shT and shTb remain lengths.
  EXPECT_EQ(v.shankN, Radians(30));
  EXPECT_EQ(v.shankNb, Radians(45));
  EXPECT_EQ(v.shankT, 40);
  EXPECT_EQ(v.shankTb, 5);
  EXPECT_EQ(v.shankDiameter, 16);
}

TEST(CollectViewParams, ShiftIsRead) {
  ViewInput in;
  in.shift = "7.5";
  EXPECT_EQ(CollectViewParams(in).shift, 7.5f);
  in.shift = ".";
  EXPECT_EQ(CollectViewParams(in).shift, 0);
}

}  // namespace
}  // namespace pelkano
