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
    const double runaway = x <= xs ? kRunawayTop : kRunawayBottom;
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

namespace {

// The outline of the kind with its shank, and the holder; returns the end of the shank.
ViewPoint DrawOutline(Canvas& canvas, const ViewParams& v, int tool, bool hasTool,
                      const ViewMapping& m, bool setWidth) {
  ViewPoint shankEnd;
  if (hasTool) {
    switch (tool) {
      case kKindVer: shankEnd = DrawVerProfile(canvas, v, m); break;
      case kKindOva: shankEnd = DrawOvaProfile(canvas, v, m); break;
      case kKindRad: shankEnd = DrawRadProfile(canvas, v, m); break;
      case kKindTt: shankEnd = DrawTtProfile(canvas, v, m); break;
      default:
        shankEnd =
            v.R < 0 ? DrawNegativeRadiusProfile(canvas, v, m) : DrawStandardProfile(canvas, v, m);
        break;
    }
  }
  if (v.drawHolder) {
    if (setWidth) canvas.DrawWidth(2);
    DrawHolder(canvas, v, m, shankEnd.x);
  }
  return shankEnd;
}

// Collects the box of what is drawn on it. Drawn with the identity mapping the box is in model
// units; the lines a second taper without angle runs off the view with are drawn to a fixed
// view y, which so leaves their far ends out.
class BoxCanvas : public Canvas {
 public:
  bool empty() const { return empty_; }
  const ViewBox& box() const { return box_; }

  void Cls() override {}
  double ScaleWidth() const override { return 0; }
  double ScaleHeight() const override { return 0; }
  void Scale(double, double, double, double) override {}
  void DrawWidth(int) override {}
  void Line(double x1, double y1, double x2, double y2, Colour) override {
    if (y1 != kRunawayTop && y1 != kRunawayBottom) Add(x1, y1);
    if (y2 != kRunawayTop && y2 != kRunawayBottom) Add(x2, y2);
  }
  void Circle(double cx, double cy, double r, Colour, double start, double end,
              double aspect) override {
    double rx = std::fabs(r);
    double ry = std::fabs(r);
    if (aspect < 1) {
      ry = std::fabs(r * aspect);
    } else {
      rx = std::fabs(r / aspect);
    }
    double span = std::fmod(end - start, kTwoPi);
    if (span < 0) span += kTwoPi;
    const auto at = [&](double t) { Add(cx + rx * std::cos(t), cy + ry * std::sin(t)); };
    at(start);
    at(start + span);
    // The extremes of the ellipse that the arc passes.
    for (int quarter = 0; quarter < 4; ++quarter) {
      const double t = quarter * kPi / 2;
      double from = std::fmod(t - start, kTwoPi);
      if (from < 0) from += kTwoPi;
      if (from <= span) at(t);
    }
  }
  void Circle(double cx, double cy, double r, Colour) override {
    Add(cx - r, cy - r);
    Add(cx + r, cy + r);
  }
  void PSet(double x, double y, Colour) override { Add(x, y); }
  void Dimension(const DimensionMark& mark) override {
    Add(mark.x1, mark.y1);
    Add(mark.x2, mark.y2);
    if (mark.kind == DimensionKind::Horizontal) {
      Add(mark.x1, mark.y1 + mark.offset);
    } else if (mark.kind == DimensionKind::Vertical) {
      Add(mark.x1 + mark.offset, mark.y1);
    }
    const ViewBox text = DimensionTextBox(mark);
    Add(text.left, text.bottom);
    Add(text.right, text.top);
  }

  void Add(double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    if (empty_) {
      box_ = {x, y, x, y};
      empty_ = false;
      return;
    }
    box_.left = std::min(box_.left, x);
    box_.right = std::max(box_.right, x);
    box_.bottom = std::min(box_.bottom, y);
    box_.top = std::max(box_.top, y);
  }

 private:
  bool empty_ = true;
  ViewBox box_;
};

// The outline's box in model units; nullopt when nothing is drawn.
std::optional<ViewBox> OutlineBox(const ViewParams& v, int tool, bool hasTool) {
  BoxCanvas trace;
  DrawOutline(trace, v, tool, hasTool, ViewMapping{1, 0, 0}, false);
  if (trace.empty()) return std::nullopt;
  return trace.box();
}

ViewBox MapBox(const ViewBox& b, const ViewMapping& m) {
  return {m.X(b.left), m.Y(b.bottom), m.X(b.right), m.Y(b.top)};
}

// outline: OutlineBox's, in model units.
std::vector<DimensionMark> Dimensions(const ViewParams& v, int tool, bool hasTool,
                                      const ViewMapping& m, const ToolViewOptions& options,
                                      const std::optional<ViewBox>& outline) {
  const ViewBox box = outline ? MapBox(*outline, m) : ViewBox{m.x0, m.y0, m.x0, m.y0};
  return LayoutDimensions(v, tool, hasTool, m, box, options.textHeight);
}

}  // namespace

