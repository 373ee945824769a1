// The arithmetic of the length forms, as functions of the boxes' numbers.

#include "editor/length_form.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

namespace pelkano {
namespace {

using Form = std::optional<LengthForm>;
// Stands for a previous form that is not known. A switch to one taper treats it like a projection;
// a switch to two tapers gives no result.
constexpr Form kUnknown = std::nullopt;

// A flat end mill D 10, L 20 with a projection of 50 and a shank of 16.
LengthBoxes Sample() {
  LengthBoxes b;
  // The diameter is kept twice: the text is copied into ShD as it stands, the number is used for
  // the step (shD - diameter) / 2.
  b.diameterText = "10";
  b.diameter = 10;
  b.cutLength = 20;
  b.projection = 50;
  b.shD = 16;
  b.shN = 35;
  b.shT = 3;
  b.shNb = 45;
  b.shTb = 17.5f;
  return b;
}

// Prints the texts in the order they are listed, so the comparisons check the order too. "none"
// means that there is no conversion, an empty string that there is one and it writes nothing.
std::string Show(const std::optional<ShankTexts>& texts) {
  if (!texts) return "none";
  // Indexed by the value of ShankBox, so the names must follow the order of that enum.
  const char* names[] = {"ShD", "ShN", "ShT", "ShNb", "ShTb"};
  std::string out;
  for (const ShankText& t : *texts)
    out += std::string(names[static_cast<int>(t.box)]) + "=" + t.text + " ";
  return out;
}

TEST(LengthForm, EveryPairOfFormsConvertsTheShankBoxes) {
  struct Case {
    Form from;
    LengthForm to;
    std::optional<ShankTexts> texts;
  };
  using B = ShankBox;
  using F = LengthForm;
  // The neck 35 lies midway between the cutting length 20 and the projection 50; the taper height
  // 3 is the step (16 - 10) / 2.
  const ShankTexts fromProjectionToOne = {{B::ShN, "35"}, {B::ShT, "3"}};
  // ShD takes the tool diameter, so there is no step, and each taper gets a quarter of the
  // projection, 50 / 4 = 12.5. The angles start at 0 and 12.
  const ShankTexts fromProjectionToTwo = {
      {B::ShD, "10"}, {B::ShT, "12.5"}, {B::ShTb, "12.5"}, {B::ShN, "0"}, {B::ShNb, "12"}};
  // From two tapers to one, the neck is the sum of the taper lengths, 3 + 17.5 = 20.5, and the
  // height is 3 / tan 45 = 3. The other way, the neck is halved, 35 / 2 = 17.5, and the angle is
  // atan(3 / 3) = 45.
  const Case cases[] = {
      {F::None, F::OneTaper, fromProjectionToOne},
      {F::Projection, F::OneTaper, fromProjectionToOne},
      {kUnknown, F::OneTaper, fromProjectionToOne},
      {F::TwoTapers, F::OneTaper, ShankTexts{{B::ShN, "20.5"}, {B::ShT, "3"}}},
      {F::None, F::TwoTapers, fromProjectionToTwo},
      {F::Projection, F::TwoTapers, fromProjectionToTwo},
      {F::OneTaper, F::TwoTapers,
       ShankTexts{{B::ShN, "0"}, {B::ShT, "17.5"}, {B::ShTb, "17.5"}, {B::ShNb, "45"}}},
      // No list choice leads there: the editor calls it a program error.
      {kUnknown, F::TwoTapers, std::nullopt},
      {F::OneTaper, F::OneTaper, ShankTexts{}},
      {F::TwoTapers, F::TwoTapers, ShankTexts{}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Show(ConvertShank(c.from, c.to, Sample())), Show(c.texts))
        << (c.from ? static_cast<int>(*c.from) : -1) << " to " << static_cast<int>(c.to);
  }
  // A form without a shank leaves the shank boxes as they are, whatever the form before.
  for (const Form from :
       {kUnknown, Form(F::None), Form(F::Projection), Form(F::OneTaper), Form(F::TwoTapers)}) {
    for (const LengthForm to : {F::None, F::Projection}) {
      EXPECT_EQ(Show(ConvertShank(from, to, Sample())), "") << static_cast<int>(to);
    }
  }
}

TEST(LengthForm, ABoxWithoutANumberLeavesWhatItWouldFeed) {
  struct Case {
    const char* what;
    Form from;
    LengthForm to;
    void (*blank)(LengthBoxes&);
    const char* texts;
  };
  using F = LengthForm;
  // Boxes that depend on the blanked number are left out rather than set to 0. Without ShN, for
  // example, there is no length to halve, while ShNb still follows from the step and ShT.
  const Case cases[] = {
      {"no projection", F::Projection, F::OneTaper, [](LengthBoxes& b) { b.projection.reset(); },
       "ShT=3 "},
      {"no cutting length", F::Projection, F::OneTaper, [](LengthBoxes& b) { b.cutLength.reset(); },
       "ShT=3 "},
      {"no shank diameter", F::Projection, F::OneTaper, [](LengthBoxes& b) { b.shD.reset(); },
       "ShN=35 "},
      {"no diameter", F::Projection, F::OneTaper, [](LengthBoxes& b) { b.diameter.reset(); },
       "ShN=35 "},
      {"no taper length b", F::TwoTapers, F::OneTaper, [](LengthBoxes& b) { b.shTb.reset(); },
       "ShT=3 "},
      {"no angle b", F::TwoTapers, F::OneTaper, [](LengthBoxes& b) { b.shNb.reset(); },
       "ShN=20.5 "},
      {"no step without a diameter", F::TwoTapers, F::OneTaper,
       [](LengthBoxes& b) { b.diameter.reset(); }, "ShN=20.5 "},
      {"no neck", F::OneTaper, F::TwoTapers, [](LengthBoxes& b) { b.shN.reset(); }, "ShNb=45 "},
      {"no taper height", F::OneTaper, F::TwoTapers, [](LengthBoxes& b) { b.shT.reset(); },
       "ShN=0 ShT=17.5 ShTb=17.5 "},
      // The diameter is copied as it stands.
      {"no projection for two", F::Projection, F::TwoTapers,
       [](LengthBoxes& b) {
         b.projection.reset();
         b.diameterText = "-";
         b.diameter.reset();
       },
       "ShD=- ShN=0 ShNb=12 "},
  };
  for (const Case& c : cases) {
    LengthBoxes b = Sample();
    c.blank(b);
    EXPECT_EQ(Show(ConvertShank(c.from, c.to, b)), c.texts) << c.what;
  }
}

TEST(LengthForm, AngleBBecomesATaperHeightUnlessNoneCanBeDrawn) {
  struct Case {
    float angleB;
    float shD;  // the step is (shD - 10) / 2
    const char* height;
  };
  // The height is the step divided by the tangent of angle b, rounded to a whole number, so 0.53
  // becomes 1. Where no height can be drawn, "0" is written and the box is not skipped.
  const Case cases[] = {
      {45, 16, "3"},          {80, 16, "1"},  // 3 / tan 80 = 0.53
      {0.001f, 16, "171887"}, {-45, 16, "-3"},  {135, 16, "-3"},
      {45, 6, "-2"},          {0, 16, "0"},  // tan 0
      {89.4f, 16, "0"},                      // 0.03 rounds to 0
      {89.6f, 16, "0"},                      // within half a degree of 90
      {90, 16, "0"},          {90.4f, 16, "0"}, {-89.8f, 16, "0"},
      {91, 16, "0"},     // -0.05 rounds to 0
      {45, 3e38f, "0"},  // the step overflows a float: no finite height
  };
  for (const Case& c : cases) {
    LengthBoxes b = Sample();
    b.shNb = c.angleB;
    b.shD = c.shD;
    // Opposite signs are needed to overflow: 3e38 - (-3e38) is 6e38, above the largest float of
    // about 3.4e38, whereas 3e38 - 10 still fits.
    b.diameter = c.shD == 3e38f ? -3e38f : 10;
    const std::optional<ShankTexts> t =
        ConvertShank(LengthForm::TwoTapers, LengthForm::OneTaper, b);
    ASSERT_TRUE(t.has_value());
    ASSERT_EQ(t->size(), 2u) << c.angleB;
    EXPECT_EQ((*t)[1].box, ShankBox::ShT);
    EXPECT_EQ((*t)[1].text, c.height) << c.angleB << " " << c.shD;
  }
}

TEST(LengthForm, TheTaperHeightBecomesAngleB) {
  struct Case {
    float shD;  // the step is (shD - 10) / 2
    float height;
    const char* angleB;
  };
  // The angle is atan(step / height) in whole degrees: shD 6 gives a step of -2, and atan(-2 / 3)
  // = -33.7 is shown as -34. A step of 0 gives 12 even when the height is 0 as well.
  const Case cases[] = {
      {16, 3, "45"},
      {16, 10, "17"},  // atan 0.3 = 16.7
      {6, 3, "-34"},
      {10, 3, "12"},  // no step: the starting angle
      {10, 0, "12"},
      {16, 0, "90"},  // a step without a height is a flat shoulder
      {16, -3, "-45"},
      {16, 1e-38f, "90"},  // the quotient overflows a float: atan gives the right angle
      {3e38f, 3, "90"},
  };
  for (const Case& c : cases) {
    LengthBoxes b = Sample();
    b.shD = c.shD;
    b.diameter = c.shD == 3e38f ? -3e38f : 10;
    b.shT = c.height;
    const std::optional<ShankTexts> t =
        ConvertShank(LengthForm::OneTaper, LengthForm::TwoTapers, b);
    ASSERT_TRUE(t.has_value());
    ASSERT_FALSE(t->empty());
    EXPECT_EQ(t->back().box, ShankBox::ShNb);
    EXPECT_EQ(t->back().text, c.angleB) << c.shD << " " << c.height;
  }
}

TEST(LengthForm, AFormWithAProjectionStartsFromADefaultWhenTheRecordHasNone) {
  struct Case {
    LengthForm form;
    float stored;
    std::optional<std::string> projection;
  };
  // Zero, of either sign, means that the record has no projection. A negative number or NaN counts
  // as stored and gets no default.
  const Case cases[] = {
      {LengthForm::None, 0, std::nullopt},
      {LengthForm::Projection, 0, "50"},
      {LengthForm::OneTaper, 0, "50"},
      {LengthForm::TwoTapers, 0, "120"},
      {LengthForm::TwoTapers, -0.0f, "120"},
      {LengthForm::Projection, 30, std::nullopt},
      {LengthForm::TwoTapers, -5, std::nullopt},
      {LengthForm::OneTaper, std::numeric_limits<float>::quiet_NaN(), std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DefaultProjection(c.form, c.stored), c.projection)
        << static_cast<int>(c.form) << " " << c.stored;
  }
}

TEST(LengthForm, TheStoredShankComesBackInTheEditorsOrder) {
  ToolRecord r;
  r.shankDiameter = 16;
  r.shankN = 35;
  r.shankT = 3;
  r.shankNb = 45;
  r.shankTb = 17.5f;
  // ShD is not among the texts, although the record holds a shank diameter.
  EXPECT_EQ(Show(StoredShank(LengthForm::OneTaper, r)), "ShT=3 ShN=35 ");
  EXPECT_EQ(Show(StoredShank(LengthForm::TwoTapers, r)), "ShT=3 ShTb=17.5 ShN=35 ShNb=45 ");
  EXPECT_EQ(Show(StoredShank(LengthForm::Projection, r)), "");
  EXPECT_EQ(Show(StoredShank(LengthForm::None, r)), "");
}

TEST(LengthForm, TheCodesOfTheRecordAndTheListNameTheForms) {
  // Codes 0 to 3 name a form. The values just outside, -1 and 4, give nothing instead of an enum
  // value that does not exist.
  EXPECT_EQ(LengthFormOf(-1), std::nullopt);
  EXPECT_EQ(LengthFormOf(0), LengthForm::None);
  EXPECT_EQ(LengthFormOf(3), LengthForm::TwoTapers);
  EXPECT_EQ(LengthFormOf(4), std::nullopt);
  EXPECT_EQ(CodeOf(LengthForm::OneTaper), 2);
  EXPECT_EQ(HolderKindOf(-1), std::nullopt);
  EXPECT_EQ(HolderKindOf(3), HolderKind::PerStage);
  EXPECT_EQ(HolderKindOf(4), std::nullopt);
  EXPECT_EQ(CodeOf(HolderKind::Inclined), 2);
}

}  // namespace
}  // namespace pelkano
