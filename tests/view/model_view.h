/*
 * Sorts the primitives of a drawing by kind, undoes the scale and shift of lines, arcs and
 * circles, and answers whether a wanted shape is among them. ToModel comes first: the Has
 * functions search the ModelDrawing it builds, and Describe prints the same shapes for failure
 * messages. Shapes are matched within tolerances, because the coordinates come out of a
 * floating-point division.
 */
#pragma once
// Turns a recorded drawing back into model coordinates (x = (X - x0) / s, radii r / s), so
// tests can state the outlines in the lengths of the tool, and finds primitives in it.

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "view/display_list.h"
#include "view/tool_view.h"

namespace pelkano::test {

struct ModelLine {
  double x1, y1, x2, y2;
  int width = 0;  // 0: any width
};

struct ModelArc {
  double cx, cy, r, start, end;
  double aspect = 1;
};

struct ModelCircle {
  double cx, cy, r;
};

// Each list keeps the order of drawing, so points.back() is the last point drawn.
struct ModelDrawing {
  std::vector<ModelLine> lines;
  std::vector<ModelArc> arcs;
  std::vector<ModelCircle> circles;
  std::vector<Primitive> points;      // as drawn, in view coordinates
  std::vector<Primitive> dimensions;  // as drawn, in view coordinates
};

// s must not be zero. With s = 4 and x0 = 10, a drawn X of 30 comes back as (30 - 10) / 4 = 5.
inline ModelDrawing ToModel(const DisplayList& list, double s, double x0, double y0) {
  ModelDrawing m;
  for (const Primitive& p : list.primitives) {
    switch (p.op) {
      case PrimitiveOp::Line:
        // The width is copied unscaled; it is not a length of the model.
        m.lines.push_back(
            {(p.x1 - x0) / s, (p.y1 - y0) / s, (p.x2 - x0) / s, (p.y2 - y0) / s, p.width});
        break;
      case PrimitiveOp::Arc:
        m.arcs.push_back({(p.cx - x0) / s, (p.cy - y0) / s, p.r / s, p.start, p.end, p.aspect});
        break;
      case PrimitiveOp::Circle:
        m.circles.push_back({(p.cx - x0) / s, (p.cy - y0) / s, p.r / s});
        break;
      case PrimitiveOp::Point: m.points.push_back(p); break;
      case PrimitiveOp::Dimension: m.dimensions.push_back(p); break;
    }
  }
  return m;
}

inline ModelDrawing ToModel(const DisplayList& list, const ToolViewResult& r) {
  return ToModel(list, r.mapping.s, r.mapping.x0, r.mapping.y0);
}

// A NaN on either side gives false, so such a coordinate matches nothing.
inline bool Near(double a, double b, double tol) { return std::fabs(a - b) <= tol; }

// A line in either direction.
inline bool SameLine(const ModelLine& a, const ModelLine& b, double tol) {
  bool forward = Near(a.x1, b.x1, tol) && Near(a.y1, b.y1, tol) && Near(a.x2, b.x2, tol) &&
                 Near(a.y2, b.y2, tol);
  bool backward = Near(a.x1, b.x2, tol) && Near(a.y1, b.y2, tol) && Near(a.x2, b.x1, tol) &&
                  Near(a.y2, b.y1, tol);
  // Width 0 is a wildcard only in b, the wanted line, so the argument order matters.
  return (forward || backward) && (b.width == 0 || a.width == b.width);
}

// A match is not used up: one drawn line satisfies two equal wanted lines, so a caller that cares
// about duplicates must count as well.
inline bool HasLine(const ModelDrawing& m, const ModelLine& want, double tol = 1e-3) {
  for (const ModelLine& l : m.lines) {
    if (SameLine(l, want, tol)) return true;
  }
  return false;
}

// Angles are compared as plain numbers without wrapping, so 0 and 2π do not match. tol covers only
// centre and radius.
inline bool HasArc(const ModelDrawing& m, const ModelArc& want, double tol = 1e-3) {
  for (const ModelArc& a : m.arcs) {
    if (Near(a.cx, want.cx, tol) && Near(a.cy, want.cy, tol) && Near(a.r, want.r, tol) &&
        Near(a.start, want.start, 1e-6) && Near(a.end, want.end, 1e-6) &&
        Near(a.aspect, want.aspect, 1e-6)) {
      return true;
    }
  }
  return false;
}

inline bool HasCircle(const ModelDrawing& m, const ModelCircle& want, double tol = 1e-3) {
  for (const ModelCircle& c : m.circles) {
    if (Near(c.cx, want.cx, tol) && Near(c.cy, want.cy, tol) && Near(c.r, want.r, tol)) return true;
  }
  return false;
}

// Points and dimensions are left out, and to_string rounds to six decimals.
inline std::string Describe(const ModelDrawing& m) {
  std::string out;
  auto num = [](double v) { return std::to_string(v); };
  for (const ModelLine& l : m.lines) {
    out += "  line (" + num(l.x1) + ", " + num(l.y1) + ")-(" + num(l.x2) + ", " + num(l.y2) +
           ") w" + std::to_string(l.width) + "\n";
  }
  for (const ModelArc& a : m.arcs) {
    out += "  arc c(" + num(a.cx) + ", " + num(a.cy) + ") r" + num(a.r) + " " + num(a.start) +
           ".." + num(a.end) + " k" + num(a.aspect) + "\n";
  }
  for (const ModelCircle& c : m.circles) {
    out += "  circle c(" + num(c.cx) + ", " + num(c.cy) + ") r" + num(c.r) + "\n";
  }
  return out;
}

// A flat end mill, D 10, L 20, projection 50, with one holder stage 30 x 10 and shift 4.
inline ViewInput FlatWithHolder() {
  ViewInput in;
  in.tool = 3;
  in.para = {"10", "0", "0", "0", "0", "0", "20", "0"};
  in.lenDef = 1;
  in.length = "50";
  in.arbor = 1;
  in.editArborD[0] = 30;
  in.editArborH[0] = 10;
  in.shift = "4";
  return in;
}

}  // namespace pelkano::test
