// Reading and writing a full magazine: every field of every record in use, 32767 slots (and 1000
// to see that the cost grows with the file). Baselines run beside them: a line-split scan (the
// file's lines cut at "," "/" and blanks, nothing stored), a format floor (the file's numbers
// formatted with std::to_chars and written in one call) and a parse+format+write floor (the file
// read, its number tokens parsed and formatted again, written). The commands check and normalize
// are measured against them. At the end the ratios are printed.
// Then the clipboard text of every tool, copied and pasted back, full and typical tools.
// Run from the build's bin folder: toolfile_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "common/text_file.h"
#include "toolfile/layout.h"
#include "toolfile/reader.h"
#include "toolfile/tools_text.h"
#include "toolfile/writer.h"

// Heap bytes in use and their peak, for the memory figures of the read.
namespace {
size_t gLive = 0;
size_t gPeak = 0;
// Not inlined: GCC would then see a free of memory from operator new and warn.
[[gnu::noinline]] void* Counted(void* p) {
  if (!p) throw std::bad_alloc();
  gLive += malloc_usable_size(p);
  if (gLive > gPeak) gPeak = gLive;
  return p;
}
[[gnu::noinline]] void Uncount(void* p) {
  if (p) gLive -= malloc_usable_size(p);
  std::free(p);
}
}  // namespace

void* operator new(size_t n) { return Counted(std::malloc(n ? n : 1)); }
void* operator new[](size_t n) { return Counted(std::malloc(n ? n : 1)); }
void operator delete(void* p) noexcept { Uncount(p); }
void operator delete[](void* p) noexcept { Uncount(p); }
void operator delete(void* p, size_t) noexcept { Uncount(p); }
void operator delete[](void* p, size_t) noexcept { Uncount(p); }

