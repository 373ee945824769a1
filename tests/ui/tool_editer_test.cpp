// The editor dialog with its real widgets, offscreen, wired to the list window as the program
// wires them, in a fresh program folder; every message is answered by script.
#include "ui/editor/tool_editer.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/startup.h"
#include "editor/tool_editer_form.h"
#include "support/editor_test_texts.h"
#include "support/scripted_platform.h"
#include "support/temp_dir.h"
#include "ui/form_mirror.h"
#include "ui/list/tool_list.h"
#include "ui/list/tool_list_model.h"
#include "ui/view/view.h"
#include "ui/window_host.h"

namespace pelkano {
namespace {

// Row 1 a ball end mill with a shank, row 2 a bull nose with its own stepped holder.
constexpr const char* kTools =
    "INI = MAGAZINE01\r\n"
    "MAGAZINE01 = BAL/6,20,\"BALL 6\"\r\n"
    "             LENGTH2/35,25,5,10\r\n"
    "             PEN/2\r\n"
    "MAGAZINE02 = BUL/12,2,30\r\n"
    "             LENGTH2/70,40,6,16\r\n"
    "             ARBOR/25,20,32,15,40,25\r\n";

using test::EditorTestMsg;
using Strings = std::vector<std::string>;

class ToolEditerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QApplication::setQuitOnLastWindowClosed(false);
    dir_.Write("Pelkano.msg", EditorTestMsg());
  }

  // Start-up as the program runs it, with the tool file on the command line.
  void Start(const std::string& config = {}) {
    dir_.Write("Pelkano.INI", "[Config]\r\n" + config + "[Files]\r\nAuto Read=0\r\n");
    ASSERT_TRUE(RunStartSequence(state_, dir_.path(), platform_.messages));
    host_ = std::make_unique<QtWindowHost>(state_, platform_.platform(),
                                           dir_.Write("tools.ttl", kTools));
    RunWindowSequence(state_, *host_);
    ASSERT_NE(host_->editorWindow(), nullptr);
  }
  ToolList& List() { return *host_->listWindow(); }
  ToolEditer& Editor() { return *host_->editorWindow(); }
  ToolEditerForm& Form() { return *host_->editor(); }

  // Details and edit on row n; the editor is shown and active.
  ToolEditer& Edit(int n, const std::string& config = {}) {
    Start(config);
    return Reopen(n);
  }
  // Details and edit on row n once more, the program started.
  ToolEditer& Reopen(int n) {
    List().commands().RowClick(n);
    List().commands().DetailAndEdit();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&Editor()));
    return Editor();
  }

  template <class T = QWidget>
  T* W(const char* name) {
    T* w = qobject_cast<T*>(Editor().control(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  QLineEdit* Box(const char* name) { return W<QLineEdit>(name); }
  std::string Text(const char* name) { return Box(name)->text().toStdString(); }
  void Focus(QWidget* w) {
    w->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->hasFocus(); }, 1000));
  }
  // Replaces the text of a box by typing, as a user does after selecting it.
  void TypeInto(const char* name, const char* text) {
    QLineEdit* box = Box(name);
    Focus(box);
    box->selectAll();
    QTest::keyClicks(box, text);
  }
  int Beeps() const { return platform_.beeper.beeps; }

  test::TempDir dir_;
  AppState state_;
  test::ScriptedPlatform platform_;
  std::unique_ptr<QtWindowHost> host_;
};

// ---- wiring and look ---------------------------------------------------------------------------

TEST_F(ToolEditerTest, CreatedHiddenAndDrivenByTheList) {
  Start();
  ToolEditer& e = Editor();
  EXPECT_FALSE(e.isVisible());
  EXPECT_TRUE(e.isWindow());
  EXPECT_EQ(e.parentWidget(), nullptr);
  EXPECT_FALSE(e.isModal());
  EXPECT_EQ(e.windowTitle().toStdString(), "E0");
  // The information dialog is made when it is first opened.
  EXPECT_TRUE(List().findChild<QPushButton*>("Command9")->isEnabled());
  EXPECT_EQ(List().infoWindow(), nullptr);

  // A row click loads the slot into the hidden editor and draws the list's preview through it.
  List().commands().RowClick(2);
  EXPECT_EQ(Text("MagNo"), "2");
  EXPECT_EQ(Text("Para(0)"), "12");
  EXPECT_FALSE(List().preview().displayList().primitives.empty());
  EXPECT_FALSE(e.isVisible());

  EXPECT_TRUE(Box("MagNo")->isReadOnly());
  EXPECT_TRUE(Box("keepLD")->isHidden());
  EXPECT_EQ(Box("ToolName")->maxLength(), 20);
  EXPECT_EQ(Box("Para(0)")->maxLength(), static_cast<int>(kNumberBoxLength));
  EXPECT_EQ(W<QComboBox>("Tool")->count(), 10);
  EXPECT_EQ(W<QComboBox>("Tool")->itemText(4).toStdString(), "K54");
  EXPECT_EQ(W<QComboBox>("Tool")->currentIndex(), 4);
  EXPECT_EQ(W<QComboBox>("LenDef")->currentText().toStdString(), "Shank");
  EXPECT_EQ(W<QLabel>("Label4")->text().toStdString(), "E4");
  EXPECT_EQ(W<QLabel>("ArbLab(0)")->text().toStdString(), "Stage 1:");
  EXPECT_EQ(Box("ArbD(2)")->text().toStdString(), "40");
  EXPECT_EQ(Box("ArbH(2)")->text().toStdString(), "25");
  EXPECT_EQ(Box("Para(0)")->toolTip().toStdString(), "E79");

  // Magazine number 0 edits the batch arbor: the name box shows its title and takes nothing.
  Form().SetMagazineNumber("0");
  EXPECT_TRUE(Box("ToolName")->isReadOnly());
  EXPECT_EQ(Text("ToolName"), "E50");
  EXPECT_FALSE(Box("Para(0)")->isEnabled());
  Form().SetMagazineNumber("2");
  EXPECT_FALSE(Box("ToolName")->isReadOnly());
  EXPECT_TRUE(Box("Para(0)")->isEnabled());
}

