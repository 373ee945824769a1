#include "render/display_list_painter.h"

#include <QBuffer>
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QSaveFile>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>

#include "common/numbers.h"
#include "view/dimensions.h"

namespace pelkano {

namespace {

constexpr double kRadToDeg = 180.0 / kPi;
// Beyond this radius in painter units an arc is no longer a drawable curve for the rasteriser
// (it works in fixed point); such arcs only come from degenerate input and are skipped.
constexpr double kMaxArcRadius = 1e6;

QColor ToQColor(Colour c) { return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }

// Cohen-Sutherland: clips the segment to rect; false when nothing of it is inside. Each cut
// point is computed from the edge it lies on, so a horizontal or vertical line stays exact even
// when its ends are astronomically far away (a parametric clip would collapse it to a point).
bool ClipLine(const QRectF& rect, double& x1, double& y1, double& x2, double& y2) {
  enum : int { kLeft = 1, kRight = 2, kTop = 4, kBottom = 8 };
  const double left = rect.left(), right = rect.right(), top = rect.top(), bottom = rect.bottom();
  auto code = [&](double x, double y) {
    int c = 0;
    if (x < left)
      c |= kLeft;
    else if (x > right)
      c |= kRight;
    if (y < top)
      c |= kTop;
    else if (y > bottom)
      c |= kBottom;
    return c;
  };
  int c1 = code(x1, y1);
  int c2 = code(x2, y2);
  // Each pass moves one end onto an edge; four passes per end are enough.
  for (int pass = 0; pass < 8; ++pass) {
    if ((c1 | c2) == 0) return true;
    if ((c1 & c2) != 0) return false;
    int out = c1 != 0 ? c1 : c2;
    double x = 0, y = 0;
    if (out & kTop) {
      x = x1 + (x2 - x1) * ((top - y1) / (y2 - y1));
      y = top;
    } else if (out & kBottom) {
      x = x1 + (x2 - x1) * ((bottom - y1) / (y2 - y1));
      y = bottom;
    } else if (out & kLeft) {
      y = y1 + (y2 - y1) * ((left - x1) / (x2 - x1));
      x = left;
    } else {
      y = y1 + (y2 - y1) * ((right - x1) / (x2 - x1));
      x = right;
    }
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    if (out == c1) {
      x1 = x;
      y1 = y;
      c1 = code(x1, y1);
    } else {
      x2 = x;
      y2 = y;
      c2 = code(x2, y2);
    }
  }
  return (c1 | c2) == 0;
}

class Mapper {
 public:
  Mapper(const DisplayList& list, const QRectF& target, const ViewZoom& zoom) {
    double logicalW = list.right - list.left;
    double logicalH = list.bottom - list.top;
    valid_ = logicalW != 0 && logicalH != 0 && list.width > 0 && list.height > 0 &&
             std::isfinite(logicalW) && std::isfinite(logicalH);
    if (!valid_) return;
    kx_ = list.width / logicalW;
    ky_ = list.height / logicalH;
    centreX_ = (list.left + list.right) / 2;
    centreY_ = (list.top + list.bottom) / 2;
    kx_ *= zoom.factor;
    ky_ *= zoom.factor;
    targetX_ = target.center().x() + zoom.dx;
    targetY_ = target.center().y() + zoom.dy;
  }
  bool valid() const { return valid_; }
  double X(double x) const { return targetX_ + (x - centreX_) * kx_; }
  double Y(double y) const { return targetY_ + (y - centreY_) * ky_; }
  QPointF At(double x, double y) const { return {X(x), Y(y)}; }
  double kx() const { return kx_; }
  double ky() const { return ky_; }

