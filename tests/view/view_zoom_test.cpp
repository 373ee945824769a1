// Zoom and pan of a finished drawing keep the point under the pointer where it is.
#include "view/view_zoom.h"

#include <gtest/gtest.h>

#include <vector>

namespace pelkano {
namespace {

struct Step {
  enum { Wheel, Pan, Fit } op;
  double x, y;    // the pointer, or the pan
  double amount;  // wheel notches
};

// The factor is compared once, after the last step, while the position is checked after each step.
struct ZoomCase {
  const char* name;
  std::vector<Step> steps;
  double factor;  // after the steps
};

TEST(ViewZoom, ThePointUnderThePointerStays) {
  // One notch multiplies the factor by 1.25, so three give 1.953125 and four 2.44140625. The last
  // two cases ask for far more than the limits allow, and the pointer check must hold there too.
  const ZoomCase cases[] = {
      {"one notch in", {{Step::Wheel, 30, -40, 1}}, 1.25},
      {"in and out again", {{Step::Wheel, 30, -40, 3}, {Step::Wheel, 30, -40, -3}}, 1},
      {"at two points", {{Step::Wheel, -100, 20, 2}, {Step::Wheel, 60, 90, 1}}, 1.953125},
      {"after a pan", {{Step::Pan, 15, -7, 0}, {Step::Wheel, 0, 0, 4}}, 2.44140625},
      {"half notches of a touch pad", {{Step::Wheel, 5, 5, 0.5}, {Step::Wheel, 5, 5, 0.5}}, 1.25},
      {"out to the limit", {{Step::Wheel, 10, 10, -40}}, ViewZoom::kMinFactor},
      {"in to the limit", {{Step::Wheel, 10, 10, 60}}, ViewZoom::kMaxFactor},
  };
  for (const ZoomCase& c : cases) {
    ViewZoom z;
    for (const Step& s : c.steps) {
      if (s.op == Step::Pan) {
        const ViewPoint before = z.Show({1, 2});
        z.Pan(s.x, s.y);
        const ViewPoint after = z.Show({1, 2});
        EXPECT_DOUBLE_EQ(after.x - before.x, s.x) << c.name;
        EXPECT_DOUBLE_EQ(after.y - before.y, s.y) << c.name;
        continue;
      }
      // The drawn point must be taken before the zoom; taken afterwards, it would map back to the
      // pointer whatever Wheel did.
      const ViewPoint under = z.Drawn({s.x, s.y});
      z.Wheel({s.x, s.y}, s.amount);
      const ViewPoint shown = z.Show(under);
      EXPECT_NEAR(shown.x, s.x, 1e-9) << c.name;
      EXPECT_NEAR(shown.y, s.y, 1e-9) << c.name;
    }
    EXPECT_NEAR(z.factor, c.factor, 1e-12) << c.name;
  }
}

TEST(ViewZoom, FitReturnsToTheDrawingAsDrawn) {
  ViewZoom z;
  EXPECT_TRUE(z.fitted());
  z.Wheel({12, 34}, 2);
  z.Pan(-5, 8);
  EXPECT_FALSE(z.fitted());
  z.Fit();
  EXPECT_TRUE(z.fitted());
  const ViewPoint p = z.Show({7, -3});
  // Exact equality holds only if Fit undoes both the zoom and the pan completely.
  EXPECT_EQ(p.x, 7);
  EXPECT_EQ(p.y, -3);
}

TEST(ViewZoom, NonsenseInputChangesNothing) {
  ViewZoom z;
  // Starting from a zoomed state lets the test notice a reset as well as a bad value.
  z.Wheel({1, 1}, 1);
  const ViewZoom before = z;
  const double nan = std::nan("");
  z.ZoomAt({1, 1}, 0);
  z.ZoomAt({1, 1}, -2);
  z.ZoomAt({1, 1}, nan);
  z.Pan(nan, 1);
  // One bad component must reject the whole pan: dx may not move by 1 although that part is
  // finite.
  z.Pan(1, HUGE_VAL);
  // A NaN that slipped in would fail here, as it compares unequal to everything.
  EXPECT_EQ(z.factor, before.factor);
  EXPECT_EQ(z.dx, before.dx);
  EXPECT_EQ(z.dy, before.dy);
}

}  // namespace
}  // namespace pelkano
