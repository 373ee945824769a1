// Speed of the list window offscreen: start-up to the painted window with a file read at start,
// a full refresh of the rows after a change, and the find box filtering the rows anew, each
// including the repaint of the list.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/startup.h"
#include "ui/list/tool_list.h"
#include "ui/list/tool_list_model.h"
#include "ui/list/tool_list_view.h"
#include "ui/window_host.h"

namespace pelkano {
namespace {

// Answers nothing and shows nothing: the benchmark must never wait for a user.
struct QuietPlatform : MessageService, FileDialogService, ProcessLauncher, Beeper {
  MsgResult Show(const std::string&, MsgIcon, MsgButtons, const std::string&) override {
    return MsgResult::No;
  }
  std::optional<std::string> OpenFile(const FileDialogRequest&) override { return std::nullopt; }
  bool StartDetached(const std::string&, const std::vector<std::string>&) override { return true; }
  void Beep() override {}
  Platform platform() { return Platform{*this, *this, *this, *this}; }
};

// A program folder with the shipped texts, settings for `slotCount` slotCount and a file filling
// them.
class ProgramFolder {
 public:
  explicit ProgramFolder(int slotCount, bool autoRead = true) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "pelkano-bench-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) std::abort();
    path_ = tmpl + "/";
    std::filesystem::copy_file(std::string(PELKANO_SOURCE_DIR) + "/data/Pelkano.msg",
                               path_ + "Pelkano.msg");
    const std::string ttl = path_ + "bench.ttl";
    std::ofstream file(ttl, std::ios::binary);
    file << "INI = MAGAZINE01\r\nARBOR/40,60\r\n";
    const char* kinds[] = {"BAL/6,20", "FLA/10,25", "CUT/10,1,4,1,0,5;2,30", "TAP/1.5,3,25"};
    for (int s = 1; s <= slotCount; ++s) {
      file << "MAGAZINE" << (s < 10 ? "0" : "") << s << " = " << kinds[s % 4] << ",\"T" << s
           << "\"\r\n             LENGTH/50\r\n             PEN/" << (s % 16 + 1) << "\r\n";
    }
    std::ofstream ini(path_ + "Pelkano.INI", std::ios::binary);
    ini << "[Config]\r\nMagazine Max=" << slotCount << "\r\n[Files]\r\nTTL File=" << ttl
        << "\r\nAuto Read=" << (autoRead ? 1 : 0) << "\r\n";
  }
  ~ProgramFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

struct OpenWindow {
  AppState state;
  std::unique_ptr<QtWindowHost> host;
};

void Start(OpenWindow& w, const ProgramFolder& folder, QuietPlatform& platform) {
  RunStartSequence(w.state, folder.path(), platform);
  w.host = std::make_unique<QtWindowHost>(w.state, platform.platform(), std::string());
  RunWindowSequence(w.state, *w.host);
  w.host->listWindow()->repaint();
}

// Arguments: slots, and whether the file is read at start (without it, the window alone).
void BM_StartupToPaintedWindow(benchmark::State& bench) {
  const int slotCount = static_cast<int>(bench.range(0));
  const bool read = bench.range(1) != 0;
  ProgramFolder folder(slotCount, read);
  QuietPlatform platform;
  for (auto _ : bench) {
    auto w = std::make_unique<OpenWindow>();
    Start(*w, folder, platform);
    if (w->host->listWindow()->model().rowCount() != (read ? slotCount : 0))
      bench.SkipWithError("rows missing");
    bench.PauseTiming();
    w.reset();
    QApplication::processEvents();
    bench.ResumeTiming();
  }
}
BENCHMARK(BM_StartupToPaintedWindow)
    ->Args({10, 1})
    ->Args({32767, 1})
    ->Args({32767, 0})
    ->Unit(benchmark::kMillisecond);

void BM_RefreshToolList(benchmark::State& bench) {
  const int slotCount = static_cast<int>(bench.range(0));
  ProgramFolder folder(slotCount);
  QuietPlatform platform;
  OpenWindow w;
  Start(w, folder, platform);
  ToolList& list = *w.host->listWindow();
  int slot = 0;
  for (auto _ : bench) {
    w.state.table.records[static_cast<size_t>(slot)].diameter += 1;
    slot = (slot + 7) % slotCount;
    list.RefreshToolList();
    list.listView().viewport()->repaint();
  }
}
BENCHMARK(BM_RefreshToolList)->Arg(32767)->Unit(benchmark::kMillisecond);

void BM_RefreshRow(benchmark::State& bench) {
  ProgramFolder folder(32767);
  QuietPlatform platform;
  OpenWindow w;
  Start(w, folder, platform);
  ToolList& list = *w.host->listWindow();
  for (auto _ : bench) {
    w.state.table.records[3].diameter += 1;
    list.RefreshRow(3);
    list.listView().viewport()->repaint();
  }
}
BENCHMARK(BM_RefreshRow)->Unit(benchmark::kMillisecond);

// A term typed into the find box over a full magazine, from the commands' filter to the painted
// rows. Argument 0: two terms in turn, each letting a quarter of the rows through; 1: a term and
// the emptied box in turn (every row shown again).
void BM_RefilterRows(benchmark::State& bench) {
  ProgramFolder folder(32767);
  QuietPlatform platform;
  OpenWindow w;
  Start(w, folder, platform);
  ToolList& list = *w.host->listWindow();
  ListCommands& commands = list.commands();
  const bool emptying = bench.range(0) != 0;
  const std::string terms[2] = {"BAL", emptying ? "" : "FLA"};
  int turn = 0;
  for (auto _ : bench) {
    commands.UserEdit(commands.FindBox.state.name, terms[turn]);
    turn ^= 1;
    list.listView().viewport()->repaint();
  }
  commands.UserEdit(commands.FindBox.state.name, "BAL");
  if (list.model().rowCount() != 8191) bench.SkipWithError("rows not filtered");
}
BENCHMARK(BM_RefilterRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pelkano

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
