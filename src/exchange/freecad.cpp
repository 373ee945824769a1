#include "exchange/cam_formats.h"

namespace pelkano::exchange {

SourceTools ReadFreeCadBit(std::string_view /*bytes*/) {
  SourceTools s;
  s.error = "FreeCAD tool bits cannot be read yet";
  return s;
}

SourceTools ReadFreeCadPath(const std::string& /*path*/) { return ReadFreeCadBit({}); }

bool LooksLikeFreeCadBit(std::string_view /*head*/) { return false; }

Exported ExportFreeCad(const ToolTable& /*table*/, std::span<const int> /*slots*/,
                       const ExportOptions& /*options*/) {
  return {};
}

}  // namespace pelkano::exchange
