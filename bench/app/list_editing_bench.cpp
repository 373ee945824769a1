// The list window's clipboard commands on a full table of 32767 slots, as the user runs them:
// select all and copy, paste all into an empty table, and undo and redo of that paste. Run from
// build/bin: ./list_editing_bench
#include <benchmark/benchmark.h>

#include <string>

#include "app/app_state.h"
#include "app/list_commands.h"
#include "texts/messages.h"

namespace pelkano {
namespace {

constexpr int kSlots = 32767;

// Questions are answered yes; nothing is shown.
class QuietPlatform : MessageService, FileDialogService, ProcessLauncher, Beeper {
 public:
  Platform platform() { return Platform{*this, *this, *this, *this}; }

 private:
  MsgResult Show(const std::string&, MsgIcon, MsgButtons buttons, const std::string&) override {
    return buttons == MsgButtons::OkCancel ? MsgResult::Ok : MsgResult::Yes;
  }
  std::optional<std::string> OpenFile(const FileDialogRequest&) override { return std::nullopt; }
  bool StartDetached(const std::string&, const std::vector<std::string>&) override { return false; }
  void Beep() override {}
};

// A session of the list window on a table of kSlots slots, every one used when full.
struct Session {
  explicit Session(bool full) {
    state.settingsReadOnly = true;
    state.table.AllocToolTable(kSlots);
    state.table.ClearToolTable();
    for (int s = 0; full && s < kSlots; ++s) {
      ToolRecord& r = state.table.records[static_cast<size_t>(s)];
      r.kind = static_cast<int16_t>(s % kKindCount);
      r.diameter = 1.0f + static_cast<float>(s % 40) * 0.5f;
      r.radius = 0.25f;
      r.cutLength = 10.0f + static_cast<float>(s % 30);
      r.lengthKind = 1;
      r.projLength = 40;
      r.arborKind = 1;
      r.arborD[0] = 20;
      r.arborH[0] = 15;
      r.arborD[1] = 30;
      r.name = "Tool T" + std::to_string(s);
    }
    commands.SetClipboard(&clipboard);
    commands.RefreshToolList();
  }
  AppState state;
  QuietPlatform platform;
  MemoryClipboard clipboard;
  ListCommands commands{state, platform.platform()};
};

void BM_CopyAll(benchmark::State& state) {
  Session s(true);
  s.commands.SelectAll();
  for (auto _ : state) {
    s.commands.Copy();
    benchmark::DoNotOptimize(s.clipboard.Text().size());
  }
  state.counters["bytes"] = static_cast<double>(s.clipboard.Text().size());
}
BENCHMARK(BM_CopyAll)->Unit(benchmark::kMillisecond);

// Each paste fills an empty table; the undo between runs is not timed.
void BM_PasteAll(benchmark::State& state) {
  Session full(true);
  full.commands.SelectAll();
  full.commands.Copy();
  Session s(false);
  s.clipboard.SetTools(full.clipboard.Text());
  for (auto _ : state) {
    s.commands.RowClick(1);
    s.commands.Paste();
    state.PauseTiming();
    s.commands.Undo();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PasteAll)->Unit(benchmark::kMillisecond);

void BM_UndoRedoPasteAll(benchmark::State& state) {
  Session full(true);
  full.commands.SelectAll();
  full.commands.Copy();
  Session s(false);
  s.clipboard.SetTools(full.clipboard.Text());
  s.commands.RowClick(1);
  s.commands.Paste();
  for (auto _ : state) {
    s.commands.Undo();
    s.commands.Redo();
  }
}
BENCHMARK(BM_UndoRedoPasteAll)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pelkano

BENCHMARK_MAIN();
