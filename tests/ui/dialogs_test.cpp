// The feed, limit and information dialogs with their real widgets, offscreen, wired to the
// editor and the list window as the program wires them, in a fresh program folder; every
// message and file dialog is answered by script.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/startup.h"
#include "editor/feed_form.h"
#include "editor/limit_form.h"
#include "editor/tool_editer_form.h"
#include "settings/settings.h"
#include "support/editor_test_texts.h"
#include "support/scripted_platform.h"
#include "support/temp_dir.h"
#include "ui/dialogs/info.h"
#include "ui/dialogs/placement.h"
#include "ui/dialogs/tool_fset.h"
#include "ui/dialogs/tool_limit.h"
#include "ui/editor/tool_editer.h"
#include "ui/list/tool_list.h"
#include "ui/view/view.h"
#include "ui/window_host.h"

namespace pelkano {
namespace {

// Row 1 a ball end mill with an up-cut feed table and a limit per area, row 2 a flat end mill
// with neither; a batch arbor.
constexpr const char* kTools =
    "INI = MAGAZINE01\r\n"
    "ARBOR/40,60\r\n"
    "MAGAZINE01 = BAL/6,20,\"BALL 6\"\r\n"
    "             OPT-F(U)/500,1000,800,500,1200\r\n"
    "             LIMITSP/1,2,3,4\r\n"
    "MAGAZINE02 = FLA/10,25\r\n";

using Strings = std::vector<std::string>;

class DialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QApplication::setQuitOnLastWindowClosed(false);
    dir_.Write("Pelkano.msg", test::EditorTestMsg());
  }

  void Start(const std::string& config = {}) {
    dir_.Write("Pelkano.INI", "[Config]\r\n" + config + "[Files]\r\nAuto Read=0\r\n");
    ASSERT_TRUE(RunStartSequence(state_, dir_.path(), platform_.messages));
    host_ = std::make_unique<QtWindowHost>(state_, platform_.platform(),
                                           dir_.Write("tools.ttl", kTools));
    RunWindowSequence(state_, *host_);
    ASSERT_NE(host_->feedWindow(), nullptr);
    ASSERT_NE(host_->limitWindow(), nullptr);
  }
  // Details and edit on row n, the editor small at the screen's top left, so that a dialog
  // beside it fits on the screen.
  void Edit(int n, const std::string& config = {}) {
    Start(config);
    List().commands().RowClick(n);
    List().commands().DetailAndEdit();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Editor()));
    QTest::qWait(20);
    const QPoint corner = QGuiApplication::primaryScreen()->availableGeometry().topLeft();
    Editor().setGeometry(QRect(corner + QPoint(10, 20), QSize(120, 300)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Editor().width() == 120; }, 1000));
  }
  // Command1 or Command2 of the editor, clicked; the dialog is shown and active.
  void Open(QDialog& dialog, const char* command) {
    QTest::mouseClick(Editor().control(command), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  }

  ToolList& List() { return *host_->listWindow(); }
  ToolEditer& Editor() { return *host_->editorWindow(); }
  ToolEditerForm& EditorForm() { return *host_->editor(); }
  ToolFSetForm& FeedForm() { return *host_->feed(); }
  ToolLimitForm& LimitForm() { return *host_->limit(); }
  ToolFSet& Feed() { return *host_->feedWindow(); }
  ToolLimit& Limit() { return *host_->limitWindow(); }

  template <class T = QWidget>
  T* W(SideWindow& dialog, const std::string& name) {
    T* w = qobject_cast<T*>(dialog.control(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  QLineEdit* FeedBox(const std::string& name) { return W<QLineEdit>(Feed(), name); }
  void Focus(QWidget* w) {
    w->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->hasFocus(); }, 1000));
  }
  // Replaces the text of a box by typing, as a user does after selecting it.
  void TypeInto(QLineEdit* box, const char* text) {
    Focus(box);
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
  }
  int Beeps() const { return platform_.beeper.beeps; }
  QColor ButtonFace() const { return QApplication::palette().color(QPalette::Button); }
  static QColor Base(const QWidget* w) { return w->palette().color(QPalette::Base); }

  test::TempDir dir_;
  AppState state_;
  test::ScriptedPlatform platform_;
  std::unique_ptr<QtWindowHost> host_;
};

