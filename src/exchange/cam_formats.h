#pragma once
// The CAM libraries: FreeCAD tool bits and Fusion tool libraries.

#include <span>
#include <string>
#include <string_view>

#include "exchange/exchange.h"

namespace pelkano::exchange {

// A FreeCAD library (.fctl), one bit (.fctb) or a folder of bits.
SourceTools ReadFreeCadPath(const std::string& path);
bool LooksLikeFreeCadBit(std::string_view head);
bool LooksLikeFusion(std::string_view head);

// FreeCAD: one .fctb per tool and one .fctl; Fusion: one .json library.
Exported ExportFreeCad(const ToolTable& table, std::span<const int> slots,
                       const ExportOptions& options);
Exported ExportFusion(const ToolTable& table, std::span<const int> slots,
                      const ExportOptions& options);

}  // namespace pelkano::exchange
