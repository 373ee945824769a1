// The Fusion library reader on any bytes, and the export of what it reads read back: the same
// number of tools, none refused.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "exchange/cam_formats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace pelkano;
  using namespace pelkano::exchange;
  const SourceTools s = ReadFusionJson(std::string_view(reinterpret_cast<const char*>(data), size));
  if (s.error) return 0;
  ToolTable table;
  table.AllocToolTable(64);
  for (auto& r : table.records) r.kind = kKindEmpty;
  std::vector<int> slots;
  for (const auto& t : s.tools) {
    if (t.skipped || slots.size() == 64) continue;
    table.records[slots.size()] = t.record;
    slots.push_back(static_cast<int>(slots.size()));
  }
  const Exported e = ExportFusion(table, slots, {});
  const SourceTools back = ReadFusionJson(e.files.at(0).bytes);
  if (back.error || back.tools.size() != slots.size()) std::abort();
  return 0;
}
