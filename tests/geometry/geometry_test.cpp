/*
 * Checks the vector, projection, intersection, offset and fillet routines against results worked
 * out by hand. Routines that can fail return a GeoStatus and write through an output parameter, so
 * the failure tests load that parameter with kSentinel first and then require both NoSolution and
 * an untouched result. Planes are passed as a normal and a point, lines as a direction and a
 * point, and neither normals nor directions need unit length. Fillet cases with a solution run as
 * one parameterised test, while the cases without one share a loop.
 */
#include "geometry/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "common/numbers.h"

namespace pelkano {
namespace {

// Absolute tolerance, enough for coordinates of the size used here, which stay around ten or
// below.
constexpr double kTol = 1e-9;

// Compares each component separately, so a failure shows which axis is off. Results that must be
// exact, such as untouched outputs, use EXPECT_EQ on the whole vector instead.
void ExpectNear(const Vec3& actual, const Vec3& expected, double tol = kTol) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
}

bool AllFinite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A value no routine would compute, to see that a failing routine leaves its result alone.
const Vec3 kSentinel{-7.25, 3.5, 11.125};

TEST(VectorBasics, DotCrossLengthNormalize) {
  Vec3 a{1, 2, 3};
  Vec3 b{4, -5, 6};
  EXPECT_DOUBLE_EQ(Dot3(a, b), 12);
  // Small integers are exact in a double, so equality is fair here: the result is (27, 6, -13).
  EXPECT_EQ(Cross3(a, b), (Vec3{2 * 6 - 3 * -5, 3 * 4 - 1 * 6, 1 * -5 - 2 * 4}));
  EXPECT_EQ(Cross3(Vec3{1, 0, 0}, Vec3{0, 1, 0}), (Vec3{0, 0, 1}));
  EXPECT_DOUBLE_EQ(Length3(Vec3{3, 4, 12}), 13);
  ExpectNear(Normalize3(Vec3{0, 3, 4}), Vec3{0, 0.6, 0.8});
}

TEST(VectorBasics, ComponentsAreIndexedFromOne) {
  Vec3 v{1, 2, 3};
  EXPECT_EQ(v.at(1), 1);
  EXPECT_EQ(v.at(2), 2);
  EXPECT_EQ(v.at(3), 3);
  // Writing through at(2) must reach y itself, so the accessor has to return a reference and not a
  // copy.
  v.at(2) = 9;
  EXPECT_EQ(v.y, 9);
}

// Degenerate inputs that would divide by zero keep their input instead of becoming NaN.
TEST(VectorBasics, DegenerateInputsStayFinite) {
  EXPECT_EQ(Normalize3(Vec3{}), Vec3{});
  Vec3 p{1, 2, 3};
  // A zero normal defines no plane, so the point comes back unchanged.
  EXPECT_EQ(ProjectPointToPlane(p, Vec3{}, Vec3{5, 5, 5}), p);
  Vec3 out1 = kSentinel, out2 = kSentinel;
  // Without a direction there is no side to move to: both results get the centre's x and y, and z
  // keeps the sentinel because the routine is two-dimensional.
  OffsetPoint2D(2, Vec3{1, 2, 0}, Vec3{}, out1, out2);
  EXPECT_EQ(out1, (Vec3{1, 2, kSentinel.z}));
  EXPECT_EQ(out2, (Vec3{1, 2, kSentinel.z}));
  Vec3 dir, pt;
  // The line runs along the normal, so its projected direction has zero length. Only finiteness is
  // required of it, while the point is still dropped onto the plane.
  ProjectLineToPlane(Vec3{0, 0, 2}, p, Vec3{0, 0, 1}, Vec3{}, dir, pt);
  EXPECT_TRUE(AllFinite(dir));
  EXPECT_EQ(pt, (Vec3{1, 2, 0}));
}

TEST(Projection, PointAndLineOntoPlane) {
  // The normal has length 2, so this fails if its length is not divided out. The next case does
  // the same on a slanted plane: (2,0,0)·(1,1,0) = 2, divided by the squared length 2, moves the
  // point by one whole normal to (1,-1,0).
  ExpectNear(ProjectPointToPlane(Vec3{1, 2, 3}, Vec3{0, 0, 2}, Vec3{0, 0, -1}), Vec3{1, 2, -1});
  ExpectNear(ProjectPointToPlane(Vec3{2, 0, 0}, Vec3{1, 1, 0}, Vec3{}), Vec3{1, -1, 0});
  Vec3 dir, pt;
  // (3,0,4) loses its z part and becomes (3,0,0), and the expected (1,0,0) shows that the
  // projected direction is also normalised.
  ProjectLineToPlane(Vec3{3, 0, 4}, Vec3{1, 1, 1}, Vec3{0, 0, 1}, Vec3{}, dir, pt);
  ExpectNear(dir, Vec3{1, 0, 0});
  ExpectNear(pt, Vec3{1, 1, 0});
}

TEST(IntersectLinePlane, MeetsPlaneOrReportsParallel) {
  Vec3 out = kSentinel;
  // The plane comes first, as normal and point, then the line: the plane x = 3 meets the diagonal
  // through the origin at (3,3,0). Swapping the two pairs would give the origin.
  EXPECT_EQ(IntersectLinePlane(Vec3{1, 0, 0}, Vec3{3, 0, 0}, Vec3{1, 1, 0}, Vec3{0, 0, 0}, out),
            GeoStatus::Ok);
  ExpectNear(out, Vec3{3, 3, 0});

  out = kSentinel;
  // The direction is at right angles to the normal and the line starts off the plane, so they
  // never meet.
  EXPECT_EQ(IntersectLinePlane(Vec3{1, 0, 0}, Vec3{3, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 0}, out),
            GeoStatus::NoSolution);
  EXPECT_EQ(out, kSentinel);
}

// The second line starts 5 from the origin, at right angles to its own direction, which leans 10
// degrees from the y axis. It therefore crosses the x axis at 5 / cos(10°) = 5.0771.
TEST(IntersectLines, XAxisWithTaperLine) {
  const double b = DegToRad(10);
  Vec3 out = kSentinel;
  ASSERT_EQ(IntersectLines(Vec3{1, 0, 0}, Vec3{}, Vec3{std::sin(b), std::cos(b), 0},
                           Vec3{5 * std::cos(b), -5 * std::sin(b), 0}, Vec3{0, 0, 1}, Vec3{}, out),
            GeoStatus::Ok);
  ExpectNear(out, Vec3{5 / std::cos(b), 0, 0});
  EXPECT_NEAR(out.x, 5.0771, 1e-4);
}

TEST(IntersectLines, LinesOutsideThePlaneAreProjectedFirst) {
  Vec3 out;
  // The lines lie at z = 5 and z = -3 and do not meet in space; dropped onto z = 0 they cross at x
  // = 2.
  ASSERT_EQ(IntersectLines(Vec3{1, 0, 0}, Vec3{0, 0, 5}, Vec3{0, 1, 0}, Vec3{2, 0, -3},
                           Vec3{0, 0, 1}, Vec3{}, out),
            GeoStatus::Ok);
  ExpectNear(out, Vec3{2, 0, 0});
}

// Later coordinate pairs decide when the first pair's determinant is zero.
TEST(IntersectLines, PlaneOtherThanXY) {
  Vec3 out;
  // In the plane x = 0 the directions are (0,1,0) and (0,0,1). Their xy determinant is 0, and only
  // the yz pair gives 1.
  ASSERT_EQ(IntersectLines(Vec3{0, 1, 0}, Vec3{0, 0, 2}, Vec3{0, 0, 1}, Vec3{0, 3, 0},
                           Vec3{1, 0, 0}, Vec3{}, out),
            GeoStatus::Ok);
  ExpectNear(out, Vec3{0, 3, 2});
}

// Covers same direction, opposite direction and a zero direction; the second line is shifted to y
// = 1 so that the lines do not coincide.
TEST(IntersectLines, ParallelLinesLeaveResultUnchanged) {
  struct Case {
    Vec3 d1, d2;
  } cases[] = {
      {{1, 0, 0}, {2, 0, 0}},
      {{1, 1, 0}, {-1, -1, 0}},
      {{0, 0, 0}, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    Vec3 out = kSentinel;
    EXPECT_EQ(IntersectLines(c.d1, Vec3{}, c.d2, Vec3{0, 1, 0}, Vec3{0, 0, 1}, Vec3{}, out),
              GeoStatus::NoSolution);
    EXPECT_EQ(out, kSentinel);
  }
}

// Lines that are not parallel in space but become parallel once projected (both along the
// plane normal apart from a common component).
TEST(IntersectLines, ParallelAfterProjection) {
  // Both directions project to (1,0,0), so the parallel check has to come after the projection.
  Vec3 out = kSentinel;
  EXPECT_EQ(IntersectLines(Vec3{1, 0, 1}, Vec3{}, Vec3{1, 0, -1}, Vec3{0, 1, 0}, Vec3{0, 0, 1},
                           Vec3{}, out),
            GeoStatus::NoSolution);
  EXPECT_EQ(out, kSentinel);
}

TEST(OffsetPoint2D, RightAndLeftOfDirection) {
  struct Case {
    double r;
    Vec3 c, dir, right, left;
  } cases[] = {
      {2, {0, 0, 0}, {0, 1, 0}, {2, 0, 0}, {-2, 0, 0}},
      {1, {1, 1, 0}, {3, 0, 0}, {1, 0, 0}, {1, 2, 0}},
      {5,
       {0, 0, 0},
       {std::sin(DegToRad(10)), std::cos(DegToRad(10)), 0},
       {5 * std::cos(DegToRad(10)), -5 * std::sin(DegToRad(10)), 0},
       {-5 * std::cos(DegToRad(10)), 5 * std::sin(DegToRad(10)), 0}},
  };
  for (const Case& c : cases) {
    // Different z values in the two outputs would also reveal one being copied to the other.
    Vec3 out1{0, 0, 42}, out2{0, 0, 43};
    // The first result lies to the right when looking along the direction, the second to the left.
    // For centre (1,1), radius 1 and direction (3,0) these are (1,0) and (1,2), so the length 3
    // must not scale the offset.
    OffsetPoint2D(c.r, c.c, c.dir, out1, out2);
    EXPECT_NEAR(out1.x, c.right.x, kTol);
    EXPECT_NEAR(out1.y, c.right.y, kTol);
    EXPECT_NEAR(out2.x, c.left.x, kTol);
    EXPECT_NEAR(out2.y, c.left.y, kTol);
    EXPECT_EQ(out1.z, 42);  // the third component is not written
    EXPECT_EQ(out2.z, 43);
  }
}

TEST(OffsetLinePoints, BothSidesWithinThePlane) {
  Vec3 out1, out2;
  // The side is taken within the plane given by the normal: looking along +y with z up, the first
  // point is 2 to the right, 5 + 2 = 7, and the second 5 - 2 = 3.
  OffsetLinePoints(Vec3{0, 2, 0}, Vec3{5, 0, 0}, Vec3{0, 0, 1}, 2, out1, out2);
  ExpectNear(out1, Vec3{7, 0, 0});
  ExpectNear(out2, Vec3{3, 0, 0});
}

// Two rays leaving the corner p, and the centre expected for a circle of radius r that touches
// both.
struct FilletCase {
  const char* name;
  Vec3 d1, d2, p;
  double r;
  Vec3 centre;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const FilletCase& c, std::ostream* os) { *os << c.name; }

class FilletCentreFound : public ::testing::TestWithParam<FilletCase> {};

TEST_P(FilletCentreFound, CentreTouchesBothRays) {
  const FilletCase& c = GetParam();
  Vec3 out = kSentinel;
  ASSERT_EQ(FilletCentre(c.d1, c.d2, c.p, c.r, out), GeoStatus::Ok);
  ExpectNear(out, c.centre, 1e-9);
}

// A corner of almost 180 degrees still has its fillet, on the inner side.
TEST(FilletCentre, NearlyStraightCornerStillFillets) {
  const double a = DegToRad(44.9);
  const double b = DegToRad(45);
  Vec3 ds{std::sin(b), std::cos(b), 0};
  // The rays point at 45 and 224.9 degrees, so the corner is 179.9 degrees, 0.1 degree short of
  // straight. The centre lies 1 / sin(89.95°) from p, which is 1 to within the tolerance.
  Vec3 db{-std::cos(a), -std::sin(a), 0};
  Vec3 p{5, 5 * std::tan(a), 0};
  Vec3 out;
  ASSERT_EQ(FilletCentre(ds, db, p, 1, out), GeoStatus::Ok);
  // About one radius from the corner, towards the axis.
  EXPECT_NEAR(Length3(Vec3{out.x - p.x, out.y - p.y, 0}), 1, 1e-3);
  EXPECT_LT(out.x, p.x);
}

const double k30 = DegToRad(30);
const double k10 = DegToRad(10);

// The name also becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores. In TipBetweenFlanks the flanks stand 60 degrees either side of the y axis,
// which puts the centre 1 / sin(60°) = 1 / cos(30°) above the corner.
INSTANTIATE_TEST_SUITE_P(
    Examples, FilletCentreFound,
    ::testing::Values(
        FilletCase{"CornerOfFlatBottom", {0, 1, 0}, {-1, 0, 0}, {5, 0, 0}, 2, {3, 2, 0}},
        // The same rays given the other way round: the angle is the same.
        FilletCase{"RaysSwapped", {-1, 0, 0}, {0, 1, 0}, {5, 0, 0}, 2, {3, 2, 0}},
        FilletCase{"TipBetweenFlanks",
                   {std::cos(k30), std::sin(k30), 0},
                   {-std::cos(k30), std::sin(k30), 0},
                   {0, 0, 0},
                   1,
                   {0, 1 / std::cos(k30), 0}},
        FilletCase{"TaperBallCorner",
                   {std::sin(k10), std::cos(k10), 0},
                   {-1, 0, 0},
                   {5 / std::cos(k10), 0, 0},
                   5,
                   {5 * std::tan(k10), 5, 0}}),
    [](const ::testing::TestParamInfo<FilletCase>& info) { return info.param.name; });

// 45 degrees as the drawing keeps it: a float of radians.
const double k45AsFloat = static_cast<float>(DegToRad(45));

// The rounded opposite rays miss a straight line by about 4e-8 radians and must be refused,
// whereas the 0.1 degree (about 1.7e-3 radians) of NearlyStraightCornerStillFillets must be
// accepted. Any parallel threshold has to stay between the two.
TEST(FilletCentre, NoCentreLeavesResultUnchanged) {
  struct Case {
    const char* name;
    Vec3 d1, d2;
    double r;
  } cases[] = {
      {"zero radius", {0, 1, 0}, {-1, 0, 0}, 0},
      {"parallel rays", {0, 1, 0}, {0, 2, 0}, 1},
      {"opposite rays", {0, 1, 0}, {0, -1, 0}, 1},
      {"zero ray", {0, 0, 0}, {-1, 0, 0}, 1},
      // One straight line through p, from angles in degrees kept as floats as the outlines
      // do: the two rays miss being opposite by rounding only.
      {"opposite within rounding",
       {std::sin(k45AsFloat), std::cos(k45AsFloat), 0},
       {-std::cos(k45AsFloat), -std::sin(k45AsFloat), 0},
       1},
      {"parallel within rounding", {1, 1e-9, 0}, {1, 0, 0}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Vec3 out = kSentinel;
    EXPECT_EQ(FilletCentre(c.d1, c.d2, Vec3{5, 0, 0}, c.r, out), GeoStatus::NoSolution);
    EXPECT_EQ(out, kSentinel);
  }
}

}  // namespace
}  // namespace pelkano
