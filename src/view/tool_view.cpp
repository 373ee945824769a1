#include "view/tool_view.h"

#include <algorithm>
#include <cmath>

#include "geometry/geometry.h"

namespace pelkano {

namespace {

// Angles reach the canvas in 0 to 2π; a negative or over-full angle (a negative side angle, a
// bottom angle above 90°) is brought back into that range instead of being passed on.
double WrapAngle(double a) {
  if (a >= 0 && a <= kViewTwoPi) return a;
  a = std::fmod(a, kViewTwoPi);
  if (a < 0) a += kViewTwoPi;
  return a;
}

// Draws in model coordinates; every "Mirrored" call also draws the reflection about the axis.
class ModelPen {
 public:
  ModelPen(Canvas& c, float s, float x0, float y0) : c_(c), s_(s), x0_(x0), y0_(y0) {}

  double X(double x) const { return x * s_ + x0_; }
  double Y(double y) const { return y * s_ + y0_; }

  void Line(double x1, double y1, double x2, double y2) {
    c_.Line(X(x1), Y(y1), X(x2), Y(y2), kBlack);
  }
  void MirroredLine(double x1, double y1, double x2, double y2) {
    Line(x1, y1, x2, y2);
    Line(-x1, y1, -x2, y2);
  }
  void Arc(double cx, double cy, double r, double start, double end, double aspect = 1) {
    c_.Circle(X(cx), Y(cy), r * s_, kBlack, WrapAngle(start), WrapAngle(end), aspect);
  }
  void FullCircle(double cx, double cy, double r) { c_.Circle(X(cx), Y(cy), r * s_, kBlack); }

  // Sets width 1 and draws the shank from the model point (x, y); returns its end in topX, topY.
  void Shank(const ViewParams& v, double x, double y, double& topX, double& topY) {
    c_.DrawWidth(1);
    topX = X(x);
    topY = Y(y);
    DrawShank(c_, v, s_, x0_, y0_, topX, topY, 0);
  }

