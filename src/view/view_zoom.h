#pragma once
// Zoom and pan of a finished drawing: the display list is replayed through this on top of the
// mapping it was drawn with, so looking closer never draws the tool again. Coordinates are base
// units from the centre of the view, y down, as the widget sees its pointer.

#include <algorithm>
#include <cmath>

#include "view/view_mapping.h"

namespace pelkano {

struct ViewZoom {
  static constexpr double kMinFactor = 0.1;
  static constexpr double kMaxFactor = 1000;
  // One notch of a mouse wheel.
  static constexpr double kWheelStep = 1.25;

  double factor = 1;
  double dx = 0;
  double dy = 0;

  bool fitted() const { return factor == 1 && dx == 0 && dy == 0; }
  // Where a point of the drawing as drawn is shown.
  ViewPoint Show(ViewPoint p) const { return {p.x * factor + dx, p.y * factor + dy}; }
  // The point of the drawing as drawn that is shown at q.
  ViewPoint Drawn(ViewPoint q) const { return {(q.x - dx) / factor, (q.y - dy) / factor}; }

  // Multiplies the factor by by, within its limits, keeping the point shown at q where it is.
  void ZoomAt(ViewPoint q, double by) {
    if (!(by > 0) || !std::isfinite(by)) return;
    const ViewPoint under = Drawn(q);
    factor = std::clamp(factor * by, kMinFactor, kMaxFactor);
    dx = q.x - under.x * factor;
    dy = q.y - under.y * factor;
  }
  // wheel notches: positive zooms in.
  void Wheel(ViewPoint q, double notches) { ZoomAt(q, std::pow(kWheelStep, notches)); }
  void Pan(double byX, double byY) {
    if (!std::isfinite(byX) || !std::isfinite(byY)) return;
    dx += byX;
    dy += byY;
  }
  void Fit() { *this = ViewZoom{}; }
};

}  // namespace pelkano