namespace {

using namespace pelkano;

constexpr int16_t kFullSlots = 32767;
constexpr int16_t kSmallSlots = 1000;
constexpr double kMiB = 1024.0 * 1024.0;

ToolTable FullTable(int16_t slots) {
  ToolTable t;
  t.AllocToolTable(slots);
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

ToolWriteOptions Options() {
  static const KindTexts kinds = Kinds();
  return {&kinds, "Tool definition", 1};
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

// The table and its file for a slot count, made once.
struct Fixture {
  ToolTable table;
  std::string path;
  size_t bytes = 0;
  std::vector<float> numbers;  // every number of the file, in order
};

// With japanese, every name is Japanese and the file is written in CP932, as a Japanese shop's
// file would be.
const Fixture& FixtureFor(int16_t slots, bool japanese = false) {
  static std::map<std::pair<int16_t, bool>, Fixture> made;
  auto it = made.find({slots, japanese});
  if (it != made.end()) return it->second;
  Fixture& f = made[{slots, japanese}];
  f.table = FullTable(slots);
  if (japanese)
    for (size_t s = 0; s < f.table.records.size(); ++s)
      f.table.records[s].name = "\u5de5\u5177 " + std::to_string(s + 1);
  f.path = TheScratch().folder + "/full" + std::to_string(slots) + (japanese ? "j" : "") + ".TTL";
  ToolTable copy = f.table;
  if (!WriteToolFile(f.path, copy, Options()).ok) std::abort();
  const std::string text = *ReadFileBytes(f.path);
  f.bytes = text.size();
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end) {
    if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '.') {
      const char* q = p;
      while (q < end && ((*q >= '0' && *q <= '9') || *q == '-' || *q == '.')) ++q;
      float v = 0;
      std::from_chars(p, q, v);
      f.numbers.push_back(v);
      p = q;
    } else {
      ++p;
    }
  }
  return f;
}

int16_t SlotsOf(const benchmark::State& state) { return static_cast<int16_t>(state.range(0)); }

void PerByte(benchmark::State& state, size_t bytes) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

size_t TableHeapBytes(const ToolTable& t) {
  size_t n = t.records.capacity() * sizeof(ToolRecord);
  for (const ToolRecord& r : t.records)
    if (r.name.capacity() > std::string().capacity()) n += r.name.capacity() + 1;
  return n;
}

// With japanese, the names are Japanese in CP932: each such line is decoded as it is read.
void ReadFile(benchmark::State& state, bool japanese) {
  const Fixture& f = FixtureFor(SlotsOf(state), japanese);
  ToolTable t;
  t.AllocToolTable(SlotsOf(state));
  size_t transient = 0;
  for (auto _ : state) {
    const size_t before = gLive;
    gPeak = gLive;
    if (ReadToolFile(f.path, t) != ReadResult::Read) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(t.records.data());
    transient = std::max(transient, gPeak - before);
  }
  if (japanese && t.fileEncoding.kind != TextEncodingKind::CodePage)
    state.SkipWithError("not read as CP932");
  PerByte(state, f.bytes);
  state.counters["tableMiB"] = static_cast<double>(TableHeapBytes(t)) / kMiB;
  state.counters["peakExtraMiB"] = static_cast<double>(transient) / kMiB;
}

void BM_ReadToolFile(benchmark::State& state) { ReadFile(state, false); }
BENCHMARK(BM_ReadToolFile)->Arg(kSmallSlots)->Arg(kFullSlots)->Unit(benchmark::kMillisecond);

void BM_ReadToolFileCp932(benchmark::State& state) { ReadFile(state, true); }
BENCHMARK(BM_ReadToolFileCp932)->Arg(kFullSlots)->Unit(benchmark::kMillisecond);

// Baseline: read the file, find its lines and cut them into fields; nothing is stored.
void BM_LineSplitScan(benchmark::State& state) {
  const Fixture& f = FixtureFor(SlotsOf(state));
  for (auto _ : state) {
    const std::optional<std::string> text = ReadFileBytes(f.path);
    if (!text) state.SkipWithError("read failed");
    size_t fields = 0;
    size_t chars = 0;
    std::string_view rest = *text;
    while (!rest.empty()) {
      size_t nl = rest.find('\n');
      std::string_view line = rest.substr(0, nl);
      rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      size_t start = 0;
      for (size_t i = 0; i <= line.size(); ++i) {
        if (i == line.size() || line[i] == ',' || line[i] == '/' || line[i] == ' ') {
          if (i > start) {
            ++fields;
            chars += i - start;
          }
          start = i + 1;
        }
      }
    }
    benchmark::DoNotOptimize(fields);
    benchmark::DoNotOptimize(chars);
  }
  PerByte(state, f.bytes);
}
BENCHMARK(BM_LineSplitScan)->Arg(kSmallSlots)->Arg(kFullSlots)->Unit(benchmark::kMillisecond);

// The reader without the file system: bytes already in memory.
void BM_ReadToolBytes(benchmark::State& state) {
  const Fixture& f = FixtureFor(SlotsOf(state));
  const std::string bytes = *ReadFileBytes(f.path);
  ToolTable t;
  t.AllocToolTable(SlotsOf(state));
  for (auto _ : state) {
    ReadToolBytes(bytes, t);
    benchmark::DoNotOptimize(t.records.data());
  }
  PerByte(state, f.bytes);
}
BENCHMARK(BM_ReadToolBytes)->Arg(kFullSlots)->Unit(benchmark::kMillisecond);

void BM_WriteToolFile(benchmark::State& state) {
  ToolTable t = FixtureFor(SlotsOf(state)).table;
  const std::string path = TheScratch().folder + "/written.TTL";
  for (auto _ : state) {
    ToolWriteResult r = WriteToolFile(path, t, Options());
    if (!r.ok) state.SkipWithError("the file could not be written");
  }
  PerByte(state, FixtureFor(SlotsOf(state)).bytes);
}
BENCHMARK(BM_WriteToolFile)
    ->Arg(kSmallSlots)
    ->Arg(kFullSlots)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Formats the file's numbers with std::to_chars, one blank after each, and writes them to a file
// in one call; with sync, made durable as the tool file writer makes its file.
void FormatFloor(benchmark::State& state, bool sync) {
  const Fixture& f = FixtureFor(SlotsOf(state));
  const std::string path = TheScratch().folder + "/floor.txt";
  const size_t capacity = f.numbers.size() * 16;
  std::unique_ptr<char[]> buffer(new char[capacity]);
  std::fill(buffer.get(), buffer.get() + capacity, 0);  // touched once, not in the timing
  for (auto _ : state) {
    char* p = buffer.get();
    char* end = p + capacity;
    for (float v : f.numbers) {
      p = std::to_chars(p, end, v).ptr;
      *p++ = ' ';
    }
    const auto size = static_cast<size_t>(p - buffer.get());
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, buffer.get(), size) != static_cast<ssize_t>(size))
      state.SkipWithError("write failed");
    if (sync) ::fsync(fd);
    ::close(fd);
  }
  state.counters["numbers"] = static_cast<double>(f.numbers.size());
  PerByte(state, f.bytes);
}

