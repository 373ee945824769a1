#include "exchange/cam_formats.h"

namespace pelkano::exchange {

SourceTools ReadFusionJson(std::string_view /*bytes*/) {
  SourceTools s;
  s.error = "Fusion tool libraries cannot be read yet";
  return s;
}

SourceTools ReadFusionTools(std::string_view /*zipBytes*/) { return ReadFusionJson({}); }

bool LooksLikeFusion(std::string_view /*head*/) { return false; }

Exported ExportFusion(const ToolTable& /*table*/, std::span<const int> /*slots*/,
                      const ExportOptions& /*options*/) {
  return {};
}

}  // namespace pelkano::exchange
