// Pelkano: the editor of tool definition files. Start-up prepares the shared state, then the
// list window lives until the user closes it.
#include <QApplication>
#include <QDir>
#include <cstdio>
#include <cstdlib>

#include "app/app_state.h"
#include "app/startup.h"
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

}  // namespace

int main(int argc, char** argv) {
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
  std::string folder = pelkano::ProgramFolder(
      QDir::toNativeSeparators(QCoreApplication::applicationDirPath()).toStdString(),
      std::getenv("PELKANO_HOME"));
  if (!pelkano::RunStartSequence(state, folder, qtPlatform.messages)) return 0;

  QStringList args = QCoreApplication::arguments();
  args.removeFirst();
  pelkano::QtWindowHost host(state, qtPlatform.platform(), args.join(' ').toStdString());
  pelkano::RunWindowSequence(state, host);
  if (!host.HasWindow()) return 0;
  return QApplication::exec();
}
