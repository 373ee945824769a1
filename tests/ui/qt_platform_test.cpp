// The real message boxes and file dialogs, offscreen: a timer reads the open box or dialog and
// answers it; the desktop's clipboard of the offscreen platform, which lives in the process.
#include "ui/platform/qt_platform.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "support/temp_dir.h"

namespace pelkano {
namespace {

// Drives modal boxes and dialogs from inside: Show and OpenFile block until their window closes,
// so a timer is started first, whose handler looks for the active modal window every 10 ms, reads
// it and answers it. The tests then compare what the handler read with what the service returned.
// Button texts are sorted before they are compared, since their order in a box depends on the
// platform's layout. The clipboard test needs no timer; it reads the desktop's clipboard directly
// beside the service.
std::vector<std::string> Sorted(const QStringList& texts) {
  std::vector<std::string> v;
  for (const QString& t : texts) v.push_back(t.toStdString());
  std::sort(v.begin(), v.end());
  return v;
}

// Shows a box through the service, notes its buttons' texts and clicks the one at index answer
// of the sorted texts.
MsgResult ShowAndAnswer(QtMessageService& service, MsgButtons buttons, size_t answer,
                        std::vector<std::string>& seen) {
  QTimer timer;
  timer.setInterval(10);
  // The handler runs in the event loop of the open box while Show waits. The captured references
  // stay valid, because the timer is destroyed when this function returns.
  QObject::connect(&timer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    timer.stop();
    QStringList texts;
    for (QAbstractButton* b : box->buttons()) texts << b->text();
    seen = Sorted(texts);
    // The index counts in the sorted texts, not in the box's layout: with Cancel, No, Yes an
    // answer of 2 clicks Yes. An index past the end, such as 99, matches no button and falls
    // through to reject().
    for (QAbstractButton* b : box->buttons())
      if (answer < seen.size() && b->text().toStdString() == seen[answer]) return b->click();
    box->reject();
  });
  timer.start();
  return service.Show("text", MsgIcon::Question, buttons);
}

// The texts Qt gives the same buttons by itself.
std::vector<std::string> QtNames(QMessageBox::StandardButtons buttons) {
  // The box is never shown; setting its standard buttons is enough for Qt to create and name them.
  // Taking the expected names from Qt keeps the cases independent of its wording and translation.
  QMessageBox box;
  box.setStandardButtons(buttons);
  QStringList texts;
  for (QAbstractButton* b : box.buttons()) texts << b->text();
  return Sorted(texts);
}

TEST(QtMessageService, StandardButtonsSpeakTheLanguageOfTheTexts) {
  MessageTables japanese;
  ASSERT_EQ(LoadMsgFile(test::DataDir() + "Pelkano_ja.msg", japanese), 0);
  MessageTables english;
  ASSERT_EQ(LoadMsgFile(test::DataDir() + "Pelkano.msg", english), 0);
  // A table without the button names is a different case from a null pointer; both leave Qt's own
  // names on the buttons.
  const MessageTables none;
  using Names = std::vector<std::string>;
  struct Case {
    const char* what;
    const MessageTables* texts;
    MsgButtons buttons;
    // The order is by UTF-8 bytes: いいえ starts with E3 81 84, はい with E3 81 AF and キャンセル with E3 82
    // AD, so they sort in that order, and OK comes before キャンセル.
    Names names;  // sorted
    size_t answer;
    MsgResult result;
  } cases[] = {
      {"Japanese yes/no", &japanese, MsgButtons::YesNo, {"いいえ", "はい"}, 0, MsgResult::No},
      {"Japanese yes", &japanese, MsgButtons::YesNo, {"いいえ", "はい"}, 1, MsgResult::Yes},
      {"Japanese ok/cancel",
       &japanese,
       MsgButtons::OkCancel,
       {"OK", "キャンセル"},
       1,
       MsgResult::Cancel},
      {"Japanese ok", &japanese, MsgButtons::Ok, {"OK"}, 0, MsgResult::Ok},
      {"English yes/no", &english, MsgButtons::YesNo, {"No", "Yes"}, 1, MsgResult::Yes},
      {"English ok/cancel", &english, MsgButtons::OkCancel, {"Cancel", "OK"}, 1, MsgResult::Ok},
      {"English yes",
       &english,
       MsgButtons::YesNoCancel,
       {"Cancel", "No", "Yes"},
       2,
       MsgResult::Yes},
      {"English no", &english, MsgButtons::YesNoCancel, {"Cancel", "No", "Yes"}, 1, MsgResult::No},
      {"English cancel",
       &english,
       MsgButtons::YesNoCancel,
       {"Cancel", "No", "Yes"},
       0,
       MsgResult::Cancel},
      // The box's close button stands for Cancel.
      {"yes/no/cancel closed",
       &english,
       MsgButtons::YesNoCancel,
       {"Cancel", "No", "Yes"},
       99,
       MsgResult::Cancel},
      {"Japanese yes/no/cancel",
       &japanese,
       MsgButtons::YesNoCancel,
       {"いいえ", "はい", "キャンセル"},
       1,
       MsgResult::Yes},
      {"texts without the names", &none, MsgButtons::YesNo,
       QtNames(QMessageBox::Yes | QMessageBox::No), 0, MsgResult::No},
      {"no texts yet", nullptr, MsgButtons::OkCancel,
       QtNames(QMessageBox::Ok | QMessageBox::Cancel), 0, MsgResult::Cancel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QtMessageService service;
    service.SetTexts(c.texts);
    Names seen;
    const MsgResult result = ShowAndAnswer(service, c.buttons, c.answer, seen);
    EXPECT_EQ(seen, c.names);
    EXPECT_EQ(result, c.result);
  }
}

// The default button answers a hasty Enter: Cancel for unsaved changes, No where a Yes would
// replace another program's changes.
TEST(QtMessageService, DefaultButtons) {
  const struct {
    MsgButtons buttons;
    QMessageBox::StandardButton button;
    MsgResult result;
  } cases[] = {
      {MsgButtons::YesNoCancel, QMessageBox::Cancel, MsgResult::Cancel},
      {MsgButtons::YesNoDefaultNo, QMessageBox::No, MsgResult::No},
  };
  for (const auto& c : cases) {
    QtMessageService service;
    // NoButton matches neither case, so the check below fails if the handler never read the box.
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->defaultButton()) return;
      timer.stop();
      defaultButton = box->standardButton(box->defaultButton());
      box->defaultButton()->click();
    });
    timer.start();
    // Show goes first, because the handler fills defaultButton while it runs.
    EXPECT_EQ(service.Show("question", MsgIcon::Question, c.buttons), c.result);
    EXPECT_EQ(defaultButton, c.button);
  }
}

