#pragma once
// The writers of the formats that this library reads and writes itself.

#include <span>

#include "exchange/exchange.h"

namespace pelkano::exchange {

Exported ExportCsv(const ToolTable& table, std::span<const int> slots);
Exported ExportLinuxCnc(const ToolTable& table, std::span<const int> slots,
                        const ExportOptions& options);

}  // namespace pelkano::exchange
