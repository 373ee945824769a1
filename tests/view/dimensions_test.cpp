// The dimensions of the drawing and the fitted view: for every kind in every length form the
// numbers printed are the tool's values, each measures what it says, no two texts meet, none
// touches the outline, and everything drawn lies inside the view.
#include "view/dimensions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "common/numbers.h"
#include "model_view.h"
#include "view/display_list.h"
#include "view/tool_view.h"

namespace pelkano {
namespace {

constexpr double kWidth = 457;
constexpr double kHeight = 505;

struct KindCase {
  const char* name;
  int tool;
  std::array<std::string, 8> para;  // D, R, E, F, alpha, beta, L, W
  std::vector<std::string> texts;   // of D, R and L
};

// Every kind, with values that make a real tool of it.
const std::vector<KindCase>& Kinds() {
  static const std::vector<KindCase> kinds = {
      {"cut", kKindCut, {"10", "1", "4", "1", "0", "5", "30", "2"}, {"ø10", "R1", "30"}},
      {"bal", kKindBal, {"8", "4", "0", "4", "0", "0", "20", "0"}, {"ø8", "R4", "20"}},
      {"tap", kKindTap, {"12", "0.5", "0", "0", "10", "3", "25", "0"}, {"ø12", "R0.5", "25"}},
      {"fla", kKindFla, {"16", "0", "0", "0", "0", "0", "35", "0"}, {"ø16", "35"}},
      {"bul", kKindBul, {"12", "2", "4", "2", "0", "0", "30", "0"}, {"ø12", "R2", "30"}},
      // A concave corner: the radius as measured, not as the file signs it.
      {"bul_concave",
       kKindBul,
       {"12", "-1.5", "0", "2", "0", "0", "30", "0"},
       {"ø12", "R1.5", "30"}},
      {"ver", kKindVer, {"20", "0", "0", "0", "0", "0", "15", "3"}, {"ø20", "15"}},
      {"keg", kKindKeg, {"6", "0.8", "0", "0", "0", "0", "18", "0"}, {"ø6", "R0.8", "18"}},
      {"ova", kKindOva, {"10", "2", "0", "0", "0", "0", "22", "5"}, {"ø10", "22"}},
      {"rad", kKindRad, {"14", "3", "0", "0", "0", "0", "24", "2"}, {"ø14", "R3", "24"}},
      {"tt", kKindTt, {"18", "1.5", "0", "0", "1", "0", "6", "8"}, {"ø18", "R1.5", "6"}},
  };
  return kinds;
}

struct FormCase {
  int lenDef;
  const char* shD;
  const char* shN;
  const char* shT;
  const char* shNb;
  const char* shTb;
  std::vector<std::string> texts;  // of the shank
};

// Each length form with a shank of its own; the last two have neck, taper and diameter.
const std::vector<FormCase>& Forms() {
  static const std::vector<FormCase> forms = {
      {0, "0", "0", "0", "0", "0", {}},
      {1, "0", "0", "0", "0", "0", {}},
      {2, "22", "40", "6", "0", "0", {"40", "6", "ø22"}},
      {3, "22", "5", "36", "10", "4", {"36", "4", "ø22"}},
  };
  return forms;
}

// Every tool carries the same two-stage holder on a projection of 60: 50 high, gauge 110.
const std::vector<std::string> kHolderTexts = {"60", "50", "110", "ø25", "ø40"};

struct Case {
  std::string name;
  ViewInput input;
  std::vector<std::string> texts;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (const KindCase& k : Kinds()) {
    for (const FormCase& f : Forms()) {
      Case c;
      c.name = std::string(k.name) + "_lendef" + std::to_string(f.lenDef);
      c.input.tool = k.tool;
      c.input.para = k.para;
      c.input.lenDef = f.lenDef;
      c.input.length = "60";
      c.input.shD = f.shD;
      c.input.shN = f.shN;
      c.input.shT = f.shT;
      c.input.shNb = f.shNb;
      c.input.shTb = f.shTb;
      c.input.arbor = 1;
      c.input.editArborD[0] = 25;
      c.input.editArborH[0] = 30;
      c.input.editArborD[1] = 40;
      c.input.editArborH[1] = 20;
      c.texts = k.texts;
      c.texts.insert(c.texts.end(), f.texts.begin(), f.texts.end());
      c.texts.insert(c.texts.end(), kHolderTexts.begin(), kHolderTexts.end());
      cases.push_back(std::move(c));
    }
  }
  // Features closer than their texts are high: thin holder stages, a short taper and neck.
  Case crowded;
  crowded.name = "crowded";
  crowded.input.tool = kKindBul;
  crowded.input.para = {"6", "0.5", "2.5", "0.5", "0", "0", "1", "0"};
  crowded.input.lenDef = 2;
  crowded.input.length = "4";
  crowded.input.shD = "8";
  crowded.input.shN = "1.5";
  crowded.input.shT = "0.5";
  crowded.input.arbor = 1;
  for (int i = 0; i < 5; ++i) {
    crowded.input.editArborD[i] = static_cast<float>(20 + 2 * i);
    crowded.input.editArborH[i] = 1;
  }
  crowded.texts = {"ø6", "R0.5", "1",   "1.5", "0.5", "ø8",  "4",
                   "5",  "9",    "ø20", "ø22", "ø24", "ø26", "ø28"};
  cases.push_back(std::move(crowded));
  return cases;
}

// The box of the outline and the command position as drawn, arcs by their points.
ViewBox DrawnBox(const DisplayList& list, bool withDimensions) {
  ViewBox b{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  const auto add = [&](double x, double y) {
    b.left = std::min(b.left, x);
    b.right = std::max(b.right, x);
    b.bottom = std::min(b.bottom, y);
    b.top = std::max(b.top, y);
  };
  for (const Primitive& p : list.primitives) {
    switch (p.op) {
      case PrimitiveOp::Line:
        add(p.x1, p.y1);
        add(p.x2, p.y2);
        break;
      case PrimitiveOp::Arc:
      case PrimitiveOp::Circle: {
        double span = p.op == PrimitiveOp::Circle ? kTwoPi : std::fmod(p.end - p.start, kTwoPi);
        if (span < 0) span += kTwoPi;
        const double start = p.op == PrimitiveOp::Circle ? 0 : p.start;
        const double rx = p.aspect < 1 ? p.r : p.r / p.aspect;
        const double ry = p.aspect < 1 ? p.r * p.aspect : p.r;
        for (int i = 0; i <= 720; ++i) {
          const double t = start + span * i / 720;
          add(p.cx + rx * std::cos(t), p.cy + ry * std::sin(t));
        }
        break;
      }
      case PrimitiveOp::Point: add(p.x1, p.y1); break;
      case PrimitiveOp::Dimension:
        if (withDimensions) {
          DimensionMark d;
          d.kind = p.dimension;
          d.text = p.text;
          d.textX = p.textX;
          d.textY = p.textY;
          d.textHeight = p.textHeight;
          const ViewBox t = DimensionTextBox(d);
          add(t.left, t.bottom);
          add(t.right, t.top);
          add(p.x1, p.y1);
          add(p.x2, p.y2);
        }
        break;
    }
  }
  return b;
}

ViewBox OutlineOnly(const DisplayList& list) {
  DisplayList outline = list;
  std::erase_if(outline.primitives, [](const Primitive& p) {
    return p.op == PrimitiveOp::Point || p.op == PrimitiveOp::Dimension;
  });
  return DrawnBox(outline, false);
}

ViewBox TextBoxOf(const Primitive& p) {
  DimensionMark d;
  d.kind = p.dimension;
  d.text = p.text;
  d.textX = p.textX;
  d.textY = p.textY;
  d.textHeight = p.textHeight;
  return DimensionTextBox(d);
}

void ExpectInsideView(const ViewBox& b, const std::string& what) {
  EXPECT_GE(b.left, -kWidth / 2) << what;
  EXPECT_LE(b.right, kWidth / 2) << what;
  EXPECT_GE(b.bottom, -kHeight / 2) << what;
  EXPECT_LE(b.top, kHeight / 2) << what;
}

class Dimensions : public ::testing::TestWithParam<Case> {};

TEST_P(Dimensions, TextsMeasuresAndPlaces) {
  const Case& c = GetParam();
  RecordingCanvas canvas(kWidth, kHeight);
  ToolViewOptions options;
  options.dimensions = true;
  const ToolViewResult r = DrawToolView(c.input, canvas, options);
  ASSERT_TRUE(r.drawn);
  const DisplayList& list = canvas.list();
  const test::ModelDrawing model = test::ToModel(list, r);

  std::vector<std::string> texts;
  for (const Primitive& d : model.dimensions) texts.push_back(d.text);
  std::vector<std::string> want = c.texts;
  std::sort(texts.begin(), texts.end());
  std::sort(want.begin(), want.end());
  EXPECT_EQ(texts, want);

  // What each dimension measures is what it prints.
  const double s = r.mapping.s;
  for (const Primitive& d : model.dimensions) {
    if (d.dimension == DimensionKind::Leader) continue;
    const std::string number = d.text.rfind("ø", 0) == 0 ? d.text.substr(2) : d.text;
    const double measured =
        d.dimension == DimensionKind::Vertical ? d.y2 - d.y1 : std::fabs(d.x2 - d.x1);
    EXPECT_EQ(FormatSingle(static_cast<float>(measured / s)), number) << d.text;
    EXPECT_EQ(d.textHeight, kDimensionTextHeight);
  }

  const ViewBox outline = OutlineOnly(list);
  for (size_t i = 0; i < model.dimensions.size(); ++i) {
    const ViewBox a = TextBoxOf(model.dimensions[i]);
    EXPECT_FALSE(a.Overlaps(outline)) << model.dimensions[i].text << " on the outline";
    for (size_t j = i + 1; j < model.dimensions.size(); ++j) {
      EXPECT_FALSE(a.Overlaps(TextBoxOf(model.dimensions[j])))
          << model.dimensions[i].text << " over " << model.dimensions[j].text;
    }
  }
  ExpectInsideView(DrawnBox(list, true), "with dimensions");
  // The command position stays the last primitive.
  EXPECT_EQ(list.primitives.back().op, PrimitiveOp::Point);
}

// Without dimensions the fitted view still shows everything the outline draws.
TEST_P(Dimensions, FittedViewShowsTheWholeDrawing) {
  const Case& c = GetParam();
  RecordingCanvas canvas(kWidth, kHeight);
  const ToolViewResult r = DrawToolView(c.input, canvas, false);
  ASSERT_TRUE(r.drawn);
  for (const Primitive& p : canvas.list().primitives) EXPECT_NE(p.op, PrimitiveOp::Dimension);
  const ViewBox b = DrawnBox(canvas.list(), false);
  ExpectInsideView(b, "without dimensions");
  // It fills the view along one axis, with the 5 % margin.
  EXPECT_GT(std::max(b.width() / kWidth, b.height() / kHeight), 0.94);
}

INSTANTIATE_TEST_SUITE_P(KindsAndLengthForms, Dimensions, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return info.param.name;
                         });

// A corner cutter whose side angle and tip width carry its tip far below the tip line: the fit
// takes the tip in, for the editor's view and the list's small preview alike.
TEST(FitDrawing, TakesInACutterTipBelowTheTipLine) {
  ViewInput in;
  in.tool = kKindCut;
  in.para = {"12", "1.5", "5", "1.5", "10", "8", "35", "3"};
  in.lenDef = 3;
  in.length = "60";
  in.shD = "12";
  in.shN = "8";
  in.shT = "10";
  in.shNb = "15";
  in.shTb = "10";
  in.arbor = 1;
  in.editArborD[0] = 25;
  in.editArborH[0] = 30;
  struct Size {
    double w, h;
    bool fromList;
  };
  for (const Size& size : {Size{457, 505, false}, Size{81, 81, true}, Size{300, 120, false}}) {
    RecordingCanvas canvas(size.w, size.h);
    const ToolViewResult r = DrawToolView(in, canvas, size.fromList);
    ASSERT_TRUE(r.drawn);
    const ViewBox b = DrawnBox(canvas.list(), false);
    EXPECT_LT((b.bottom - r.mapping.y0) / r.mapping.s, -1) << "the tip is below the tip line";
    EXPECT_GE(b.bottom, -size.h / 2) << size.w;
    EXPECT_LE(b.top, size.h / 2) << size.w;
    EXPECT_GE(b.left, -size.w / 2) << size.w;
    EXPECT_LE(b.right, size.w / 2) << size.w;
  }
}

// Dimension texts keep their height whatever the size of the tool; a smaller font takes less
// room from the tool.
TEST(FitDrawing, DimensionTextsFollowTheFontNotTheTool) {
  struct Case {
    const char* d;
    const char* l;
    double textHeight;
  };
  double previousScale = 0;
  for (const Case& c : {Case{"2", "6", 12}, Case{"40", "120", 12}, Case{"40", "120", 20}}) {
    ViewInput in;
    in.tool = kKindFla;
    in.para = {c.d, "0", "0", "0", "0", "0", c.l, "0"};
    in.lenDef = 1;
    in.length = c.l;
    RecordingCanvas canvas(kWidth, kHeight);
    ToolViewOptions options;
    options.dimensions = true;
    options.textHeight = c.textHeight;
    const ToolViewResult r = DrawToolView(in, canvas, options);
    ASSERT_TRUE(r.drawn);
    for (const Primitive& p : canvas.list().primitives) {
      if (p.op == PrimitiveOp::Dimension) EXPECT_EQ(p.textHeight, c.textHeight);
    }
    ExpectInsideView(DrawnBox(canvas.list(), true), c.d);
    if (c.textHeight == 20) EXPECT_LT(r.mapping.s, previousScale) << "a larger font, more room";
    previousScale = r.mapping.s;
  }
}

// Tools drawn to be compared: each one's fitted scale, the smallest of them given to all, and
// every drawing at that scale inside its view, dimensions and all.
TEST(FitDrawing, AGivenScaleDrawsToolsAlike) {
  std::vector<ViewInput> tools;
  for (const Case& c : Cases()) {
    if (c.name == "fla_lendef2" || c.name == "crowded" || c.name == "cut_lendef3")
      tools.push_back(c.input);
  }
  ASSERT_EQ(tools.size(), 3u);
  const double w = 300;
  const double h = 200;
  ToolViewOptions options;
  options.dimensions = true;
  float smallest = HUGE_VALF;
  for (const ViewInput& in : tools) {
    const ViewParams v = CollectViewParams(in);
    const std::optional<ViewMapping> m = FitDrawing(v, in.tool, true, w, h, options);
    ASSERT_TRUE(m.has_value());
    smallest = std::min(smallest, m->s);
  }
  options.scale = smallest;
  for (const ViewInput& in : tools) {
    RecordingCanvas canvas(w, h);
    const ToolViewResult r = DrawToolView(in, canvas, options);
    ASSERT_TRUE(r.drawn);
    EXPECT_EQ(r.mapping.s, smallest);
    const ViewBox b = DrawnBox(canvas.list(), true);
    EXPECT_GE(b.left, -w / 2);
    EXPECT_LE(b.right, w / 2);
    EXPECT_GE(b.bottom, -h / 2);
    EXPECT_LE(b.top, h / 2);
  }
  // Without dimensions too, and whatever the scale list says.
  options.dimensions = false;
  tools[0].viewScale = 1;
  RecordingCanvas canvas(w, h);
  EXPECT_EQ(DrawToolView(tools[0], canvas, options).mapping.s, smallest);
}

TEST(DimensionText, ShortestNumberAndWidth) {
  struct Case {
    float value;
    const char* text;
  };
  for (const Case& c : {Case{16, "16"}, Case{0.8f, "0.8"}, Case{45, "45"}, Case{67.35f, "67.35"},
                        Case{0.05f, "0.05"}, Case{1234567, "1234567"}}) {
    EXPECT_EQ(DimensionNumber(c.value), c.text);
  }
  // "ø" is one character however many bytes it takes.
  EXPECT_DOUBLE_EQ(DimensionTextWidth("ø16", 10), DimensionTextWidth("R16", 10));
  EXPECT_DOUBLE_EQ(DimensionTextWidth("16", 20), 2 * DimensionTextWidth("16", 10));
}

}  // namespace
}  // namespace pelkano
