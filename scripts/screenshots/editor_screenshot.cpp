// Draws the editor dialog on a tool of a tool definition file into a PNG, offscreen, as the
// program shows it after Details and edit:
//   editor_screenshot [--font-size N] TEXTS.msg TOOLS.TTL MAGAZINE OUT.png [WIDTH HEIGHT]
// Start-up runs in a temporary program folder with a copy of the texts; a message the program
// would show is printed instead, and the picture is taken anyway. --font-size sets the boxes'
// and the buttons' font sizes; without a size given the editor is then as large as its
// controls need, not bounded by the screen.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QScrollArea>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/app_state.h"
#include "app/startup.h"
#include "ui/editor/tool_editer.h"
#include "ui/list/tool_list.h"
#include "ui/platform/qt_platform.h"
#include "ui/window_host.h"

namespace {

class PrintedMessages : public pelkano::MessageService {
 public:
  pelkano::MsgResult Show(const std::string& text, pelkano::MsgIcon, pelkano::MsgButtons,
                          const std::string&) override {
    std::fprintf(stderr, "editor_screenshot: message: %s\n", text.c_str());
    return pelkano::MsgResult::Ok;
  }
};

class NoBeep : public pelkano::Beeper {
 public:
  void Beep() override {}
};

}  // namespace

int main(int argc, char** argv) {
  std::string fontSize;
  if (argc > 2 && std::string(argv[1]) == "--font-size") {
    fontSize = argv[2];
    argv[2] = argv[0];
    argv += 2;
    argc -= 2;
  }
  if (argc != 5 && argc != 7) {
    std::fputs(
        "usage: editor_screenshot [--font-size N] TEXTS.msg TOOLS.TTL MAGAZINE OUT.png "
        "[WIDTH HEIGHT]\n",
        stderr);
    return 64;
  }
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  QApplication::setApplicationName("Pelkano");

  QTemporaryDir home;
  const QString folder = home.path() + "/";
  if (!home.isValid() || !QFile::copy(QString::fromLocal8Bit(argv[1]), folder + "Pelkano.msg")) {
    std::fprintf(stderr, "editor_screenshot: cannot copy %s\n", argv[1]);
    return 1;
  }
  QFile ini(folder + "Pelkano.INI");
  std::string settings;
  if (!fontSize.empty())
    settings =
        "[Config]\r\nTEXTBOX FONT SIZE=" + fontSize + "\r\nBUTTON FONT SIZE=" + fontSize + "\r\n";
  settings += "[Files]\r\nAuto Read=0\r\n";
  if (!ini.open(QIODevice::WriteOnly) || ini.write(settings.c_str()) < 0) return 1;
  ini.close();

  pelkano::AppState state;
  PrintedMessages messages;
  pelkano::QtPlatform qt;
  NoBeep beeper;
  const pelkano::Platform platform{messages, qt.files, qt.processes, beeper};
  if (!pelkano::RunStartSequence(state, folder.toStdString(), messages)) return 1;
  const std::string tools =
      QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[2])).toStdString();
  pelkano::QtWindowHost host(state, platform, tools);
  pelkano::RunWindowSequence(state, host);

  pelkano::ToolList& list = *host.listWindow();
  list.commands().RowClick(std::atoi(argv[3]));
  list.commands().DetailAndEdit();
  pelkano::ToolEditer& editor = *host.editorWindow();
  // Layouts, the first fitting to the screen, a resize and the drawing it starts settle over a
  // few rounds of events.
  const auto settle = [] {
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
  };
  settle();
  if (argc == 7) {
    editor.resize(std::atoi(argv[5]), std::atoi(argv[6]));
  } else if (!fontSize.empty()) {
    // Everything shown at once: the controls' own size, at least the design's.
    if (const auto* scroll = editor.findChild<QScrollArea*>())
      editor.resize(scroll->widget()->minimumSizeHint().expandedTo(QSize(900, 660)));
  }
  settle();
  if (!editor.grab().save(QString::fromLocal8Bit(argv[4]), "PNG")) {
    std::fprintf(stderr, "editor_screenshot: cannot write %s\n", argv[4]);
    return 73;
  }
  return 0;
}
