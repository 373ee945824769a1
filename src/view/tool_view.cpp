#include "view/tool_view.h"

#include <algorithm>
#include <cmath>

#include "common/numbers.h"
#include "geometry/geometry.h"

namespace pelkano {

namespace {

// Angles reach the canvas in 0 to 2π; a negative or over-full angle (a negative side angle, a
// bottom angle above 90°) is brought back into that range instead of being passed on.
double WrapAngle(double a) {
  if (a >= 0 && a <= kTwoPi) return a;
  a = std::fmod(a, kTwoPi);
  if (a < 0) a += kTwoPi;
  return a;
}

// Draws in model coordinates; every "Mirrored" call also draws the reflection about the axis.
class ModelPen {
 public:
  ModelPen(Canvas& c, const ViewMapping& m) : c_(c), m_(m) {}

  double X(double x) const { return m_.X(x); }
  double Y(double y) const { return m_.Y(y); }

  void Line(double x1, double y1, double x2, double y2) {
    c_.Line(X(x1), Y(y1), X(x2), Y(y2), kBlack);
  }
  void MirroredLine(double x1, double y1, double x2, double y2) {
    Line(x1, y1, x2, y2);
    Line(-x1, y1, -x2, y2);
  }
  void Arc(double cx, double cy, double r, double start, double end, double aspect = 1) {
    c_.Circle(X(cx), Y(cy), r * m_.s, kBlack, WrapAngle(start), WrapAngle(end), aspect);
  }
  void FullCircle(double cx, double cy, double r) { c_.Circle(X(cx), Y(cy), r * m_.s, kBlack); }

  // Sets width 1 and draws the shank from the model point (x, y); returns its end.
  ViewPoint Shank(const ViewParams& v, double x, double y) {
    c_.DrawWidth(1);
    return DrawShank(c_, v, m_, {X(x), Y(y)}, 0);
  }