void BM_FormatFloor(benchmark::State& state) { FormatFloor(state, false); }
BENCHMARK(BM_FormatFloor)
    ->Arg(kSmallSlots)
    ->Arg(kFullSlots)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_FormatFloorSynced(benchmark::State& state) { FormatFloor(state, true); }
BENCHMARK(BM_FormatFloorSynced)->Arg(kFullSlots)->Unit(benchmark::kMillisecond)->UseRealTime();

// The writer without the file system: the file's bytes only.
void BM_FormatToolFile(benchmark::State& state) {
  const Fixture& f = FixtureFor(SlotsOf(state));
  for (auto _ : state) {
    ToolFileBytes b = FormatToolFile(f.table, Options());
    benchmark::DoNotOptimize(b.bytes.data());
  }
  PerByte(state, f.bytes);
}
BENCHMARK(BM_FormatToolFile)->Arg(kFullSlots)->Unit(benchmark::kMillisecond);

// What `pelkano-tool check` does with the file once its program folder is read: the read with its
// report, and the tools counted.
void BM_Check(benchmark::State& state) {
  const Fixture& f = FixtureFor(SlotsOf(state));
  ToolTable t;
  t.AllocToolTable(SlotsOf(state));
  for (auto _ : state) {
    ReadReport report;
    if (ReadToolFile(f.path, t, kDefaultCodePage, &report) != ReadResult::Read)
      state.SkipWithError("read failed");
    size_t tools = 0;
    for (const ToolRecord& r : t.records) tools += r.kind >= 0 ? 1 : 0;
    benchmark::DoNotOptimize(tools);
    benchmark::DoNotOptimize(report.warnings.size());
  }
  PerByte(state, f.bytes);
}
BENCHMARK(BM_Check)->Arg(kFullSlots)->Unit(benchmark::kMillisecond)->UseRealTime();