TEST_F(ToolEditerTest, ButtonFontsFollowTheSettings) {
  Edit(1, "BUTTON FONT SIZE=14\r\nBUTTON FONT BOLD=0\r\n");
  for (const char* name : {"Command1", "Command2", "OKB", "CanB", "NewB", "keepB"}) {
    EXPECT_EQ(W(name)->font().pointSize(), 14) << name;
    EXPECT_FALSE(W(name)->font().bold()) << name;
  }
  EXPECT_DOUBLE_EQ(W("ArbFlgB(0)")->font().pointSizeF(), 9.75);
  // The boxes keep the boxes' own size.
  EXPECT_EQ(Box("Para(0)")->font().pointSize(), 11);
}

TEST_F(ToolEditerTest, LabelsChecksAndBoxesFollowTheBoxSizeAndTheDrawingKeepsHalf) {
  for (const int size : {8, 12, 24}) {
    SCOPED_TRACE(size);
    state_ = AppState();
    ToolEditer& e = Edit(2, "TEXTBOX FONT SIZE=" + std::to_string(size) + "\r\n");
    for (const char* name :
         {"Para(0)", "ToolName", "Label4", "Label16", "Check1", "Tool", "LenDef", "ArbD(0)", "Pen"})
      EXPECT_EQ(W(name)->font().pointSize(), size) << name;
    // The section titles stay larger than the labels.
    EXPECT_GT(W("Label24")->font().pointSizeF(), size);
    // However large the fonts, the drawing keeps half the editor's width.
    e.resize(e.sizeHint().expandedTo(QSize(1200, 800)));
    QTest::qWait(30);
    const QWidget* content = e.view().parentWidget();
    EXPECT_GE(2 * e.view().width(), content->width() - 2) << content->width();
    // A window narrower than that scrolls rather than narrow the drawing.
    e.resize(600, 500);
    QTest::qWait(30);
    EXPECT_GE(2 * e.view().width(), content->width() - 2) << content->width();
    host_.reset();
  }
}

TEST_F(ToolEditerTest, BackgroundsAndLabelColoursFollowTheForm) {
  ToolEditer& e = Edit(1);
  const QColor buttonFace = QApplication::palette().color(QPalette::Button);
  auto base = [&](const char* name) { return Box(name)->palette().color(QPalette::Base); };
  auto ink = [&](const char* name) { return W(name)->palette().color(QPalette::WindowText); };
  EXPECT_EQ(base("Para(0)"), QColor(Qt::white));
  EXPECT_EQ(base("Para(1)"), buttonFace);  // R of a ball end mill follows D
  EXPECT_FALSE(Box("Para(1)")->isEnabled());
  EXPECT_EQ(ink("Label11"), QColor(0x808080));
  EXPECT_TRUE(W("Label19")->autoFillBackground());
  EXPECT_EQ(W("Label19")->palette().color(QPalette::Window), QColor(QRgb(kViewBackground)));

  auto* lenDef = W<QComboBox>("LenDef");
  emit lenDef->activated(3);
  EXPECT_EQ(ink("Label11"), QColor(Qt::black));
  EXPECT_EQ(base("ShNb"), QColor(Qt::white));
  EXPECT_TRUE(Box("ShNb")->isEnabled());
  EXPECT_EQ(W<QLabel>("Label27")->text().toStdString(), "E88");
  emit lenDef->activated(2);
  EXPECT_EQ(ink("Label11"), QColor(0x808080));
  EXPECT_EQ(base("ShNb"), buttonFace);

  // The T-T comment shows with its kind only, dark red and bold.
  QLabel* comment = W<QLabel>("txtT_ThrowComment");
  EXPECT_TRUE(comment->isHidden());
  emit W<QComboBox>("Tool")->activated(9);
  EXPECT_FALSE(comment->isHidden());
  EXPECT_EQ(comment->palette().color(QPalette::WindowText), QColor(192, 0, 0));
  EXPECT_TRUE(comment->font().bold());
  EXPECT_TRUE(e.isVisible());
}