 private:
  Canvas& c_;
  float s_;
  float x0_;
  float y0_;
};

// A line in view coordinates together with its mirror about the view's axis x = x0.
void MirroredViewLine(Canvas& c, float x0, double x1, double y1, double x2, double y2) {
  c.Line(x1, y1, x2, y2, kBlack);
  c.Line(2.0 * x0 - x1, y1, 2.0 * x0 - x2, y2, kBlack);
}

}  // namespace

bool FitScale(const ViewParams& v, double width, double height, float& s, float& x0, float& y0) {
  float totalHeight = v.projLength;
  for (int i = 0; i < kArborStages; ++i) totalHeight += v.stageH[i];
  float maxWidth = v.D;
  for (int i = 0; i < kArborStages; ++i) maxWidth = std::max(maxWidth, v.stageD[i]);
  if (!(width > 0) || !(height > 0)) return false;

  float w = static_cast<float>(width);
  float h = static_cast<float>(height);
  float a = totalHeight / h;
  float b = maxWidth / w;
  bool byHeight = b < a;
  // Neither height nor width to fit (or no width chosen against a negative height): there is no
  // scale, and dividing by the zero would put every point at infinity.
  float divisor = byHeight ? totalHeight : maxWidth;
  if (divisor == 0) return false;
  float scale = (byHeight ? h : w) / divisor;
  scale = static_cast<float>(scale * 0.95);
  float origin = -totalHeight * scale / 2;
  if (!std::isfinite(scale) || scale == 0 || !std::isfinite(origin)) return false;
  s = scale;
  x0 = 0;
  y0 = origin;
  return true;
}

void FixedScale(const ViewParams& v, double, double, float& s, float& x0, float& y0) {
  s = 1;
  x0 = 0;
  float height = v.projLength + v.stageH[0] + v.stageH[1] + v.stageH[2] + v.stageH[3];
  y0 = -height / 2;
}

void DrawStandardProfile(Canvas& c, const ViewParams& v, float s, float x0, float y0, double& topX,
                         double& topY) {
  ModelPen pen(c, s, x0, y0);
  const double alpha = v.alpha;
  const double beta = v.beta;
  const double r = v.R;
  const double halfD = v.D / 2.0;

  Vec3 tip;
  if (alpha != 0) {
    Vec3 d1{std::cos(alpha), std::sin(alpha), 0};
    Vec3 d2{-std::cos(alpha), std::sin(alpha), 0};
    Vec3 ct;
    if (FilletCentre(d1, d2, Vec3{}, r, ct) == GeoStatus::kOk) {
      pen.Arc(ct.x, ct.y, r, kViewThreeHalfPi - alpha, kViewThreeHalfPi + alpha);
      tip = {ct.x + r * std::cos(kViewThreeHalfPi + alpha),
             ct.y + r * std::sin(kViewThreeHalfPi + alpha), 0};
    }
  }

  Vec3 p{halfD, halfD * std::tan(alpha), 0};
  Vec3 ds{std::sin(beta), std::cos(beta), 0};
  Vec3 db{-std::cos(alpha), -std::sin(alpha), 0};

  // The fillet decides the corner points, not R alone: when no centre is found (R = 0, or flanks
  // that run parallel) the corner is the sharp point P.
  Vec3 corner;
  bool filleted = FilletCentre(ds, db, p, r, corner) == GeoStatus::kOk;
  Vec3 bottom = p;
  Vec3 side = p;
  if (filleted) {
    pen.Arc(corner.x, corner.y, r, kViewThreeHalfPi + alpha, kViewTwoPi - beta);
    pen.Arc(-corner.x, corner.y, r, kViewPi + beta, kViewThreeHalfPi - alpha);
    bottom = {corner.x + r * std::cos(kViewThreeHalfPi + alpha),
              corner.y + r * std::sin(kViewThreeHalfPi + alpha), 0};
    side = {corner.x + r * std::cos(kViewTwoPi - beta), corner.y + r * std::sin(kViewTwoPi - beta),
            0};
  }
  pen.MirroredLine(tip.x, tip.y, bottom.x, bottom.y);

  const double length = v.L;
  double xL = ((length - p.y) / std::cos(beta)) * std::sin(beta) + p.x;
  double topModelX = xL;
  bool tipWidthDrawn = false;
  if (v.W > 0 && v.beta != 0) {
    Vec3 q;
    if (IntersectLinePlane(Vec3{1, 0, 0}, Vec3{v.W / 2.0, 0, 0}, ds, side, q) == GeoStatus::kOk) {
      pen.MirroredLine(side.x, side.y, q.x, q.y);
      pen.MirroredLine(q.x, q.y, q.x, length);
      topModelX = q.x;
      tipWidthDrawn = true;
    }
  }
  if (!tipWidthDrawn) pen.MirroredLine(side.x, side.y, xL, length);

  pen.Shank(v, topModelX, length, topX, topY);
}

void DrawNegativeRadiusProfile(Canvas& c, const ViewParams& v, float s, float x0, float y0,
                               double& topX, double& topY) {
  ModelPen pen(c, s, x0, y0);
  const double halfD = v.D / 2.0;
  const double r = v.R;
  const double centreY = v.F + r;
  pen.Line(-(halfD + r), 0, halfD + r, 0);
  pen.Arc(halfD, centreY, std::fabs(r), kViewPi / 2, kViewPi);
  pen.Arc(-halfD, centreY, std::fabs(r), 0, kViewPi / 2);
  pen.MirroredLine(halfD + r, 0, halfD + r, centreY);
  pen.MirroredLine(halfD, v.F, halfD, v.L);
  pen.Shank(v, halfD, v.L, topX, topY);
}

void DrawVerProfile(Canvas& c, const ViewParams& v, float s, float x0, float y0, double& topX,
                    double& topY) {
  ModelPen pen(c, s, x0, y0);
  const double halfD = v.D / 2.0;
  const double inner = halfD - v.W;
  pen.MirroredLine(inner, 0, halfD, 0);
  pen.MirroredLine(halfD, 0, halfD, v.L);
  pen.Shank(v, halfD, v.L, topX, topY);
  // The recess of the bottom face comes after the shank and so is drawn with width 1.
  pen.MirroredLine(inner, 0, inner, inner / 3);
  pen.Line(-inner, inner / 3, inner, inner / 3);
}

void DrawOvaProfile(Canvas& c, const ViewParams& v, float s, float x0, float y0, double& topX,
                    double& topY) {
  if (v.W <= 0) return;
  ModelPen pen(c, s, x0, y0);
  const double halfD = v.D / 2.0;
  pen.Arc(0, v.R, std::max(v.R, v.W), kViewPi, kViewTwoPi, static_cast<double>(v.R) / v.W);
  pen.MirroredLine(halfD, v.R, halfD, v.L);
  pen.Shank(v, halfD, v.L, topX, topY);
}

void DrawRadProfile(Canvas& c, const ViewParams& v, float s, float x0, float y0, double& topX,
                    double& topY) {
  if (v.W < 0) return;
  ModelPen pen(c, s, x0, y0);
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
  pen.Shank(v, halfD - r + diagonal, r + diagonal, topX, topY);
}

void DrawTtProfile(Canvas& c, const ViewParams& v, float s, float x0, float y0, double& topX,
                   double& topY) {
  if (v.W < 0) return;
  ModelPen pen(c, s, x0, y0);
  const double r = v.D / 2.0;
  const double h = v.W / 2.0;
  const double lowR = v.R;
  const double upR = v.alpha;  // a length for this kind
  const double length = v.L;
  pen.MirroredLine(0, 0, r - lowR, 0);
  pen.Arc(r - lowR, lowR, lowR, kViewThreeHalfPi, 0);
  pen.Arc(-(r - lowR), lowR, lowR, kViewPi, kViewThreeHalfPi);
  pen.MirroredLine(r, lowR, r, length - upR);

  double topModelX;
  double topModelY;
  if (v.D / 2.0f - v.alpha >= v.W / 2.0f) {  // compared in single precision
    pen.Arc(r - upR, length - upR, upR, 0, kViewPi / 2);
    pen.Arc(-(r - upR), length - upR, upR, kViewPi / 2, kViewPi);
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
      pen.Arc(r - upR, length - upR, upR, 0, kViewPi / 2 - theta);
      pen.Arc(-(r - upR), length - upR, upR, kViewPi / 2 + theta, kViewPi);
      topModelX = h;
      topModelY = length - upR + upR * std::cos(theta);
    }
  }
  pen.Shank(v, topModelX, topModelY, topX, topY);
}

