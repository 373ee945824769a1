// The tool sheets: one page of six tools laid out and painted into a PDF, and the PDF of a
// magazine of a thousand tools, with its size. Run from build/bin: ./sheet_bench
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <filesystem>
#include <string>

#include "app/sheet_request.h"
#include "editor/sheet_layout.h"
#include "render/sheet_painter.h"

namespace pelkano {
namespace {

// count tools of every kind and length form, half of them in holders, some with Japanese names.
ToolTable Magazine(int count) {
  ToolTable t;
  // The count is narrowed to int16_t, so it must not exceed 32767; the loop below then fills
  // records 0 to count - 1.
  t.AllocToolTable(static_cast<int16_t>(count));
  static constexpr int16_t kKinds[] = {kKindFla, kKindBal, kKindBul, kKindCut, kKindTap,
                                       kKindVer, kKindOva, kKindRad, kKindTt};
  for (int s = 0; s < count; ++s) {
    ToolRecord& r = t.records[static_cast<size_t>(s)];
    // Nine kinds against four length forms (s % 4) share no factor, so every pairing turns up
    // within 36 tools: slots 0 and 9 are both kKindFla, with length forms 0 and 1.
    r.kind = kKinds[static_cast<size_t>(s) % std::size(kKinds)];
    r.diameter = 4.0f + static_cast<float>(s % 20);
    // A kKindFla tool gets no radius; the others cycle through 0.5, 1.5 and 2.5.
    r.radius = r.kind == kKindFla ? 0 : 0.5f + static_cast<float>(s % 3);
    r.cutLength = 10.0f + static_cast<float>(s % 30);
    r.tipWidth = 2;
    r.sideAngle = r.kind == kKindCut || r.kind == kKindTap ? 5 : 0;
    r.lengthKind = static_cast<int16_t>(s % 4);
    r.projLength = 40.0f + static_cast<float>(s % 80);
    r.shankDiameter = r.diameter;
    r.shankN = 20;
    r.shankT = 10;
    r.shankNb = 10;
    r.shankTb = 5;
    if (s % 2 == 0) {
      // Even slots still reach all three holder kinds: s = 0, 2, 4 give 1, 3, 2.
      r.arborKind = static_cast<int16_t>(1 + s % 3);
      for (int i = 0; i < 4; ++i) {
        r.arborD[static_cast<size_t>(i)] = 25.0f + 8.0f * static_cast<float>(i);
        r.arborH[static_cast<size_t>(i)] = 12.0f + static_cast<float>(i);
      }
    }
    r.pen = static_cast<int16_t>(s % 16);
    // Every fifth name, starting at slot 0, begins with multi-byte UTF-8 text; the number appended
    // counts from 1.
    r.name =
        (s % 5 == 0 ? "\xE3\x82\xA8\xE3\x83\xB3\xE3\x83\x89\xE3\x83\x9F\xE3\x83\xAB " : "Tool ") +
        std::to_string(s + 1);
  }
  return t;
}

SheetRequest Request(const ToolTable& table) {
  SheetRequest request;
  request.slots = UsedSlots(table);
  request.fileName = "Atc.ttl";
  request.date = "2026-01-31";
  request.machine = "Mill 3";
  return request;
}

void BM_PageOfSixTools(benchmark::State& state) {
  // Six tools cover the first six kinds, all four length forms and, in slots 0, 2 and 4, the three
  // holder kinds.
  const ToolTable table = Magazine(6);
  const MessageTables texts;
  const KindTexts kinds;
  // Built once ahead of the loop, so its construction is not timed; the lambda below refers to it
  // on each pass.
  const SheetDocument doc(table, texts, kinds, Request(table));
  QTemporaryDir dir;
  const std::string path = dir.filePath("page.pdf").toStdString();
  for (auto _ : state) {
    // The tool page alone: laid out, drawn and written.
    const ExportResult written = ExportSheetPdf(
        1, [&doc](int index) { return doc.Page(index); }, path);
    if (!written.ok) state.SkipWithError(written.error.c_str());
  }
}
BENCHMARK(BM_PageOfSixTools)->Unit(benchmark::kMillisecond);

void BM_PdfOfAThousandTools(benchmark::State& state) {
  const ToolTable table = Magazine(1000);
  const MessageTables texts;
  const KindTexts kinds;
  QTemporaryDir dir;
  const std::string path = dir.filePath("magazine.pdf").toStdString();
  int pages = 0;
  for (auto _ : state) {
    // Built inside the loop, unlike in the one-page benchmark, so collecting the used slots and
    // setting up the document count towards the time.
    const SheetDocument doc(table, texts, kinds, Request(table));
    pages = doc.pageCount();
    const ExportResult written = ExportSheetPdf(
        pages, [&doc](int index) { return doc.Page(index); }, path);
    if (!written.ok) state.SkipWithError(written.error.c_str());
  }
  state.counters["pages"] = pages;
  // Read while dir still exists, since its destructor removes the folder with the PDF; MB means a
  // million bytes.
  state.counters["MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
}
// One iteration is fixed here, in place of the library's own choice of a repeat count.
BENCHMARK(BM_PdfOfAThousandTools)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace pelkano

int main(int argc, char** argv) {
  // Held in a local until main returns, so it outlives every benchmark run.
  const auto gui = pelkano::GuiForFonts();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