 private:
  Canvas& c_;
  ViewMapping m_;
};

// A line in view coordinates together with its mirror about the view's axis.
void MirroredViewLine(Canvas& c, const ViewMapping& m, double x1, double y1, double x2, double y2) {
  c.Line(x1, y1, x2, y2, kBlack);
  c.Line(m.MirrorX(x1), y1, m.MirrorX(x2), y2, kBlack);
}

}  // namespace

std::optional<ViewMapping> FitScale(const ViewParams& v, double width, double height) {
  float totalHeight = v.projLength;
  for (int i = 0; i < kArborStages; ++i) totalHeight += v.stageH[i];
  float maxWidth = v.D;
  for (int i = 0; i < kArborStages; ++i) maxWidth = std::max(maxWidth, v.stageD[i]);
  if (!(width > 0) || !(height > 0)) return std::nullopt;

  float w = static_cast<float>(width);
  float h = static_cast<float>(height);
  float a = totalHeight / h;
  float b = maxWidth / w;
  bool byHeight = b < a;
  // Neither height nor width to fit (or no width chosen against a negative height): there is no
  // scale, and dividing by the zero would put every point at infinity.
  float divisor = byHeight ? totalHeight : maxWidth;
  if (divisor == 0) return std::nullopt;
  float scale = (byHeight ? h : w) / divisor;
  scale = static_cast<float>(scale * 0.95);
  float origin = -totalHeight * scale / 2;
  if (!std::isfinite(scale) || scale == 0 || !std::isfinite(origin)) return std::nullopt;
  return ViewMapping{scale, 0, origin};
}

ViewMapping FixedScale(const ViewParams& v) {
  float height = v.projLength + v.stageH[0] + v.stageH[1] + v.stageH[2] + v.stageH[3];
  return ViewMapping{1, 0, -height / 2};
}

ViewPoint DrawStandardProfile(Canvas& c, const ViewParams& v, const ViewMapping& m) {
  ModelPen pen(c, m);
  const double alpha = v.alpha;
  const double beta = v.beta;
  const double r = v.R;
  const double halfD = v.D / 2.0;

  Vec3 tip;
  if (alpha != 0) {
    Vec3 d1{std::cos(alpha), std::sin(alpha), 0};
    Vec3 d2{-std::cos(alpha), std::sin(alpha), 0};
    Vec3 ct;
    if (FilletCentre(d1, d2, Vec3{}, r, ct) == GeoStatus::Ok) {
      pen.Arc(ct.x, ct.y, r, kThreeHalfPi - alpha, kThreeHalfPi + alpha);
      tip = {ct.x + r * std::cos(kThreeHalfPi + alpha), ct.y + r * std::sin(kThreeHalfPi + alpha),
             0};
    }
  }

  Vec3 p{halfD, halfD * std::tan(alpha), 0};
  Vec3 ds{std::sin(beta), std::cos(beta), 0};
  Vec3 db{-std::cos(alpha), -std::sin(alpha), 0};

  // The fillet decides the corner points, not R alone: when no centre is found (R = 0, or flanks
  // that run parallel) the corner is the sharp point P.
  Vec3 corner;
  bool filleted = FilletCentre(ds, db, p, r, corner) == GeoStatus::Ok;
  Vec3 bottom = p;
  Vec3 side = p;
  if (filleted) {
    pen.Arc(corner.x, corner.y, r, kThreeHalfPi + alpha, kTwoPi - beta);
    pen.Arc(-corner.x, corner.y, r, kPi + beta, kThreeHalfPi - alpha);
    bottom = {corner.x + r * std::cos(kThreeHalfPi + alpha),
              corner.y + r * std::sin(kThreeHalfPi + alpha), 0};
    side = {corner.x + r * std::cos(kTwoPi - beta), corner.y + r * std::sin(kTwoPi - beta), 0};
  }
  pen.MirroredLine(tip.x, tip.y, bottom.x, bottom.y);

  const double length = v.L;
  double xL = ((length - p.y) / std::cos(beta)) * std::sin(beta) + p.x;
  double topModelX = xL;
  bool tipWidthDrawn = false;
  if (v.W > 0 && v.beta != 0) {
    Vec3 q;
    if (IntersectLinePlane(Vec3{1, 0, 0}, Vec3{v.W / 2.0, 0, 0}, ds, side, q) == GeoStatus::Ok) {
      pen.MirroredLine(side.x, side.y, q.x, q.y);
      pen.MirroredLine(q.x, q.y, q.x, length);
      topModelX = q.x;
      tipWidthDrawn = true;
    }
  }
  if (!tipWidthDrawn) pen.MirroredLine(side.x, side.y, xL, length);

  return pen.Shank(v, topModelX, length);
}

ViewPoint DrawNegativeRadiusProfile(Canvas& c, const ViewParams& v, const ViewMapping& m) {
  ModelPen pen(c, m);
  const double halfD = v.D / 2.0;
  const double r = v.R;
  const double centreY = v.F + r;
  pen.Line(-(halfD + r), 0, halfD + r, 0);
  pen.Arc(halfD, centreY, std::fabs(r), kPi / 2, kPi);
  pen.Arc(-halfD, centreY, std::fabs(r), 0, kPi / 2);
  pen.MirroredLine(halfD + r, 0, halfD + r, centreY);
  pen.MirroredLine(halfD, v.F, halfD, v.L);
  return pen.Shank(v, halfD, v.L);
}

ViewPoint DrawVerProfile(Canvas& c, const ViewParams& v, const ViewMapping& m) {
  ModelPen pen(c, m);
  const double halfD = v.D / 2.0;
  const double inner = halfD - v.W;
  pen.MirroredLine(inner, 0, halfD, 0);
  pen.MirroredLine(halfD, 0, halfD, v.L);
  const ViewPoint shankEnd = pen.Shank(v, halfD, v.L);
  // The recess of the bottom face comes after the shank and so is drawn with width 1.
  pen.MirroredLine(inner, 0, inner, inner / 3);
  pen.Line(-inner, inner / 3, inner, inner / 3);
  return shankEnd;
}

ViewPoint DrawOvaProfile(Canvas& c, const ViewParams& v, const ViewMapping& m) {
  if (v.W <= 0) return {};
  ModelPen pen(c, m);
  const double halfD = v.D / 2.0;
  pen.Arc(0, v.R, std::max(v.R, v.W), kPi, kTwoPi, static_cast<double>(v.R) / v.W);
  pen.MirroredLine(halfD, v.R, halfD, v.L);
  return pen.Shank(v, halfD, v.L);
}

ViewPoint DrawRadProfile(Canvas& c, const ViewParams& v, const ViewMapping& m) {
  if (v.W < 0) return {};
  ModelPen pen(c, m);
  const double halfD = v.D / 2.0;
  const double r = v.R;
  const double web = v.W;
  double xn;
  if (r < web) {
    xn = halfD - 2 * r;
    pen.MirroredLine(xn, web, xn, r);
  } else {
    // r >= web >= 0 keeps the root's argument at web (2r - web) >= 0; the clamp only guards
    // against a rounding step below zero.
    xn = halfD - r - std::sqrt(std::max(0.0, r * r - (r - web) * (r - web)));
  }
  pen.Line(-xn, web, xn, web);
  pen.FullCircle(halfD - r, r, r);
  pen.FullCircle(-(halfD - r), r, r);
  const double diagonal = r / static_cast<double>(1.4142135f);
  return pen.Shank(v, halfD - r + diagonal, r + diagonal);
}

ViewPoint DrawTtProfile(Canvas& c, const ViewParams& v, const ViewMapping& m) {
  if (v.W < 0) return {};
  ModelPen pen(c, m);
  const double r = v.D / 2.0;
  const double h = v.W / 2.0;
  const double lowR = v.R;
  const double upR = v.alpha;  // a length for this kind
  const double length = v.L;
  pen.MirroredLine(0, 0, r - lowR, 0);
  pen.Arc(r - lowR, lowR, lowR, kThreeHalfPi, 0);
  pen.Arc(-(r - lowR), lowR, lowR, kPi, kThreeHalfPi);
  pen.MirroredLine(r, lowR, r, length - upR);

  double topModelX;
  double topModelY;
  if (v.D / 2.0f - v.alpha >= v.W / 2.0f) {  // compared in single precision
    pen.Arc(r - upR, length - upR, upR, 0, kPi / 2);
    pen.Arc(-(r - upR), length - upR, upR, kPi / 2, kPi);
    pen.MirroredLine(r - upR, length, h, length);
    topModelX = h;
    topModelY = length;
  } else {
    double u = h - r + upR;
    double w = upR * upR - u * u;
    if (w == 0) {
      topModelX = r;
      topModelY = length - upR;
    } else {
      double theta = std::atan(u / std::sqrt(std::fabs(w)));
      pen.Arc(r - upR, length - upR, upR, 0, kPi / 2 - theta);
      pen.Arc(-(r - upR), length - upR, upR, kPi / 2 + theta, kPi);
      topModelX = h;
      topModelY = length - upR + upR * std::cos(theta);
    }
  }
  return pen.Shank(v, topModelX, topModelY);
}

ViewPoint DrawShank(Canvas& c, const ViewParams& v, const ViewMapping& m, ViewPoint start,
                    double k) {
  double x = start.x;
  double y = start.y;
  const double neck = m.Y(v.lengthKind == 3 ? v.shankT : v.shankN);
  double nx = x + k * (neck - y);
  MirroredViewLine(c, m, x, y, nx, neck);
  x = nx;
  y = neck;
  const double end = m.Y(v.projLength);

  if (v.lengthKind != 3) {
    if (v.shankN == v.projLength) return {x, y};
    double tx = m.X(v.shankDiameter / 2.0);
    double ty = m.Y(v.shankN + v.shankT);
    MirroredViewLine(c, m, x, y, tx, ty);
    MirroredViewLine(c, m, tx, ty, tx, end);
    return {tx, end};
  }

  double t1x = x + std::fabs(std::tan(static_cast<double>(v.shankN))) * v.shankTb * m.s;
  double t1y = m.Y(v.shankT + v.shankTb);
  MirroredViewLine(c, m, x, y, t1x, t1y);
  x = t1x;
  y = t1y;

  const double xs = m.X(v.shankDiameter / 2.0);
  const double gap = std::fabs(xs - x);
  const double tanB = std::tan(static_cast<double>(v.shankNb));
  // A second taper of angle 0 cannot join two different radii: two vertical lines run off the
  // view instead. A zero tangent of a non-zero angle is treated the same way rather than
  // divided by.
  if ((v.shankNb == 0 || tanB == 0) && gap >= 0.001) {
    const double runaway = x <= xs ? 1000.0 : -100.0;
    MirroredViewLine(c, m, x, y, x, runaway);
    MirroredViewLine(c, m, xs, runaway, xs, end);
    return {xs, end};
  }
  if (gap >= 0.001) {
    double ny = y + (xs - x) / tanB;
    MirroredViewLine(c, m, x, y, xs, ny);
    y = ny;
  }
  MirroredViewLine(c, m, xs, y, xs, end);
  return {xs, end};
}

void DrawHolder(Canvas& c, const ViewParams& v, const ViewMapping& m, double shankEndX) {
  double yb = m.Y(v.projLength);
  float previousD = 0;
  double xb = shankEndX;
  double xt = 0;
  double yt = 0;
  float height = v.projLength;
  for (int i = 0; i < kArborStages; ++i) {
    if (v.stageD[i] < previousD) break;
    height += v.stageH[i];
    yt = m.Y(height);
    if (v.holderKind == 3) {
      xb = m.X(v.stageD[i] / 2.0);
      xt = v.stageFlag[i] != 0 ? m.X(v.stageD[i + 1] / 2.0) : xb;
    } else {
      xt = m.X(v.stageD[i] / 2.0);
      if (v.holderKind == 1) xb = xt;
    }
    c.Line(m.MirrorX(xb), yb, xb, yb, kBlack);
    c.Line(xb, yb, xt, yt, kBlack);
    c.Line(m.MirrorX(xb), yb, m.MirrorX(xt), yt, kBlack);
    yb = yt;
    xb = xt;
    previousD = v.stageD[i];
  }
  c.Line(m.MirrorX(xt), yt, xt, yt, kBlack);
}

ToolViewResult DrawToolView(const ViewInput& input, Canvas& canvas, bool redrawFromList) {
  ToolViewResult result;
  result.params = CollectViewParams(input);
  ViewParams& v = result.params;

  if (!redrawFromList) canvas.DrawWidth(2);
  const double w = std::fabs(canvas.ScaleWidth());
  const double h = std::fabs(canvas.ScaleHeight());
  canvas.Scale(-w / 2, h / 2, w / 2, -h / 2);

  result.magNo = MagazineNumber(input.magNo);
  if (result.magNo == 0) v.projLength = 0;

  if (w == 0 || h == 0) return result;
  std::optional<ViewMapping> mapping = input.viewScale == 0 ? FitScale(v, w, h) : FixedScale(v);
  if (!mapping) return result;
  result.drawn = true;
  result.mapping = *mapping;
  const ViewMapping& m = result.mapping;

  if (result.magNo > 0) {
    switch (input.tool) {
      case kKindVer: result.shankEnd = DrawVerProfile(canvas, v, m); break;
      case kKindOva: result.shankEnd = DrawOvaProfile(canvas, v, m); break;
      case kKindRad: result.shankEnd = DrawRadProfile(canvas, v, m); break;
      case kKindTt: result.shankEnd = DrawTtProfile(canvas, v, m); break;
      default:
        result.shankEnd =
            v.R < 0 ? DrawNegativeRadiusProfile(canvas, v, m) : DrawStandardProfile(canvas, v, m);
        break;
    }
  }

  if (v.drawHolder) {
    if (!redrawFromList) canvas.DrawWidth(2);
    DrawHolder(canvas, v, m, result.shankEnd.x);
  }
  canvas.PSet(m.x0, m.Y(v.shift), kRed);
  return result;
}

}  // namespace pelkano
