// The editor as the user drives it, through the headless program: a keystroke in D to the
// redrawn view, the replay of that view by the Qt painter, a switch of the length form and a
// step of the holder's scroll bar with their redraws, the load of a slot, and a row click with
// its preview on a full 32767-slot table. Run from build/bin: ./editor_bench
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "editor/headless_program.h"

#ifdef PELKANO_BENCH_REPLAY
#include <QImage>
#include <QPainter>

#include "render/display_list_painter.h"
#endif

namespace pelkano {
namespace {

// A program folder with the shipped texts and a file of slotCount tools: every fourth one a
// cutting tool with two tapers and a ten-stage holder, the drawing with the most primitives.
class BenchFolder {
 public:
  explicit BenchFolder(int slotCount) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "pelkano-bench-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) std::abort();
    path_ = tmpl + "/";
    std::filesystem::copy_file(std::string(PELKANO_SOURCE_DIR) + "/data/Pelkano.msg",
                               path_ + "Pelkano.msg");
    file_ = path_ + "bench.TTL";
    std::ofstream out(file_, std::ios::binary);
    out << "INI = MAGAZINE01\r\n";
    const char* kinds[] = {"CUT/10,1,0,4,10,5,30,0", "BAL/6,20", "FLA/10,25", "TAP/1.5,3,25"};
    for (int s = 1; s <= slotCount; ++s) {
      out << "MAGAZINE" << (s < 10 ? "0" : "") << s << " = " << kinds[(s - 1) % 4] << ",\"T" << s
          << "\"\r\n";
      if ((s - 1) % 4 == 0) {
        out << "  LENGTH3/120,30,20,40,30,10\r\n"
               "  ARBOR2/34,6,40,8,40,4,46,6,50,8,50,4,56,6,60,8,60,4,64,6\r\n";
      } else {
        out << "  LENGTH/50\r\n";
      }
    }
  }
  ~BenchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::unique_ptr<HeadlessProgram> Start(int slotCount) const {
    HeadlessOptions o;
    o.programFolder = path_;
    o.start.magazineMax = static_cast<int16_t>(slotCount);
    o.commandLine = file_;
    auto p = std::make_unique<HeadlessProgram>(std::move(o));
    if (!p->Start() || p->list().lastReadResult() != ReadResult::Read) std::abort();
    return p;
  }

 private:
  std::string path_;
  std::string file_;
};

// The editor open on the two-taper cutting tool of slot 1.
std::unique_ptr<HeadlessProgram> OpenOnCuttingTool(const BenchFolder& folder) {
  auto p = folder.Start(100);
  p->list().RowClick(1);
  p->list().DetailAndEdit();
  if (!p->editor().visible() || p->view().list().primitives.empty()) std::abort();
  return p;
}

void BM_ParaKeystrokeToRedrawnView(benchmark::State& state) {
  const BenchFolder folder(100);
  auto p = OpenOnCuttingTool(folder);
  ToolEditerForm& e = p->editor();
  // Typing a digit and taking it back: each edit is a change that redraws.
  const std::string texts[] = {"10", "104"};
  size_t i = 0;
  for (auto _ : state) {
    e.UserEdit("Para(0)", texts[i ^= 1]);
    benchmark::DoNotOptimize(p->view().list().primitives.data());
  }
  state.counters["primitives"] = static_cast<double>(p->view().list().primitives.size());
}
BENCHMARK(BM_ParaKeystrokeToRedrawnView)->Unit(benchmark::kMicrosecond);

// Between the shank with one taper and the two tapers: each pick converts the shank boxes and
// redraws the view. Target: under 2 ms.
void BM_LenDefSwitchToRedrawnView(benchmark::State& state) {
  const BenchFolder folder(100);
  auto p = OpenOnCuttingTool(folder);
  ToolEditerForm& e = p->editor();
  int form = 3;
  for (auto _ : state) {
    form = form == 3 ? 2 : 3;
    e.UserPick("LenDef", form);
    benchmark::DoNotOptimize(p->view().list().primitives.data());
  }
  if (!p->messages().empty() || e.LenDef.index() != form)
    state.SkipWithError("the pick was refused");
  state.counters["primitives"] = static_cast<double>(p->view().list().primitives.size());
}
BENCHMARK(BM_LenDefSwitchToRedrawnView)->Unit(benchmark::kMicrosecond);

// One step of VS1 over the ten-stage holder, to the end and back: the four rows refilled from
// the holder buffer (quietly: the drawing does not depend on the rows shown). Target: under 1 ms
// per step.
void BM_HolderScrollStep(benchmark::State& state) {
  const BenchFolder folder(100);
  auto p = OpenOnCuttingTool(folder);
  ToolEditerForm& e = p->editor();
  int value = 0;
  int step = 1;
  for (auto _ : state) {
    if (value + step < 0 || value + step > e.VS1.maximum()) step = -step;
    value += step;
    e.UserScroll(value);
    benchmark::DoNotOptimize(e.ArbD[0].text().data());
  }
  if (e.VS1.value() != value) state.SkipWithError("the scroll bar did not move");
}
BENCHMARK(BM_HolderScrollStep)->Unit(benchmark::kMicrosecond);

#ifdef PELKANO_BENCH_REPLAY
void BM_ReplayViewIntoImage(benchmark::State& state) {
  const BenchFolder folder(100);
  auto p = OpenOnCuttingTool(folder);
  const DisplayList list = p->view().list();
  const QSize size = ImageSizeFor(list);
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    image.fill(QColor(0xE0, 0xE0, 0xE0));
    QPainter painter(&image);
    PaintDisplayList(painter, list, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["width"] = size.width();
  state.counters["height"] = size.height();
}
BENCHMARK(BM_ReplayViewIntoImage)->Unit(benchmark::kMicrosecond);
#endif

void BM_LoadMagazine(benchmark::State& state) {
  const BenchFolder folder(100);
  auto p = OpenOnCuttingTool(folder);
  ToolEditerForm& e = p->editor();
  // Between the two-taper tool and a ball end mill, so that every load changes most boxes.
  int n = 1;
  for (auto _ : state) {
    p->state().table.curSlot = static_cast<int16_t>(n - 1);
    e.LoadMagazine(n);
    n = n == 1 ? 2 : 1;
    benchmark::DoNotOptimize(p->view().list().primitives.data());
  }
}
BENCHMARK(BM_LoadMagazine)->Unit(benchmark::kMicrosecond);

void BM_RowClickWithPreviewOnAFullTable(benchmark::State& state) {
  constexpr int kSlots = 32767;
  const BenchFolder folder(kSlots);
  auto p = folder.Start(kSlots);
  ListCommands& list = p->list();
  // Rows all over the table, each a different tool from the one before.
  int n = 1;
  for (auto _ : state) {
    list.RowClick(n);
    n = (n + 7919) % kSlots + 1;
    benchmark::DoNotOptimize(p->preview().list().primitives.data());
  }
}
BENCHMARK(BM_RowClickWithPreviewOnAFullTable)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pelkano

BENCHMARK_MAIN();