// What `pelkano-tool normalize IN OUT` does: the read with its report and the write of the table.
void BM_Normalize(benchmark::State& state) {
  const Fixture& f = FixtureFor(SlotsOf(state));
  const std::string out = TheScratch().folder + "/normalized.TTL";
  ToolTable t;
  t.AllocToolTable(SlotsOf(state));
  for (auto _ : state) {
    ReadReport report;
    if (ReadToolFile(f.path, t, kDefaultCodePage, &report) != ReadResult::Read)
      state.SkipWithError("read failed");
    if (!WriteToolFile(out, t, Options()).ok) state.SkipWithError("write failed");
  }
  PerByte(state, f.bytes);
}
BENCHMARK(BM_Normalize)->Arg(kFullSlots)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline of normalize: the file read, its lines cut into tokens as the line-split scan cuts
// them, every number token parsed with std::from_chars and formatted back with std::to_chars, the
// other tokens copied, and the text written to a file in one call.
void BM_ParseFormatWriteFloor(benchmark::State& state) {
  const Fixture& f = FixtureFor(SlotsOf(state));
  const std::string path = TheScratch().folder + "/floor2.txt";
  std::string out;
  for (auto _ : state) {
    const std::optional<std::string> text = ReadFileBytes(f.path);
    if (!text) state.SkipWithError("read failed");
    out.clear();
    out.reserve(text->size() + text->size() / 4);
    std::string_view rest = *text;
    char number[32];
    while (!rest.empty()) {
      size_t nl = rest.find('\n');
      std::string_view line = rest.substr(0, nl);
      rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      size_t start = 0;
      for (size_t i = 0; i <= line.size(); ++i) {
        if (i < line.size() && line[i] != ',' && line[i] != '/' && line[i] != ' ') continue;
        const std::string_view token = line.substr(start, i - start);
        float v = 0;
        const auto parsed = std::from_chars(token.data(), token.data() + token.size(), v);
        if (!token.empty() && parsed.ec == std::errc() && parsed.ptr == token.data() + token.size())
          out.append(number, std::to_chars(number, number + sizeof number, v).ptr);
        else
          out.append(token);
        if (i < line.size()) out += line[i];
        start = i + 1;
      }
      out += "\r\n";
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, out.data(), out.size()) != static_cast<ssize_t>(out.size()))
      state.SkipWithError("write failed");
    ::close(fd);
  }
  PerByte(state, f.bytes);
}
BENCHMARK(BM_ParseFormatWriteFloor)->Arg(kFullSlots)->Unit(benchmark::kMillisecond)->UseRealTime();

// Copying every tool of a full magazine to the clipboard as text, and pasting that text back.
const std::vector<int>& EverySlot(int16_t slots) {
  static std::map<int16_t, std::vector<int>> made;
  std::vector<int>& all = made[slots];
  if (all.empty())
    for (int s = 0; s < slots; ++s) all.push_back(s);
  return all;
}

// A tool as a shop's magazine usually has it: its kind with a name, a shank, a holder of two
// stages, a pen and one feed table; a sixth of the full tool's text.
const ToolTable& TypicalTable(int16_t slots) {
  static std::map<int16_t, ToolTable> made;
  auto it = made.find(slots);
  if (it != made.end()) return it->second;
  ToolTable& t = made[slots];
  t.AllocToolTable(slots);
  for (size_t s = 0; s < t.records.size(); ++s) {
    ToolRecord& r = t.records[s];
    r = ToolRecord{};
    const float v = static_cast<float>(s % 997);
    r.kind = static_cast<int16_t>(s % kKindCount);
    r.diameter = 1.0f + v / 8.0f;
    r.radius = 0.5f;
    r.cutLength = 30.0f + v;
    r.lengthKind = 2;
    r.projLength = 60.0f + v / 4.0f;
    r.shankN = 10.0f;
    r.shankT = 12.0f;
    r.shankDiameter = 10.0f;
    r.arborKind = 1;
    r.arborD = {25.0f, 40.0f};
    r.arborH = {30.0f, 20.0f};
    r.pen = static_cast<int16_t>(1 + s % 16);
    r.optFeedOn[0] = 1;
    r.optFeed[0] = {500.0f, 800.0f, 1200.0f + v};
    r.optVol[0] = {1000.0f, 500.0f};
    r.name = "Tool " + std::to_string(s + 1);
  }
  return t;
}

const ToolTable& TextTable(const benchmark::State& state) {
  return state.range(1) ? TypicalTable(SlotsOf(state)) : FixtureFor(SlotsOf(state)).table;
}

