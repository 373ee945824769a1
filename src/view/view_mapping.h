#pragma once
// The model-to-view mapping of the tool drawing: a model point (x, y) is drawn at
// (x s + x0, y s + y0). The scale and the origin are single precision as the drawing computes
// them; every mapped coordinate is double.

namespace pelkano {

// A point in view coordinates.
struct ViewPoint {
  double x = 0;
  double y = 0;
};

struct ViewMapping {
  float s = 0;
  float x0 = 0;
  float y0 = 0;

  double X(double model) const { return model * s + x0; }
  double Y(double model) const { return model * s + y0; }
  // The reflection of a view x about the drawing's axis, model x = 0.
  double MirrorX(double view) const { return 2.0 * x0 - view; }
};

}  // namespace pelkano
