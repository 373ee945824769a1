#pragma once
// The drawing surface the tool view draws on, with the operations of a picture box. The drawing
// routines only ever talk to this interface; a recording canvas turns the calls into a display
// list, which the Qt painter and the exporters replay. No operation reports failure.

#include <cstdint>
#include <string>

namespace pelkano {

// 0xRRGGBB.
using Colour = uint32_t;
inline constexpr Colour kBlack = 0x000000;
inline constexpr Colour kRed = 0xFF0000;
// The background of the tool view on screen and in every exported picture.
inline constexpr Colour kViewBackground = 0xE0E0E0;

// How a dimension measures: along x between its points, along y, or as a leader pointing at its
// first point from its second, the elbow.
enum class DimensionKind : uint8_t { Horizontal, Vertical, Leader };

// A dimension in the canvas's logical coordinates. The dimension line of a horizontal one runs
// at y1 + offset, of a vertical one at x1 + offset, with extension lines from the points to it.
// The text is centred on (textX, textY), textHeight base units high whatever the logical
// window; a vertical dimension's text reads upwards along its line.
struct DimensionMark {
  DimensionKind kind = DimensionKind::Horizontal;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double offset = 0;
  double textX = 0, textY = 0;
  double textHeight = 0;
  std::string text;  // UTF-8
  Colour colour = kBlack;
};

class Canvas {
 public:
  virtual ~Canvas() = default;

  // Erases everything drawn; the logical window and the line width stay.
  virtual void Cls() = 0;
  // The drawable size in the current logical units; negative along an axis that the logical
  // window runs backwards (a y-up window has a negative ScaleHeight).
  virtual double ScaleWidth() const = 0;
  virtual double ScaleHeight() const = 0;
  // Sets the logical window: the drawable area runs from left to right and from top to bottom.
  virtual void Scale(double left, double top, double right, double bottom) = 0;
  // Line width in pixels for everything drawn from now on.
  virtual void DrawWidth(int width) = 0;
  virtual void Line(double x1, double y1, double x2, double y2, Colour colour) = 0;
  // Arc counterclockwise from start to end (radians from the positive x axis in the logical,
  // y-up sense; an end below the start runs through angle 0). aspect = vertical radius /
  // horizontal radius: below 1, r is the horizontal radius, otherwise the vertical one.
  virtual void Circle(double cx, double cy, double r, Colour colour, double start, double end,
                      double aspect) = 0;
  // Full circle.
  virtual void Circle(double cx, double cy, double r, Colour colour) = 0;
  virtual void PSet(double x, double y, Colour colour) = 0;
  virtual void Dimension(const DimensionMark& mark) = 0;
};

}  // namespace pelkano
