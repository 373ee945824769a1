#include "view/derived_fields.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/numbers.h"

namespace pelkano {
namespace {

TEST(TaperBallDiameter, TwiceRadiusOverCosBeta) {
  struct Case {
    float r, beta;
    const char* expected;  // as the editor writes it back
  } cases[] = {
      {5, 10, "10.15427"},
      {-5, 10, "10.15427"},  // the ball's radius counts, not its sign
      {5, 0, "10"},
      {5, -10, "10.15427"},
      {0, 10, "0"},
      // Beyond 90° the right-hand contact point would lie left of the axis: the other one is
      // taken.
      {5, 120, "20"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatSingle(TaperBallDiameter(c.r, c.beta)), c.expected) << c.r << " " << c.beta;
  }
}

TEST(TaperBallDiameter, SteepTaperStaysFinite) {
  float d = TaperBallDiameter(5, 90);
  EXPECT_TRUE(std::isfinite(d));
  EXPECT_EQ(TaperBallDiameter(3e38f, 89.9999f), 0);  // beyond a float
}

}  // namespace
}  // namespace pelkano
