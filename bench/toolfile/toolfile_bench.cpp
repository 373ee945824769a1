// Reading and writing a full magazine: 32767 slots with every field of every record in use.
// Run from the build's bin folder: toolfile_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "toolfile/layout.h"
#include "toolfile/reader.h"
#include "toolfile/writer.h"

namespace {

using namespace pelkano;

constexpr int16_t kSlots = 32767;

ToolTable FullTable() {
  ToolTable t;
  t.AllocToolTable(kSlots);
  t.iniMagazine = 1;
  t.batchArborKind = 3;
  for (size_t i = 0; i < kArborDiameters; ++i) {
    t.batchArborD[i] = 40.0f + 5.0f * static_cast<float>(i);
    if (i < kArborStages) {
      t.batchArborH[i] = 12.5f;
      t.batchArborFlag[i] = static_cast<uint8_t>(i % 2);
    }
  }
  for (size_t s = 0; s < t.records.size(); ++s) {
    ToolRecord& r = t.records[s];
    const float v = static_cast<float>(s % 997);
    r.kind = static_cast<int16_t>(s % kKindCount);
    r.diameter = 1.0f + v / 8.0f;
    r.radius = 0.25f + v / 1000.0f;
    r.cornerWidth = v / 10.0f;
    r.cornerHeight = 1.5f;
    r.bottomAngle = 2.0f;
    r.sideAngle = 5.0f + v / 100.0f;
    r.cutLength = 30.0f + v;
    r.tipWidth = 0.8f;
    r.lengthKind = 3;
    r.projLength = 60.0f + v / 4.0f;
    r.shankT = 12.0f;
    r.shankTb = 8.375f;
    r.shankN = 10.0f;
    r.shankNb = 15.0f;
    r.shankDiameter = 10.0f + v / 100.0f;
    r.arborKind = 3;
    for (size_t i = 0; i < kArborDiameters; ++i) {
      r.arborD[i] = 20.0f + 2.5f * static_cast<float>(i) + v / 100.0f;
      if (i < kArborStages) {
        r.arborH[i] = 10.0f + static_cast<float>(i);
        r.arborFlag[i] = static_cast<uint8_t>((s + i) % 2);
      }
    }
    for (size_t a = 0; a < kFeedAreas; ++a) {
      r.optFeedOn[a] = 1;
      for (size_t j = 0; j < kFeedValues; ++j) {
        r.optFeed[a][j] = 500.0f + 50.0f * static_cast<float>(j) + v;
        if (j < kFeedVolumes) r.optVol[a][j] = 1000.0f + 125.5f * static_cast<float>(j);
      }
    }
    r.name = "Tool " + std::to_string(s + 1);
    r.pen = static_cast<int16_t>(1 + s % 16);
    r.shiftOn = 1;
    r.shift = -1.25f;
    r.limitFlags = 194;
    r.limitValue = {50.0f, 12.5f, 7.25f, v};
  }
  return t;
}

KindTexts Kinds() {
  KindTexts k;
  for (size_t i = 0; i < kKindCount; ++i) k.kindKeyword[i + 1] = toolfile::kKindCodes[i];
  return k;
}

// A scratch folder for the files, removed at the end.
struct Scratch {
  Scratch() {
    folder = (std::filesystem::temp_directory_path() / "pelkano-bench-XXXXXX").string();
    if (!::mkdtemp(folder.data())) std::abort();
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  std::string folder;
};

Scratch& TheScratch() {
  static Scratch s;
  return s;
}

const ToolTable& Table() {
  static const ToolTable t = FullTable();
  return t;
}

const std::string& FilePath() {
  static const std::string path = [] {
    std::string p = TheScratch().folder + "/full.TTL";
    ToolTable t = Table();
    KindTexts kinds = Kinds();
    if (!WriteToolFile(p, t, {&kinds, "Tool definition", 1}).ok) std::abort();
    return p;
  }();
  return path;
}

void BM_ReadToolFile(benchmark::State& state) {
  const std::string& path = FilePath();
  ToolTable t;
  t.AllocToolTable(kSlots);
  for (auto _ : state) {
    int16_t result = ReadToolFile(path, t);
    if (result != 0) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(t.records.data());
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}
BENCHMARK(BM_ReadToolFile)->Unit(benchmark::kMillisecond);

// The same without the file system: decoding and the token loop only.
void BM_ReadToolText(benchmark::State& state) {
  const std::string bytes = *ReadFileBytes(FilePath());
  ToolTable t;
  t.AllocToolTable(kSlots);
  for (auto _ : state) {
    ReadToolText(DecodeLines(bytes), t);
    benchmark::DoNotOptimize(t.records.data());
  }
}
BENCHMARK(BM_ReadToolText)->Unit(benchmark::kMillisecond);

void BM_WriteToolFile(benchmark::State& state) {
  ToolTable t = Table();
  const KindTexts kinds = Kinds();
  const std::string path = TheScratch().folder + "/written.TTL";
  for (auto _ : state) {
    ToolWriteResult r = WriteToolFile(path, t, {&kinds, "Tool definition", 1});
    if (!r.ok) state.SkipWithError(r.error.c_str());
  }
}
BENCHMARK(BM_WriteToolFile)->Unit(benchmark::kMillisecond);

// The same without the file system: formatting the bytes only.
void BM_FormatToolFile(benchmark::State& state) {
  const ToolTable& t = Table();
  const KindTexts kinds = Kinds();
  for (auto _ : state) {
    ToolFileBytes b = FormatToolFile(t, {&kinds, "Tool definition", 1});
    benchmark::DoNotOptimize(b.bytes.data());
  }
}
BENCHMARK(BM_FormatToolFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
