// Pelkano: the editor of tool definition files. Start-up prepares the shared state, then the
// list window lives until the user closes it.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "app/app_state.h"
#include "app/program_folder.h"
#include "app/startup.h"
#include "common/version.h"
#include "ui/platform/qt_platform.h"
#include "ui/window_host.h"

namespace {

// Qt aborts without a display; say so in one line instead.
bool HasDisplay() {
  const char* qpa = std::getenv("QT_QPA_PLATFORM");
  if (qpa && *qpa) return true;
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

void PrintUsage() {
  std::fputs(
      "usage: pelkano [FILE.TTL]\n"
      "       pelkano --help | -h | --version\n"
      "Opens the tool definition file FILE.TTL, or the last one when the settings say so.\n"
      "The program folder (settings, texts, help) is $PELKANO_HOME when set, else the\n"
      "executable's folder when it can be written, else $XDG_CONFIG_HOME/pelkano\n"
      "(~/.config/pelkano), filled with the installed texts at the first start.\n",
      stdout);
}

}  // namespace

int main(int argc, char** argv) {
  // Answered before the display check so that they work anywhere.
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    PrintUsage();
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("pelkano %s\n", pelkano::kVersion);
    return 0;
  }
  if (!HasDisplay()) {
    std::fputs("pelkano: no display found (set DISPLAY, or QT_QPA_PLATFORM=offscreen)\n", stderr);
    return 1;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName("Pelkano");

  pelkano::AppState state;
  pelkano::QtPlatform qtPlatform;
  // Empty until start-up loads the texts: its first messages have Qt's button names.
  qtPlatform.messages.SetTexts(&state.texts);
  const pelkano::FolderChoice folder = pelkano::ProgramFolderOfThisProcess();
  if (const std::optional<int> status = pelkano::PrepareProgram(state, folder, qtPlatform.messages))
    return *status;

  QStringList args = QCoreApplication::arguments();
  args.removeFirst();
  pelkano::QtWindowHost host(state, qtPlatform.platform(), args.join(' ').toStdString());
  pelkano::RunWindowSequence(state, host);
  if (!host.HasWindow()) return 0;
  return QApplication::exec();
}
