#pragma once
// The to-scale side view of a tool: cutting part, shank, holder and the red command-position
// point, drawn on a Canvas from the ViewParams of the editor's fields. Model coordinates have the
// tool axis at x = 0 and the tip at y = 0; a model point (x, y) is drawn at (x s + x0, y s + y0)
// in a centred, y-up logical window of one unit per base unit. Nothing here fails: a view without
// size, or a tool with neither height nor width under the fitting scale, draws nothing.

#include <cstdint>

#include "view/canvas.h"
#include "view/view_params.h"

namespace pelkano {

inline constexpr double kViewPi = 3.14159265358979;
inline constexpr double kViewThreeHalfPi = 9.42477796076937 / 2;
inline constexpr double kViewTwoPi = 6.28318530717958;

struct ToolViewResult {
  ViewParams params;   // as drawn (projLength is 0 for magazine number 0)
  int16_t magNo = 0;   // MagNo as the drawing read it
  bool drawn = false;  // false: the view had no size or no scale could be fitted
  float s = 0;         // scale and origin of the model-to-view mapping
  float x0 = 0;
  float y0 = 0;
  double topX = 0;  // view coordinates of the end of the shank; 0 without an outline
  double topY = 0;
};

// The whole drawing: CollectViewParams, the logical window, the scale, the outline of the kind
// with its shank, the holder and the command position, in this order. The caller clears the
// canvas. redrawFromList: the list window's preview, drawn without setting line width 2.
ToolViewResult DrawToolView(const ViewInput& input, Canvas& canvas, bool redrawFromList);

// Scale list index 0: the tool and its holder fill the view with a 5 % margin, centred
// vertically. false, with the outputs untouched, when the view has no size or the scale would
// not be a finite, non-zero number (no height and no width to fit).
bool FitScale(const ViewParams& v, double width, double height, float& s, float& x0, float& y0);
// Scale list index 1: one length unit per base unit, centred on the projection length plus the
// first four stage heights.
void FixedScale(const ViewParams& v, double width, double height, float& s, float& x0, float& y0);

// The outline routines. Each returns in topX, topY the view coordinates of the end of the shank
// it drew with DrawShank, and leaves them as they are when it draws nothing.
void DrawStandardProfile(Canvas& c, const ViewParams& v, float s, float x0, float y0, double& topX,
                         double& topY);
void DrawNegativeRadiusProfile(Canvas& c, const ViewParams& v, float s, float x0, float y0,
                               double& topX, double& topY);
void DrawVerProfile(Canvas& c, const ViewParams& v, float s, float x0, float y0, double& topX,
                    double& topY);
void DrawOvaProfile(Canvas& c, const ViewParams& v, float s, float x0, float y0, double& topX,
                    double& topY);
void DrawRadProfile(Canvas& c, const ViewParams& v, float s, float x0, float y0, double& topX,
                    double& topY);
void DrawTtProfile(Canvas& c, const ViewParams& v, float s, float x0, float y0, double& topX,
                   double& topY);

// Neck, tapers and shank from the top of the cutting part (x, y, view coordinates, right side)
// up to the projection length; on return (x, y) is the end of the shank. k: lateral slope of
// the neck.
void DrawShank(Canvas& c, const ViewParams& v, float s, float x0, float y0, double& x, double& y,
               double k);
// The holder stages above the projection length; topX is the view x of the end of the shank.
void DrawHolder(Canvas& c, const ViewParams& v, float s, float x0, float y0, double topX);

}  // namespace pelkano