 private:
  bool valid_ = false;
  double kx_ = 1, ky_ = 1;
  double centreX_ = 0, centreY_ = 0;
  double targetX_ = 0, targetY_ = 0;
};

void SetPen(QPainter& painter, Colour colour, int width, Colour& currentColour, int& currentWidth) {
  if (colour == currentColour && width == currentWidth) return;
  QPen pen(ToQColor(colour));
  pen.setWidthF(width);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  painter.setPen(pen);
  currentColour = colour;
  currentWidth = width;
}

void PaintArc(QPainter& painter, const Mapper& map, const Primitive& p, const QRectF& clip) {
  double rx;
  double ry;
  double span;
  double start;
  if (p.op == PrimitiveOp::Circle) {
    rx = ry = std::fabs(p.r);
    start = 0;
    span = kTwoPi;
  } else {
    if (p.aspect < 1) {
      rx = std::fabs(p.r);
      ry = std::fabs(p.r * p.aspect);
    } else {
      ry = std::fabs(p.r);
      rx = std::fabs(p.r / p.aspect);
    }
    start = p.start;
    // Counterclockwise from start to end; an end below the start runs through angle 0.
    span = std::fmod(p.end - p.start, kTwoPi);
    if (span < 0) span += kTwoPi;
    if (span == 0) return;
  }
  rx *= std::fabs(map.kx());
  ry *= std::fabs(map.ky());
  if (!std::isfinite(rx) || !std::isfinite(ry) || rx > kMaxArcRadius || ry > kMaxArcRadius) {
    return;
  }
  double cx = map.X(p.cx);
  double cy = map.Y(p.cy);
  QRectF box(cx - rx, cy - ry, 2 * rx, 2 * ry);
  // By the bounds, not QRectF::intersects, which calls a flat ellipse (aspect 0) empty.
  if (box.left() > clip.right() || box.right() < clip.left() || box.top() > clip.bottom() ||
      box.bottom() < clip.top()) {
    return;
  }

  // Qt measures angles counterclockwise on the screen (y down). A logical y-up window keeps the
  // sense; a window mirrored in one more axis reverses it.
  double qtStart;
  if (map.kx() > 0) {
    qtStart = map.ky() < 0 ? start : -start;
  } else {
    qtStart = map.ky() < 0 ? kPi - start : kPi + start;
  }
  double direction = ((map.kx() > 0) == (map.ky() < 0)) ? 1.0 : -1.0;

  QPainterPath path;
  path.arcMoveTo(box, qtStart * kRadToDeg);
  path.arcTo(box, qtStart * kRadToDeg, direction * span * kRadToDeg);
  painter.drawPath(path);
}

// A filled arrow head with its point at tip, pointing away from from.
void PaintArrow(QPainter& painter, QPointF tip, QPointF from, double size, const QColor& colour) {
  const QPointF d = tip - from;
  const double length = std::hypot(d.x(), d.y());
  if (!(length > 0)) return;
  const QPointF u = d / length;
  const QPointF n(-u.y(), u.x());
  QPainterPath head;
  head.moveTo(tip);
  head.lineTo(tip - u * size + n * (size * 0.35));
  head.lineTo(tip - u * size - n * (size * 0.35));
  head.closeSubpath();
  painter.fillPath(head, colour);
}

// A segment clipped to clip like every other line.
void PaintSegment(QPainter& painter, const QRectF& clip, QPointF a, QPointF b) {
  double x1 = a.x(), y1 = a.y(), x2 = b.x(), y2 = b.y();
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return;
  if (!ClipLine(clip, x1, y1, x2, y2)) return;
  painter.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

// A line from a towards b that stops short of a by gap and runs past b by overshoot.
void PaintExtension(QPainter& painter, const QRectF& clip, QPointF a, QPointF b, double gap,
                    double overshoot) {
  const QPointF d = b - a;
  const double length = std::hypot(d.x(), d.y());
  if (!(length > gap)) return;
  const QPointF u = d / length;
  PaintSegment(painter, clip, a + u * gap, b + u * overshoot);
}

// The text in its box: the view's font at the box's height, narrowed when the font's letters
// run wider than the box allows, so texts laid out apart never meet.
void PaintDimensionText(QPainter& painter, const Primitive& p, QPointF centre, bool upwards,
                        const QColor& colour) {
  const QString text = QString::fromStdString(p.text);
  QFont font = painter.font();
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(p.textHeight * 0.8))));
  const QFontMetricsF metrics(font);
  const QRectF tight = metrics.tightBoundingRect(text);
  if (tight.isEmpty()) return;
  const double room = DimensionTextWidth(p.text, p.textHeight);
  const double squeeze = tight.width() > room ? room / tight.width() : 1.0;
  painter.save();
  painter.setFont(font);
  painter.setPen(colour);
  painter.translate(centre);
  if (upwards) painter.rotate(-90);
  painter.scale(squeeze, 1);
  painter.drawText(QPointF(-tight.center().x(), -tight.center().y()), text);
  painter.restore();
}