TEST_F(ToolEditerTest, TabOrderIsTheDesigns) {
  ToolEditer& e = Edit(2);
  const Strings order = {
      "MagNo",      "ToolName",   "Tool",       "Para(0)",    "Para(1)",    "Para(2)",  "Para(3)",
      "Para(4)",    "Para(5)",    "Para(6)",    "Para(7)",    "LenDef",     "ShD",      "ShT",
      "Arbor",      "ArbD(0)",    "ArbH(0)",    "ArbD(1)",    "ArbH(1)",    "ArbD(2)",  "ArbH(2)",
      "ArbD(3)",    "ArbH(3)",    "Check1",     "Shift",      "Check2",     "Pen",      "Command1",
      "OKB",        "CanB",       "NewB",       "ViewScale",  "Dimensions", "ShN",      "Length",
      "ArbFlgB(0)", "ArbFlgB(1)", "ArbFlgB(2)", "ArbFlgB(3)", "keepB",      "Command2", "ShNb",
      "ShTb"};
  Strings chain;
  QWidget* w = e.control("MagNo");
  do {
    const std::string name = w->objectName().toStdString();
    if (std::find(order.begin(), order.end(), name) != order.end()) chain.push_back(name);
    w = w->nextInFocusChain();
  } while (w != e.control("MagNo"));
  EXPECT_EQ(chain, order);

  // Tab follows it past what is disabled: from R of the bull nose to L, past the derived E and F
  // and the unused angles.
  Focus(Box("Para(0)"));
  QTest::keyClick(Box("Para(0)"), Qt::Key_Tab);
  EXPECT_TRUE(QTest::qWaitFor([&] { return Box("Para(1)")->hasFocus(); }, 1000));
  QTest::keyClick(Box("Para(1)"), Qt::Key_Tab);
  EXPECT_TRUE(QTest::qWaitFor([&] { return Box("Para(6)")->hasFocus(); }, 1000));
}

TEST_F(ToolEditerTest, LargeFontsCutNoControl) {
  ToolEditer& e = Edit(2, "BUTTON FONT SIZE=48\r\n");
  for (QWidget* control : e.findChildren<QWidget*>()) {
    if (!control->isVisible()) continue;
    if (!qobject_cast<QAbstractButton*>(control) && !qobject_cast<QLabel*>(control) &&
        !qobject_cast<QComboBox*>(control))
      continue;
    EXPECT_GE(control->width(), control->sizeHint().width()) << control->objectName().toStdString();
    EXPECT_GE(control->height(), control->sizeHint().height())
        << control->objectName().toStdString();
  }
}

TEST_F(ToolEditerTest, OnAHalfSizedScreenEveryControlScrollsIntoReachAndTheDrawingFits) {
  // 1024 x 768 at a scale factor of 2 leaves 512 x 384 of the screen's points.
  ToolEditer& e = Edit(2);
  e.resize(512, 384);
  ASSERT_TRUE(QTest::qWaitFor([&] { return e.width() == 512 && e.height() == 384; }, 2000));
  QTest::qWait(50);
  auto* scroll = e.findChild<QScrollArea*>();
  ASSERT_NE(scroll, nullptr);
  const QWidget* content = scroll->widget();
  const QWidget* viewport = scroll->viewport();
  EXPECT_GE(scroll->horizontalScrollBar()->maximum(), content->width() - viewport->width());
  EXPECT_GE(scroll->verticalScrollBar()->maximum(), content->height() - viewport->height());
  for (const char* name : {"OKB", "CanB", "ViewScale", "Pen", "Command1", "ArbH(3)"}) {
    const QRect at(W(name)->mapTo(content, QPoint(0, 0)), W(name)->size());
    EXPECT_TRUE(content->rect().contains(at)) << name;
  }
  // The drawing, its tip at the bottom, lies within the height shown.
  const View& view = e.view();
  const int bottom = view.mapTo(content, QPoint(0, view.height())).y();
  EXPECT_LE(bottom, viewport->height());
  EXPECT_EQ(view.displayList().height, view.drawableSize().height());
}

TEST_F(ToolEditerTest, TheBatchArborsTitleIsShownWhole) {
  dir_.Write("Pelkano.msg", test::ReadAll(test::DataDir() + "Pelkano.msg"));
  Edit(1);
  Form().SetMagazineNumber("0");
  QLineEdit* name = Box("ToolName");
  const std::string title = state_.GetMsg("frmEditor", "Text50");
  ASSERT_GT(title.size(), kToolNameMax);
  EXPECT_EQ(name->text().toStdString(), title);
  EXPECT_GE(name->width(), name->fontMetrics().horizontalAdvance(name->text()));
  // A name typed again takes its twenty characters only.
  Form().SetMagazineNumber("2");
  EXPECT_EQ(name->maxLength(), static_cast<int>(kToolNameMax));
}

