// The display list as JSON, shared by draw and render.
#include "cli/drawing_output.h"

#include <cstdio>
#include <utility>

namespace pelkano::cli {

namespace {

using nlohmann::ordered_json;

// Turns a drawing's result and display list into one JSON object and that object into a line of
// text. RecordJson walks the primitives in drawing order and uses the helpers here to spell their
// operations, dimension kinds and colours as words; JsonLine then serialises the whole. A value
// outside an enumeration gets an empty name, not an error.
const char* OpName(PrimitiveOp op) {
  switch (op) {
    case PrimitiveOp::Line: return "line";
    case PrimitiveOp::Arc: return "arc";
    case PrimitiveOp::Circle: return "circle";
    case PrimitiveOp::Point: return "point";
    case PrimitiveOp::Dimension: return "dimension";
  }
  return "";
}

const char* DimensionKindName(DimensionKind kind) {
  switch (kind) {
    case DimensionKind::Horizontal: return "horizontal";
    case DimensionKind::Vertical: return "vertical";
    case DimensionKind::Leader: return "leader";
  }
  return "";
}

std::string ColourText(Colour c) {
  // Eight chars hold the '#', six digits and the closing zero; the mask keeps the number to six
  // digits, so 0xFF00 gives "#00ff00".
  char text[8];
  std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(c & 0xFFFFFF));
  return text;
}

}  // namespace

// ordered_json keeps members in the order they are assigned, so reordering these lines changes the
// printed text that golden files are compared with.
ordered_json RecordJson(const ToolViewResult& result, const DisplayList& list) {
  ordered_json out;
  out["scale"] = static_cast<double>(result.mapping.s);
  out["x0"] = static_cast<double>(result.mapping.x0);
  out["y0"] = static_cast<double>(result.mapping.y0);
  ordered_json primitives = ordered_json::array();
  for (const Primitive& p : list.primitives) {
    ordered_json item;
    item["op"] = OpName(p.op);
    // Each operation writes only the fields that it uses; a point, for example, is stored in x1
    // and y1 but printed as x and y.
    switch (p.op) {
      case PrimitiveOp::Line:
        item["x1"] = p.x1;
        item["y1"] = p.y1;
        item["x2"] = p.x2;
        item["y2"] = p.y2;
        item["width"] = p.width;
        break;
      case PrimitiveOp::Arc:
        item["cx"] = p.cx;
        item["cy"] = p.cy;
        item["r"] = p.r;
        item["start"] = p.start;
        item["end"] = p.end;
        item["aspect"] = p.aspect;
        break;
      case PrimitiveOp::Circle:
        item["cx"] = p.cx;
        item["cy"] = p.cy;
        item["r"] = p.r;
        break;
      case PrimitiveOp::Point:
        item["x"] = p.x1;
        item["y"] = p.y1;
        item["color"] = ColourText(p.colour);
        break;
      case PrimitiveOp::Dimension:
        item["kind"] = DimensionKindName(p.dimension);
        item["x1"] = p.x1;
        item["y1"] = p.y1;
        item["x2"] = p.x2;
        item["y2"] = p.y2;
        item["offset"] = p.offset;
        item["text"] = p.text;
        item["textX"] = p.textX;
        item["textY"] = p.textY;
        item["textHeight"] = p.textHeight;
        break;
    }
    primitives.push_back(std::move(item));
  }
  out["primitives"] = std::move(primitives);
  return out;
}

std::string JsonLine(const ordered_json& j) {
  // The -1 keeps everything on one line and false leaves non-ASCII letters unescaped. Under the
  // default strict handler, a text with invalid UTF-8 would make dump throw.
  return j.dump(-1, ' ', false, ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace pelkano::cli