void DrawShank(Canvas& c, const ViewParams& v, float s, float x0, float y0, double& x, double& y,
               double k) {
  auto viewX = [&](double model) { return model * s + x0; };
  auto viewY = [&](double model) { return model * s + y0; };

  const double neck = viewY(v.lengthKind == 3 ? v.shankT : v.shankN);
  double nx = x + k * (neck - y);
  MirroredViewLine(c, x0, x, y, nx, neck);
  x = nx;
  y = neck;
  const double end = viewY(v.projLength);

  if (v.lengthKind != 3) {
    if (v.shankN == v.projLength) return;
    double tx = viewX(v.shankDiameter / 2.0);
    double ty = viewY(v.shankN + v.shankT);
    MirroredViewLine(c, x0, x, y, tx, ty);
    MirroredViewLine(c, x0, tx, ty, tx, end);
    x = tx;
    y = end;
    return;
  }

  double t1x = x + std::fabs(std::tan(static_cast<double>(v.shankN))) * v.shankTb * s;
  double t1y = viewY(v.shankT + v.shankTb);
  MirroredViewLine(c, x0, x, y, t1x, t1y);
  x = t1x;
  y = t1y;

  const double xs = viewX(v.shankDiameter / 2.0);
  const double gap = std::fabs(xs - x);
  const double tanB = std::tan(static_cast<double>(v.shankNb));
  // A second taper of angle 0 cannot join two different radii: two vertical lines run off the
  // view instead. A zero tangent of a non-zero angle is treated the same way rather than
  // divided by.
  if ((v.shankNb == 0 || tanB == 0) && gap >= 0.001) {
    const double runaway = x <= xs ? 1000.0 : -100.0;
    MirroredViewLine(c, x0, x, y, x, runaway);
    MirroredViewLine(c, x0, xs, runaway, xs, end);
    x = xs;
    y = end;
    return;
  }
  if (gap >= 0.001) {
    double ny = y + (xs - x) / tanB;
    MirroredViewLine(c, x0, x, y, xs, ny);
    y = ny;
  }
  MirroredViewLine(c, x0, xs, y, xs, end);
  x = xs;
  y = end;
}

