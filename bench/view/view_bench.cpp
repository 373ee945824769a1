// The tool view on every keystroke: building the display list, and painting it antialiased into
// an image of the editor's view size. Run from build/bin: ./view_bench
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdlib>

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

// The same with its dimension lines: their layout and the fit that leaves them room.
void BM_CollectAndDrawWithDimensions(benchmark::State& state) {
  const ViewInput in = CutWithTwoTapersAndTenStages();
  RecordingCanvas canvas(kWidth, kHeight);
  ToolViewOptions options;
  options.dimensions = true;
  for (auto _ : state) {
    canvas.Cls();
    ToolViewResult r = DrawToolView(in, canvas, options);
    benchmark::DoNotOptimize(r);
    benchmark::DoNotOptimize(canvas.list().primitives.data());
  }
  state.counters["primitives"] = static_cast<double>(canvas.list().primitives.size());
}
BENCHMARK(BM_CollectAndDrawWithDimensions);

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

// A zoom's repaint: the list replayed, texts and all, through another mapping.
void BM_PaintZoomedWithDimensions(benchmark::State& state) {
  RecordingCanvas canvas(kWidth, kHeight);
  ToolViewOptions options;
  options.dimensions = true;
  DrawToolView(CutWithTwoTapersAndTenStages(), canvas, options);
  const DisplayList list = canvas.list();
  ViewZoom zoom;
  zoom.Wheel({40, 120}, 3);
  QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintDisplayList(painter, list, QRectF(0, 0, kWidth, kHeight), zoom);
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_PaintZoomedWithDimensions);

}  // namespace
}  // namespace pelkano

// Texts need a GUI application for their fonts; no display is needed.
int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
