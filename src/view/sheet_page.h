#pragma once
// One page of a tool sheet as the painters place it: texts, lines and to-scale drawings in
// points (1/72 inch), y down from the page's top left corner.

#include <string>
#include <vector>

#include "view/display_list.h"

namespace pelkano {

// Points per base unit of a sheet's drawing: the view's line widths of 1 and 2 pixels print as
// thin and thick pen lines.
inline constexpr double kSheetDrawingUnit = 0.4;

enum class SheetAlign { Left, Right, Centre };

struct SheetText {
  double x = 0, y = 0, width = 0, height = 0;  // the box; the text sits on its middle line
  std::string text;                            // UTF-8, one line; cut to the box when painted
  double size = 7;                             // points
  bool bold = false;
  SheetAlign align = SheetAlign::Left;
};

struct SheetLine {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double width = 0.5;  // points
};

// A tool's drawing placed in a box: list maps its logical window onto (0, 0)-(list.width,
// list.height) base units, which fill the box at kSheetDrawingUnit points each.
struct SheetDrawing {
  double x = 0, y = 0, width = 0, height = 0;
  DisplayList list;
  double scale = 0;  // drawing length per tool length
};

struct SheetPage {
  double width = 0, height = 0;
  std::vector<SheetText> texts;
  std::vector<SheetLine> lines;
  std::vector<SheetDrawing> drawings;
};

}  // namespace pelkano