TEST_F(ToolEditerTest, TheDrawingGrowsWithTheWindow) {
  ToolEditer& e = Edit(2);
  View& view = e.view();
  e.resize(1100, 800);
  ASSERT_TRUE(QTest::qWaitFor([&] { return e.width() == 1100 && e.height() == 800; }, 2000));
  QTest::qWait(50);
  const QSize before = view.size();
  const DisplayList drawn = view.displayList();
  ASSERT_FALSE(drawn.primitives.empty());
  e.resize(1400, 1000);
  ASSERT_TRUE(QTest::qWaitFor([&] { return view.width() >= before.width() + 290; }, 2000));
  EXPECT_GE(view.height(), before.height() + 190);
  // The drawing is made anew for the new size.
  EXPECT_NE(view.displayList(), drawn);
  EXPECT_EQ(view.displayList().width, view.drawableSize().width());
  EXPECT_EQ(view.displayList().height, view.drawableSize().height());
}

// ---- typing ------------------------------------------------------------------------------------

TEST_F(ToolEditerTest, TypingReachesTheFormAndRedraws) {
  ToolEditer& e = Edit(1);
  const DisplayList before = e.view().displayList();
  ASSERT_FALSE(before.primitives.empty());
  TypeInto("Para(0)", "8");
  EXPECT_EQ(Form().Para[0].text(), "8");
  // The ball end mill's radius follows its diameter, and the drawing the new tool.
  EXPECT_EQ(Text("Para(1)"), "4");
  EXPECT_NE(e.view().displayList(), before);
  QTest::keyClicks(Box("Para(0)"), ".5");
  EXPECT_EQ(Form().Para[0].text(), "8.5");
  EXPECT_EQ(Box("Para(0)")->cursorPosition(), 3);
  EXPECT_EQ(Beeps(), 0);
  EXPECT_TRUE(platform_.messages.shown.empty());
}

TEST_F(ToolEditerTest, ACommaTypedIsShownAsThePointWhereItWasTyped) {
  Edit(1);
  TypeInto("Para(0)", "1,5");
  EXPECT_EQ(Text("Para(0)"), "1.5");
  EXPECT_EQ(Form().Para[0].text(), "1.5");
  QLineEdit* d = Box("Para(0)");
  d->setText("");
  TypeInto("Para(0)", "25");
  QTest::keyClick(d, Qt::Key_Left);
  QTest::keyClick(d, Qt::Key_Comma);
  EXPECT_EQ(Text("Para(0)"), "2.5");
  EXPECT_EQ(d->cursorPosition(), 2);
  // A second point: the box keeps its text, with a beep.
  const int beeps = Beeps();
  QTest::keyClick(d, Qt::Key_Comma);
  EXPECT_EQ(Text("Para(0)"), "2.5");
  EXPECT_EQ(Beeps(), beeps + 1);
}

TEST_F(ToolEditerTest, ADoubtIsAMarkBesideItsBoxAndALostStageIsGrey) {
  Edit(2);  // the bull-nose end mill with its holder
  QLineEdit* r = Box("Para(1)");
  EXPECT_EQ(WarningMark(r), nullptr);
  TypeInto("Para(1)", "7");
  QAction* mark = WarningMark(r);
  ASSERT_NE(mark, nullptr);
  EXPECT_TRUE(mark->isVisible());
  EXPECT_EQ(mark->toolTip().toStdString(), Form().Para[1].warning);
  EXPECT_FALSE(Form().Para[1].warning.empty());
  TypeInto("Para(1)", "2");
  EXPECT_FALSE(mark->isVisible());

  QLineEdit* d1 = Box("ArbD(1)");
  const QColor ink = d1->palette().color(QPalette::Text);
  TypeInto("ArbD(1)", "20");  // narrower than the first stage's 25
  EXPECT_EQ(d1->palette().color(QPalette::Text), QColor(0x808080));
  EXPECT_EQ(Box("ArbH(2)")->palette().color(QPalette::Text), QColor(0x808080));
  EXPECT_EQ(d1->toolTip().toStdString(), Form().ArbD[1].state.toolTip);
  TypeInto("ArbD(1)", "32");
  EXPECT_EQ(d1->palette().color(QPalette::Text), ink);
}