// ---- the feed dialog ---------------------------------------------------------------------------

TEST_F(DialogsTest, FeedDialogStartsHiddenAndShowsBesideTheEditorWithTheToolsTables) {
  Edit(1, "BUTTON FONT SIZE=14\r\nBUTTON FONT BOLD=1\r\n");
  ToolFSet& f = Feed();
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(f.parentWidget(), &Editor());
  EXPECT_TRUE(f.isWindow());
  Open(f, "Command1");
  EXPECT_FALSE(f.isModal());
  EXPECT_EQ(f.windowTitle().toStdString(), "F0");

  // Beside the editor's right edge, as far as the screen lets it.
  const QRect editor = Editor().frameGeometry();
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const QRect shown = f.frameGeometry();
  EXPECT_EQ(shown.top(), editor.top());
  EXPECT_EQ(shown.left(), std::min(editor.right() + 1, screen.right() + 1 - shown.width()));
  EXPECT_TRUE(screen.contains(shown));

  // Area U has its table, the other areas are switched off and grey.
  EXPECT_TRUE(W<QCheckBox>(f, "Check1(2)")->isChecked());
  EXPECT_EQ(W<QCheckBox>(f, "Check1(2)")->text().toStdString(), "F14");
  const Strings fu = {"500", "800", "1200", "0"};
  const Strings fuv = {"1000", "500", "0"};
  for (size_t j = 0; j < fu.size(); ++j)
    EXPECT_EQ(FeedBox("FU(" + std::to_string(j) + ")")->text().toStdString(), fu[j]);
  for (size_t j = 0; j < fuv.size(); ++j)
    EXPECT_EQ(FeedBox("FUV(" + std::to_string(j) + ")")->text().toStdString(), fuv[j]);
  EXPECT_TRUE(FeedBox("FU(9)")->isEnabled());
  EXPECT_EQ(Base(FeedBox("FU(9)")), QColor(Qt::white));
  for (const char* name : {"FA(0)", "FVV(8)", "FD(5)"}) {
    EXPECT_FALSE(FeedBox(name)->isEnabled()) << name;
    EXPECT_EQ(Base(FeedBox(name)), ButtonFace()) << name;
  }
  EXPECT_FALSE(W(f, "HScFA")->isEnabled());
  EXPECT_EQ(W<QLabel>(f, "Label3")->text().toStdString(), "F3");
  EXPECT_EQ(W<QLabel>(f, "Label10")->text().toStdString(), "F10");
  QPushButton* canB = W<QPushButton>(f, "CanB");
  EXPECT_EQ(canB->text().toStdString(), "F13");
  EXPECT_EQ(canB->font().pointSize(), 14);
  EXPECT_TRUE(canB->font().bold());

  // The volume boxes stand half a box to the right, between the F boxes they separate.
  const QRect f0 = FeedBox("FU(0)")->geometry();
  const QRect f1 = FeedBox("FU(1)")->geometry();
  const QRect v0 = FeedBox("FUV(0)")->geometry();
  EXPECT_GT(v0.top(), f0.bottom());
  EXPECT_NEAR(v0.center().x(), (f0.center().x() + f1.center().x()) / 2, 2);
}

// The chain of names in the dialog's focus order, of the names in order.
Strings FocusChain(SideWindow& dialog, const Strings& order) {
  Strings chain;
  QWidget* first = dialog.control(order.front());
  QWidget* w = first;
  do {
    const std::string name = w->objectName().toStdString();
    if (std::find(order.begin(), order.end(), name) != order.end()) chain.push_back(name);
    w = w->nextInFocusChain();
  } while (w != first);
  return chain;
}

