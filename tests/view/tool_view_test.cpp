// Shank, holder, scaling and the order of the whole drawing.
#include "view/tool_view.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model_view.h"
#include "view/display_list.h"

namespace pelkano {
namespace {

using test::ModelDrawing;
using test::ModelLine;

// Returns a float because ViewParams keeps its angles in that precision, so the expected corners
// start from the same rounded value as the drawing.
float Rad(double degrees) { return static_cast<float>(degrees * 3.14159265358979 / 180); }

// Compares lines by position, so a right line in the wrong place in the order fails too. The size
// check is an ASSERT, which leaves this helper before the loop could index past the shorter list;
// the calling test still runs on.
void ExpectLines(const ModelDrawing& m, const std::vector<ModelLine>& want, double tol = 1e-4) {
  ASSERT_EQ(m.lines.size(), want.size()) << test::Describe(m);
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_TRUE(test::SameLine(m.lines[i], want[i], tol))
        << "line " << i << " expected (" << want[i].x1 << ", " << want[i].y1 << ")-(" << want[i].x2
        << ", " << want[i].y2 << ")\n"
        << test::Describe(m);
  }
}

// ---- shank ----

struct ShankCase {
  // One shank form with its expected outline. The expected lines and the end point are in model
  // units, so a scaled case can list the same numbers as its unscaled twin.
  std::string name;
  int16_t lengthKind;
  // The meaning of the four last values depends on lengthKind. For kind 2, shankN is the height
  // where the neck ends and shankT the height of the taper. For kind 3, shankN and shankNb are the
  // two taper angles in radians, shankT is the height where the first taper starts and shankTb the
  // height it covers.
  float projLength, shankDiameter, shankN, shankT, shankNb, shankTb;
  // Mapping under test: view x = x * s and view y = y * s + y0. The horizontal offset stays 0 in
  // these cases.
  float s, y0;
  double startX, startY;             // model
  std::vector<ModelLine> rightSide;  // model, in drawing order; each is followed by its mirror
  double endX, endY;                 // model
};

// gtest picks this overload up by argument-dependent lookup, so a failing case is reported by its
// name and not as a dump of the struct's bytes.
void PrintTo(const ShankCase& c, std::ostream* os) { *os << c.name; }

class Shank : public ::testing::TestWithParam<ShankCase> {};

TEST_P(Shank, LinesAndEnd) {
  const ShankCase& c = GetParam();
  ViewParams v;
  v.lengthKind = c.lengthKind;
  v.projLength = c.projLength;
  v.shankDiameter = c.shankDiameter;
  v.shankN = c.shankN;
  v.shankT = c.shankT;
  v.shankNb = c.shankNb;
  v.shankTb = c.shankTb;
  RecordingCanvas canvas(400, 440);
  const ViewMapping mapping{c.s, 0, c.y0};
  // DrawShank takes its start point in view units and returns the end in view units, so the model
  // start is mapped here and the end is mapped back below. For s = 2 and y0 = -50 the start (5,
  // 30) goes in as (10, 10).
  ViewPoint end = DrawShank(canvas, v, mapping, {c.startX * c.s, c.startY * c.s + c.y0}, 0);
  ModelDrawing m = test::ToModel(canvas.list(), c.s, 0, c.y0);
  std::vector<ModelLine> want;
  // The outline is symmetric about the axis x = 0, and DrawShank draws each right-hand line
  // followed at once by its left-hand twin. The expected list has to interleave them the same way.
  for (const ModelLine& l : c.rightSide) {
    want.push_back(l);
    want.push_back({-l.x1, l.y1, -l.x2, l.y2});
  }
  ExpectLines(m, want);
  // No offset is subtracted for x because the mapping has x0 = 0.
  EXPECT_NEAR((end.x) / c.s, c.endX, 1e-4);
  EXPECT_NEAR((end.y - c.y0) / c.s, c.endY, 1e-4);
}

const float kTan30 = std::tan(Rad(30));
// Half width at the top of a 30° taper that starts at half width 5 and is 5 high: 5 + 5 * tan 30°
// is about 7.887. It lies just under the shank radius 8, which leaves the second taper a small
// step to close.
const float kFirstTaperX = 5 + static_cast<float>(std::tan(static_cast<double>(Rad(30))) * 5);

// In OneTaper the neck of half width 5 runs to 40, the taper reaches half width 8 at 40 + 5 = 45,
// and the shank goes on to 60. In NeckUpToProjection the neck fills the whole projection, so the
// 16 shank is not drawn and the end stays at half width 5. In TwoTapers the 45° taper has to gain
// 8 - 7.887 = 0.113, so it ends at about 45.113.
INSTANTIATE_TEST_SUITE_P(
    Forms, Shank,
    ::testing::Values(
        ShankCase{"ProjectionOnly", 1, 50, 10, 50, 0, 0, 0, 1, 0, 5, 30, {{5, 30, 5, 50}}, 5, 50},
        ShankCase{"OneTaper",
                  2,
                  60,
                  16,
                  40,
                  5,
                  0,
                  0,
                  1,
                  0,
                  5,
                  30,
                  {{5, 30, 5, 40}, {5, 40, 8, 45}, {8, 45, 8, 60}},
                  8,
                  60},
        ShankCase{"OneTaperScaled",
                  2,
                  60,
                  16,
                  40,
                  5,
                  0,
                  0,
                  2,
                  -50,
                  5,
                  30,
                  {{5, 30, 5, 40}, {5, 40, 8, 45}, {8, 45, 8, 60}},
                  8,
                  60},
        ShankCase{
            "NeckUpToProjection", 2, 60, 16, 60, 5, 0, 0, 1, 0, 5, 30, {{5, 30, 5, 60}}, 5, 60},
        ShankCase{"TwoTapers",
                  3,
                  80,
                  16,
                  Rad(30),
                  40,
                  Rad(45),
                  5,
                  1,
                  0,
                  5,
                  30,
                  {{5, 30, 5, 40},
                   {5, 40, kFirstTaperX, 45},
                   {kFirstTaperX, 45, 8, 45 + (8 - kFirstTaperX) / std::tan(Rad(45))},
                   {8, 45 + (8 - kFirstTaperX) / std::tan(Rad(45)), 8, 80}},
                  8,
                  80},
        // The first taper already ends at the shank diameter: no second taper.
        ShankCase{"FirstTaperReachesShank",
                  3,
                  80,
                  16,
                  Rad(45),
                  40,
                  Rad(45),
                  3,
                  1,
                  0,
                  5,
                  30,
                  {{5, 30, 5, 40}, {5, 40, 8, 43}, {8, 43, 8, 80}},
                  8,
                  80},
        // A second taper of angle 0 cannot join the radii: lines run off the view, upwards
        // when the shank is wider, downwards when it is narrower.
        ShankCase{"RunawayUp",
                  3,
                  80,
                  16,
                  Rad(30),
                  40,
                  0,
                  5,
                  1,
                  0,
                  5,
                  30,
                  {{5, 30, 5, 40},
                   {5, 40, kFirstTaperX, 45},
                   {kFirstTaperX, 45, kFirstTaperX, 1000},
                   {8, 1000, 8, 80}},
                  8,
                  80},
        ShankCase{"RunawayDown",
                  3,
                  80,
                  12,
                  Rad(30),
                  40,
                  0,
                  5,
                  1,
                  0,
                  5,
                  30,
                  {{5, 30, 5, 40},
                   {5, 40, kFirstTaperX, 45},
                   {kFirstTaperX, 45, kFirstTaperX, -100},
                   {6, -100, 6, 80}},
                  6,
                  80},
        // The runaway heights are view units: with s = 2 and y0 = -50 the line still ends at
        // view height 1000, model (1000 + 50) / 2.
        ShankCase{"RunawayScaled",
                  3,
                  80,
                  16,
                  Rad(30),
                  40,
                  0,
                  5,
                  2,
                  -50,
                  5,
                  30,
                  {{5, 30, 5, 40},
                   {5, 40, kFirstTaperX, 45},
                   {kFirstTaperX, 45, kFirstTaperX, 525},
                   {8, 525, 8, 80}},
                  8,
                  80}),
    [](const ::testing::TestParamInfo<ShankCase>& info) { return info.param.name; });

// ---- holder ----

struct HolderCase {
  std::string name;
  // Kind 1 draws each stage as a cylinder. Kind 2 slopes each stage from the half width below it
  // to its own. Kind 3 tapers a stage to the next diameter where its flag is set.
  int16_t holderKind;
  // Diameters and heights from the bottom stage up. The lists may be shorter than the arrays in
  // ViewParams; entries not given keep their defaults.
  std::vector<float> d, h;
  std::vector<uint8_t> flags;
  // Half width at which the shank ended. An inclined holder starts its first stage from it, as
  // InclinedFromTheShank shows with 8 at the bottom and 15 at the top.
  double topX;
  std::vector<ModelLine> lines;  // in drawing order
};

void PrintTo(const HolderCase& c, std::ostream* os) { *os << c.name; }

class Holder : public ::testing::TestWithParam<HolderCase> {};

TEST_P(Holder, Stages) {
  const HolderCase& c = GetParam();
  ViewParams v;
  // The holder sits on top of the projection, so the first stage of these cases starts at height
  // 50.
  v.projLength = 50;
  v.drawHolder = true;
  v.holderKind = c.holderKind;
  for (size_t i = 0; i < c.d.size(); ++i) v.stageD[i] = c.d[i];
  for (size_t i = 0; i < c.h.size(); ++i) v.stageH[i] = c.h[i];
  for (size_t i = 0; i < c.flags.size(); ++i) v.stageFlag[i] = c.flags[i];
  RecordingCanvas canvas(400, 440);
  // Scale 1 without offsets makes view and model coordinates the same, so the recorded lines can
  // be compared directly.
  DrawHolder(canvas, v, ViewMapping{1, 0, 0}, c.topX);
  ExpectLines(test::ToModel(canvas.list(), 1, 0, 0), c.lines);
}

// Lines of one stage in drawing order: the bottom edge, the right side, the left side. There is no
// top edge, because the bottom edge of the next stage or the final closing line takes that place.
std::vector<ModelLine> Stage(double xb, double yb, double xt, double yt) {
  return {{-xb, yb, xb, yb}, {xb, yb, xt, yt}, {-xb, yb, -xt, yt}};
}

// Joins the stages from the bottom up and adds the single line that closes the holder at the top.
std::vector<ModelLine> Stages(std::initializer_list<std::vector<ModelLine>> stages, ModelLine top) {
  std::vector<ModelLine> all;
  for (const auto& s : stages) all.insert(all.end(), s.begin(), s.end());
  all.push_back(top);
  return all;
}

std::vector<HolderCase> HolderCases() {
  std::vector<ModelLine> closing;
  // Kind 0 with nothing defined: every stage collapses onto the closing line of the shank.
  closing = Stage(5, 50, 0, 50);
  // The first stage above still narrows from the shank's half width 5 to 0. The nine added here
  // have no width and no height, which makes ten stages of three lines, and the closing line
  // brings the list to 31.
  for (int i = 1; i < 10; ++i) {
    auto more = Stage(0, 50, 0, 50);
    closing.insert(closing.end(), more.begin(), more.end());
  }
  closing.push_back({0, 50, 0, 50});

  // Holds eleven diameters, not ten: the last one, 40, has no stage of its own and serves only as
  // the upper diameter of stage 10.
  std::vector<float> tenD = {10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 40};
  std::vector<ModelLine> flaggedLast;
  double y = 50;
  for (int i = 0; i < 10; ++i) {
    // Diameters are halved because lines are drawn from the axis outwards. Stage 10 has diameter
    // 28, so it runs from half width 14 to 40 / 2 = 20.
    double xb = tenD[i] / 2;
    double xt = i == 9 ? 20 : xb;  // only stage 10 is flagged: it tapers to the 11th diameter
    auto st = Stage(xb, y, xt, y + 2);
    flaggedLast.insert(flaggedLast.end(), st.begin(), st.end());
    // Ten stages of height 2 on a projection of 50 end at 70, the height of the closing line
    // below.
    y += 2;
  }
  flaggedLast.push_back({-20, 70, 20, 70});

  // In SteppedTwoStages the diameters 30 and 40 give half widths 15 and 20, and the heights 10 and
  // 20 lift the top from 50 to 60 and then 80. In DescendingDiameterStops the second diameter, 30,
  // is smaller than the first, 40, so drawing ends after one stage and the holder is closed at 60.
  return {
      {"SteppedTwoStages",
       1,
       {30, 40, 0},
       {10, 20},
       {},
       8,
       Stages({Stage(15, 50, 15, 60), Stage(20, 60, 20, 80)}, {-20, 80, 20, 80})},
      {"InclinedFromTheShank",
       2,
       {30, 40, 0},
       {10, 20},
       {},
       8,
       Stages({Stage(8, 50, 15, 60), Stage(15, 60, 20, 80)}, {-20, 80, 20, 80})},
      {"FlaggedTaperThenCylinder",
       3,
       {30, 40, 0},
       {10, 20},
       {1, 0},
       8,
       Stages({Stage(15, 50, 20, 60), Stage(20, 60, 20, 80)}, {-20, 80, 20, 80})},
      {"DescendingDiameterStops",
       1,
       {40, 30},
       {10, 20},
       {},
       8,
       Stages({Stage(20, 50, 20, 60)}, {-20, 60, 20, 60})},
      {"NothingDefinedClosesTheShank", 0, {}, {}, {}, 5, closing},
      {"EleventhDiameterTopsFlaggedStageTen",
       3,
       tenD,
       {2, 2, 2, 2, 2, 2, 2, 2, 2, 2},
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
       5,
       flaggedLast},
  };
}

INSTANTIATE_TEST_SUITE_P(Kinds, Holder, ::testing::ValuesIn(HolderCases()),
                         [](const ::testing::TestParamInfo<HolderCase>& info) {
                           return info.param.name;
                         });

// ---- scale ----

TEST(FitScale, HeightBound) {
  ViewParams v;
  v.projLength = 50;
  v.D = 10;
  std::optional<ViewMapping> m = FitScale(v, 400, 440);
  ASSERT_TRUE(m.has_value());
  // The height decides: 440 / 50 = 8.8 is smaller than 400 / 10 = 40. Of that, 95 % is used, which
  // leaves a margin: 8.8 * 0.95 = 8.36.
  EXPECT_NEAR(m->s, 8.36, 1e-5);
  EXPECT_EQ(m->x0, 0);
  // Centres the drawing on height 0: half of 50 * 8.36 = 418 is moved below the middle.
  EXPECT_NEAR(m->y0, -209, 1e-3);
}

// The scale is 0.95 times the smaller of view width / model width and view height / model height.
// The model width is the largest of D and the stage diameters, the model height is projLength plus
// the stage heights. For the second case that is 50 + 10 + 20 = 80, so s = 440 / 80 * 0.95 =
// 5.225.
TEST(FitScale, WidthBoundAndStagesCount) {
  struct Case {
    const char* name;
    float projLength, D;
    std::vector<float> d, h;
    double s, y0;
  } cases[] = {
      {"tool wider than tall", 50, 100, {}, {}, 400.0 / 100 * 0.95, -50 * 3.8 / 2},
      {"holder heights add up",
       50,
       10,
       {30, 40},
       {10, 20},
       440.0 / 80 * 0.95,
       -80 * (440.0 / 80 * 0.95) / 2},
      {"holder wider than the tool",
       20,
       10,
       {300},
       {10},
       400.0 / 300 * 0.95,
       -30 * (400.0 / 300 * 0.95) / 2},
      // The eleventh diameter only tops a flagged stage; it does not widen the fit.
      {"eleventh diameter ignored", 50, 10, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 900}, {}, 8.36, -209},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewParams v;
    v.projLength = c.projLength;
    v.D = c.D;
    // The last case fills index 10, so stageD needs room for eleven diameters although there are
    // ten stages.
    for (size_t i = 0; i < c.d.size(); ++i) v.stageD[i] = c.d[i];
    for (size_t i = 0; i < c.h.size(); ++i) v.stageH[i] = c.h[i];
    std::optional<ViewMapping> m = FitScale(v, 400, 440);
    ASSERT_TRUE(m.has_value());
    EXPECT_NEAR(m->s, c.s, 1e-5);
    EXPECT_NEAR(m->y0, c.y0, 1e-3);
  }
}

