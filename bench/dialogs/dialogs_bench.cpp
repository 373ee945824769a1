// Opening the feed dialog on a loaded tool: the reload of its buffers and switches from the slot
// and the filling of all 76 boxes, then showing it. The target is under 5 ms. Two tools with
// full tables alternate, so every box changes and runs its handler as it would on screen.
// Run from build/bin: ./dialogs_bench
#include <benchmark/benchmark.h>

#include "app/startup.h"
#include "editor/feed_form.h"
#include "editor/limit_form.h"

namespace pelkano {
namespace {

struct QuietMessages : MessageService {
  MsgResult Show(const std::string&, MsgIcon, MsgButtons, const std::string&) override {
    return MsgResult::Ok;
  }
};
struct NoFiles : FileDialogService {
  std::optional<std::string> OpenFile(const FileDialogRequest&) override { return std::nullopt; }
};
struct NoProcesses : ProcessLauncher {
  bool StartDetached(const std::string&, const std::vector<std::string>&) override { return false; }
};
struct NoBeep : Beeper {
  void Beep() override {}
};

ToolRecord FullFeedTool(float base) {
  ToolRecord r;
  r.kind = kKindFla;
  for (size_t k = 0; k < kFeedAreas; ++k) {
    for (size_t i = 0; i < kFeedValues; ++i) r.optFeed[k][i] = base + 12.5f * static_cast<float>(i);
    for (size_t i = 0; i < kFeedVolumes; ++i) r.optVol[k][i] = base + 0.25f * static_cast<float>(i);
  }
  r.optFeedOn = {1, 1, 1, 1};
  r.limitFlags = 194;
  r.limitValue = {base, base + 1, base + 2, base + 3};
  return r;
}

struct Dialogs {
  Dialogs() {
    MakeEmptyTable(state.table, 32767);
    state.table.records[1000] = FullFeedTool(100);
    state.table.records[30000] = FullFeedTool(333.3f);
  }
  AppState state;
  QuietMessages messages;
  NoFiles files;
  NoProcesses processes;
  NoBeep beeper;
  Platform platform{messages, files, processes, beeper};
};

void BM_OpenFeedDialog(benchmark::State& run) {
  Dialogs d;
  ToolFSetForm feed(d.state, d.platform);
  int i = 0;
  for (auto _ : run) {
    const int slot = (i++ % 2) == 0 ? 1000 : 30000;
    feed.Reload(slot);
    feed.Show();
    benchmark::DoNotOptimize(feed.area[3].V[8].text().data());
    feed.Hide();
  }
}
BENCHMARK(BM_OpenFeedDialog)->Unit(benchmark::kMicrosecond);

void BM_OpenLimitDialog(benchmark::State& run) {
  Dialogs d;
  ToolLimitForm limit(d.state, d.platform);
  int i = 0;
  for (auto _ : run) {
    d.state.table.curSlot = static_cast<int16_t>((i++ % 2) == 0 ? 1000 : 30000);
    limit.frmLimitSet();
    limit.Show();
    benchmark::DoNotOptimize(limit.tbLimVal[3].text().data());
    limit.Hide();
  }
}
BENCHMARK(BM_OpenLimitDialog)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pelkano

BENCHMARK_MAIN();
