/*
 * Builds the taper line tangent to the ball and intersects it with the horizontal through the
 * centre; R 5 at 60 degrees gives x 10, so 20.
 */
#include "view/derived_fields.h"

#include <cmath>
#include <limits>

#include "common/numbers.h"
#include "geometry/geometry.h"

namespace pelkano {

float TaperBallDiameter(float r, float betaDegrees) {
  const double beta = DegToRad(betaDegrees);
  const double radius = std::fabs(static_cast<double>(r));
  const Vec3 dir{std::sin(beta), std::cos(beta), 0};
  Vec3 right, left;
  OffsetPoint2D(radius, Vec3{}, dir, right, left);
  const Vec3& contact = right.x >= 0 ? right : left;
  Vec3 crossing;  // stays at the origin when the lines are parallel
  IntersectLines(dir, contact, Vec3{1, 0, 0}, Vec3{}, Vec3{0, 0, 1}, Vec3{}, crossing);
  const double diameter = 2 * crossing.x;
  // Negated so that NaN, which fails the comparison, also returns 0.
  if (!(std::fabs(diameter) <= std::numeric_limits<float>::max())) return 0;
  return static_cast<float>(diameter);
}

}  // namespace pelkano
