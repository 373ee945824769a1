// The real message boxes, offscreen: a timer reads the buttons of the open box and clicks one.
#include "ui/platform/qt_platform.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "support/temp_dir.h"

namespace pelkano {
namespace {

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
  QObject::connect(&timer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    timer.stop();
    QStringList texts;
    for (QAbstractButton* b : box->buttons()) texts << b->text();
    seen = Sorted(texts);
    for (QAbstractButton* b : box->buttons())
      if (answer < seen.size() && b->text().toStdString() == seen[answer]) return b->click();
    box->reject();
  });
  timer.start();
  return service.Show("text", MsgIcon::Question, buttons);
}

// The texts Qt gives the same buttons by itself.
std::vector<std::string> QtNames(QMessageBox::StandardButtons buttons) {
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
  const MessageTables none;
  using Names = std::vector<std::string>;
  struct Case {
    const char* what;
    const MessageTables* texts;
    MsgButtons buttons;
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

}  // namespace
}  // namespace pelkano