// An empty optional stands for a scale that cannot be formed, since one of the divisions would
// have nothing to divide by or the result would be 0. DrawToolView answers such input by drawing
// nothing.
TEST(FitScale, NothingToFitOrNoViewGivesNoMapping) {
  struct Case {
    const char* name;
    float projLength, D;
    double w, h;
  } cases[] = {
      {"no height and no width", 0, 0, 400, 440},
      {"no width and a negative height", -10, 0, 400, 440},
      {"view without width", 50, 10, 0, 440},
      {"view without height", 50, 10, 400, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewParams v;
    v.projLength = c.projLength;
    v.D = c.D;
    EXPECT_FALSE(FitScale(v, c.w, c.h).has_value());
  }
}

// A dimension of 0 drops out of the choice and the other one sets the scale alone. With no height
// that is 400 / 10 * 0.95 = 38, and y0 is 0 because there is nothing to centre.
TEST(FitScale, OnlyHeightOrOnlyWidth) {
  ViewParams v;
  v.projLength = 0;
  v.D = 10;
  std::optional<ViewMapping> m = FitScale(v, 400, 440);
  ASSERT_TRUE(m.has_value());
  EXPECT_NEAR(m->s, 38, 1e-4);
  EXPECT_EQ(m->y0, 0);
  v.projLength = 50;
  v.D = 0;
  m = FitScale(v, 400, 440);
  ASSERT_TRUE(m.has_value());
  EXPECT_NEAR(m->s, 8.36, 1e-5);
}

TEST(FixedScale, CentresOnTheFirstFourStages) {
  ViewParams v;
  v.projLength = 50;
  v.stageH = {10, 20, 30, 40, 50, 60, 0, 0, 0, 0};
  ViewMapping m = FixedScale(v);
  EXPECT_EQ(m.s, 1);
  EXPECT_EQ(m.x0, 0);
  // Half of 50 + 10 + 20 + 30 + 40 = 150. The stages of height 50 and 60 are set to show that they
  // do not count here, unlike in FitScale.
  EXPECT_EQ(m.y0, -75);
}

// ---- the whole drawing ----

using test::FlatWithHolder;

TEST(DrawToolView, LogicalWindowIsCentredAndYUp) {
  RecordingCanvas canvas(400, 440);
  DrawToolView(FlatWithHolder(), canvas, false);
  const DisplayList& list = canvas.list();
  EXPECT_EQ(list.left, -200);
  EXPECT_EQ(list.top, 220);
  EXPECT_EQ(list.right, 200);
  EXPECT_EQ(list.bottom, -220);
  EXPECT_EQ(canvas.ScaleWidth(), 400);
  // The height is bottom minus top, -220 - 220, so a window with y pointing up reports it as
  // negative.
  EXPECT_EQ(canvas.ScaleHeight(), -440);
  // A second drawing on the same canvas reads the same size back through the y-up window.
  canvas.Cls();
  DrawToolView(FlatWithHolder(), canvas, false);
  // The drawing must use the size without its sign: half of -440 taken as it stands would give a
  // top of -220 and turn the picture upside down.
  EXPECT_EQ(canvas.list().top, 220);
  EXPECT_EQ(canvas.list().right, 200);
}

TEST(DrawToolView, OrderAndLineWidths) {
  RecordingCanvas canvas(400, 440);
  ToolViewResult r = DrawToolView(FlatWithHolder(), canvas, false);
  const auto& prims = canvas.list().primitives;
  // Cutting part (4 lines, width 2), shank (2, width 1), holder (3 + 1, width 2), point.
  ASSERT_EQ(prims.size(), 11u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(prims[i].width, 2) << i;
  for (int i = 4; i < 6; ++i) EXPECT_EQ(prims[i].width, 1) << i;
  for (int i = 6; i < 10; ++i) EXPECT_EQ(prims[i].width, 2) << i;
  const Primitive& point = prims.back();
  EXPECT_EQ(point.op, PrimitiveOp::Point);
  EXPECT_EQ(point.colour, kRed);
  EXPECT_DOUBLE_EQ(point.x1, r.mapping.x0);
  // The point lies on the axis at model height 4 for this input, mapped like the rest of the
  // drawing.
  EXPECT_NEAR(point.y1, 4.0 * r.mapping.s + r.mapping.y0, 1e-9);
  for (size_t i = 0; i + 1 < prims.size(); ++i) EXPECT_EQ(prims[i].colour, kBlack) << i;
  // The end of the shank is reported in view units. Its x is the half width 5 times the scale,
  // with no offset because the fitted mapping has x0 = 0.
  EXPECT_NEAR(r.shankEnd.x, 5.0 * r.mapping.s, 1e-9);
  EXPECT_NEAR(r.shankEnd.y, 50 * r.mapping.s + r.mapping.y0, 1e-4);
}

// The third argument selects the list preview, where the cutting part and the holder keep the thin
// line that the shank has in the normal drawing.
TEST(DrawToolView, ListPreviewSetsNoWidthTwo) {
  RecordingCanvas canvas(400, 440);
  DrawToolView(FlatWithHolder(), canvas, true);
  for (const Primitive& p : canvas.list().primitives) EXPECT_EQ(p.width, 1);
}

// Texts without a number read as magazine 0, so the three inputs must behave alike. Zero also
// resets the projection length, which moves the holder from height 50 down to 0.
TEST(DrawToolView, MagazineZeroDrawsOnlyTheHolderFromTheTip) {
  for (const char* magNo : {"0", "abc", "-"}) {
    SCOPED_TRACE(magNo);
    ViewInput in = FlatWithHolder();
    in.magNo = magNo;
    RecordingCanvas canvas(400, 440);
    ToolViewResult r = DrawToolView(in, canvas, false);
    EXPECT_EQ(r.magNo, 0);
    EXPECT_EQ(r.params.projLength, 0);
    ModelDrawing m = test::ToModel(canvas.list(), r);
    // The holder alone: its first stage starts at the tip level, from the axis.
    ExpectLines(m, Stages({Stage(15, 0, 15, 10)}, {-15, 10, 15, 10}));
    // No arc may come from a cutting part, yet the red point is still drawn.
    EXPECT_TRUE(m.arcs.empty());
    ASSERT_EQ(m.points.size(), 1u);
  }
}

// Differs from magazine 0 in one respect: the projection length is kept, so the holder stays at 50
// and the space of the tool below it is left empty.
TEST(DrawToolView, NegativeMagazineDrawsNoTool) {
  ViewInput in = FlatWithHolder();
  in.magNo = "-3";
  RecordingCanvas canvas(400, 440);
  ToolViewResult r = DrawToolView(in, canvas, false);
  ModelDrawing m = test::ToModel(canvas.list(), r);
  // Only the holder above the projection length, starting from the axis.
  ExpectLines(m, Stages({Stage(15, 50, 15, 60)}, {-15, 60, 15, 60}));
}

TEST(DrawToolView, NothingDrawnWithoutSizeOrScale) {
  struct Case {
    const char* name;
    double w, h;
    ViewInput in;
  };
  ViewInput empty;
  empty.para = {"0", "0", "0", "0", "0", "0", "0", "0"};
  // With a length definition the projection is taken from the length field, here 0, and no default
  // length steps in to give the fit a height.
  empty.lenDef = 1;
  empty.length = "0";
  std::vector<Case> cases = {
      {"view without size", 0, 0, FlatWithHolder()},
      {"view without height", 400, 0, FlatWithHolder()},
      {"no height and no width to fit", 400, 440, empty},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingCanvas canvas(c.w, c.h);
    ToolViewResult r = DrawToolView(c.in, canvas, false);
    EXPECT_FALSE(r.drawn);
    // Even the red point is missing, which otherwise closes the drawing.
    EXPECT_TRUE(canvas.list().primitives.empty());
  }
}

TEST(DrawToolView, FixedScaleDrawsOneUnitPerBaseUnit) {
  ViewInput in = FlatWithHolder();
  in.viewScale = 1;
  RecordingCanvas canvas(400, 440);
  ToolViewResult r = DrawToolView(in, canvas, false);
  EXPECT_EQ(r.mapping.s, 1);
  EXPECT_EQ(r.mapping.y0, -30);  // (50 + 10) / 2
  // At scale 1 the recorded x is the model x, so the first line of the cutting part ends at the
  // tool's half width of 5.
  EXPECT_EQ(canvas.list().primitives[0].x2, 5);
}

TEST(DrawToolView, NoHolderNoLengthUsesTheDefaultProjection) {
  ViewInput in;
  in.tool = 3;
  in.para = {"10", "0", "0", "0", "0", "0", "30", "0"};
  in.length = "50";
  RecordingCanvas canvas(400, 440);
  ToolViewResult r = DrawToolView(in, canvas, false);
  // The default is the larger of 7 * D = 70 and 2 * L = 60, and it replaces the shorter 50 typed
  // as length.
  EXPECT_EQ(r.params.projLength, 70);
  EXPECT_NEAR(r.shankEnd.y, 70 * r.mapping.s + r.mapping.y0, 1e-4);
  EXPECT_FALSE(r.params.drawHolder);
}

// Whatever is typed, every primitive is finite and the drawing ends with the red point; these
// inputs divide by zero or take tangents of 90° in the formulas.
TEST(DrawToolView, DegenerateInputStaysFinite) {
  using Shank = std::array<const char*, 6>;  // ShN, ShT, ShNb, ShTb, ShD, Length
  // A shank without tapers, for the cases whose subject is the cutting part. They use lenDef 0,
  // which leaves the taper fields out of the drawing.
  const Shank plain = {"0", "0", "0", "0", "10", "50"};
  struct Case {
    const char* name;
    int tool, lenDef;
    std::array<const char*, 8> para;  // D, R, E, F, alpha, beta, L, W
    // With lenDef 3 the first and third text are angles in degrees, so 90 and 180 there lead to
    // the extreme tangents.
    Shank shank;
  } cases[] = {
      {"bottom angle 90", 0, 0, {"10", "1", "0", "0", "90", "0", "20", "0"}, plain},
      {"side angle 90", 0, 0, {"10", "1", "0", "0", "0", "90", "20", "0"}, plain},
      {"side angle 90, tip width", 0, 0, {"10", "0", "0", "0", "0", "90", "20", "4"}, plain},
      {"flanks in one line", 0, 0, {"10", "1", "0", "0", "45", "45", "20", "0"}, plain},
      {"radius above half D", 4, 0, {"10", "8", "0", "0", "0", "0", "20", "0"}, plain},
      {"huge radius", 0, 0, {"10", "1e38", "0", "0", "0", "0", "20", "0"}, plain},
      {"float overflow", 0, 0, {"1e39", "1e39", "0", "0", "0", "0", "1e39", "0"}, plain},
      {"taper angle 90",
       0,
       3,
       {"10", "0", "0", "0", "0", "0", "20", "0"},
       {"90", "30", "90", "10", "16", "80"}},
      {"second taper 180",
       0,
       3,
       {"10", "0", "0", "0", "0", "0", "20", "0"},
       {"10", "30", "180", "10", "16", "80"}},
      {"oval negative radius", 7, 0, {"10", "-3", "0", "0", "0", "0", "20", "5"}, plain},
      {"rad negative radius", 8, 0, {"10", "-3", "0", "0", "0", "0", "20", "1"}, plain},
      {"tt neck wider than disc", 9, 0, {"10", "1", "0", "0", "2", "0", "10", "30"}, plain},
      {"tt corner above disc", 9, 0, {"10", "1", "0", "0", "30", "0", "10", "2"}, plain},
      {"everything empty", 0, 2, {"", "", "", "", "", "", "", ""}, {"", "", "", "", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewInput in;
    in.tool = c.tool;
    in.lenDef = c.lenDef;
    for (int i = 0; i < 8; ++i) in.para[i] = c.para[i];
    in.shN = c.shank[0];
    in.shT = c.shank[1];
    in.shNb = c.shank[2];
    in.shTb = c.shank[3];
    in.shD = c.shank[4];
    in.length = c.shank[5];
    // An own holder stage of 20 by 10 gives FitScale a width and a height even when the tool
    // fields are empty or read as 0. Without it the last case would draw nothing and the check for
    // primitives would fail.
    in.arbor = 2;
    in.editArborD[0] = 20;
    in.editArborH[0] = 10;
    // Runs the four combinations: even runs fit the scale, odd runs use the fixed one, and runs 2
    // and 3 add the dimensions.
    for (int run = 0; run < 4; ++run) {
      in.viewScale = run % 2;
      ToolViewOptions options;
      options.dimensions = run >= 2;
      RecordingCanvas canvas(400, 440);
      ToolViewResult r = DrawToolView(in, canvas, options);
      EXPECT_TRUE(std::isfinite(r.mapping.s) && std::isfinite(r.mapping.x0) &&
                  std::isfinite(r.mapping.y0) && std::isfinite(r.shankEnd.x) &&
                  std::isfinite(r.shankEnd.y));
      const auto& prims = canvas.list().primitives;
      ASSERT_FALSE(prims.empty());
      // The canvas drops primitives that are not finite, so a point with a bad coordinate would
      // show up here as a missing last entry.
      EXPECT_EQ(prims.back().op, PrimitiveOp::Point);
      for (const Primitive& p : prims) {
        // Includes fields that the primitive's own kind does not use, so those must hold finite
        // values as well.
        for (double value : {p.x1, p.y1, p.x2, p.y2, p.cx, p.cy, p.r, p.start, p.end, p.aspect,
                             p.offset, p.textX, p.textY, p.textHeight}) {
          EXPECT_TRUE(std::isfinite(value));
        }
      }
    }
  }
}

// ---- recording canvas ----

TEST(RecordingCanvas, KeepsWindowAndWidthAcrossCls) {
  RecordingCanvas canvas(100, 80);
  EXPECT_EQ(canvas.ScaleWidth(), 100);
  EXPECT_EQ(canvas.ScaleHeight(), 80);
  // The arguments are left, top, right, bottom. A top above the bottom makes y point up.
  canvas.Scale(-50, 40, 50, -40);
  canvas.DrawWidth(2);
  canvas.Line(0, 0, 1, 1, kBlack);
  canvas.Cls();
  EXPECT_TRUE(canvas.list().primitives.empty());
  EXPECT_EQ(canvas.list().top, 40);
  canvas.Line(0, 0, 1, 1, kBlack);
  // The width of 2 was set before Cls and must still apply to a line drawn after it; only the
  // primitives are cleared.
  EXPECT_EQ(canvas.list().primitives[0].width, 2);
}

TEST(RecordingCanvas, ResizeKeepsTheLogicalUnit) {
  RecordingCanvas canvas(100, 80);
  canvas.Scale(-50, 40, 50, -40);
  // The window was 100 logical units on 100 base units, one to one, so the new size 200 by 60 is
  // also the new logical size. The negative height shows that the direction of y survives.
  canvas.SetDrawableSize(200, 60);
  EXPECT_EQ(canvas.ScaleWidth(), 200);
  EXPECT_EQ(canvas.ScaleHeight(), -60);
  canvas.Scale(0, 0, 400, 120);  // two logical units per base unit
  canvas.SetDrawableSize(100, 30);
  // The window of 400 on 200 base units means two logical units per base unit, so 100 by 30 base
  // units become 200 by 60.
  EXPECT_EQ(canvas.ScaleWidth(), 200);
  EXPECT_EQ(canvas.ScaleHeight(), 60);
}

// One bad value is enough to drop a primitive, whether it is an end point, a radius or an arc
// angle. Infinity and NaN are treated alike.
TEST(RecordingCanvas, DropsPrimitivesThatAreNotFinite) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  RecordingCanvas canvas(100, 80);
  canvas.Line(0, 0, inf, 1, kBlack);
  canvas.Line(nan, 0, 1, 1, kBlack);
  canvas.Circle(0, 0, inf, kBlack);
  canvas.Circle(0, 0, 1, kBlack, 0, nan, 1);
  canvas.PSet(0, -inf, kRed);
  EXPECT_TRUE(canvas.list().primitives.empty());
  // The last three arguments are start angle, end angle and aspect. Giving a start and an end
  // turns the circle into an arc, and the finite values show that valid arcs are kept.
  canvas.Circle(1, 2, 3, kBlack, 0.5, 1.5, 0.25);
  ASSERT_EQ(canvas.list().primitives.size(), 1u);
  const Primitive& p = canvas.list().primitives[0];
  EXPECT_EQ(p.op, PrimitiveOp::Arc);
  EXPECT_EQ(p.aspect, 0.25);
  EXPECT_EQ(p.end, 1.5);
}

}  // namespace
}  // namespace pelkano
