/*
 * Turns each drawing call into a primitive appended to one list; the line width in force is copied
 * into lines, arcs, circles and points, so later width changes leave earlier entries alone. The
 * canvas keeps its current drawable size apart from the size stored in the list: Scale copies the
 * first into the second, and after a resize the two can differ until Scale runs again. Drawing
 * calls with a NaN or infinite number leave the list unchanged.
 */
#include "view/display_list.h"

#include <cmath>
#include <initializer_list>
#include <utility>

namespace pelkano {

namespace {

bool AllFinite(std::initializer_list<double> values) {
  for (double v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

}  // namespace

RecordingCanvas::RecordingCanvas(double width, double height)
    : drawWidth_(width), drawHeight_(height) {
  list_.width = width;
  list_.height = height;
  list_.right = width;
  list_.bottom = height;
  list_.primitives.reserve(128);
}

void RecordingCanvas::SetDrawableSize(double width, double height) {
  drawWidth_ = width;
  drawHeight_ = height;
}

// Clearing keeps the vector's capacity, so the next drawing can reuse the storage.
void RecordingCanvas::Cls() { list_.primitives.clear(); }

// Logical units per base unit come from the last Scale; before any Scale (or after one made on a
// view without size) one logical unit is one base unit.
double RecordingCanvas::ScaleWidth() const {
  // Guards the division below. With a window from -50 to 50 set at size 200, a resize to 400 gives
  // 400 * 100 / 200 = 200 logical units.
  if (list_.width == 0) return drawWidth_;
  return drawWidth_ * (list_.right - list_.left) / list_.width;
}

double RecordingCanvas::ScaleHeight() const {
  if (list_.height == 0) return drawHeight_;
  return drawHeight_ * (list_.bottom - list_.top) / list_.height;
}

void RecordingCanvas::Scale(double left, double top, double right, double bottom) {
  // The window and the size it spans must be stored together, since ScaleWidth and ScaleHeight
  // divide one by the other; primitives already recorded are not converted.
  list_.width = drawWidth_;
  list_.height = drawHeight_;
  list_.left = left;
  list_.top = top;
  list_.right = right;
  list_.bottom = bottom;
}

void RecordingCanvas::DrawWidth(int width) { width_ = width < 1 ? 1 : width; }

void RecordingCanvas::Line(double x1, double y1, double x2, double y2, Colour colour) {
  if (!AllFinite({x1, y1, x2, y2})) return;
  Primitive p;
  p.op = PrimitiveOp::Line;
  p.x1 = x1;
  p.y1 = y1;
  p.x2 = x2;
  p.y2 = y2;
  p.width = width_;
  p.colour = colour;
  list_.primitives.push_back(p);
}

void RecordingCanvas::Circle(double cx, double cy, double r, Colour colour, double start,
                             double end, double aspect) {
  if (!AllFinite({cx, cy, r, start, end, aspect})) return;
  Primitive p;
  p.op = PrimitiveOp::Arc;
  p.cx = cx;
  p.cy = cy;
  p.r = r;
  p.start = start;
  p.end = end;
  p.aspect = aspect;
  p.width = width_;
  p.colour = colour;
  list_.primitives.push_back(p);
}

void RecordingCanvas::Circle(double cx, double cy, double r, Colour colour) {
  if (!AllFinite({cx, cy, r})) return;
  Primitive p;
  p.op = PrimitiveOp::Circle;
  p.cx = cx;
  p.cy = cy;
  p.r = r;
  p.width = width_;
  p.colour = colour;
  list_.primitives.push_back(p);
}

void RecordingCanvas::PSet(double x, double y, Colour colour) {
  if (!AllFinite({x, y})) return;
  Primitive p;
  p.op = PrimitiveOp::Point;
  p.x1 = x;
  p.y1 = y;
  p.width = width_;
  p.colour = colour;
  list_.primitives.push_back(p);
}

}  // namespace pelkano

namespace pelkano {

void RecordingCanvas::Dimension(const DimensionMark& mark) {
  if (!AllFinite({mark.x1, mark.y1, mark.x2, mark.y2, mark.offset, mark.textX, mark.textY,
                  mark.textHeight})) {
    return;
  }
  Primitive p;
  p.op = PrimitiveOp::Dimension;
  p.x1 = mark.x1;
  p.y1 = mark.y1;
  p.x2 = mark.x2;
  p.y2 = mark.y2;
  // Fixed at 1, so DrawWidth has no effect on dimensions.
  p.width = 1;
  p.colour = mark.colour;
  p.dimension = mark.kind;
  p.offset = mark.offset;
  p.textX = mark.textX;
  p.textY = mark.textY;
  p.textHeight = mark.textHeight;
  p.text = mark.text;
  list_.primitives.push_back(std::move(p));
}

}  // namespace pelkano
