// The exchange at the sizes users meet: a vendor's CSV library of 1,000 tools imported into an
// empty table (planned and applied as one step), a full magazine of 32767 slots exported to CSV
// (once with the values of a real magazine, once with every feed value distinct), and two full
// magazines compared, once equal and once with every tenth slot changed.
// Run from the build's bin folder: exchange_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "exchange/exchange.h"

namespace {

using namespace pelkano;

// Every field in use, as a full tool of a real magazine has them.
ToolRecord FullTool(int i) {
  ToolRecord r;
  r.kind = static_cast<int16_t>(i % kKindCount);
  r.diameter = 6.35f + static_cast<float>(i % 40) * 0.5f;
  r.radius = 0.8f;
  r.cornerWidth = 1.25f;
  r.cornerHeight = 0.4f;
  r.bottomAngle = 30;
  r.sideAngle = 5;
  r.cutLength = 25.4f;
  r.tipWidth = 0.2f;
  r.lengthKind = 3;
  r.projLength = 80;
  r.shankDiameter = 10;
  r.shankN = 40;
  r.shankT = 12;
  r.shankNb = 20;
  r.shankTb = 8;
  r.arborKind = 1;
  // The values differ from tool to tool, as a real magazine's do.
  const float step = static_cast<float>(i % 23) * 0.05f;
  for (int s = 0; s < kArborDiameters; ++s) r.arborD[size_t(s)] = 20.5f + float(s) + step;
  for (int s = 0; s < kArborStages; ++s) r.arborH[size_t(s)] = 10.25f + float(s) + step;
  for (int a = 0; a < kFeedAreas; ++a) {
    r.optFeedOn[size_t(a)] = 1;
    for (int v = 0; v < kFeedValues; ++v)
      r.optFeed[size_t(a)][size_t(v)] = 100.5f * float(v + 1) + float(i % 37);
    for (int v = 0; v < kFeedVolumes; ++v)
      r.optVol[size_t(a)][size_t(v)] = 0.75f * float(v + 1) + step;
  }
  r.name = "End mill " + std::to_string(i);
  r.pen = static_cast<int16_t>(1 + i % 8);
  r.shiftOn = 1;
  r.shift = 0.125f;
  r.limitFlags = 66;
  r.limitValue = {1.5f, 2.5f, 3.5f, 4.5f};
  return r;
}

ToolTable FullTable(int slots, int used) {
  ToolTable t;
  t.AllocToolTable(static_cast<int16_t>(slots));
  for (auto& r : t.records) r.kind = kKindEmpty;
  for (int s = 0; s < used; ++s) t.records[size_t(s)] = FullTool(s);
  return t;
}

std::string Csv(const ToolTable& t) {
  exchange::ExportOptions o;
  o.format = exchange::Format::Csv;
  return exchange::ExportTable(t, {}, o).files[0].bytes;
}

void BM_ImportCsvLibrary(benchmark::State& state) {
  const std::string csv = Csv(FullTable(1000, 1000));
  ToolTable empty;
  empty.AllocToolTable(2000);
  for (auto& r : empty.records) r.kind = kKindEmpty;
  for (auto _ : state) {
    const exchange::SourceTools source = exchange::ReadCsv(csv);
    ToolTable table = empty;
    exchange::PlanOptions o;
    o.encoding = &table.fileEncoding;
    const exchange::ImportPlan plan = exchange::PlanImport(table, source, o);
    TableHistory history;
    benchmark::DoNotOptimize(exchange::ApplyImport(table, history, plan, "import"));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * csv.size()));
}
BENCHMARK(BM_ImportCsvLibrary)->Unit(benchmark::kMillisecond);

// Arg 1: every feed and volume a value of its own, no two alike in the whole magazine (the
// worst case for the writer, which formats each distinct value once).
void BM_ExportCsvFullMagazine(benchmark::State& state) {
  ToolTable table = FullTable(32767, 32767);
  if (state.range(0) != 0) {
    float next = 1.001f;
    for (auto& r : table.records) {
      for (auto& area : r.optFeed)
        for (float& v : area) v = next = std::nextafter(next, 1e9f);
      for (auto& area : r.optVol)
        for (float& v : area) v = next = std::nextafter(next, 1e9f);
    }
  }
  exchange::ExportOptions o;
  o.format = exchange::Format::Csv;
  for (auto _ : state) benchmark::DoNotOptimize(exchange::ExportTable(table, {}, o));
}
BENCHMARK(BM_ExportCsvFullMagazine)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_DiffFullMagazines(benchmark::State& state) {
  const ToolTable a = FullTable(32767, 32767);
  ToolTable b = a;
  if (state.range(0) != 0) {
    for (size_t s = 0; s < b.records.size(); s += 10) b.records[s].diameter += 1;
  }
  for (auto _ : state) benchmark::DoNotOptimize(exchange::DiffTables(a, b));
}
BENCHMARK(BM_DiffFullMagazines)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