TEST_F(ToolEditerTest, RefusedKeysBeepAndChangeNothing) {
  ToolEditer& e = Edit(1);
  struct Case {
    const char* box;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  };
  const Case cases[] = {
      {"Para(0)", Qt::Key_A, Qt::NoModifier},        {"Para(0)", Qt::Key_Minus, Qt::NoModifier},
      {"Para(0)", Qt::Key_Space, Qt::NoModifier},    {"Para(0)", Qt::Key_V, Qt::ControlModifier},
      {"Para(0)", Qt::Key_B, Qt::ControlModifier},   {"Pen", Qt::Key_Period, Qt::NoModifier},
      {"Length", Qt::Key_Minus, Qt::NoModifier},     {"ToolName", Qt::Key_QuoteDbl, Qt::NoModifier},
      {"Para(0)", Qt::Key_Insert, Qt::ShiftModifier}};
  QApplication::clipboard()->setText("9x");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.box) + " " +
                 QKeySequence(c.key | c.modifiers).toString().toStdString());
    QLineEdit* box = Box(c.box);
    Focus(box);
    const std::string text = box->text().toStdString();
    const int beeps = Beeps();
    QTest::keyClick(box, c.key, c.modifiers);
    EXPECT_EQ(Beeps(), beeps + 1);
    EXPECT_EQ(box->text().toStdString(), text);
    EXPECT_TRUE(e.isVisible());
  }
  // Keys that type nothing pass without a sound: the cursor moves and Delete deletes.
  QLineEdit* d = Box("Para(0)");
  Focus(d);
  const int beeps = Beeps();
  QTest::keyClick(d, Qt::Key_Home);
  EXPECT_EQ(d->cursorPosition(), 0);
  QTest::keyClick(d, Qt::Key_End);
  QTest::keyClick(d, Qt::Key_Left);
  QTest::keyClick(d, Qt::Key_Delete);
  EXPECT_EQ(Form().Para[0].text(), "");
  QTest::keyClicks(d, "7");
  EXPECT_EQ(Form().Para[0].text(), "7");
  EXPECT_EQ(Beeps(), beeps);
}

TEST_F(ToolEditerTest, PasteIsRefusedWholeOrTakenWhole) {
  Edit(1);
  QLineEdit* d = Box("Para(0)");
  Focus(d);
  d->selectAll();
  QApplication::clipboard()->setText("1a");
  d->paste();
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(d->text().toStdString(), "6");
  EXPECT_EQ(Form().Para[0].text(), "6");

  QApplication::clipboard()->setText("12.5");
  d->selectAll();
  d->paste();
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(Form().Para[0].text(), "12.5");
  EXPECT_EQ(Text("Para(1)"), "6.25");

  // One character that arrives at once is checked too.
  d->end(false);
  d->insert("x");
  EXPECT_EQ(Beeps(), 2);
  EXPECT_EQ(d->text().toStdString(), "12.5");
}

// ---- leaving a box -----------------------------------------------------------------------------

TEST_F(ToolEditerTest, LeavingAnEmptyBoxAsksOnEveryAttemptAndKeepsTheFocus) {
  Edit(1);
  QLineEdit* d = Box("Para(0)");
  TypeInto("Para(0)", "");
  QTest::keyClick(d, Qt::Key_Backspace);
  ASSERT_EQ(Form().Para[0].text(), "");
  for (size_t attempt = 1; attempt <= 2; ++attempt) {
    platform_.messages.ExpectOk();
    QTest::keyClick(d, Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return platform_.messages.shown.size() == attempt; }, 1000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return d->hasFocus(); }, 1000));
    QTest::qWait(20);
    EXPECT_EQ(platform_.messages.shown.size(), attempt);
  }
  EXPECT_EQ(platform_.messages.texts(), (Strings{"M1", "M1"}));

  // A click elsewhere is one attempt too: one message, and the button is not pressed.
  platform_.messages.ExpectOk();
  QTest::mouseClick(W("OKB"), Qt::LeftButton);
  EXPECT_TRUE(QTest::qWaitFor([&] { return d->hasFocus(); }, 1000));
  EXPECT_EQ(platform_.messages.shown.size(), 3u);
  EXPECT_TRUE(Editor().isVisible());

  QTest::keyClicks(d, "7");
  QTest::keyClick(d, Qt::Key_Tab);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !d->hasFocus(); }, 1000));
  QTest::qWait(20);
  EXPECT_EQ(platform_.messages.shown.size(), 3u);
}

// ---- closing -----------------------------------------------------------------------------------

TEST_F(ToolEditerTest, CloseBoxCancelsAndShowsTheListAgain) {
  ToolEditer& e = Edit(1);
  TypeInto("Para(0)", "8");
  ASSERT_EQ(Form().Para[0].text(), "8");
  // The close box asks before it throws the edit away; No keeps the editor as it is.
  platform_.messages.Answer(MsgResult::No);
  e.close();
  EXPECT_TRUE(e.isVisible());
  EXPECT_FALSE(List().isVisible());
  EXPECT_EQ(Text("Para(0)"), "8");
  EXPECT_EQ(platform_.messages.shown.size(), 1u);
  platform_.messages.Answer(MsgResult::Yes);
  e.close();
  EXPECT_EQ(platform_.messages.shown.size(), 2u);
  EXPECT_FALSE(e.isVisible());
  EXPECT_TRUE(List().isVisible());
  EXPECT_FLOAT_EQ(state_.table.records[0].diameter, 6);
  // The editor holds the stored tool again.
  EXPECT_EQ(Text("Para(0)"), "6");
}