TEST_F(DialogsTest, TabOrdersAreTheForms) {
  Start();
  EXPECT_EQ(FocusChain(Feed(), FeedForm().TabOrder()), FeedForm().TabOrder());
  EXPECT_EQ(FocusChain(Limit(), LimitForm().TabOrder()), LimitForm().TabOrder());
}

TEST_F(DialogsTest, TypingIntoAFeedBoxReachesTheFormAndOtherKeysBeep) {
  Edit(1);
  Open(Feed(), "Command1");
  QLineEdit* box = FeedBox("FU(1)");
  TypeInto(box, "750");
  EXPECT_EQ(FeedForm().area[2].F[1].text(), "750");
  EXPECT_FLOAT_EQ(FeedForm().editFeed[2][1], 750);
  EXPECT_EQ(Beeps(), 0);
  for (Qt::Key key : {Qt::Key_Minus, Qt::Key_A, Qt::Key_Space}) {
    QTest::keyClick(box, key);
    EXPECT_EQ(box->text().toStdString(), "750");
  }
  EXPECT_EQ(Beeps(), 3);
  EXPECT_EQ(FeedForm().area[2].F[1].text(), "750");

  // A value after the first decrease is lost by the file: grey, with the reason as tool tip.
  QLineEdit* after = FeedBox("FU(3)");
  EXPECT_EQ(after->toolTip().toStdString(), "");
  TypeInto(after, "100");
  EXPECT_TRUE(FeedForm().area[2].fUnwritten[3]);
  EXPECT_EQ(after->palette().color(QPalette::Text), QColor(0x808080));
  EXPECT_EQ(after->toolTip().toStdString(), "F15");
  EXPECT_NE(box->palette().color(QPalette::Text), QColor(0x808080));

  // The scroll bar moves the boxes over the table.
  auto* bar = W<QScrollBar>(Feed(), "HScFU");
  EXPECT_EQ(bar->maximum(), 10);
  bar->setValue(1);
  EXPECT_EQ(FeedForm().area[2].HSc.value(), 1);
  EXPECT_EQ(FeedBox("FU(0)")->text().toStdString(), "750");
  EXPECT_TRUE(platform_.messages.shown.empty());
}

TEST_F(DialogsTest, TheFocusFollowsItsFeedEntryWhenTheRowsScroll) {
  Edit(1);
  Open(Feed(), "Command1");
  TypeInto(FeedBox("FU(4)"), "900");  // entry 5
  auto* bar = W<QScrollBar>(Feed(), "HScFU");
  bar->setValue(3);
  QLineEdit* now = FeedBox("FU(1)");
  ASSERT_TRUE(QTest::qWaitFor([&] { return now->hasFocus(); }, 1000));
  EXPECT_EQ(W<QLabel>(Feed(), "NU(1)")->text().toStdString(), "5");
  QTest::keyClicks(now, "5");
  EXPECT_FLOAT_EQ(FeedForm().editFeed[2][4], 9005);
  EXPECT_FLOAT_EQ(FeedForm().editFeed[2][1], 800);
  bar->setValue(6);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !now->hasFocus(); }, 1000));
  EXPECT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
  EXPECT_TRUE(platform_.messages.shown.empty());
}

TEST_F(DialogsTest, LeavingAnEmptyFeedBoxAsksOnceEachAttemptAndKeepsTheFocus) {
  Edit(1);
  Open(Feed(), "Command1");
  QLineEdit* box = FeedBox("FUV(0)");
  TypeInto(box, "");
  ASSERT_EQ(FeedForm().area[2].V[0].text(), "");
  for (size_t attempt = 1; attempt <= 2; ++attempt) {
    platform_.messages.ExpectOk();
    QTest::keyClick(box, Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return platform_.messages.shown.size() == attempt; }, 1000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }, 1000));
    QTest::qWait(20);
    EXPECT_EQ(platform_.messages.shown.size(), attempt);
  }
  // A click of the switch is an attempt too, and does not switch the area off.
  platform_.messages.ExpectOk();
  QTest::mouseClick(W(Feed(), "Check1(2)"), Qt::LeftButton, {}, QPoint(8, 8));
  EXPECT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }, 1000));
  EXPECT_TRUE(FeedForm().area[2].Check1.checked());
  EXPECT_TRUE(W<QCheckBox>(Feed(), "Check1(2)")->isChecked());
  EXPECT_EQ(platform_.messages.texts(), (Strings{"M1", "M1", "M1"}));
  EXPECT_FLOAT_EQ(FeedForm().editVol[2][0], 1000);

  QTest::keyClicks(box, "900");
  QTest::keyClick(box, Qt::Key_Tab);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !box->hasFocus(); }, 1000));
  QTest::qWait(20);
  EXPECT_EQ(platform_.messages.shown.size(), 3u);
  EXPECT_FLOAT_EQ(FeedForm().editVol[2][0], 900);
}

