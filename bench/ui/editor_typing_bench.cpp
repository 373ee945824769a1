// Typing into one of the editor's boxes key by key, offscreen, from the key event through the
// box's key filter, the form and the mirror back to the widget: the time of a keystroke must not
// grow with the length of the text the box already holds. The argument is the number of keys
// typed into the emptied box; items per second is keystrokes per second.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/startup.h"
#include "editor/tool_editer_form.h"
#include "ui/editor/tool_editer.h"
#include "ui/list/tool_list.h"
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
  void Beep() override { ++beeps; }
  Platform platform() { return Platform{*this, *this, *this, *this}; }
  int beeps = 0;
};

class ProgramFolder {
 public:
  ProgramFolder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "pelkano-bench-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) std::abort();
    path_ = tmpl + "/";
    std::filesystem::copy_file(std::string(PELKANO_SOURCE_DIR) + "/data/Pelkano.msg",
                               path_ + "Pelkano.msg");
    const std::string ttl = path_ + "bench.ttl";
    std::ofstream(ttl, std::ios::binary)
        << "INI = MAGAZINE01\r\nMAGAZINE01 = CUT/10,1,0,4,10,5,30,0,\"T1\"\r\n"
           "  LENGTH3/120,30,20,40,30,10\r\n"
           "  ARBOR2/34,6,40,8,40,4,46,6,50,8,50,4,56,6,60,8,60,4,64,6\r\n";
    std::ofstream(path_ + "Pelkano.INI", std::ios::binary)
        << "[Config]\r\nMagazine Max=10\r\n[Files]\r\nTTL File=" << ttl << "\r\nAuto Read=1\r\n";
  }
  ~ProgramFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

void Key(QWidget* w, Qt::Key key, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(w, &release);
}

// Arguments: the keys typed, and the box (0 the diameter, 1 the tool name).
void BM_TypeKeysIntoABox(benchmark::State& bench) {
  const auto keys = static_cast<int>(bench.range(0));
  const char* box = bench.range(1) == 0 ? "Para(0)" : "ToolName";
  const ProgramFolder folder;
  QuietPlatform platform;
  AppState state;
  RunStartSequence(state, folder.path(), platform);
  QtWindowHost host(state, platform.platform(), std::string());
  RunWindowSequence(state, host);
  host.listWindow()->commands().RowClick(1);
  host.listWindow()->commands().DetailAndEdit();
  auto* edit = qobject_cast<QLineEdit*>(host.editorWindow()->control(box));
  if (edit == nullptr) std::abort();
  edit->setFocus();
  QApplication::processEvents();
  for (auto _ : bench) {
    bench.PauseTiming();
    edit->selectAll();
    Key(edit, Qt::Key_Backspace, QString());
    bench.ResumeTiming();
    for (int i = 0; i < keys; ++i) Key(edit, Qt::Key_1, QStringLiteral("1"));
  }
  if (platform.beeps != 0 && box[0] == 'P') bench.SkipWithError("a key was refused");
  bench.SetItemsProcessed(bench.iterations() * keys);
  bench.counters["length"] = static_cast<double>(edit->text().size());
}
BENCHMARK(BM_TypeKeysIntoABox)
    ->Args({1000, 0})
    ->Args({4000, 0})
    ->Args({20000, 0})
    ->Args({1000, 1})
    ->Args({20000, 1})
    ->Unit(benchmark::kMillisecond);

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