TEST_F(ToolEditerTest, EnterNeverStoresOrPressesAndEscapeCancels) {
  ToolEditer& e = Edit(1);
  TypeInto("Para(0)", "8");
  for (const char* name : {"OKB", "CanB", "Tool"}) {
    Focus(W(name));
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
      QTest::keyClick(W(name), key);
      EXPECT_TRUE(e.isVisible()) << name;
    }
  }
  EXPECT_FALSE(List().isVisible());
  EXPECT_FLOAT_EQ(state_.table.records[0].diameter, 6);
  EXPECT_EQ(Form().Para[0].text(), "8");
  // Enter in a box moves on as Tab does.
  QTest::keyClick(Box("Para(0)"), Qt::Key_Return);
  QWidget* next = W(Form().NextFocus("Para(0)").c_str());
  EXPECT_TRUE(QTest::qWaitFor([&] { return next->hasFocus(); }, 1000));
  EXPECT_FLOAT_EQ(state_.table.records[0].diameter, 6);
  // Escape, in a box or elsewhere, is the cancel button: it asks, then throws the edit away.
  for (QWidget* w : {static_cast<QWidget*>(Box("Para(0)")), W("Tool")}) {
    Reopen(1);
    TypeInto("Para(0)", "9");
    Focus(w);
    platform_.messages.Answer(MsgResult::Yes);
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_FALSE(Editor().isVisible()) << w->objectName().toStdString();
    EXPECT_TRUE(List().isVisible());
    EXPECT_FLOAT_EQ(state_.table.records[0].diameter, 6);
  }
}

TEST_F(ToolEditerTest, CancelAndEscapeRunNoCheckOfAnEmptyBox) {
  Start();
  for (const bool escape : {false, true}) {
    Reopen(1);
    TypeInto("Para(0)", "");
    QTest::keyClick(Box("Para(0)"), Qt::Key_Backspace);
    ASSERT_EQ(Form().Para[0].text(), "");
    // The only question is whether the edit may go; "not a number" would fail the script.
    platform_.messages.Answer(MsgResult::Yes);
    if (escape) {
      QTest::keyClick(Box("Para(0)"), Qt::Key_Escape);
    } else {
      QTest::mouseClick(W("CanB"), Qt::LeftButton);
    }
    QTest::qWait(20);
    EXPECT_FALSE(Editor().isVisible()) << escape;
    EXPECT_EQ(Text("Para(0)"), "6");
  }
  EXPECT_EQ(platform_.messages.shown.size(), 2u);
}

TEST_F(ToolEditerTest, TheEditorOpensWithTheFirstParameterSelected) {
  Edit(1);
  QLineEdit* d = Box("Para(0)");
  ASSERT_TRUE(QTest::qWaitFor([&] { return d->hasFocus(); }, 1000));
  EXPECT_EQ(d->selectedText().toStdString(), "6");
  // A digit typed at once replaces it.
  QTest::keyClicks(QApplication::focusWidget(), "20");
  EXPECT_EQ(Form().Para[0].text(), "20");
  // After a refused leave the box given back shows its text selected.
  TypeInto("Pen", "0");
  QTest::qWait(20);  // the diameter's check, queued when the focus went to the pen
  platform_.messages.ExpectOk();
  QTest::keyClick(Box("Pen"), Qt::Key_Tab);
  ASSERT_TRUE(QTest::qWaitFor([&] { return platform_.messages.shown.size() == 1; }, 1000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return Box("Pen")->hasFocus(); }, 1000));
  EXPECT_EQ(Box("Pen")->selectedText().toStdString(), "0");
}