TEST_F(DialogsTest, FeedDialogHidesWhenAnotherProgramWindowIsActivated) {
  Edit(1);
  ToolFSet& f = Feed();
  Open(f, "Command1");
  TypeInto(FeedBox("FU(1)"), "750");

  // Its own message box opening and closing keeps it.
  {
    QDialog box(&f);
    box.setModal(true);
    box.show();
    box.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.isActiveWindow(); }, 1000));
    EXPECT_TRUE(f.isVisible());
    box.hide();
  }
  f.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  // So does a window of another program taking the activation.
  QApplication::setActiveWindow(nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !f.isActiveWindow(); }, 1000));
  EXPECT_TRUE(f.isVisible());
  EXPECT_TRUE(FeedForm().visible());

  // The editor going active hides it, with its contents kept.
  Editor().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Editor()));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !f.isVisible(); }, 1000));
  EXPECT_FALSE(FeedForm().visible());
  Open(f, "Command1");
  EXPECT_EQ(FeedBox("FU(1)")->text().toStdString(), "750");
  EXPECT_TRUE(platform_.messages.shown.empty());
}

TEST_F(DialogsTest, EscapeAndTheCloseBoxHideTheFeedDialogAndEnterPressesNothing) {
  Edit(1);
  ToolFSet& f = Feed();
  Open(f, "Command1");
  QLineEdit* box = FeedBox("FU(1)");
  Focus(box);
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    QTest::keyClick(box, key);
    QTest::keyClick(W(f, "CanB"), key);
    EXPECT_TRUE(f.isVisible());
  }
  // Escape in a box hides the dialog rather than being refused with a beep.
  const int beeps = Beeps();
  QTest::keyClick(box, Qt::Key_Escape);
  EXPECT_FALSE(f.isVisible());
  EXPECT_FALSE(FeedForm().visible());
  EXPECT_EQ(Beeps(), beeps);

  Open(f, "Command1");
  QTest::keyClick(&f, Qt::Key_Escape);
  EXPECT_FALSE(f.isVisible());
  Open(f, "Command1");
  f.close();
  EXPECT_FALSE(f.isVisible());
  EXPECT_FALSE(FeedForm().visible());
  // Kept, not deleted: the host still holds the same window, and it shows again.
  Open(f, "Command1");
  EXPECT_EQ(host_->feedWindow(), &f);
  QTest::mouseClick(W(f, "CanB"), Qt::LeftButton);
  EXPECT_FALSE(f.isVisible());
}

// ---- the limit dialog --------------------------------------------------------------------------

