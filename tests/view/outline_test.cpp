// The outline of each tool kind, recovered in model coordinates from the recorded drawing.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model_view.h"
#include "view/display_list.h"
#include "view/tool_view.h"

namespace pelkano {
namespace {

using test::ModelArc;
using test::ModelCircle;
using test::ModelDrawing;
using test::ModelLine;

constexpr double kPiD = 3.14159265358979;
constexpr double k3Pi2 = 9.42477796076937 / 2;
constexpr double k2Pi = 6.28318530717958;

// The result passes through float, so expected angles carry single-precision rounding. That error
// is below the 1e-6 that HasArc allows for angles.
double Rad(double degrees) { return static_cast<float>(degrees * kPiD / 180); }

// A line and its mirror about the axis.
std::vector<ModelLine> M(double x1, double y1, double x2, double y2, int width) {
  // Returns two lines even when they coincide: M(0, 0, 0, 0, 2) gives two zero-length lines, and
  // both count towards the expected total. A line that crosses the axis is therefore listed once,
  // without M.
  return {{x1, y1, x2, y2, width}, {-x1, y1, -x2, y2, width}};
}

// One row of the table. The coordinates are model lengths with the tip at y = 0 and the axis at x
// = 0; the angles are in radians.
struct OutlineCase {
  std::string name;
  int tool;
  std::array<const char*, 8> para;  // D, R, E, F, alpha, beta, L, W
  std::vector<ModelLine> lines;     // width 2: the whole cutting part; width 1: must be there
  std::vector<ModelArc> arcs;       // all arcs drawn
  std::vector<ModelCircle> circles;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const OutlineCase& c, std::ostream* os) { *os << c.name; }

std::vector<ModelLine> Join(std::initializer_list<std::vector<ModelLine>> parts) {
  std::vector<ModelLine> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Expected values are worked out from the parameters by geometry. In TTUpperArcRunsIntoNeck the
// upper arc has centre (4, 8) and radius 2, and the neck's half width is 10 / 2 = 5. The arc meets
// the neck 1 right of its centre, so at cos = 1/2, which is 60° or π/2 - π/6, and at height 8 +
// √3. In CutTipWidthOnTaper the flank leans 10° from x = 5 and reaches the half width 14 / 2 = 7
// at height 2 / tan 10°, about 11.34, then runs straight up.
std::vector<OutlineCase> Cases() {
  const double tan10 = std::tan(Rad(10));
  // A radius of 1 that touches both 30° bottom flanks has its centre at height 1 / cos 30°, about
  // 1.155. It touches at x = sin 30° = 0.5, where the flank y = x tan 30° is about 0.289 high.
  const double cos30 = std::cos(Rad(30));
  // About 0.882 for radius 5.
  const double tapC = 5 * tan10;                      // corner centre x of the taper ball
  // The arc meets the flank where its radius is square to it. That is about (5.806, 4.132), which
  // also lies on the flank: 5.077 + 4.132 tan 10° = 5.806.
  const double tapSx = tapC + 5 * std::cos(Rad(10));  // upper end of its corner arc
  const double tapSy = 5 - 5 * std::sin(Rad(10));
  // Half of D, where the flank's line would cross y = 0. The flank reaches 20 tan 10° further out
  // at L = 20.
  const double tapPx = 10.15427f / 2.0;
  // The circle about (6, 4) with radius 4 is cut at height W = 1, 3 below its centre. Half the
  // chord is √(16 - 9) = √7, so the inner crossing is at x = 6 - √7, about 3.354.
  const double radXn = 6 - std::sqrt(7.0);
  // The shank line starts on the circle at 45°, so both offsets from its centre are 4 / √2, about
  // 2.828.
  const double radTop = 4 / static_cast<double>(1.4142135f);
  return {
      {"FlatRectangle",
       3,
       {"10", "0", "0", "0", "0", "0", "20", "0"},
       Join({M(0, 0, 5, 0, 2), M(5, 0, 5, 20, 2), M(5, 20, 5, 70, 1)}),
       {},
       {}},
      {"BullCorner",
       4,
       {"10", "2", "3", "2", "0", "0", "20", "0"},
       Join({M(0, 0, 3, 0, 2), M(5, 2, 5, 20, 2)}),
       {{3, 2, 2, k3Pi2, k2Pi}, {-3, 2, 2, kPiD, k3Pi2}},
       {}},
      {"BallQuarterCircles",
       1,
       {"10", "5", "0", "5", "0", "0", "20", "0"},
       Join({M(0, 0, 0, 0, 2), M(5, 5, 5, 20, 2)}),
       {{0, 5, 5, k3Pi2, k2Pi}, {0, 5, 5, kPiD, k3Pi2}},
       {}},
      {"CutTipFillet",
       0,
       {"10", "1", "0", "4", "30", "0", "20", "0"},
       Join(
           {M(0.5, 1 / cos30 - cos30, 4.5, 4.5 * std::tan(Rad(30)), 2), M(5, 3 / cos30, 5, 20, 2)}),
       {{0, 1 / cos30, 1, k3Pi2 - Rad(30), k3Pi2 + Rad(30)},
        {4, 3 / cos30, 1, k3Pi2 + Rad(30), k2Pi},
        {-4, 3 / cos30, 1, kPiD, k3Pi2 - Rad(30)}},
       {}},
      // Bottom and side flank in one line (alpha + beta = 90°): a cone, no corner to round.
      {"CutConeFlanksInOneLine",
       0,
       {"10", "1", "0", "0", "45", "45", "20", "0"},
       Join(
           {M(std::sin(Rad(45)), std::sqrt(2.0) - std::cos(Rad(45)), 5, 5, 2), M(5, 5, 20, 20, 2)}),
       {{0, std::sqrt(2.0), 1, k3Pi2 - Rad(45), k3Pi2 + Rad(45)}},
       {}},
      {"TaperBall",
       2,
       {"10.15427", "5", "0", "5", "0", "10", "20", "0"},
       Join({M(0, 0, tapC, 0, 2), M(tapSx, tapSy, 20 * tan10 + tapPx, 20, 2)}),
       {{tapC, 5, 5, k3Pi2, k2Pi - Rad(10)}, {-tapC, 5, 5, kPiD + Rad(10), k3Pi2}},
       {}},
      {"CutTipWidthOnTaper",
       0,
       {"10", "0", "0", "0", "0", "10", "30", "14"},
       Join({M(0, 0, 5, 0, 2), M(5, 0, 7, 2 / tan10, 2), M(7, 2 / tan10, 7, 30, 2),
             M(7, 30, 7, 70, 1)}),
       {},
       {}},
      {"CutTipWidthIgnoredWithoutTaper",
       0,
       {"10", "0", "0", "0", "0", "0", "30", "14"},
       Join({M(0, 0, 5, 0, 2), M(5, 0, 5, 30, 2), M(5, 30, 5, 70, 1)}),
       {},
       {}},
      {"NegativeRadius",
       0,
       {"10", "-2", "0", "3", "0", "0", "20", "0"},
       Join({{{-3, 0, 3, 0, 2}}, M(3, 0, 3, 1, 2), M(5, 3, 5, 20, 2)}),
       {{5, 1, 2, kPiD / 2, kPiD}, {-5, 1, 2, 0, kPiD / 2}},
       {}},
      {"VerticalMillRingAndRecess",
       5,
       {"20", "0", "0", "0", "0", "0", "30", "4"},
       Join({M(6, 0, 10, 0, 2),
             M(10, 0, 10, 30, 2),
             M(6, 0, 6, 2, 1),
             {{-6, 2, 6, 2, 1}},
             M(10, 30, 10, 140, 1)}),
       {},
       {}},
      {"OvalHalfEllipse",
       7,
       {"10", "3", "0", "0", "0", "0", "20", "5"},
       Join({M(5, 3, 5, 20, 2)}),
       {{0, 3, 5, kPiD, k2Pi, 0.6}},
       {}},
      {"OvalWithoutWidthDrawsNothing", 7, {"10", "3", "0", "0", "0", "0", "20", "0"}, {}, {}, {}},
      {"RadiusSection",
       8,
       {"20", "4", "0", "0", "0", "0", "20", "1"},
       Join({{{-radXn, 1, radXn, 1, 2}}, M(6 + radTop, 4 + radTop, 6 + radTop, 140, 1)}),
       {},
       {{6, 4, 4}, {-6, 4, 4}}},
      {"RadiusBelowWeb",
       8,
       {"20", "1", "0", "0", "0", "0", "20", "3"},
       Join({M(8, 3, 8, 1, 2), {{-8, 3, 8, 3, 2}}}),
       {},
       {{9, 1, 1}, {-9, 1, 1}}},
      {"RadiusNegativeWebDrawsNothing", 8, {"20", "4", "0", "0", "0", "0", "20", "-1"}, {}, {}, {}},
      {"TTDisc",
       9,
       {"40", "1", "0", "0", "2", "0", "10", "10"},
       Join({M(0, 0, 19, 0, 2), M(20, 1, 20, 8, 2), M(18, 10, 5, 10, 2), M(5, 10, 5, 150, 1)}),
       {{19, 1, 1, k3Pi2, 0},
        {-19, 1, 1, kPiD, k3Pi2},
        {18, 8, 2, 0, kPiD / 2},
        {-18, 8, 2, kPiD / 2, kPiD}},
       {}},
      {"TTUpperArcRunsIntoNeck",
       9,
       {"12", "1", "0", "0", "2", "0", "10", "10"},
       Join({M(0, 0, 5, 0, 2), M(6, 1, 6, 8, 2), M(5, 8 + std::sqrt(3.0), 5, 84, 1)}),
       {{5, 1, 1, k3Pi2, 0},
        {-5, 1, 1, kPiD, k3Pi2},
        {4, 8, 2, 0, kPiD / 2 - kPiD / 6},
        {-4, 8, 2, kPiD / 2 + kPiD / 6, kPiD}},
       {}},
      {"TTNeckAsWideAsDisc",
       9,
       {"10", "1", "0", "0", "2", "0", "10", "10"},
       Join({M(0, 0, 4, 0, 2), M(5, 1, 5, 8, 2), M(5, 8, 5, 70, 1)}),
       {{4, 1, 1, k3Pi2, 0}, {-4, 1, 1, kPiD, k3Pi2}},
       {}},
      {"TTNegativeNeckDrawsNothing", 9, {"40", "1", "0", "0", "2", "0", "10", "-1"}, {}, {}, {}},
  };
}

class Outline : public ::testing::TestWithParam<OutlineCase> {};

// Checks both ways: each wanted shape must be drawn, and the counts of width-2 lines, arcs and
// circles must agree, so an extra one fails too. Extra lines of other widths pass. The rows that
// draw nothing still need drawn to be true and a red last point.
TEST_P(Outline, MatchesTheModel) {
  const OutlineCase& c = GetParam();
  ViewInput in;
  in.tool = c.tool;
  for (int i = 0; i < 8; ++i) in.para[i] = c.para[i];
  RecordingCanvas canvas(400, 440);
  ToolViewResult r = DrawToolView(in, canvas, false);
  // Stops here on failure, before ToModel divides by the scale in the result.
  ASSERT_TRUE(r.drawn);
  ModelDrawing m = test::ToModel(canvas.list(), r);
  // Adds the recovered shapes to the message of any later failure in this test.
  SCOPED_TRACE("drawn:\n" + test::Describe(m));

  // HasLine can match one drawn line twice, so the totals are compared as well. FlatRectangle
  // expects 4: two halves of the bottom and two flanks, while its width-1 lines are not counted.
  int expectedWide = 0;
  for (const ModelLine& want : c.lines) {
    EXPECT_TRUE(test::HasLine(m, want)) << "missing line (" << want.x1 << ", " << want.y1 << ")-("
                                        << want.x2 << ", " << want.y2 << ") width " << want.width;
    if (want.width == 2) ++expectedWide;
  }
  int wide = 0;
  for (const ModelLine& l : m.lines) wide += l.width == 2 ? 1 : 0;
  EXPECT_EQ(wide, expectedWide) << "lines of the cutting part";

  EXPECT_EQ(m.arcs.size(), c.arcs.size());
  for (const ModelArc& want : c.arcs) {
    EXPECT_TRUE(test::HasArc(m, want))
        << "missing arc about (" << want.cx << ", " << want.cy << ") r " << want.r << " from "
        << want.start << " to " << want.end;
  }
  EXPECT_EQ(m.circles.size(), c.circles.size());
  for (const ModelCircle& want : c.circles) {
    EXPECT_TRUE(test::HasCircle(m, want))
        << "missing circle about (" << want.cx << ", " << want.cy << ") r " << want.r;
  }
  // Every outline ends with the red command position at the tip (shift 0).
  ASSERT_FALSE(m.points.empty());
  EXPECT_EQ(m.points.back().colour, kRed);
}

// The generator makes row names part of the test names, so they must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, Outline, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<OutlineCase>& info) {
                           return info.param.name;
                         });

// Kinds that draw no outline leave the top of the shank at 0, so an inclined holder's first
// stage starts from the axis.
TEST(OutlineWithoutShape, HolderStartsAtTheAxis) {
  ViewInput in;
  in.tool = 7;  // OVA with W = 0
  in.para = {"10", "3", "0", "0", "0", "0", "20", "0"};
  in.arbor = 2;
  in.lenDef = 1;
  in.length = "50";
  in.editArborD[0] = 30;
  in.editArborH[0] = 10;
  RecordingCanvas canvas(400, 440);
  ToolViewResult r = DrawToolView(in, canvas, false);
  EXPECT_EQ(r.shankEnd.x, 0);
  EXPECT_EQ(r.shankEnd.y, 0);
  ModelDrawing m = test::ToModel(canvas.list(), r);
  // The stage runs from the axis at the length 50 to half its diameter, 30 / 2 = 15, one stage
  // height up at 50 + 10 = 60. The next check is its mirror.
  EXPECT_TRUE(test::HasLine(m, {0, 50, 15, 60, 2})) << test::Describe(m);
  EXPECT_TRUE(test::HasLine(m, {0, 50, -15, 60, 2}));
  EXPECT_TRUE(m.arcs.empty());
}

// Angles outside 0..2π (a negative side angle, a bottom angle above 90°) reach the canvas
// brought back into that range.
TEST(OutlineAngles, AlwaysWithinOneTurn) {
  // Pairs of alpha and beta, placed in slots 4 and 5 of para. The last pair goes beyond a full
  // turn.
  const char* angles[][2] = {{"0", "-20"}, {"100", "0"}, {"-30", "0"}, {"60", "40"}, {"0", "400"}};
  for (auto& a : angles) {
    ViewInput in;
    in.tool = 0;
    in.para = {"10", "1", "0", "1", a[0], a[1], "20", "0"};
    RecordingCanvas canvas(400, 440);
    DrawToolView(in, canvas, false);
    for (const Primitive& p : canvas.list().primitives) {
      // The other primitives are skipped, as the range applies to arc angles only.
      if (p.op != PrimitiveOp::Arc) continue;
      EXPECT_GE(p.start, 0) << a[0] << " " << a[1];
      EXPECT_LE(p.start, k2Pi) << a[0] << " " << a[1];
      EXPECT_GE(p.end, 0) << a[0] << " " << a[1];
      EXPECT_LE(p.end, k2Pi) << a[0] << " " << a[1];
    }
  }
}

TEST(OutlineAngles, NegativeSideAngleWrapsToTheSameDirection) {
  ViewInput in;
  in.tool = 0;
  in.para = {"10", "1", "0", "1", "0", "-20", "20", "0"};
  RecordingCanvas canvas(400, 440);
  ToolViewResult r = DrawToolView(in, canvas, false);
  ModelDrawing m = test::ToModel(canvas.list(), r);
  // 2π - (-20°) is one turn plus 20°: passed as 20°.
  ASSERT_EQ(m.arcs.size(), 2u);
  // Indexes rely on the drawing order: the right corner comes first, then the left. 3π/2 does not
  // depend on the side angle, so it gets the tighter tolerance.
  EXPECT_NEAR(m.arcs[0].start, k3Pi2, 1e-9);
  EXPECT_NEAR(m.arcs[0].end, -Rad(-20), 1e-6);
  // 180° - 20° = 160° is already within the turn and stays as it is.
  EXPECT_NEAR(m.arcs[1].start, kPiD + Rad(-20), 1e-6);
  EXPECT_NEAR(m.arcs[1].end, k3Pi2, 1e-9);
}

}  // namespace
}  // namespace pelkano