TEST_F(ToolEditerTest, SelectAllAndPasteKeysWorkInEveryBox) {
  Edit(1);
  struct Case {
    const char* box;
    const char* clipboard;  // pasted by Ctrl+V after the select-all, null for typing "20"
    const char* after;
    int beeps;
  };
  const Case cases[] = {
      {"Para(0)", nullptr, "20", 0},
      {"ToolName", nullptr, "20", 0},
      {"ToolName", "END MILL", "END MILL", 0},
      {"Para(6)", "35.5", "35.5", 0},
      {"Para(6)", "3,5", "3.5", 0},  // a comma is the decimal point
      {"Para(6)", "3x5", "20", 1},   // the text from before, left as typed
  };
  for (const Case& c : cases) {
    QLineEdit* box = Box(c.box);
    Focus(box);
    box->deselect();
    box->end(false);
    if (c.clipboard == nullptr) {
      QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(box, "20");
    } else {
      QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(box, "20");
      QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
      QApplication::clipboard()->setText(c.clipboard);
      const int beeps = Beeps();
      QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
      EXPECT_EQ(Beeps(), beeps + c.beeps) << c.box << " " << c.clipboard;
    }
    EXPECT_EQ(box->text().toStdString(), c.after) << c.box;
    EXPECT_EQ(Form().FindText(c.box)->text(), c.after) << c.box;
  }
  // Shift+Insert is a paste through the same check.
  QApplication::clipboard()->setText("7");
  QLineEdit* d = Box("Para(0)");
  Focus(d);
  d->selectAll();
  QTest::keyClick(d, Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_EQ(Form().Para[0].text(), "7");
}

TEST_F(ToolEditerTest, ABoxsMenuOffersOnlyWhatTheBoxTakes) {
  Edit(1);
  // The visible entries of a box's context menu, read while it is open.
  const auto offered = [&](const char* name) {
    Strings entries;
    QLineEdit* box = Box(name);
    QTimer::singleShot(50, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (menu == nullptr) return;
      for (QAction* a : menu->actions()) {
        if (a->isVisible() && !a->isSeparator()) entries.push_back(a->objectName().toStdString());
      }
      menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(4, 4), box->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(box, &event);
    return entries;
  };
  QApplication::clipboard()->setText("x");
  const Strings magNo = offered("MagNo");
  EXPECT_EQ(magNo, (Strings{"edit-copy", "select-all"}));
  const Strings diameter = offered("Para(0)");
  EXPECT_EQ(std::count(diameter.begin(), diameter.end(), "edit-paste"), 0);
  EXPECT_EQ(std::count(diameter.begin(), diameter.end(), "select-all"), 1);
  QApplication::clipboard()->setText("12");
  const Strings again = offered("Para(0)");
  EXPECT_EQ(std::count(again.begin(), again.end(), "edit-paste"), 1);
  const Strings name = offered("ToolName");
  EXPECT_EQ(std::count(name.begin(), name.end(), "edit-paste"), 1);
  EXPECT_EQ(Beeps(), 0);
}

TEST_F(ToolEditerTest, OkStoresTheToolAndShowsItsRow) {
  ToolEditer& e = Edit(1);
  TypeInto("Para(0)", "8");
  QTest::mouseClick(W("OKB"), Qt::LeftButton);
  EXPECT_FALSE(e.isVisible());
  EXPECT_TRUE(List().isVisible());
  EXPECT_FLOAT_EQ(state_.table.records[0].diameter, 8);
  EXPECT_EQ(List().model().index(0, 2).data().toString().toStdString(), "8.0");
}

TEST_F(ToolEditerTest, ActivationRefillsTheHolderRowsButNotAfterItsOwnModalWindow) {
  ToolEditer& e = Edit(2);
  ASSERT_EQ(Text("ArbD(0)"), "25");
  Form().editArborD[0] = 99;
  // A modal window of the dialog's own (a message box) opening and closing is no activation.
  QDialog modal(&e);
  modal.setModal(true);
  modal.show();
  modal.activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !e.isActiveWindow(); }, 1000));
  modal.hide();
  e.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&e));
  QTest::qWait(20);
  EXPECT_EQ(Text("ArbD(0)"), "25");
  // Coming back from another window is.
  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  e.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&e));
  EXPECT_TRUE(QTest::qWaitFor([&] { return Text("ArbD(0)") == "99"; }, 1000));
}

// ---- lists, check boxes, the scroll bar --------------------------------------------------------