TEST(SideDialogPlacement, CoversAsLittleOfTheEditorAsTheScreenAllows) {
  struct Case {
    const char* what;
    QRect room, editor, drawing;
    QSize dialog;
    QPoint at;
  };
  const Case cases[] = {
      {"room on the right", QRect(0, 0, 1600, 1000), QRect(0, 0, 900, 660),
       QRect(330, 40, 450, 560), QSize(650, 520), QPoint(900, 0)},
      {"room on the left only", QRect(0, 0, 1600, 1000), QRect(700, 100, 900, 660),
       QRect(1030, 140, 450, 560), QSize(650, 520), QPoint(50, 100)},
      {"room below only", QRect(0, 0, 1000, 1000), QRect(0, 0, 900, 460), QRect(330, 40, 450, 400),
       QSize(650, 520), QPoint(0, 460)},
      // A full screen: over the drawing's right side, not over the fields on the left.
      {"no room", QRect(0, 0, 1024, 768), QRect(0, 0, 1024, 768), QRect(330, 30, 560, 700),
       QSize(500, 400), QPoint(390, 30)},
      // Wider than the drawing: it reaches to the drawing's right edge and no further.
      {"wider than the drawing", QRect(0, 0, 1024, 768), QRect(0, 0, 1024, 768),
       QRect(330, 30, 560, 700), QSize(700, 400), QPoint(190, 30)},
      // Larger than the screen: its top left stays on it.
      {"larger than the screen", QRect(0, 0, 512, 384), QRect(0, 0, 512, 384),
       QRect(200, 20, 300, 350), QSize(700, 560), QPoint(0, 0)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PlaceBesideEditor(c.editor, c.drawing, c.dialog, c.room), c.at) << c.what;
}

TEST_F(DialogsTest, TheFeedDialogScrollsWhenItsFontsOutgrowTheScreen) {
  Edit(1, "TEXTBOX FONT SIZE=24\r\nBUTTON FONT SIZE=24\r\n");
  ToolFSet& f = Feed();
  Open(f, "Command1");
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_TRUE(screen.contains(f.frameGeometry()));
  EXPECT_EQ(W(f, "FA(0)")->font().pointSize(), 24);
  EXPECT_EQ(W(f, "Label1")->font().pointSize(), 24);
  // Every control is reachable: the scroll area's range covers the whole content.
  auto* scroll = f.findChild<QScrollArea*>();
  ASSERT_NE(scroll, nullptr);
  const QWidget* content = scroll->widget();
  EXPECT_GE(scroll->horizontalScrollBar()->maximum(),
            content->width() - scroll->viewport()->width());
  EXPECT_GE(scroll->verticalScrollBar()->maximum(),
            content->height() - scroll->viewport()->height());
  EXPECT_TRUE(content->geometry().contains(W(f, "CanB")->geometry()));
  // A switch keeps the gap a check box keeps from its own caption from the area's title.
  for (int k = 0; k < kFeedAreas; ++k) {
    auto* title = W<QLabel>(f, "Label" + std::to_string(k + 1));
    auto* check = W<QCheckBox>(f, "Check1(" + std::to_string(k) + ")");
    const int textEnd = title->x() + title->fontMetrics().horizontalAdvance(title->text());
    EXPECT_GE(check->x() - textEnd, f.style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing)) << k;
  }
  // The rows number their entries.
  EXPECT_EQ(W<QLabel>(f, "NA(0)")->text().toStdString(), "1");
  EXPECT_EQ(W<QLabel>(f, "NU(9)")->text().toStdString(), "10");
}