// Opens the dialog through the service; the timer notes its modes and, when name is set, types it
// and accepts, else cancels.
std::optional<std::string> ChooseFile(const FileDialogRequest& request, const QString& name,
                                      QFileDialog::AcceptMode* mode, QFileDialog::FileMode* files) {
  QTimer timer;
  timer.setInterval(10);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    // Stopped before answering, so one tick handles the dialog. With no further tick coming, each
    // path below has to close it, or OpenFile would not return.
    timer.stop();
    *mode = dialog->acceptMode();
    *files = dialog->fileMode();
    if (name.isEmpty()) return dialog->reject();
    // fileNameEdit is the name box of Qt's own dialog; a native one has no such child.
    auto* box = dialog->findChild<QLineEdit*>("fileNameEdit");
    if (!box) return dialog->reject();
    box->setText(name);
    // accept() is protected in QFileDialog but public in QDialog; being virtual, the call through
    // the base still reaches the override.
    static_cast<QDialog*>(dialog)->accept();    // QFileDialog's own, which checks the name
    if (dialog->isVisible()) dialog->reject();  // refused: the name was not taken
  });
  timer.start();
  QtFileDialogService service;
  return service.OpenFile(request);
}

TEST(QtFileDialogService, SaveTakesANewNameWithTheDefaultExtension) {
  test::TempDir dir;
  dir.Write("old.TTL", "x");
  FileDialogRequest request;
  request.title = "Save as";
  request.filters = {{"Tool file (*.TTL)", "*.TTL"}};
  request.defaultExtension = ".TTL";
  request.initialFolder = dir.path();
  struct Case {
    const char* what;
    bool save;
    QString name;
    std::optional<std::string> chosen;
    QFileDialog::AcceptMode mode;
    QFileDialog::FileMode files;
  } cases[] = {
      {"save, a new name", true, "new", dir.File("new.TTL"), QFileDialog::AcceptSave,
       QFileDialog::AnyFile},
      {"save, cancelled", true, "", std::nullopt, QFileDialog::AcceptSave, QFileDialog::AnyFile},
      {"open, an existing file", false, "old.TTL", dir.File("old.TTL"), QFileDialog::AcceptOpen,
       QFileDialog::ExistingFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    request.save = c.save;
    // Zero means AcceptOpen and AnyFile, so AcceptSave in the save cases and ExistingFile in the
    // open case can come only from the handler.
    QFileDialog::AcceptMode mode{};
    QFileDialog::FileMode files{};
    EXPECT_EQ(ChooseFile(request, c.name, &mode, &files), c.chosen);
    EXPECT_EQ(mode, c.mode);
    EXPECT_EQ(files, c.files);
  }
}

TEST(QtClipboardService, ToolsGoAsTextAndAsTheProgramsOwnType) {
  QtClipboardService clipboard;
  QClipboard* desktop = QGuiApplication::clipboard();
  // The ä takes two bytes in UTF-8 and the line ends in CR LF; both must come back unchanged as
  // text and as raw bytes.
  const std::string tools = "MAGAZINE01 = BAL/6,20,\"B\u00e4ll\"\r\n";
  clipboard.SetTools(tools);
  // The clipboard owns this object, so it is read only before the next setText replaces it.
  const QMimeData* data = desktop->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->text().toStdString(), tools);
  EXPECT_EQ(data->data(kToolsMimeType).toStdString(), tools);
  EXPECT_EQ(clipboard.Text(), tools);
  EXPECT_EQ(clipboard.ToolsText(), tools);

  // Another program's text is text only.
  desktop->setText("MAGAZINE02 = FLA/10,25");
  EXPECT_EQ(clipboard.Text(), "MAGAZINE02 = FLA/10,25");
  // setText replaced the whole content, so the earlier tools type is gone with it.
  EXPECT_EQ(clipboard.ToolsText(), std::nullopt);
  desktop->clear();
  EXPECT_EQ(clipboard.Text(), "");
  EXPECT_EQ(clipboard.ToolsText(), std::nullopt);
}

}  // namespace
}  // namespace pelkano
