// Import of a 1,000-tool Fusion library, as JSON and zipped; should stay under 200 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "exchange/cam_formats.h"

namespace {

using namespace pelkano;
using namespace pelkano::exchange;

// A library as a vendor ships it: every tool with its shaft, holder, presets and details.
std::string FusionLibrary(int tools) {
  ToolTable table;
  table.AllocToolTable(static_cast<int16_t>(tools));
  std::vector<int> slots;
  for (int i = 0; i < tools; ++i) {
    ToolRecord& r = table.records[i];
    r.kind = i % 3 == 0 ? kKindFla : i % 3 == 1 ? kKindBal : kKindBul;
    r.diameter = 1 + static_cast<float>(i % 20) * 0.5f;
    r.radius = r.kind == kKindBal ? r.diameter / 2 : 0.25f;
    r.cutLength = 3 * r.diameter;
    r.lengthKind = CodeOf(LengthForm::OneTaper);
    r.projLength = 60;
    r.shankN = r.cutLength + 2;
    r.shankT = 3;
    r.shankDiameter = 12;
    r.arborKind = CodeOf(HolderKind::Stepped);
    r.arborD = {25, 32, 40, 50, 63};
    r.arborH = {10, 12, 8, 20, 15};
    r.name = "Vendor tool " + std::to_string(i);
    slots.push_back(i);
  }
  std::string json = ExportFusion(table, slots, {}).files.at(0).bytes;
  // Vendor details on every entry: what the reader lists as not carried.
  const std::string extra =
      R"("vendor": "Acme", "BMC": "carbide", "guid": "0f8fad5b-d9cb-469f-a165-70867728950e",
         "product-link": "https://example.com/tool", "start-values": {"presets": [
         {"name": "Aluminium", "n": 18000, "v_f": 1200, "tool-coolant": "flood"},
         {"name": "Steel", "n": 6000, "v_f": 300, "tool-coolant": "mist"}]}, )";
  std::string out;
  out.reserve(json.size() + tools * extra.size());
  for (size_t p = 0;;) {
    const size_t q = json.find("\"type\":", p);
    if (q == std::string::npos) {
      out.append(json, p);
      break;
    }
    out.append(json, p, q - p);
    out += extra;
    out += "\"type\":";
    p = q + 7;
  }
  return out;
}

void BM_ReadFusionJson1000(benchmark::State& state) {
  const std::string json = FusionLibrary(1000);
  for (auto _ : state) {
    const SourceTools s = ReadFusionJson(json);
    benchmark::DoNotOptimize(s.tools.data());
    if (s.tools.size() != 1000) state.SkipWithError("not every tool read");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * json.size()));
}
BENCHMARK(BM_ReadFusionJson1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
