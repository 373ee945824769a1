#pragma once
// The to-scale side view of a tool: cutting part, shank, holder and the red command-position
// point, drawn on a Canvas from the ViewParams of the editor's fields. Model coordinates have the
// tool axis at x = 0 and the tip at y = 0; a model point (x, y) is drawn at (x s + x0, y s + y0)
// in a centred, y-up logical window of one unit per base unit. Nothing here fails: a view without
// size, or a tool with neither height nor width under the fitting scale, draws nothing.

#include <cstdint>
#include <optional>
#include <vector>

#include "view/canvas.h"
#include "view/dimensions.h"
#include "view/view_mapping.h"
#include "view/view_params.h"

namespace pelkano {

struct ToolViewResult {
  ViewParams params;    // as drawn (projLength is 0 for magazine number 0)
  int16_t magNo = 0;    // MagNo as the drawing read it
  bool drawn = false;   // false: the view had no size or no scale could be fitted
  ViewMapping mapping;  // all 0 when not drawn
  ViewPoint shankEnd;   // (0, 0) without an outline
};

// How a drawing is made, beyond the controls it shows.
struct ToolViewOptions {
  // The list window's preview, drawn without setting line width 2.
  bool redrawFromList = false;
  // The dimension lines, after the holder and before the command position.
  bool dimensions = false;
  // Their text height in base units: the view's font, whatever the scale of the tool.
  double textHeight = kDimensionTextHeight;
  // Base units per length unit instead of the scale list's choice, the drawing centred as the
  // fitted one is: several tools drawn alike to be compared. FitDrawing's scale of each tells
  // the largest that fits.
  std::optional<float> scale;
};

// The whole drawing: CollectViewParams, the logical window, the scale, the outline of the kind
// with its shank, the holder, the dimensions when asked for and the command position, in this
// order. The caller clears the canvas.
ToolViewResult DrawToolView(const ViewInput& input, Canvas& canvas, const ToolViewOptions& options);
ToolViewResult DrawToolView(const ViewInput& input, Canvas& canvas, bool redrawFromList);

// Scale list index 0: the tool and its holder fill the view with a 5 % margin, centred
// vertically. nullopt when the view has no size or the scale would not be a finite, non-zero
// number (no height and no width to fit).
std::optional<ViewMapping> FitScale(const ViewParams& v, double width, double height);
// Scale list index 0 as drawn: FitScale, widened until the box of everything drawn (the outline
// in model units, the command position, and the dimensions when given) fits with the same
// margin. A drawing inside the tool's own extent keeps FitScale's mapping exactly. With
// options.scale the scale is that one and only the drawing's place is fitted.
std::optional<ViewMapping> FitDrawing(const ViewParams& v, int tool, bool hasTool, double width,
                                      double height, const ToolViewOptions& options);
// Scale list index 1: one length unit per base unit, centred on the projection length plus the
// first four stage heights.
ViewMapping FixedScale(const ViewParams& v);

// The outline routines. Each returns the end of the shank it drew with DrawShank, (0, 0) when
// it draws nothing.
ViewPoint DrawStandardProfile(Canvas& c, const ViewParams& v, const ViewMapping& m);
ViewPoint DrawNegativeRadiusProfile(Canvas& c, const ViewParams& v, const ViewMapping& m);
ViewPoint DrawVerProfile(Canvas& c, const ViewParams& v, const ViewMapping& m);
ViewPoint DrawOvaProfile(Canvas& c, const ViewParams& v, const ViewMapping& m);
ViewPoint DrawRadProfile(Canvas& c, const ViewParams& v, const ViewMapping& m);
ViewPoint DrawTtProfile(Canvas& c, const ViewParams& v, const ViewMapping& m);

// The view y (not a model y) the lines of a second taper without angle run off to.
inline constexpr double kRunawayTop = 1000.0;
inline constexpr double kRunawayBottom = -100.0;

// Neck, tapers and shank from the top of the cutting part (start, right side) up to the
// projection length; returns the end of the shank. k: lateral slope of the neck.
ViewPoint DrawShank(Canvas& c, const ViewParams& v, const ViewMapping& m, ViewPoint start,
                    double k);
// The holder stages above the projection length; shankEndX is the view x of the end of the
// shank.
void DrawHolder(Canvas& c, const ViewParams& v, const ViewMapping& m, double shankEndX);

}  // namespace pelkano
