#include "geometry/geometry.h"

#include <cassert>
#include <cmath>

namespace pelkano {

double& Vec3::at(int i) {
  assert(i >= 1 && i <= 3);
  return i == 1 ? x : (i == 2 ? y : z);
}

double Vec3::at(int i) const {
  assert(i >= 1 && i <= 3);
  return i == 1 ? x : (i == 2 ? y : z);
}

double Dot3(const Vec3& a, const Vec3& b) {
  double sum = 0;
  for (int i = 1; i <= 3; ++i) sum += a.at(i) * b.at(i);
  return sum;
}

Vec3 Cross3(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double Length3(const Vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

Vec3 Normalize3(const Vec3& v) {
  double len = Length3(v);
  if (len == 0 || !std::isfinite(len)) return v;
  return {v.x / len, v.y / len, v.z / len};
}

Vec3 ProjectPointToPlane(const Vec3& p, const Vec3& n, const Vec3& q) {
  Vec3 out = p;
  double nn = Dot3(n, n);
  if (nn == 0) return out;
  double t = (Dot3(n, q) - Dot3(n, p)) / nn;
  out.x += t * n.x;
  out.y += t * n.y;
  out.z += t * n.z;
  return out;
}

void ProjectLineToPlane(const Vec3& d, const Vec3& p, const Vec3& n, const Vec3& q, Vec3& outDir,
                        Vec3& outPt) {
  outDir = Normalize3(Cross3(n, Cross3(d, n)));
  outPt = ProjectPointToPlane(p, n, q);
}

GeoStatus IntersectLinePlane(const Vec3& n, const Vec3& q, const Vec3& d, const Vec3& p,
                             Vec3& out) {
  double den = Dot3(n, d);
  if (den == 0) return GeoStatus::NoSolution;
  double t = (Dot3(n, q) - Dot3(n, p)) / den;
  out = {p.x + t * d.x, p.y + t * d.y, p.z + t * d.z};
  return GeoStatus::Ok;
}

GeoStatus IntersectLines(const Vec3& d1, const Vec3& p1, const Vec3& d2, const Vec3& p2,
                         const Vec3& n, const Vec3& q, Vec3& out) {
  if (Length3(Cross3(d1, d2)) == 0) return GeoStatus::NoSolution;
  Vec3 d1p, p1p, d2p, p2p;
  ProjectLineToPlane(d1, p1, n, q, d1p, p1p);
  ProjectLineToPlane(d2, p2, n, q, d2p, p2p);

  // The first coordinate pair in which the projected directions are not parallel decides t; a
  // flag rather than a marker value, so that no real t can be mistaken for "none found".
  static constexpr int kPairs[3][2] = {{1, 2}, {2, 3}, {3, 1}};
  bool found = false;
  double t = 0;
  for (const auto& pair : kPairs) {
    int i = pair[0];
    int j = pair[1];
    double det = d2p.at(i) * d1p.at(j) - d2p.at(j) * d1p.at(i);
    if (det != 0) {
      t = ((p2p.at(j) - p1p.at(j)) * d1p.at(i) - (p2p.at(i) - p1p.at(i)) * d1p.at(j)) / det;
      found = true;
      break;
    }
  }
  if (!found) return GeoStatus::NoSolution;
  out = {p2p.x + t * d2p.x, p2p.y + t * d2p.y, p2p.z + t * d2p.z};
  return GeoStatus::Ok;
}

void OffsetPoint2D(double r, const Vec3& c, const Vec3& dir, Vec3& out1, Vec3& out2) {
  double len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
  if (len == 0) {
    out1.x = out2.x = c.x;
    out1.y = out2.y = c.y;
    return;
  }
  out1.x = c.x + r * dir.y / len;
  out1.y = c.y - r * dir.x / len;
  out2.x = c.x - r * dir.y / len;
  out2.y = c.y + r * dir.x / len;
}

void OffsetLinePoints(const Vec3& d, const Vec3& p, const Vec3& n, double r, Vec3& out1,
                      Vec3& out2) {
  Vec3 u = Normalize3(Cross3(d, n));
  out1 = {p.x + r * u.x, p.y + r * u.y, p.z + r * u.z};
  out2 = {p.x - r * u.x, p.y - r * u.y, p.z - r * u.z};
}

GeoStatus FilletCentre(const Vec3& d1, const Vec3& d2, const Vec3& p, double r, Vec3& out) {
  Vec3 cross = Cross3(d1, d2);
  // Rays that are parallel or opposite to within 1e-6 radians (a corner of 0 or 180 degrees,
  // such as a cone whose bottom and side flanks are one line) have no fillet. Angles entered in
  // degrees and kept as floats miss such a corner by about 1e-7 radians, and that noise picked
  // the side of the centre: a fillet two radii off the flank was drawn. A zero cross product
  // would leave no plane at all.
  if (Length3(cross) <= 1e-6 * Length3(d1) * Length3(d2)) return GeoStatus::NoSolution;
  Vec3 n = Normalize3(cross);

  Vec3 a1, a2, b1, b2;
  OffsetLinePoints(d1, p, n, r, a1, a2);
  OffsetLinePoints(d2, p, n, r, b1, b2);

  Vec3 m1 = Cross3(n, d1);
  Vec3 m2 = Cross3(n, d2);
  double m1p = Dot3(m1, p);
  double m2p = Dot3(m2, p);

  const Vec3* firstPoints[4] = {&a1, &a1, &a2, &a2};
  const Vec3* secondPoints[4] = {&b1, &b2, &b1, &b2};
  for (int k = 0; k < 4; ++k) {
    Vec3 c;
    if (IntersectLines(d1, *firstPoints[k], d2, *secondPoints[k], n, p, c) != GeoStatus::Ok) {
      continue;
    }
    if (Dot3(m1, c) > m1p && Dot3(m2, c) < m2p) {
      out = c;
      return GeoStatus::Ok;
    }
  }
  return GeoStatus::NoSolution;
}

}  // namespace pelkano