void PaintDimension(QPainter& painter, const Mapper& map, const Primitive& p, const QRectF& clip) {
  const QColor colour = ToQColor(p.colour);
  const double th = p.textHeight;
  // A text or an arrow is painted only near the target; a text far larger than any view, never.
  if (!(th > 0) || th > 1000) return;
  const QRectF near = clip.adjusted(-4 * th, -4 * th, 4 * th, 4 * th);
  const double arrow = 0.5 * th;
  const QPointF p1 = map.At(p.x1, p.y1);
  const QPointF p2 = map.At(p.x2, p.y2);
  const QPointF text = map.At(p.textX, p.textY);
  const double halfWidth = DimensionTextWidth(p.text, th) / 2;
  QPen pen(colour);
  pen.setWidthF(1);
  painter.setPen(pen);

  const auto arrowAt = [&](QPointF tip, QPointF from) {
    if (near.contains(tip)) PaintArrow(painter, tip, from, arrow, colour);
  };
  const auto textAt = [&](bool upwards) {
    if (near.contains(text)) PaintDimensionText(painter, p, text, upwards, colour);
  };

  if (p.dimension == DimensionKind::Leader) {
    PaintSegment(painter, clip, p1, p2);
    arrowAt(p1, p2);
    const double edge = text.x() + (text.x() >= p2.x() ? -halfWidth : halfWidth);
    PaintSegment(painter, clip, p2,
                 QPointF(edge + (text.x() >= p2.x() ? -0.15 : 0.15) * th, text.y()));
    textAt(false);
    return;
  }

  const bool vertical = p.dimension == DimensionKind::Vertical;
  const QPointF l1 = vertical ? map.At(p.x1 + p.offset, p.y1) : map.At(p.x1, p.y1 + p.offset);
  const QPointF l2 = vertical ? map.At(p.x1 + p.offset, p.y2) : map.At(p.x2, p.y1 + p.offset);
  if (p.offset != 0) {
    PaintExtension(painter, clip, p1, l1, 2, 0.3 * th);
    PaintExtension(painter, clip, p2, l2, 2, 0.3 * th);
  }
  PaintSegment(painter, clip, l1, l2);
  arrowAt(l1, l2);
  arrowAt(l2, l1);
  if (!vertical) {
    // A text beside the line, not over it, is joined to its nearer end.
    const double lo = std::min(l1.x(), l2.x());
    const double hi = std::max(l1.x(), l2.x());
    if (text.x() - halfWidth > hi) {
      PaintSegment(painter, clip, l1.x() > l2.x() ? l1 : l2,
                   QPointF(text.x() - halfWidth - 0.15 * th, text.y()));
    } else if (text.x() + halfWidth < lo) {
      PaintSegment(painter, clip, l1.x() < l2.x() ? l1 : l2,
                   QPointF(text.x() + halfWidth + 0.15 * th, text.y()));
    }
  }
  textAt(vertical);
}

// The command position: a cross in a circle of a few pixels whatever the scale, over the solid
// point the list holds.
void PaintMarker(QPainter& painter, QPointF at, const Primitive& p) {
  const QColor colour = ToQColor(p.colour);
  const double size = std::max(1, p.width);
  QPen pen(colour);
  pen.setWidthF(2);
  pen.setCapStyle(Qt::FlatCap);
  painter.setPen(pen);
  painter.drawEllipse(at, 4.5, 4.5);
  painter.drawLine(at + QPointF(-7, 0), at + QPointF(7, 0));
  painter.drawLine(at + QPointF(0, -7), at + QPointF(0, 7));
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.fillRect(QRectF(at.x() - size / 2, at.y() - size / 2, size, size), colour);
  painter.setRenderHint(QPainter::Antialiasing, true);
}

}  // namespace