// Second argument: 0 every field in use (the file of the other benchmarks), 1 typical tools.
void BM_FormatToolsText(benchmark::State& state) {
  const ToolTable& table = TextTable(state);
  size_t bytes = 0;
  for (auto _ : state) {
    std::string text = FormatToolsText(table, EverySlot(SlotsOf(state)), Options());
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  PerByte(state, bytes);
}
BENCHMARK(BM_FormatToolsText)
    ->Args({kFullSlots, 0})
    ->Args({kFullSlots, 1})
    ->Unit(benchmark::kMillisecond);

void BM_ReadToolsText(benchmark::State& state) {
  const std::string text = FormatToolsText(TextTable(state), EverySlot(SlotsOf(state)), Options());
  for (auto _ : state) {
    ToolsFromText tools = ReadToolsText(text);
    if (tools.tools.size() != static_cast<size_t>(SlotsOf(state)))
      state.SkipWithError("not every tool read");
    benchmark::DoNotOptimize(tools.tools.data());
  }
  PerByte(state, text.size());
}
BENCHMARK(BM_ReadToolsText)
    ->Args({kFullSlots, 0})
    ->Args({kFullSlots, 1})
    ->Unit(benchmark::kMillisecond);

// Prints the ratios the targets are stated in after the usual table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    // With repetitions the median stands for the benchmark.
    for (const Run& r : runs) {
      if (r.error_occurred || r.iterations <= 0) continue;
      const std::string name = r.run_name.str();
      const double seconds =
          r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
        seconds_[name] = seconds;
        median_[name] = true;
      } else if (r.run_type == Run::RT_Iteration && !median_[name]) {
        seconds_[name] = seconds;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const std::string full = "/" + std::to_string(kFullSlots);
    const std::string small = "/" + std::to_string(kSmallSlots);
    Ratio("read / line-split scan (target < 3)", "BM_ReadToolFile" + full,
          "BM_LineSplitScan" + full);
    Ratio("read CP932 names / line-split scan", "BM_ReadToolFileCp932" + full,
          "BM_LineSplitScan" + full);
    Ratio("write / format floor (target < 2)", "BM_WriteToolFile" + full + "/real_time",
          "BM_FormatFloor" + full + "/real_time");
    Ratio("write / synced format floor", "BM_WriteToolFile" + full + "/real_time",
          "BM_FormatFloorSynced" + full + "/real_time");
    Ratio("format only / format floor", "BM_FormatToolFile" + full,
          "BM_FormatFloor" + full + "/real_time");
    Ratio("check / line-split scan (target <= 1)", "BM_Check" + full + "/real_time",
          "BM_LineSplitScan" + full);
    Ratio("normalize / parse+format+write floor (target <= 0.5)",
          "BM_Normalize" + full + "/real_time", "BM_ParseFormatWriteFloor" + full + "/real_time");
    Millis("copy 32767 full tools as text, ms (target < 100)", "BM_FormatToolsText" + full + "/0");
    Millis("copy 32767 typical tools as text, ms", "BM_FormatToolsText" + full + "/1");
    Millis("paste 32767 full tools, ms (target < 200)", "BM_ReadToolsText" + full + "/0");
    Millis("paste 32767 typical tools, ms", "BM_ReadToolsText" + full + "/1");
    PerByteRatio("read per byte, 32767 / 1000 slots (linear: ~1)", "BM_ReadToolFile", "");
    PerByteRatio("write per byte, 32767 / 1000 slots (linear: ~1)", "BM_WriteToolFile",
                 "/real_time");
  }

 private:
  void Millis(const char* what, const std::string& name) {
    if (seconds_.count(name)) std::printf("%-52s %6.1f\n", what, seconds_[name] * 1000);
  }
  void Ratio(const char* what, const std::string& a, const std::string& b) {
    if (!seconds_.count(a) || !seconds_.count(b)) return;
    std::printf("%-52s %6.2f\n", what, seconds_[a] / seconds_[b]);
  }
  void PerByteRatio(const char* what, const std::string& name, const std::string& suffix) {
    const std::string a = name + "/" + std::to_string(kFullSlots) + suffix;
    const std::string b = name + "/" + std::to_string(kSmallSlots) + suffix;
    if (!seconds_.count(a) || !seconds_.count(b)) return;
    const double perA = seconds_[a] / static_cast<double>(FixtureFor(kFullSlots).bytes);
    const double perB = seconds_[b] / static_cast<double>(FixtureFor(kSmallSlots).bytes);
    std::printf("%-52s %6.2f\n", what, perA / perB);
  }
  std::map<std::string, double> seconds_;
  std::map<std::string, bool> median_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