TEST_F(DialogsTest, LimitDialogShowsTheToolsLimitAndPicksReachTheForm) {
  Edit(1, "BUTTON FONT SIZE=13\r\n");
  ToolLimit& l = Limit();
  EXPECT_FALSE(l.isVisible());
  EXPECT_EQ(l.parentWidget(), &Editor());
  Open(l, "Command2");
  EXPECT_FALSE(l.isModal());
  EXPECT_EQ(l.windowTitle().toStdString(), "T1");
  // Where it covers nothing of the editor: the screen has room beside or below it.
  const QRect editor = Editor().frameGeometry();
  EXPECT_FALSE(l.frameGeometry().intersects(editor));
  EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(l.frameGeometry()));
  EXPECT_EQ(W<QPushButton>(l, "CloseB")->font().pointSize(), 13);
  EXPECT_EQ(W<QLabel>(l, "lbTitle")->text().toStdString(), "T14");
  EXPECT_EQ(W<QLabel>(l, "lb4")->text().toStdString(), "T12");

  // LIMITSP/1,2,3,4: per unit of time, values per area, output to a file.
  auto* kind = W<QComboBox>(l, "cbLimKind");
  auto* setKind = W<QComboBox>(l, "cbSetKind");
  EXPECT_EQ(kind->count(), 3);
  EXPECT_EQ(kind->itemText(1).toStdString(), "T3");
  EXPECT_EQ(kind->currentIndex(), 2);
  EXPECT_EQ(W<QComboBox>(l, "cbOutType")->currentIndex(), 1);
  EXPECT_EQ(setKind->currentIndex(), 1);
  auto* v3 = W<QLineEdit>(l, "tbLimVal(3)");
  EXPECT_EQ(v3->text().toStdString(), "4");
  EXPECT_TRUE(v3->isEnabled());

  // One common value: the other boxes go grey and keep their texts.
  emit setKind->activated(0);
  EXPECT_EQ(LimitForm().cbSetKind.index(), 0);
  EXPECT_FALSE(v3->isEnabled());
  EXPECT_EQ(Base(v3), ButtonFace());
  EXPECT_EQ(v3->text().toStdString(), "4");
  EXPECT_TRUE(W(l, "tbLimVal(0)")->isEnabled());
  // No limit: every other control goes grey.
  emit kind->activated(0);
  EXPECT_EQ(LimitForm().cbLimKind.index(), 0);
  EXPECT_FALSE(setKind->isEnabled());
  EXPECT_EQ(setKind->palette().color(QPalette::Button), ButtonFace());
  EXPECT_FALSE(W(l, "tbLimVal(0)")->isEnabled());
  emit kind->activated(1);
  EXPECT_TRUE(setKind->isEnabled());
  EXPECT_EQ(setKind->palette().color(QPalette::Button), QColor(Qt::white));

  // A value box with no number cannot be left.
  auto* v0 = W<QLineEdit>(l, "tbLimVal(0)");
  TypeInto(v0, "");
  platform_.messages.ExpectOk();
  QTest::keyClick(v0, Qt::Key_Tab);
  ASSERT_TRUE(QTest::qWaitFor([&] { return platform_.messages.shown.size() == 1; }, 1000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return v0->hasFocus(); }, 1000));
  EXPECT_EQ(platform_.messages.texts(), Strings{"M1"});
  QTest::keyClicks(v0, "2.5");
  EXPECT_EQ(LimitForm().tbLimVal[0].text(), "2.5");

  QTest::keyClick(v0, Qt::Key_Escape);
  EXPECT_FALSE(l.isVisible());
  EXPECT_FALSE(LimitForm().visible());
}

TEST_F(DialogsTest, LargeButtonFontsCutNoControlOfTheSideDialogs) {
  Edit(1, "BUTTON FONT SIZE=40\r\n");
  Open(Feed(), "Command1");
  Open(Limit(), "Command2");
  for (QDialog* dialog : {static_cast<QDialog*>(&Feed()), static_cast<QDialog*>(&Limit())}) {
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
      if (!qobject_cast<QAbstractButton*>(w) && !qobject_cast<QLabel*>(w) &&
          !qobject_cast<QComboBox*>(w))
        continue;
      EXPECT_GE(w->width(), w->sizeHint().width()) << w->objectName().toStdString();
      EXPECT_GE(w->height(), w->sizeHint().height()) << w->objectName().toStdString();
    }
  }
}

// ---- the information dialog --------------------------------------------------------------------