std::optional<ViewMapping> FitDrawing(const ViewParams& v, int tool, bool hasTool, double width,
                                      double height, const ToolViewOptions& options) {
  const std::optional<ViewMapping> base = FitScale(v, width, height);
  if (!base) return base;
  float totalHeight = v.projLength;
  for (int i = 0; i < kArborStages; ++i) totalHeight += v.stageH[i];
  float maxWidth = v.D;
  for (int i = 0; i < kArborStages; ++i) maxWidth = std::max(maxWidth, v.stageD[i]);

  BoxCanvas model;
  model.Add(-maxWidth / 2.0, std::min(0.0f, totalHeight));
  model.Add(maxWidth / 2.0, std::max(0.0f, totalHeight));
  const ViewBox extent = model.box();
  const std::optional<ViewBox> outline = OutlineBox(v, tool, hasTool);
  if (outline) {
    model.Add(outline->left, outline->bottom);
    model.Add(outline->right, outline->top);
  }
  model.Add(0, v.shift);
  ViewBox b = model.box();
  // Rounding in the outline's arithmetic must not move a drawing that lies within its extent.
  const double slack = 1e-5 * std::max({extent.width(), extent.height(), 1e-30});
  const bool within = b.left >= extent.left - slack && b.right <= extent.right + slack &&
                      b.bottom >= extent.bottom - slack && b.top <= extent.top + slack;

  ViewMapping m = *base;
  if (!within) {
    const float halfW = static_cast<float>(std::max(std::fabs(b.left), std::fabs(b.right)));
    const float fullH = static_cast<float>(b.height());
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const bool byHeight = 2 * halfW / w < fullH / h;
    const float divisor = byHeight ? fullH : 2 * halfW;
    if (divisor == 0) return base;
    float scale = (byHeight ? h : w) / divisor;
    scale = static_cast<float>(scale * 0.95);
    const float origin = static_cast<float>(-(b.bottom + b.top) / 2 * scale);
    if (!std::isfinite(scale) || scale == 0 || !std::isfinite(origin)) return base;
    m = ViewMapping{scale, 0, origin};
  }
  if (options.scale) {
    const float scale = *options.scale;
    const float origin = static_cast<float>(-(b.bottom + b.top) / 2 * scale);
    if (!(scale > 0) || !std::isfinite(scale) || !std::isfinite(origin)) return std::nullopt;
    m = ViewMapping{scale, 0, origin};
  }
  if (!options.dimensions) return m;

  // Dimensions keep their size in base units while the tool scales: the room they take beside
  // the tool is measured at one scale and the scale made to leave it, until it settles.
  const double usableW = 0.95 * width;
  const double usableH = 0.95 * height;
  for (int round = 0; round < 8; ++round) {
    BoxCanvas all;
    const ViewBox tool_box = MapBox(b, m);
    all.Add(tool_box.left, tool_box.bottom);
    all.Add(tool_box.right, tool_box.top);
    for (const DimensionMark& d : Dimensions(v, tool, hasTool, m, options, outline))
      all.Dimension(d);
    const ViewBox full = all.box();
    const double exLeft = tool_box.left - full.left;
    const double exRight = full.right - tool_box.right;
    const double exBottom = tool_box.bottom - full.bottom;
    const double exTop = full.top - tool_box.top;
    double s = HUGE_VAL;
    if (b.width() > 0) s = std::min(s, (usableW - exLeft - exRight) / b.width());
    if (b.height() > 0) s = std::min(s, (usableH - exBottom - exTop) / b.height());
    if (!std::isfinite(s) || s <= 0) break;
    // A scale given stays; only the drawing is centred with its dimensions.
    const float next =
        options.scale ? m.s : static_cast<float>(std::min(s, static_cast<double>(m.s)));
    const float x0 = static_cast<float>(-((b.left + b.right) * next + exRight - exLeft) / 2);
    const float y0 = static_cast<float>(-((b.bottom + b.top) * next + exTop - exBottom) / 2);
    if (!std::isfinite(x0) || !std::isfinite(y0) || next == 0) break;
    // A thousandth of the scale is under a pixel of any view, well inside the margin.
    const bool settled =
        std::fabs(next - m.s) <= 1e-3f * m.s && (!options.scale || (x0 == m.x0 && y0 == m.y0));
    m = ViewMapping{next, x0, y0};
    if (settled) break;
  }
  return m;
}

ToolViewResult DrawToolView(const ViewInput& input, Canvas& canvas, bool redrawFromList) {
  ToolViewOptions options;
  options.redrawFromList = redrawFromList;
  return DrawToolView(input, canvas, options);
}

ToolViewResult DrawToolView(const ViewInput& input, Canvas& canvas,
                            const ToolViewOptions& options) {
  ToolViewResult result;
  result.params = CollectViewParams(input);
  ViewParams& v = result.params;
  const bool redrawFromList = options.redrawFromList;

  if (!redrawFromList) canvas.DrawWidth(2);
  const double w = std::fabs(canvas.ScaleWidth());
  const double h = std::fabs(canvas.ScaleHeight());
  canvas.Scale(-w / 2, h / 2, w / 2, -h / 2);

  result.magNo = MagazineNumber(input.magNo);
  if (result.magNo == 0) v.projLength = 0;
  const bool hasTool = result.magNo > 0;

  if (w == 0 || h == 0) return result;
  std::optional<ViewMapping> mapping = input.viewScale == 0 || options.scale
                                           ? FitDrawing(v, input.tool, hasTool, w, h, options)
                                           : FixedScale(v);
  if (!mapping) return result;
  result.drawn = true;
  result.mapping = *mapping;
  const ViewMapping& m = result.mapping;

  result.shankEnd = DrawOutline(canvas, v, input.tool, hasTool, m, !redrawFromList);
  if (options.dimensions) {
    const std::optional<ViewBox> outline = OutlineBox(v, input.tool, hasTool);
    for (const DimensionMark& d : Dimensions(v, input.tool, hasTool, m, options, outline))
      canvas.Dimension(d);
  }
  canvas.PSet(m.x0, m.Y(v.shift), kRed);
  return result;
}

}  // namespace pelkano
