#pragma once
// The dimension lines of the tool drawing, made from the same values as the outline: D, R,
// L, the shank's neck, taper and diameter, the projection length, each holder stage's diameter,
// the holder's height and the gauge length. Lengths stand on the left, stacked outward; the
// diameters of shank and stages and the corner radius carry their texts on the right; D sits
// below the tip. Every text keeps outside the outline's box and clear of every other text.
// Sizes are in base units, so texts keep their size whatever the scale of the tool.

#include <string>
#include <string_view>
#include <vector>

#include "view/canvas.h"
#include "view/view_mapping.h"
#include "view/view_params.h"

namespace pelkano {

// The text height when the view names none: a 9 pt font on a 96 dpi screen.
inline constexpr double kDimensionTextHeight = 12;

// A box in logical coordinates, y up.
struct ViewBox {
  double left = 0, bottom = 0, right = 0, top = 0;

  bool Overlaps(const ViewBox& o) const {
    return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
  }
  double width() const { return right - left; }
  double height() const { return top - bottom; }
};

// "16" for 16, "0.8" for 0.8: the shortest general form a float reads back from.
std::string DimensionNumber(float value);
// The width a text takes at the given height: no wider than its characters are set in the
// view's fonts, which the painter holds it to.
double DimensionTextWidth(std::string_view text, double height);
// Where a dimension's text is drawn.
ViewBox DimensionTextBox(const DimensionMark& mark);

// The dimensions of the drawing, in the logical coordinates of mapping m; outline is the box of
// everything the outline drew, in the same coordinates. hasTool: a magazine above 0, so the
// tool itself is drawn and not only the holder.
std::vector<DimensionMark> LayoutDimensions(const ViewParams& v, int tool, bool hasTool,
                                            const ViewMapping& m, const ViewBox& outline,
                                            double textHeight);

}  // namespace pelkano