TEST_F(ToolEditerTest, WheelOverAListNotInUseChangesNothing) {
  Edit(1);
  auto* tool = W<QComboBox>("Tool");
  Focus(Box("Para(0)"));
  QWheelEvent wheel(QPointF(5, 5), tool->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(tool, &wheel);
  EXPECT_EQ(tool->currentIndex(), 1);
  EXPECT_EQ(Form().Tool.index(), 1);
  EXPECT_EQ(Text("Para(6)"), "20");
}

TEST_F(ToolEditerTest, ChecksAndTheHolderScrollBarGoThroughTheForm) {
  Edit(2);
  auto* check1 = W<QCheckBox>("Check1");
  ASSERT_FALSE(check1->isChecked());
  EXPECT_FALSE(Box("Shift")->isEnabled());
  // On the box itself: the widget is wider than its box and caption.
  const QPoint box(8, check1->height() / 2);
  QTest::mouseClick(check1, Qt::LeftButton, {}, box);
  EXPECT_TRUE(Form().Check1.checked());
  EXPECT_TRUE(check1->isChecked());
  EXPECT_TRUE(Box("Shift")->isEnabled());
  TypeInto("Shift", "-2");
  EXPECT_EQ(Form().Shift.text(), "-2");
  QTest::mouseClick(check1, Qt::LeftButton, {}, box);
  EXPECT_FALSE(check1->isChecked());
  EXPECT_EQ(Text("Shift"), "0");
  EXPECT_FALSE(Box("Shift")->isEnabled());

  // The holder rows show the stages from the scroll bar's value on.
  auto* vs1 = W<QAbstractSlider>("VS1");
  EXPECT_EQ(vs1->maximum(), 7);
  vs1->setValue(2);
  EXPECT_EQ(Form().VS1.value(), 2);
  EXPECT_EQ(W<QLabel>("ArbLab(0)")->text().toStdString(), "Stage 3:");
  EXPECT_EQ(Text("ArbD(0)"), "40");
}

// ---- the drawing -------------------------------------------------------------------------------

TEST_F(ToolEditerTest, WheelDragAndDoubleClickZoomTheDrawingThroughTheForm) {
  ToolEditer& e = Edit(2);
  View& view = e.view();
  const DisplayList drawn = view.displayList();
  ASSERT_FALSE(drawn.primitives.empty());
  const QPointF centre = QRectF(view.contentsRect()).center();
  const QPointF at = centre + QPointF(30, -50);
  QWheelEvent wheel(at, view.mapToGlobal(at), QPoint(), QPoint(0, 240), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&view, &wheel);
  EXPECT_DOUBLE_EQ(Form().viewZoom().factor, 1.5625);
  EXPECT_EQ(view.zoom().factor, Form().viewZoom().factor);
  // The point under the pointer stays there.
  const ViewPoint kept = view.zoom().Show({30, -50});
  EXPECT_NEAR(kept.x, 30, 1e-9);
  EXPECT_NEAR(kept.y, -50, 1e-9);

  const double dx = view.zoom().dx;
  const QPoint from = at.toPoint();
  QTest::mousePress(&view, Qt::LeftButton, {}, from);
  QTest::mouseMove(&view, from + QPoint(12, 7));
  QTest::mouseRelease(&view, Qt::LeftButton, {}, from + QPoint(12, 7));
  EXPECT_DOUBLE_EQ(view.zoom().dx, dx + 12);
  EXPECT_EQ(view.displayList(), drawn) << "zoom and pan draw nothing anew";

  QTest::mouseDClick(&view, Qt::LeftButton, {}, from);
  EXPECT_TRUE(view.zoom().fitted());
  EXPECT_TRUE(Form().viewZoom().fitted());
  EXPECT_EQ(Beeps(), 0);
}

TEST_F(ToolEditerTest, TheDimensionsBoxSitsBesideTheScaleAndDraws) {
  ToolEditer& e = Edit(2);
  auto* box = W<QCheckBox>("Dimensions");
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->isChecked());
  EXPECT_EQ(box->parentWidget(), W("ViewScale")->parentWidget());
  const auto dimensions = [&] {
    const auto& p = e.view().displayList().primitives;
    return std::count_if(p.begin(), p.end(),
                         [](const Primitive& q) { return q.op == PrimitiveOp::Dimension; });
  };
  EXPECT_EQ(dimensions(), 0);
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
  EXPECT_TRUE(Form().Dimensions.checked());
  EXPECT_GT(dimensions(), 0);
  EXPECT_TRUE(platform_.messages.shown.empty());
}

TEST_F(ToolEditerTest, TheFocusFollowsItsStageWhenTheHolderRowsScroll) {
  Edit(2);
  auto* vs1 = W<QAbstractSlider>("VS1");
  TypeInto("ArbH(3)", "7");  // stage 4
  vs1->setValue(2);
  QLineEdit* now = Box("ArbH(1)");
  ASSERT_TRUE(QTest::qWaitFor([&] { return now->hasFocus(); }, 1000));
  // Typing goes on where it stopped, in the same stage.
  QTest::keyClicks(now, "5");
  EXPECT_FLOAT_EQ(Form().editArborH[3], 75);
  EXPECT_FLOAT_EQ(Form().editArborH[1], 15);
  // Scrolled out of view, the stage takes the focus with it: a key goes into no stage.
  vs1->setValue(5);
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() != now; }, 1000));
  EXPECT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
  EXPECT_TRUE(platform_.messages.shown.empty());
}

TEST_F(ToolEditerTest, TheDrawingsMenuPrintsTheCurrentTool) {
  ToolEditer& e = Edit(2);
  test::ScriptedSheetPrinter printer;
  Form().SetSheetPrinter(&printer);
  View& view = e.view();
  EXPECT_EQ(view.contextMenuPolicy(), Qt::CustomContextMenu);
  view.customContextMenuRequested(QRectF(view.contentsRect()).center().toPoint());
  auto* menu = e.findChild<QMenu*>("ViewMenu");
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 1000));
  ASSERT_EQ(menu->actions().size(), 1);
  QAction* print = menu->actions()[0];
  EXPECT_EQ(print->objectName(), "mnuPrintTool");
  EXPECT_EQ(print->text().toStdString(), Form().mnuPrintTool.state.caption);
  EXPECT_TRUE(print->isEnabled());
  menu->close();
  print->trigger();
  ASSERT_EQ(printer.printed.size(), 1u);
  EXPECT_EQ(printer.printed[0].slots, std::vector<int>{1});
  EXPECT_EQ(printer.printed[0].fileName, "tools.ttl");
  Form().SetSheetPrinter(&List().sheetPrinter());
}

}  // namespace
}  // namespace pelkano
