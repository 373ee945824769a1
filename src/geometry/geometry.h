#pragma once
// Vector routines on three-component vectors for the tool outlines: fillet centres, line and
// plane intersections, offset points. The routines that can fail return GeoStatus::NoSolution
// and leave their result vectors exactly as the caller passed them in.

#include <cstdint>

namespace pelkano {

struct Vec3 {
  double x = 0;
  double y = 0;
  double z = 0;

  // Components 1 to 3 are x, y, z; any other index is a programmer error.
  double& at(int i);
  double at(int i) const;
  bool operator==(const Vec3&) const = default;
};

enum class GeoStatus : int16_t { Ok = 0, NoSolution = 1 };

double Dot3(const Vec3& a, const Vec3& b);
Vec3 Cross3(const Vec3& a, const Vec3& b);
double Length3(const Vec3& v);
// A zero vector (or one with a non-finite length) is returned as it is instead of being divided
// by zero, so a degenerate direction can never turn into NaN further down.
Vec3 Normalize3(const Vec3& v);

// Foot of the perpendicular from p onto the plane through q with normal n; p itself for a zero
// normal.
Vec3 ProjectPointToPlane(const Vec3& p, const Vec3& n, const Vec3& q);
// The line (d, p) projected into the plane (n, q): outDir is a unit vector (zero when d is
// parallel to n), outPt the projected p.
void ProjectLineToPlane(const Vec3& d, const Vec3& p, const Vec3& n, const Vec3& q, Vec3& outDir,
                        Vec3& outPt);

// The point where the line (d, p) meets the plane (n, q); NoSolution when they are parallel.
GeoStatus IntersectLinePlane(const Vec3& n, const Vec3& q, const Vec3& d, const Vec3& p, Vec3& out);
// The intersection of two lines after projecting both into the plane (n, q); NoSolution for
// parallel lines.
GeoStatus IntersectLines(const Vec3& d1, const Vec3& p1, const Vec3& d2, const Vec3& p2,
                         const Vec3& n, const Vec3& q, Vec3& out);

// The two points at distance r from c on the perpendicular to dir through c, in the XY plane:
// out1 on the right of dir, out2 on the left. z of out1 and out2 is not written; for a zero
// direction both become c (x and y).
void OffsetPoint2D(double r, const Vec3& c, const Vec3& dir, Vec3& out1, Vec3& out2);
// p moved by r to either side of the line with direction d, within the plane with normal n.
void OffsetLinePoints(const Vec3& d, const Vec3& p, const Vec3& n, double r, Vec3& out1,
                      Vec3& out2);

// Centre of the circle of radius r that touches both rays from p (directions d1, d2) inside the
// angle between them. NoSolution for r = 0, for rays that are parallel or opposite to within
// 1e-6 radians and whenever no candidate lies strictly inside the angle.
GeoStatus FilletCentre(const Vec3& d1, const Vec3& d2, const Vec3& p, double r, Vec3& out);

}  // namespace pelkano