TEST_F(DialogsTest, Command9MakesTheInformationDialogOnceAndTheListTakesItAlong) {
  Start();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&List()));
  EXPECT_EQ(List().infoWindow(), nullptr);
  auto* command9 = List().findChild<QPushButton*>("Command9");
  ASSERT_NE(command9, nullptr);
  QTest::mouseClick(command9, Qt::LeftButton);
  Info* info = List().infoWindow();
  ASSERT_NE(info, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowActive(info));
  EXPECT_FALSE(info->isModal());
  EXPECT_EQ(info->windowTitle().toStdString(), "I0");
  auto label = [&](const char* name) {
    return qobject_cast<QLabel*>(info->control(name))->text().toStdString();
  };
  EXPECT_EQ(label("Label3"), "I3 I5");
  EXPECT_EQ(label("Label10"), "I7");
  EXPECT_EQ(label("Version"), "Version 1.70");
  EXPECT_EQ(label("Rangage"), "Pelkano.msg");
  EXPECT_TRUE(info->control("Label5")->isHidden());
  // An activation puts the focus on the holder that shows none.
  EXPECT_TRUE(QTest::qWaitFor([&] { return info->control("Dummy")->hasFocus(); }, 1000));

  // The file dialog is the platform's; a cancel changes nothing.
  platform_.files.Answer(std::nullopt);
  QTest::mouseClick(info->control("RangB"), Qt::LeftButton);
  ASSERT_EQ(platform_.files.requests.size(), 1u);
  EXPECT_EQ(platform_.files.requests[0].title, "I14");
  EXPECT_EQ(platform_.files.requests[0].initialFile, "Pelkano.msg");
  // A file of the program folder is adopted and recorded.
  dir_.Write("Other.msg", test::EditorTestMsg());
  platform_.files.Answer(dir_.File("Other.msg"));
  platform_.messages.ExpectOk();
  QTest::mouseClick(info->control("RangB"), Qt::LeftButton);
  EXPECT_EQ(label("Rangage"), "Other.msg");
  EXPECT_EQ(platform_.messages.texts(), Strings{"M21\nM22"});
  EXPECT_EQ(Settings(dir_.File("Pelkano.INI")).Peek("Config", "TEXT FILE"), "Other.msg");

  // Closed it hides; Command9 shows the same dialog again.
  info->close();
  EXPECT_FALSE(info->isVisible());
  QTest::mouseClick(command9, Qt::LeftButton);
  EXPECT_EQ(List().infoWindow(), info);
  EXPECT_TRUE(QTest::qWaitFor([&] { return info->isVisible(); }, 1000));
  // The list window's close takes it along.
  List().close();
  EXPECT_FALSE(info->isVisible());
}

// ---- the batch arbor button --------------------------------------------------------------------

TEST_F(DialogsTest, BatchArborButtonDrawsTheBatchHolderAndOpensTheEditorOnIt) {
  Start();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&List()));
  List().commands().RowClick(1);
  ASSERT_FALSE(List().ParamText().empty());
  const DisplayList tool = List().preview().displayList();
  auto* button = List().findChild<QPushButton*>("aArbEditB");
  ASSERT_NE(button, nullptr);

  button->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(button->hasFocus());
  EXPECT_TRUE(List().ParamText().empty());
  EXPECT_TRUE(List().findChild<QPlainTextEdit*>("Param")->toPlainText().isEmpty());
  EXPECT_EQ(EditorForm().MagNo.text(), "0");
  EXPECT_FALSE(List().preview().displayList().primitives.empty());
  EXPECT_NE(List().preview().displayList(), tool);

  QTest::mouseClick(button, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Editor()));
  EXPECT_FALSE(List().isVisible());
  auto* name = qobject_cast<QLineEdit*>(Editor().control("ToolName"));
  EXPECT_EQ(name->text().toStdString(), "E50");
  EXPECT_TRUE(name->isReadOnly());
  EXPECT_EQ(qobject_cast<QLineEdit*>(Editor().control("MagNo"))->text().toStdString(), "0");
  EXPECT_TRUE(platform_.messages.shown.empty());
}

TEST_F(DialogsTest, BatchArborLabelClicksDrawTheBatchHolderThroughTheButton) {
  Start();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&List()));
  for (const char* clicked : {"Label13", "aArbType"}) {
    List().commands().RowClick(2);
    ASSERT_FALSE(List().ParamText().empty());
    List().findChild<QWidget*>("ToolFileName")->setFocus();
    QTest::mouseClick(List().findChild<QWidget*>(clicked), Qt::LeftButton);
    EXPECT_TRUE(List().ParamText().empty()) << clicked;
    EXPECT_EQ(EditorForm().MagNo.text(), "0") << clicked;
  }
}

}  // namespace
}  // namespace pelkano