void DrawHolder(Canvas& c, const ViewParams& v, float s, float x0, float y0, double topX) {
  auto viewX = [&](double model) { return model * s + x0; };
  auto viewY = [&](double model) { return model * s + y0; };
  auto mirror = [&](double x) { return 2.0 * x0 - x; };

  double yb = viewY(v.projLength);
  float previousD = 0;
  double xb = topX;
  double xt = 0;
  double yt = 0;
  float height = v.projLength;
  for (int i = 0; i < kArborStages; ++i) {
    if (v.stageD[i] < previousD) break;
    height += v.stageH[i];
    yt = viewY(height);
    if (v.holderKind == 3) {
      xb = viewX(v.stageD[i] / 2.0);
      xt = v.stageFlag[i] != 0 ? viewX(v.stageD[i + 1] / 2.0) : xb;
    } else {
      xt = viewX(v.stageD[i] / 2.0);
      if (v.holderKind == 1) xb = xt;
    }
    c.Line(mirror(xb), yb, xb, yb, kBlack);
    c.Line(xb, yb, xt, yt, kBlack);
    c.Line(mirror(xb), yb, mirror(xt), yt, kBlack);
    yb = yt;
    xb = xt;
    previousD = v.stageD[i];
  }
  c.Line(mirror(xt), yt, xt, yt, kBlack);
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

  float s = 0, x0 = 0, y0 = 0;
  if (w == 0 || h == 0) return result;
  if (input.viewScale == 0) {
    if (!FitScale(v, w, h, s, x0, y0)) return result;
  } else {
    FixedScale(v, w, h, s, x0, y0);
  }
  result.drawn = true;
  result.s = s;
  result.x0 = x0;
  result.y0 = y0;

  if (result.magNo > 0) {
    switch (input.tool) {
      case kKindVer:
        DrawVerProfile(canvas, v, s, x0, y0, result.topX, result.topY);
        break;
      case kKindOva:
        DrawOvaProfile(canvas, v, s, x0, y0, result.topX, result.topY);
        break;
      case kKindRad:
        DrawRadProfile(canvas, v, s, x0, y0, result.topX, result.topY);
        break;
      case kKindTt:
        DrawTtProfile(canvas, v, s, x0, y0, result.topX, result.topY);
        break;
      default:
        if (v.R < 0) {
          DrawNegativeRadiusProfile(canvas, v, s, x0, y0, result.topX, result.topY);
        } else {
          DrawStandardProfile(canvas, v, s, x0, y0, result.topX, result.topY);
        }
        break;
    }
  }

  if (v.drawHolder) {
    if (!redrawFromList) canvas.DrawWidth(2);
    DrawHolder(canvas, v, s, x0, y0, result.topX);
  }
  canvas.PSet(x0, static_cast<double>(v.shift) * s + y0, kRed);
  return result;
}

}  // namespace pelkano