void PaintDisplayList(QPainter& painter, const DisplayList& list, const QRectF& target,
                      const ViewZoom& zoom) {
  Mapper map(list, target, zoom);
  if (!map.valid()) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setBrush(Qt::NoBrush);
  // Segments are clipped to a margin around the target so their ends and caps stay outside it.
  const QRectF clip = target.adjusted(-16, -16, 16, 16);
  Colour colour = kBlack;
  int width = -1;
  for (const Primitive& p : list.primitives) {
    switch (p.op) {
      case PrimitiveOp::Line: {
        double x1 = map.X(p.x1), y1 = map.Y(p.y1), x2 = map.X(p.x2), y2 = map.Y(p.y2);
        if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) {
          break;
        }
        if (!ClipLine(clip, x1, y1, x2, y2)) break;
        SetPen(painter, p.colour, p.width, colour, width);
        painter.drawLine(QPointF(x1, y1), QPointF(x2, y2));
        break;
      }
      case PrimitiveOp::Arc:
      case PrimitiveOp::Circle:
        if (!std::isfinite(p.cx) || !std::isfinite(p.cy) || !std::isfinite(p.r)) break;
        SetPen(painter, p.colour, p.width, colour, width);
        PaintArc(painter, map, p, clip);
        break;
      case PrimitiveOp::Point: {
        const QPointF at = map.At(p.x1, p.y1);
        if (!clip.contains(at)) break;
        PaintMarker(painter, at, p);
        // The pen was changed behind SetPen's back.
        width = -1;
        break;
      }
      case PrimitiveOp::Dimension:
        PaintDimension(painter, map, p, clip);
        width = -1;
        break;
    }
  }
  painter.restore();
}

QSize ImageSizeFor(const DisplayList& list, double devicePixelRatio) {
  if (!(list.width > 0) || !(list.height > 0) || !(devicePixelRatio > 0)) return {};
  double w = std::ceil(list.width * devicePixelRatio);
  double h = std::ceil(list.height * devicePixelRatio);
  // Far beyond any screen; refuses sizes that would exhaust memory.
  if (w > 20000 || h > 20000) return {};
  return QSize(static_cast<int>(w), static_cast<int>(h));
}

QImage RenderDisplayList(const DisplayList& list, double devicePixelRatio) {
  QSize size = ImageSizeFor(list, devicePixelRatio);
  if (size.isEmpty()) return {};
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(devicePixelRatio);
  image.fill(ToQColor(kViewBackground));
  QPainter painter(&image);
  PaintDisplayList(painter, list, QRectF(0, 0, list.width, list.height));
  painter.end();
  return image;
}

QByteArray RenderSvg(const DisplayList& list) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  QSizeF size(std::max(0.0, list.width), std::max(0.0, list.height));
  generator.setSize(size.toSize());
  generator.setViewBox(QRectF(QPointF(0, 0), size));
  QPainter painter(&generator);
  painter.fillRect(QRectF(QPointF(0, 0), size), ToQColor(kViewBackground));
  PaintDisplayList(painter, list, QRectF(QPointF(0, 0), size));
  painter.end();
  return bytes;
}

namespace {

ExportResult WriteAtomically(const std::string& path, const QByteArray* bytes,
                             const QImage* image) {
  QSaveFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly)) {
    return {false, "cannot write " + path + ": " + file.errorString().toStdString()};
  }
  if (bytes) {
    if (file.write(*bytes) != bytes->size()) {
      file.cancelWriting();
      return {false, "cannot write " + path + ": " + file.errorString().toStdString()};
    }
  } else {
    QImageWriter writer(&file, "png");
    if (!writer.write(*image)) {
      file.cancelWriting();
      return {false, "cannot write " + path + ": " + writer.errorString().toStdString()};
    }
  }
  if (!file.commit()) {
    return {false, "cannot write " + path + ": " + file.errorString().toStdString()};
  }
  return {true, {}};
}

}  // namespace

ExportResult ExportPng(const DisplayList& list, const std::string& path, double devicePixelRatio) {
  QImage image = RenderDisplayList(list, devicePixelRatio);
  if (image.isNull()) return {false, "the drawing has no size to export"};
  return WriteAtomically(path, nullptr, &image);
}

ExportResult ExportSvg(const DisplayList& list, const std::string& path) {
  if (!(list.width > 0) || !(list.height > 0)) return {false, "the drawing has no size to export"};
  QByteArray bytes = RenderSvg(list);
  return WriteAtomically(path, &bytes, nullptr);
}

}  // namespace pelkano
