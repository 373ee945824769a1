// The tool view on every keystroke: building the display list, and painting it antialiased into
// an image of the editor's view size. Run from build/bin: ./view_bench
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "render/display_list_painter.h"
#include "view/display_list.h"
#include "view/tool_view.h"

namespace pelkano {
namespace {

constexpr int kWidth = 460;
constexpr int kHeight = 500;

// A general tool with tip and corner fillets, a two-taper shank and a ten-stage holder.
ViewInput CutWithTwoTapersAndTenStages() {
  ViewInput in;
  in.tool = 0;
  in.para = {"10", "1", "0", "4", "10", "5", "30", "0"};
  in.lenDef = 3;
  in.length = "120";
  in.shD = "30";
  in.shN = "20";
  in.shT = "40";
  in.shNb = "30";
  in.shTb = "10";
  in.shift = "2";
  in.magNo = "7";
  in.arbor = 2;
  in.editArborD = {34, 40, 40, 46, 50, 50, 56, 60, 60, 64, 0};
  in.editArborH = {6, 8, 4, 6, 8, 4, 6, 8, 4, 6};
  return in;
}

void BM_CollectAndDraw(benchmark::State& state) {
  const ViewInput in = CutWithTwoTapersAndTenStages();
  RecordingCanvas canvas(kWidth, kHeight);
  for (auto _ : state) {
    canvas.Cls();
    ToolViewResult r = DrawToolView(in, canvas, false);
    benchmark::DoNotOptimize(r);
    benchmark::DoNotOptimize(canvas.list().primitives.data());
  }
  state.counters["primitives"] = static_cast<double>(canvas.list().primitives.size());
}
BENCHMARK(BM_CollectAndDraw);

void BM_PaintAntialiased(benchmark::State& state) {
  RecordingCanvas canvas(kWidth, kHeight);
  DrawToolView(CutWithTwoTapersAndTenStages(), canvas, false);
  const DisplayList list = canvas.list();
  QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintDisplayList(painter, list, QRectF(0, 0, kWidth, kHeight));
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_PaintAntialiased);

}  // namespace
}  // namespace pelkano

BENCHMARK_MAIN();
