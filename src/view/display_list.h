#pragma once
// A display list: the primitives of one drawing in logical coordinates, in drawing order, with
// the logical window and drawable size they were drawn for. RecordingCanvas builds one from the
// canvas calls; painters replay it at any later time, so a covered window can always be
// repainted without running the drawing again.

#include <string>
#include <utility>
#include <vector>

#include "view/canvas.h"

namespace pelkano {

enum class PrimitiveOp { Line, Arc, Circle, Point, Dimension };

struct Primitive {
  PrimitiveOp op = PrimitiveOp::Line;
  // Line: (x1, y1)-(x2, y2). Point: (x1, y1). Dimension: its two points, as DimensionMark.
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  // Arc and Circle: centre, radius; Arc also its angles (radians, as passed) and aspect.
  double cx = 0, cy = 0, r = 0;
  double start = 0, end = 0, aspect = 1;
  int width = 1;  // line width in pixels (point size for Point)
  Colour colour = kBlack;
  // Dimension only.
  DimensionKind dimension = DimensionKind::Horizontal;
  double offset = 0;
  double textX = 0, textY = 0, textHeight = 0;
  std::string text;

  bool operator==(const Primitive&) const = default;
};

struct DisplayList {
  // Drawable size, in base units, at the time the logical window was set.
  double width = 0;
  double height = 0;
  // The logical window that spans that size.
  double left = 0, top = 0, right = 0, bottom = 0;
  std::vector<Primitive> primitives;

  bool operator==(const DisplayList&) const = default;
};

// Records every canvas call as a primitive. A primitive with a coordinate that is not finite is
// dropped: it could not be painted, and a painter must never see one.
class RecordingCanvas : public Canvas {
 public:
  // width and height: the drawable size in base units; the logical window starts as
  // (0, 0)-(width, height), one logical unit per base unit.
  explicit RecordingCanvas(double width = 0, double height = 0);

  // A new drawable size (the view was resized). The logical unit stays what the last Scale made
  // it, as with a picture box, so ScaleWidth and ScaleHeight follow the new size.
  void SetDrawableSize(double width, double height);
  double drawableWidth() const { return drawWidth_; }
  double drawableHeight() const { return drawHeight_; }

  const DisplayList& list() const { return list_; }
  // Shows a finished list; the drawable size and the line width stay as they are.
  void ReplaceList(DisplayList list) { list_ = std::move(list); }
  int drawWidth() const { return width_; }

  void Cls() override;
  double ScaleWidth() const override;
  double ScaleHeight() const override;
  void Scale(double left, double top, double right, double bottom) override;
  void DrawWidth(int width) override;
  void Line(double x1, double y1, double x2, double y2, Colour colour) override;
  void Circle(double cx, double cy, double r, Colour colour, double start, double end,
              double aspect) override;
  void Circle(double cx, double cy, double r, Colour colour) override;
  void PSet(double x, double y, Colour colour) override;
  void Dimension(const DimensionMark& mark) override;

 private:
  double drawWidth_;
  double drawHeight_;
  int width_ = 1;
  DisplayList list_;
};

}  // namespace pelkano
