// The list window with its real widgets, offscreen, in a fresh program folder; every message,
// file dialog and process start is answered by script.
#include "ui/list/tool_list.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDrag>
#include <QDropEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QUrl>
#include <QWindow>
#include <filesystem>
#include <memory>

#include "app/list_rows.h"
#include "app/startup.h"
#include "common/strings.h"
#include "settings/settings.h"
#include "support/list_test_texts.h"
#include "support/scripted_platform.h"
#include "support/temp_dir.h"
#include "ui/list/tool_list_model.h"
#include "ui/list/tool_list_view.h"
#include "ui/platform/qt_platform.h"

namespace pelkano {
namespace {

using test::ShownMessage;

// Two tools, a start magazine and a batch arbor.
constexpr const char* kTwoTools =
    "INI = MAGAZINE02\r\n"
    "ARBOR/40,60\r\n"
    "MAGAZINE01 = BAL/6,20,\"BALL 6\"\r\n"
    "             PEN/2\r\n"
    "MAGAZINE03 = TAP/1.5,3,25\r\n";

// No start magazine line: the reader leaves iniMagazine 0.
constexpr const char* kNoStart = "MAGAZINE05 = FLA/10,25\r\n";

// A format error on line 3 (no "/" after the kind).
constexpr const char* kBroken =
    "INI = MAGAZINE01\r\n"
    "MAGAZINE01 = BAL/6,20\r\n"
    "MAGAZINE02 = FLA 10,25\r\n"
    "MAGAZINE03 = FLA/8,20\r\n";

// Tests write Pelkano.INI first, then call Open, which replays the program start on a new window;
// after that the helpers reach the widgets by object name. GoogleTest builds a new fixture per
// test, so folder, state and scripted answers start fresh. A test that loops over cases has to
// reset state_, and where needed list_, platform_ and ended_, by itself.
class ToolListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Many tests close or hide the window. With Qt's default setting, the closing of the last
    // visible window would ask the application to quit in the middle of the test run.
    QApplication::setQuitOnLastWindowClosed(false);
    // The message file has to stand in the program folder before Open runs the start sequence. Its
    // short texts, such as "L21" or "M5M9", are what the tests compare captions and messages with;
    // the Japanese tests overwrite it before they open the window.
    dir_.Write("Pelkano.msg", test::kListTestMsg);
  }

  // Settings lines for [Files] (and anything else) before the window opens.
  void Ini(const std::string& text) { dir_.Write("Pelkano.INI", text); }
  // Writes the settings anew with just the [Files] section, so a test that needs more sections
  // reads the file back and appends to it, or calls Ini with the whole text. autoRead is a string
  // so that values such as "" and "no" can be tried too.
  void IniFile(const std::string& ttl, const char* autoRead = "1") {
    Ini("[Files]\r\nTTL File=" + ttl + "\r\nAuto Read=" + autoRead + "\r\n");
  }

  // The start sequence must fill state_ before the window is built on it. Load does the automatic
  // or command-line read before the window is shown, so a test that expects a message from that
  // read has to queue the answer before it calls Open. Without currentDir, relative names on the
  // command line start from the program folder.
  ToolList& Open(const std::string& commandLine = {}, const std::string& currentDir = {}) {
    // Functions that return a value can't use the ASSERT macros, which return nothing; hence
    // EXPECT here and in Find. The test goes on after such a failure.
    EXPECT_TRUE(RunStartSequence(state_, dir_.path(), platform_.messages));
    ToolListOptions options;
    options.commandLine = commandLine;
    options.currentDir = currentDir.empty() ? dir_.path() : currentDir;
    // Counting the calls in place of quitting lets a test check that the program was ended exactly
    // once, or not at all.
    options.endProgram = [this] { ++ended_; };
    // In a loop, the new window is constructed before the assignment destroys the previous one.
    // Tests that want the old window gone first call list_.reset().
    list_ = std::make_unique<ToolList>(state_, platform_.platform(), options);
    list_->Load();
    list_->show();
    // Sizes, the native window handle and mouse positions can be relied on once the window is
    // exposed, so no test touches the widgets before that.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(list_.get()));
    return *list_;
  }

  // Searches the whole widget tree for an object of type T with this name. A wrong name or type is
  // logged with the name and gives null back to the caller.
  template <class T>
  T* Find(const char* name) {
    T* w = list_->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  std::string Text(const char* lineEdit) { return Find<QLineEdit>(lineEdit)->text().toStdString(); }
  // QAbstractButton covers push buttons and check boxes alike, so "autoRead" can be clicked as
  // well as "Command4". It is a real mouse event at the middle of the widget, and a disabled
  // button does not react to it.
  void Click(const char* button) {
    QTest::mouseClick(Find<QAbstractButton>(button), Qt::LeftButton);
  }
  bool SaveEnabled() { return Find<QPushButton>("Command4")->isEnabled(); }
  int Rows() { return list_->model().rowCount(); }
  // Both numbers count from 0 and row is the place in the model as shown: without a filter,
  // magazine 3 is row 2; with one it can stand higher up.
  std::string Cell(int row, int column) {
    return list_->model().index(row, column).data().toString().toStdString();
  }
  std::vector<std::string> MessageTexts() const { return platform_.messages.texts(); }
  // A new Settings object is opened on the file for each question, so the answer is what reached
  // the disk and not what the window or state_ still holds.
  std::string Setting(const char* section, const char* key) const {
    return Settings(dir_.File("Pelkano.INI")).Peek(section, key);
  }

  // Members are destroyed in reverse order, so list_ goes before the platform_ and state_ it was
  // built on. Declaring it above them would leave the window working on destroyed objects while it
  // closes down.
  test::TempDir dir_;
  AppState state_;
  test::ScriptedPlatform platform_;
  std::unique_ptr<ToolList> list_;
  int ended_ = 0;
};

using Strings = std::vector<std::string>;

// ---- the window --------------------------------------------------------------------------------

TEST_F(ToolListTest, CaptionsFontsAndColumns) {
  // Four different sizes, 13, 15, 12 and 14, tell the assertions below which setting reached which
  // widget. Auto Read=0 keeps the table empty, which the last checks of this test count on.
  Ini("[Config]\r\nCOLUMNHEADER FONT SIZE=13\r\nTEXTBOX FONT SIZE=15\r\nLISTVIEW FONT SIZE=12\r\n"
      "BUTTON FONT SIZE=14\r\nBUTTON FONT BOLD=0\r\n[Files]\r\nAuto Read=0\r\n");
  ToolList& w = Open();
  // The platform shows the modified mark where the title's "[*]" stands.
  EXPECT_EQ(w.windowTitle().toStdString(), "Pelkano  ver_1.70    Tool List[*]");
  EXPECT_EQ(w.windowHandle()->title().toStdString(), "Pelkano  ver_1.70    Tool List");
  const std::pair<const char*, const char*> captions[] = {
      {"Label1", "L1"},     {"Label11", "L11"},  {"Label12", "L12"},  {"Label13", "L13"},
      {"aArbEditB", "L14"}, {"autoRead", "L15"}, {"Command1", "L21"}, {"Command2", "L22"},
      {"Command3", "L23"},  {"Command4", "L24"}, {"Command5", "L25"}, {"Command6", "L26"},
      {"Command7", "L27"},  {"Command8", "L28"}, {"Command9", "L29"}};
  for (auto [name, caption] : captions) {
    QWidget* widget = Find<QWidget>(name);
    // The "text" property is read through Qt's meta-object system, so labels, buttons and the
    // check box can be compared in one loop without a cast to their own classes.
    QString text = widget->property("text").toString();
    EXPECT_EQ(text.toStdString(), caption) << name;
  }
  const char* headings[] = {"No.", "Kind", "Dia", "Rad", "Name", "Arb", "Shift", "Pen", "Feed"};
  for (int c = 0; c < kListColumns; ++c)
    EXPECT_EQ(w.model().headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().toStdString(),
              headings[c]);

  EXPECT_EQ(Find<QLineEdit>("MagIni")->font().pointSize(), 15);
  EXPECT_EQ(Find<QLineEdit>("aArbType")->font().pointSize(), 15);
  EXPECT_EQ(w.listView().font().pointSize(), 12);
  EXPECT_EQ(w.listView().header()->font().pointSize(), 13);
  // Label11 takes the size of the column headings, 13 here, while the labels next to the boxes
  // take the text box size, as LabelsChecksAndBoxesFollowTheBoxSize checks.
  EXPECT_EQ(Find<QLabel>("Label11")->font().pointSize(), 13);
  for (const char* b : {"Command1", "Command4", "Command9"}) {
    EXPECT_EQ(Find<QPushButton>(b)->font().pointSize(), 14) << b;
    EXPECT_FALSE(Find<QPushButton>(b)->font().bold()) << b;
  }
  EXPECT_NE(Find<QWidget>("View"), nullptr);
  EXPECT_NE(Find<QPlainTextEdit>("Param"), nullptr);
  // Nothing read: no rows, nothing to save.
  EXPECT_EQ(Rows(), 0);
  EXPECT_FALSE(SaveEnabled());
  EXPECT_TRUE(platform_.messages.shown.empty());
}

// The widths of the other columns are collected at a window width of 900 and again at 1400 and
// must be equal, while the sum of the sections must fill the viewport both times. Together this
// proves that the added width goes into the name column.
TEST_F(ToolListTest, TheNameColumnTakesWhatTheOthersLeave) {
  IniFile(dir_.Write("a.ttl", kTwoTools));
  ToolList& w = Open();
  std::vector<int> before;
  for (QSize size : {QSize(900, 600), QSize(1400, 800)}) {
    w.resize(size);
    const QWidget* viewport = w.listView().viewport();
    const QHeaderView* header = w.listView().header();
    // A resize reaches the viewport later than the call. The limit is nine tenths of the new
    // width, 810 and then 1260, which leaves room for frame and scroll bar; in the second pass a
    // viewport from the 900 wide window can't fulfil it by accident.
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewport->width() > size.width() * 0.9; }, 2000));
    QTest::qWait(20);
    // Every column but the name keeps the width its texts need; the name takes the rest.
    std::vector<int> widths;
    int sum = 0;
    for (int c = 0; c < kListColumns; ++c) {
      if (c != kNameColumn) widths.push_back(header->sectionSize(c));
      sum += header->sectionSize(c);
    }
    EXPECT_EQ(sum, viewport->width()) << size.width();
    // The first pass has nothing to compare with yet; it just fills before for the second one.
    if (!before.empty()) {
      EXPECT_EQ(widths, before);
    }
    before = widths;
  }
  // In a wide window the name column is far wider than its twenty characters.
  EXPECT_GT(w.listView().header()->sectionSize(kNameColumn),
            QFontMetrics(w.listView().font()).horizontalAdvance(QString(30, 'M')));
  // The list takes the growth; the bottom area keeps its height.
  const int listHeight = w.listView().height();
  const int paramHeight = Find<QWidget>("Param")->height();
  w.resize(1400, 1000);
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.height() == 1000; }, 2000));
  // The window grows from 800 to 1000, so 200 pixels are to be shared out. The list has to take
  // more than 150 of them, and the parameter box none.
  EXPECT_GT(w.listView().height(), listHeight + 150);
  EXPECT_EQ(Find<QWidget>("Param")->height(), paramHeight);
  const QWidget* view = Find<QWidget>("View");
  EXPECT_EQ(view->width(), view->height());
}

// Opens the same tool file with small, large and very large fonts. The window must fit the
// available screen area, while buttons and labels keep at least the size their own hint asks for
// and the list keeps its least number of rows.
TEST_F(ToolListTest, LargeFontsStayOnTheScreenAndCutNoControl) {
  const std::string file = dir_.Write("a.ttl", kTwoTools);
  for (const char* size : {"9", "24", "48"}) {
    SCOPED_TRACE(size);
    // A new AppState makes the start sequence read this pass's settings from scratch, with nothing
    // left from the size before.
    state_ = AppState();
    std::string config = "[Config]\r\n";
    for (const char* key : {"COLUMNHEADER", "TEXTBOX", "LISTVIEW", "BUTTON"})
      config += std::string(key) + " FONT SIZE=" + size + "\r\n";
    Ini(config + "[Files]\r\nTTL File=" + file + "\r\nAuto Read=1\r\n");
    ToolList& w = Open();
    // Without a Magazine Max setting the table has 100 slots, and the list shows a row for a slot
    // whether it holds a tool or not. That is why a file with two tools gives 100 rows.
    ASSERT_EQ(Rows(), 100);
    const QSize available = w.screen()->availableGeometry().size();
    // The frame is fitted in once the window is shown.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return w.frameGeometry().width() <= available.width(); }, 1000));
    EXPECT_LE(w.frameGeometry().width(), available.width());
    EXPECT_LE(w.frameGeometry().height(), available.height());
    for (QWidget* control : w.findChildren<QWidget*>()) {
      // Just buttons (check boxes among them) and labels are measured, as their size hint is the
      // room their text needs. Boxes and lists can scroll, so a smaller size cuts nothing off
      // there.
      if (!qobject_cast<QAbstractButton*>(control) && !qobject_cast<QLabel*>(control)) continue;
      EXPECT_GE(control->width(), control->sizeHint().width())
          << control->objectName().toStdString();
      EXPECT_GE(control->height(), control->sizeHint().height())
          << control->objectName().toStdString();
    }
    ToolListView& view = w.listView();
    const int rowHeight = view.visualRect(w.model().index(0, 0)).height();
    // The height of the first row stands for all rows, so the product is the least viewport height
    // that shows kMinVisibleRows whole rows.
    EXPECT_GE(view.viewport()->height(), ToolListView::kMinVisibleRows * rowHeight);
    // The number column has to hold five digits even though this table ends at 100, because a
    // magazine can be set up with as many as 32767 slots.
    EXPECT_GE(view.header()->sectionSize(0), QFontMetrics(view.font()).horizontalAdvance("32767"));
  }
}

// Cells as wide as the columns get: a long name, large and negative values, a holder, a
// shift, a two-digit pen and a feed table.
constexpr const char* kWideTools =
    "INI = MAGAZINE01\r\n"
    "MAGAZINE01 = CUT/1234.567,-123.25,0,4,10,5,30,0,\"MMMMMMMMMMMMMMMMMMMM\"\r\n"
    "             LENGTH/50\r\n"
    "             ARBOR2/40,10,50,20\r\n"
    "             SHIFT/-1234.5\r\n"
    "             PEN/15\r\n"
    "             OPT-F(U)/500,1000,800\r\n"
    "MAGAZINE02 = BAL/16,20,\"BALL 16\"\r\n"
    "MAGAZINE03 = BUL/12,2,30\r\n"
    "             LENGTH/50\r\n"
    "             ARBOR3/40,10,50,20\r\n"
    "MAGAZINE04 = OVA/20,8,30\r\n"
    "             LENGTH/50\r\n"
    "             ARBOR/40,10,50,20\r\n";

// Opens the window ten times, for two message files and five sizes, and measures headings and
// cells with the fonts they are drawn in. The texts of kWideTools are chosen to be about as long
// as the columns ever have to hold.
TEST_F(ToolListTest, NoHeadingOrCellIsCutAtAnySizeInEitherLanguage) {
  const std::string file = dir_.Write("wide.ttl", kWideTools);
  for (const char* language : {"Pelkano.msg", "Pelkano_ja.msg"}) {
    // The program reads its texts from Pelkano.msg, so the language is changed by writing the
    // content of the other file under that name. This replaces the short test texts that SetUp put
    // there.
    dir_.Write("Pelkano.msg", test::ReadAll(test::DataDir() + language));
    for (const int size : {8, 12, 16, 20, 24}) {
      SCOPED_TRACE(std::string(language) + " " + std::to_string(size));
      // The old window goes first here, so it never works on the blank state that the next line
      // assigns.
      list_.reset();
      state_ = AppState();
      std::string config = "[Config]\r\n";
      for (const char* key : {"COLUMNHEADER", "LISTVIEW"})
        config += std::string(key) + " FONT SIZE=" + std::to_string(size) + "\r\n";
      Ini(config + "[Files]\r\nTTL File=" + file + "\r\nAuto Read=1\r\n");
      ToolList& w = Open();
      // kWideTools fills magazines 1 to 4. With fewer rows, the measuring below would pass without
      // having looked at the long texts.
      ASSERT_GE(Rows(), 4);
      w.resize(1400, 900);
      QTest::qWait(30);
      ToolListView& view = w.listView();
      const QHeaderView* header = view.header();
      const QFontMetrics headingFont(header->font());
      // The style leaves this margin on both sides of a heading, so it counts twice in the width
      // check below.
      const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
      for (int c = 0; c < kListColumns; ++c) {
        const QString heading = w.model().headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        EXPECT_LE(headingFont.horizontalAdvance(heading) + 2 * margin, header->sectionSize(c))
            << "heading " << c << " " << heading.toStdString();
        for (int row = 0; row < w.model().rowCount(); ++row) {
          const QModelIndex cell = w.model().index(row, c);
          const QString text = cell.data().toString();
          if (text.isEmpty()) continue;
          QFont font = view.font();
          // A cell can bring its own font, as changed rows do with bold type. Measuring it in the
          // view's font would then give too small a width.
          if (const QVariant f = cell.data(Qt::FontRole); f.isValid()) font = f.value<QFont>();
          // The text and the margins the style draws it within.
          const int textMargin =
              view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
          EXPECT_LE(QFontMetrics(font).horizontalAdvance(text) + 2 * textMargin,
                    header->sectionSize(c))
              << "row " << row << " column " << c << " " << text.toStdString();
        }
      }
    }
  }
}

// The parameter text is laid out by counting columns, with wide characters taken as two. That
// works just if the font really draws them twice as wide as a digit, so the test measures the
// translated labels in pixels.
TEST_F(ToolListTest, TheParameterTextsValuesLineUpInJapanese) {
  dir_.Write("Pelkano.msg", test::ReadAll(test::DataDir() + "Pelkano_ja.msg"));
  IniFile(dir_.Write("wide.ttl", kWideTools));
  ToolList& w = Open();
  const QFont font = Find<QPlainTextEdit>("Param")->font();
  EXPECT_EQ(font, ColumnFont());
  const QFontMetricsF m(font);
  const qreal column = m.horizontalAdvance(QLatin1Char('0'));
  // Which fonts are installed decides whether a wide character is exactly two digits wide. Where
  // it is not, the labels can't line up whatever the program does, so the test is skipped and not
  // failed.
  if (std::abs(m.horizontalAdvance(QString(QChar(0x5E95))) - 2 * column) > 0.01)
    GTEST_SKIP() << "no font on this system gives a wide character two columns";
  // Every label ends where its columns say, so the values after them start in one column.
  for (const char* key : {"Str40", "Str41", "Str42", "Str44", "Str46", "Str47", "Str87"}) {
    const std::string label = state_.GetMsg("String", key);
    // DisplayWidth gives the label's width in columns and column is the width of one digit. A
    // label of 10 columns must thus measure ten digits, give or take a hundredth of a pixel.
    EXPECT_NEAR(m.horizontalAdvance(QString::fromStdString(label)),
                static_cast<qreal>(DisplayWidth(label)) * column, 0.01)
        << key;
  }
  (void)w;
}

// One size far below and one far above the usual ones: a widget that ignored the setting and kept
// a size of its own could pass one round but not both.
TEST_F(ToolListTest, LabelsChecksAndBoxesFollowTheBoxSize) {
  for (const int size : {8, 24}) {
    SCOPED_TRACE(size);
    list_.reset();
    state_ = AppState();
    Ini("[Config]\r\nTEXTBOX FONT SIZE=" + std::to_string(size) + "\r\n[Files]\r\nAuto Read=0\r\n");
    Open();
    for (const char* name : {"Label1", "ToolFileName", "autoRead", "Label12", "MagIni", "Label13"})
      EXPECT_EQ(Find<QWidget>(name)->font().pointSize(), size) << name;
  }
}

TEST_F(ToolListTest, HeadingsTooNarrowEndInAnEllipsisAndShowTheirTextAsTip) {
  Ini("[Files]\r\nAuto Read=0\r\n");
  ToolList& w = Open();
  // header() returns the base class, while ShownText belongs to ToolListHeader. The cast is not
  // checked at run time, so it depends on the view having installed that header class.
  auto* header = static_cast<ToolListHeader*>(w.listView().header());
  for (int c = 0; c < kListColumns; ++c)
    EXPECT_EQ(w.model().headerData(c, Qt::Horizontal, Qt::ToolTipRole),
              w.model().headerData(c, Qt::Horizontal, Qt::DisplayRole));
  header->resizeSection(4, 400);
  EXPECT_EQ(header->ShownText(4), "Name");
  // Room for "Na" and 8 pixels more is too little for the four letters of "Name", so the header
  // has to shorten the text and end it in U+2026, the ellipsis.
  header->resizeSection(4, header->fontMetrics().horizontalAdvance("Na") + 8);
  EXPECT_TRUE(header->ShownText(4).endsWith(QChar(0x2026))) << header->ShownText(4).toStdString();
}

// Nothing was read or changed, so closing needs no question; no answer is queued.
// CloseBoxWithChangesAsks covers a window with changes.
TEST_F(ToolListTest, ClosingTheWindowEndsTheProgram) {
  Ini("[Files]\r\nAuto Read=0\r\n");
  ToolList& w = Open();
  w.close();
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(ended_, 1);
}

// ---- load: command line and automatic read -----------------------------------------------------

TEST_F(ToolListTest, CommandLineFileIsReadEvenWithoutAutoRead) {
  // The settings name another file and switch the automatic read off, so the rows found below can
  // have come from the command line alone.
  Ini("[Files]\r\nTTL File=/elsewhere/x.ttl\r\nAuto Read=0\r\n");
  std::filesystem::create_directory(dir_.File("work"));
  dir_.Write("work/a.ttl", kTwoTools);
  // The blanks around the name have to be cut off, and the name is joined to the current folder,
  // work, and not to the program folder. state_.workDir then holds that folder with a slash at its
  // end.
  Open("  a.ttl ", dir_.File("work"));
  EXPECT_EQ(Text("ToolFileName"), dir_.File("work/a.ttl"));
  EXPECT_EQ(state_.workDir, dir_.File("work/"));
  EXPECT_TRUE(state_.fileFromCommandLine);
  EXPECT_EQ(Rows(), 100);
  EXPECT_EQ(Cell(0, 1), "BAL");
  EXPECT_TRUE(SaveEnabled());
  // The file was read because it was named, but the check box still shows the setting, which the
  // command line leaves alone.
  EXPECT_FALSE(Find<QCheckBox>("autoRead")->isChecked());
}

// A full path is taken as it is, a bare name is joined to the current folder, and share and drive
// paths must not be taken for relative names. The file a.ttl exists. The missing b.ttl lies in an
// existing folder, so the user is asked a question, whereas the last two get a plain notice.
TEST_F(ToolListTest, CommandLineForms) {
  struct Case {
    std::string commandLine;
    std::string file;
    Strings messages;  // a missing file outside the program folder names its missing folder
  } cases[] = {
      {dir_.File("a.ttl"), dir_.File("a.ttl"), {}},
      {"b.ttl", dir_.File("b.ttl"), {"M5M9"}},
      {"\\\\server\\share\\a.ttl", "\\\\server\\share\\a.ttl", {"M6M10"}},
      {"C:\\TTL\\a.ttl", "C:\\TTL\\a.ttl", {"M6M10"}},
  };
  dir_.Write("a.ttl", kTwoTools);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commandLine);
    Ini("[Files]\r\nAuto Read=0\r\n");
    state_ = AppState();
    platform_.messages.shown.clear();
    // The read happens inside Open, so its answer must be waiting beforehand. The question is
    // answered with No, which keeps b.ttl from being created; the notice has just an Ok button.
    if (!c.messages.empty())
      platform_.messages.Answer(c.messages[0] == "M5M9" ? MsgResult::No : MsgResult::Ok);
    Open(c.commandLine);
    EXPECT_EQ(Text("ToolFileName"), c.file);
    EXPECT_TRUE(state_.fileFromCommandLine);
    EXPECT_EQ(MessageTexts(), c.messages);
  }
}

// An empty value counts as switched on, like "1", while "no" counts as off, like "0". The file
// name is shown in its box in all four cases, whether the file is read or not.
TEST_F(ToolListTest, AutoReadSetting) {
  struct Case {
    const char* autoRead;
    bool checked;
    int rows;
  } cases[] = {{"1", true, 100}, {"0", false, 0}, {"", true, 100}, {"no", false, 0}};
  const std::string file = dir_.Write("a.ttl", kTwoTools);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.autoRead);
    IniFile(file, c.autoRead);
    state_ = AppState();
    Open();
    EXPECT_EQ(Text("ToolFileName"), file);
    EXPECT_FALSE(state_.fileFromCommandLine);
    EXPECT_EQ(Find<QCheckBox>("autoRead")->isChecked(), c.checked);
    EXPECT_EQ(Rows(), c.rows);
    // Save is enabled by the automatic read when there is more than one row.
    // OneSlotFileReadAtStartLeavesSaveDisabledUntilReadAgain looks at the limit itself.
    EXPECT_EQ(SaveEnabled(), c.rows > 1);
  }
  EXPECT_TRUE(platform_.messages.shown.empty());
}

// No settings file is written before Open, so the start uses its defaults and records them in the
// file. A missing default file gives no message here, unlike a missing file named on the command
// line.
TEST_F(ToolListTest, FirstStartWithTheDefaultFileMissingIsSilent) {
  ToolList& w = Open();
  (void)w;
  EXPECT_EQ(Text("ToolFileName"), "C:\\MIRDASHSIM\\Atc.ttl");
  EXPECT_EQ(Setting("Files", "TTL File"), "C:\\MIRDASHSIM\\Atc.ttl");
  EXPECT_EQ(Setting("Files", "Auto Read"), "1");
  EXPECT_TRUE(platform_.messages.shown.empty());
  EXPECT_FALSE(SaveEnabled());
}

// With one slot the automatic read ends with one row, which is not more than one, so Save stays
// disabled. The read button has no such condition and enables it for the same file.
TEST_F(ToolListTest, OneSlotFileReadAtStartLeavesSaveDisabledUntilReadAgain) {
  const std::string file = dir_.Write("a.ttl", "INI = MAGAZINE01\r\nMAGAZINE01 = FLA/10,25\r\n");
  Ini("[Config]\r\nMagazine Max=1\r\n[Files]\r\nTTL File=" + file + "\r\nAuto Read=1\r\n");
  Open();
  EXPECT_EQ(Rows(), 1);
  EXPECT_FALSE(SaveEnabled());
  Click("Command2");
  EXPECT_TRUE(SaveEnabled());
}

// ---- rows --------------------------------------------------------------------------------------

TEST_F(ToolListTest, ReadShowsRowsStartMagazineAndBatchArbor) {
  IniFile(dir_.Write("a.ttl", kTwoTools));
  ToolList& w = Open();
  ASSERT_EQ(Rows(), 100);
  EXPECT_EQ(Cell(0, 0), "1");
  EXPECT_EQ(Cell(99, 0), "100");
  EXPECT_EQ(w.model().index(99, 0).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
            Qt::AlignRight | Qt::AlignVCenter);
  // BAL/6,20 shows 6.0 under Dia and 3.0 under Rad, and its PEN/2 line a 2 under Pen. TAP/1.5,3,25
  // leaves Dia empty and shows 1.5 under Rad. Magazine 2 is not in the file, so its row has
  // nothing but its number.
  const Strings row1 = {"1", "BAL", "6.0", "3.0", "BALL 6", "", "", "2", ""};
  const Strings row3 = {"3", "TAP", "", "1.5", "", "", "", "", ""};
  for (int c = 0; c < kListColumns; ++c) {
    EXPECT_EQ(Cell(0, c), row1[c]) << c;
    EXPECT_EQ(Cell(2, c), row3[c]) << c;
    EXPECT_EQ(Cell(1, c), c == 0 ? "2" : "") << c;
  }
  EXPECT_EQ(Text("MagIni"), "2");
  EXPECT_EQ(Text("aArbType"), "Stepped");
  // INI = MAGAZINE02 also decides which row is selected after a read. Row numbers count from 1 and
  // curSlot from 0, hence 2 here and 1 on the next line.
  EXPECT_EQ(w.listView().SelectedRowNumber(), 2);
  EXPECT_EQ(state_.table.curSlot, 1);
  EXPECT_EQ(w.ParamText(), "");  // row 2 is empty
}

// The second file has neither a start magazine nor a batch arbor line. Everything that came from
// the first file must go: the box becomes empty, the arbor text falls back to NoBatch, and no row
// is selected, which SelectedRowNumber tells as 0.
TEST_F(ToolListTest, ReadWithoutStartMagazineShowsTheNewFile) {
  const std::string first = dir_.Write("a.ttl", kTwoTools);
  const std::string second = dir_.Write("b.ttl", kNoStart);
  IniFile(first);
  ToolList& w = Open();
  ASSERT_EQ(Cell(0, 1), "BAL");
  Find<QLineEdit>("ToolFileName")->setText(QString::fromStdString(second));
  Click("Command2");
  EXPECT_EQ(Cell(0, 1), "");
  EXPECT_EQ(Cell(4, 1), "FLA");
  EXPECT_EQ(Text("MagIni"), "");
  EXPECT_EQ(Text("aArbType"), "NoBatch");
  EXPECT_EQ(w.listView().SelectedRowNumber(), 0);
  EXPECT_EQ(w.ParamText(), "");
  EXPECT_TRUE(platform_.messages.shown.empty());
}

TEST_F(ToolListTest, RowClickShowsTheParametersOfThatSlot) {
  IniFile(dir_.Write("a.ttl", kTwoTools));
  ToolList& w = Open();
  ToolListView& view = w.listView();
  const QModelIndex third = w.model().index(2, 0);
  // visualRect gives the place relative to the visible part, so the row has to be scrolled into
  // view or the click could land outside it. Item views take mouse events on their viewport, which
  // is why the click goes there.
  view.scrollTo(third);
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(third).center());
  EXPECT_EQ(view.SelectedRowNumber(), 3);
  EXPECT_EQ(w.SelectedItem(), 3);
  EXPECT_EQ(state_.table.curSlot, 2);
  // The first check ties the window to MakeParamString, the second pins down the layout itself:
  // TAP/1.5,3,25 puts 0.0 behind a40, 3.0 behind a41 and 25.0 behind a42, with the first two on
  // one line.
  EXPECT_EQ(w.ParamText(), MakeParamString(state_.table.records[2], state_.texts));
  EXPECT_EQ(Find<QPlainTextEdit>("Param")->toPlainText().toStdString(),
            "a40        0.0a41        3.0\na42       25.0\n\n");
  // The keys move the selection as a click does.
  QTest::keyClick(&view, Qt::Key_Up);
  EXPECT_EQ(state_.table.curSlot, 1);
  EXPECT_EQ(w.ParamText(), "");
  QTest::keyClick(&view, Qt::Key_Up);
  EXPECT_EQ(w.ParamText(), MakeParamString(state_.table.records[0], state_.texts));
}

// The window is activated again twice by way of a second window. While startingUp is set,
// activation must leave the parameter text alone; once it is cleared, activation shows the slot of
// the selected row, and curSlot moves from 1 to 0 with it.
TEST_F(ToolListTest, ActivationShowsTheSelectedSlotAgain) {
  IniFile(dir_.Write("a.ttl", kTwoTools));
  ToolList& w = Open();
  QWidget other;
  other.show();
  auto activate = [](QWidget& window) {
    // Activation is a request to the window system and takes effect later, so the outcome has to
    // be waited for before the next step.
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
  };
  ASSERT_TRUE(activate(w));
  // A row selected by the program is no click: the parameter text stays until activation.
  w.SelectRow(1);
  EXPECT_EQ(w.ParamText(), "");
  state_.flags.startingUp = true;
  ASSERT_TRUE(activate(other));
  ASSERT_TRUE(activate(w));
  EXPECT_EQ(w.ParamText(), "");
  state_.flags.startingUp = false;
  ASSERT_TRUE(activate(other));
  ASSERT_TRUE(activate(w));
  EXPECT_EQ(w.SelectedItem(), 1);
  EXPECT_EQ(state_.table.curSlot, 0);
  EXPECT_EQ(w.ParamText(), MakeParamString(state_.table.records[0], state_.texts));
}

// Changes the table directly and then asks the window to show it. The refresh calls must display
// what is in state_ and not read the file again, which would wipe the new tool.
TEST_F(ToolListTest, RefreshAfterAChangeKeepsTheTableAndShowsIt) {
  IniFile(dir_.Write("a.ttl", kTwoTools));
  ToolList& w = Open();
  w.NewDataSet(1);
  // RefreshRow counts from 0, so 1 means magazine 2, whose cells are checked next. SelectRow
  // further down takes the magazine number, counted from 1.
  w.RefreshRow(1);
  EXPECT_EQ(Cell(1, 1), "BAL");
  EXPECT_EQ(Cell(1, 2), "10.0");
  state_.table.batchArborKind = 3;
  state_.table.iniMagazine = 3;
  w.RefreshToolList();
  EXPECT_EQ(Text("aArbType"), "PerStage");
  EXPECT_EQ(Text("MagIni"), "3");
  w.SelectRow(3);
  EXPECT_EQ(w.listView().SelectedRowNumber(), 3);
  w.SelectRow(101);  // beyond the rows: ignored
  EXPECT_EQ(w.listView().SelectedRowNumber(), 3);
}

// 32767 is the highest value of a signed 16-bit number. The tool is put into the last slot to
// check that number, cells, start magazine and selection still work at that end of the table.
TEST_F(ToolListTest, FullMagazineOf32767Slots) {
  Ini("[Config]\r\nMagazine Max=32767\r\n[Files]\r\nAuto Read=0\r\n");
  ToolList& w = Open();
  ToolRecord& last = state_.table.records.back();
  last.kind = kKindFla;
  last.diameter = 12;
  state_.table.iniMagazine = 32767;
  w.RefreshToolList();
  w.SelectRow(32767);
  ASSERT_EQ(Rows(), 32767);
  EXPECT_EQ(Cell(32766, 0), "32767");
  EXPECT_EQ(Cell(32766, 2), "12.0");
  EXPECT_EQ(Text("MagIni"), "32767");
  EXPECT_EQ(w.listView().SelectedRowNumber(), 32767);
  // Selecting a row far down has to scroll it into view as well, so its rectangle must overlap the
  // visible part of the list.
  EXPECT_TRUE(w.listView()
                  .visualRect(w.model().index(32766, 0))
                  .intersects(w.listView().viewport()->rect()));
}

// ---- read failures -----------------------------------------------------------------------------

TEST_F(ToolListTest, ReadFailureMessages) {
  // A case without an answer expects a message that has just an Ok button. created tells whether
  // the file exists afterwards, which for the format error it did from the start.
  struct Case {
    const char* what;
    std::string file;
    std::optional<MsgResult> answer;
    ShownMessage message;
    bool created;
    int rows;  // rows shown afterwards (the start file had none)
  } cases[] = {
      {"folder missing",
       dir_.File("nowhere/a.ttl"),
       std::nullopt,
       {"M6M10", MsgIcon::Exclamation, MsgButtons::Ok, ""},
       false,
       0},
      {"file missing, answered No",
       dir_.File("new.ttl"),
       MsgResult::No,
       {"M5M9", MsgIcon::Question, MsgButtons::YesNo, "Pelkano"},
       false,
       0},
      {"file missing, answered Yes",
       dir_.File("new.ttl"),
       MsgResult::Yes,
       {"M5M9", MsgIcon::Question, MsgButtons::YesNo, "Pelkano"},
       true,
       100},
      {"format error",
       dir_.Write("broken.ttl", kBroken),
       std::nullopt,
       {"M7\r\nM33 3", MsgIcon::Exclamation, MsgButtons::Ok, ""},
       true,
       100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Ini("[Files]\r\nAuto Read=0\r\n");
    state_ = AppState();
    platform_.messages.shown.clear();
    Open();
    // Open reads nothing with Auto Read=0, so the answer can be queued here; it is used up by the
    // click on the read button.
    platform_.messages.Answer(c.answer.value_or(MsgResult::Ok));
    Find<QLineEdit>("ToolFileName")->setText(QString::fromStdString(c.file));
    Click("Command2");
    ASSERT_EQ(platform_.messages.shown.size(), 1u);
    const ShownMessage& m = platform_.messages.shown[0];
    EXPECT_EQ(m.text, c.message.text);
    EXPECT_EQ(m.icon, c.message.icon);
    EXPECT_EQ(m.buttons, c.message.buttons);
    EXPECT_EQ(m.title, c.message.title);
    EXPECT_EQ(FileExists(c.file), c.created);
    EXPECT_EQ(Rows(), c.rows);
    EXPECT_EQ(SaveEnabled(), c.rows > 0);
    // One case answers Yes and so creates new.ttl. Removing it after every pass lets a case that
    // needs the file missing stand anywhere in the list; where there is no such file, remove does
    // nothing.
    std::filesystem::remove(dir_.File("new.ttl"));
  }
}

// A fault in the file does not throw away what stands before it. The lines read so far replace the
// old table, so the TAP of the first file is gone and the BAL of the broken one is shown.
TEST_F(ToolListTest, FormatErrorShowsWhatWasReadAndMarksTheFileForeign) {
  IniFile(dir_.Write("a.ttl", kTwoTools));
  Open();
  ASSERT_EQ(Cell(2, 1), "TAP");
  // The broken file carries this program's header mark; the fault still makes it foreign.
  const std::string broken =
      dir_.Write("broken.ttl", std::string("#****     edited with Pelkano   ****\r\n") + kBroken);
  Find<QLineEdit>("ToolFileName")->setText(QString::fromStdString(broken));
  platform_.messages.ExpectOk();
  Click("Command2");
  EXPECT_EQ(MessageTexts(), Strings{"M7\r\nM33 4"});
  EXPECT_EQ(Cell(0, 1), "BAL");
  EXPECT_EQ(Cell(2, 1), "");  // line 5 was never read
  EXPECT_TRUE(state_.table.foreignFile);
  EXPECT_EQ(Text("MagIni"), "1");
}

// ---- browse ------------------------------------------------------------------------------------

TEST_F(ToolListTest, BrowseRequestAndCancel) {
  const std::string file = dir_.Write("a.ttl", kTwoTools);
  IniFile(file);
  ToolList& w = Open();
  const ToolRecord before = state_.table.records[0];
  // An empty answer stands for a dialog that was cancelled. Name box and table must then stay as
  // they were, which is why a copy of the first record was kept.
  platform_.files.Answer(std::nullopt);
  Click("Command1");
  ASSERT_EQ(platform_.files.requests.size(), 1u);
  const FileDialogRequest& r = platform_.files.requests[0];
  EXPECT_EQ(r.title, "M2");
  ASSERT_EQ(r.filters.size(), 2u);
  EXPECT_EQ(r.filters[0].description, "M3 (*.TTL)");
  EXPECT_EQ(r.filters[0].pattern, "*.TTL");
  EXPECT_EQ(r.filters[1].description, "M3 (*.*)");
  EXPECT_EQ(r.filters[1].pattern, "*.*");
  EXPECT_EQ(r.defaultExtension, ".TTL");
  EXPECT_EQ(r.initialFile, file);
  // dir_.path() ends with a separator, which is missing from a folder taken out of a full file
  // name. For a bare name, further down, the program folder is handed over with its separator.
  EXPECT_EQ(r.initialFolder, dir_.path().substr(0, dir_.path().size() - 1));
  EXPECT_EQ(Text("ToolFileName"), file);
  EXPECT_EQ(state_.table.records[0], before);
  EXPECT_EQ(w.model().rowCount(), 100);

  // A name without a folder starts in the program folder; a chosen file is read at once.
  Find<QLineEdit>("ToolFileName")->setText("plain.ttl");
  const std::string other = dir_.Write("b.ttl", kNoStart);
  platform_.files.Answer(other);
  Click("Command1");
  EXPECT_EQ(platform_.files.requests[1].initialFolder, dir_.path());
  EXPECT_EQ(Text("ToolFileName"), other);
  EXPECT_EQ(Cell(4, 1), "FLA");
}

// Setting the text alone reads nothing; it is the Return key in the box that must do the same as
// the read button.
TEST_F(ToolListTest, EnterInTheFileNameBoxReads) {
  Ini("[Files]\r\nAuto Read=0\r\n");
  Open();
  const std::string file = dir_.Write("a.ttl", kTwoTools);
  QLineEdit* box = Find<QLineEdit>("ToolFileName");
  box->setText(QString::fromStdString(file));
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_EQ(Rows(), 100);
  EXPECT_EQ(Cell(2, 1), "TAP");
}

// A single local file with the tool file extension, in upper or lower case, is accepted. Anything
// else must be refused twice, when the drag enters and again at the drop, and must leave table and
// file name as they were.
TEST_F(ToolListTest, DroppedToolFileIsReadAsIfChosen) {
  const std::string upper = dir_.Write("drop.TTL", kTwoTools);
  const std::string lower = dir_.Write("drop.ttl", kNoStart);
  const std::string text = dir_.Write("notes.txt", kTwoTools);
  struct Case {
    const char* what;
    QList<QUrl> urls;
    std::string read;  // empty: refused, nothing read
  } cases[] = {
      {"upper-case extension", {QUrl::fromLocalFile(QString::fromStdString(upper))}, upper},
      {"lower-case extension", {QUrl::fromLocalFile(QString::fromStdString(lower))}, lower},
      {"another kind of file", {QUrl::fromLocalFile(QString::fromStdString(text))}, ""},
      {"two files",
       {QUrl::fromLocalFile(QString::fromStdString(upper)),
        QUrl::fromLocalFile(QString::fromStdString(lower))},
       ""},
      {"not a local file", {QUrl("http://example.com/a.TTL")}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Ini("[Files]\r\nAuto Read=0\r\n");
    state_ = AppState();
    ToolList& w = Open();
    QMimeData mime;
    mime.setUrls(c.urls);
    const QPoint at = w.listView().geometry().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &enter);
    EXPECT_EQ(enter.isAccepted(), !c.read.empty());
    // The drop is sent even after a refused enter, so the drop handler is seen to check the data
    // by itself.
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &drop);
    if (c.read.empty()) {
      QCoreApplication::processEvents();  // a queued read would run here
      EXPECT_EQ(Rows(), 0);
      EXPECT_EQ(Text("ToolFileName"), "C:\\MIRDASHSIM\\Atc.ttl");
    } else {
      // An accepted drop queues the read instead of doing it inside the event, so the rows appear
      // a little later.
      EXPECT_TRUE(QTest::qWaitFor([&] { return Rows() == 100; }, 2000));
      EXPECT_EQ(Text("ToolFileName"), c.read);
      // The two files are told apart by their content: kTwoTools has a BAL in magazine 1, index 0,
      // and kNoStart a FLA in magazine 5, index 4.
      EXPECT_EQ(state_.table.records[c.read == upper ? 0 : 4].kind,
                c.read == upper ? kKindBal : kKindFla);
    }
  }
  EXPECT_TRUE(platform_.messages.shown.empty());
}

// ---- save and exit, cancel and exit ------------------------------------------------------------

TEST_F(ToolListTest, SaveAndExitWritesFileAndSettingsAndOffersTheEditor) {
  // The blank, the semicolon and the shell characters in the name must reach the editor unchanged,
  // as a single argument, so the command can't be put together as one line of text.
  const std::string file = dir_.Write("a b;$(x).ttl", kTwoTools);
  IniFile(file);
  // Ini replaces the whole file, so the [Files] section that IniFile wrote is read back and the
  // editor line is appended to it.
  Ini(dir_.Read("Pelkano.INI") + "[Exe]\r\nText Editer=\"/opt/my editor\" --new\r\n");
  ToolList& w = Open();
  // The blanks around the name must be cut off before saving; otherwise another file would be
  // written, and the setting checked below would hold the blanks.
  Find<QLineEdit>("ToolFileName")->setText(QString::fromStdString(" " + file + " "));
  Find<QCheckBox>("autoRead")->setChecked(false);
  platform_.messages.Answer(MsgResult::Yes);
  Click("Command4");

  const std::string saved = dir_.Read("a b;$(x).ttl");
  EXPECT_NE(saved.find("edited with Pelkano"), std::string::npos) << saved;
  EXPECT_NE(saved.find("INI = MAGAZINE02"), std::string::npos) << saved;
  EXPECT_NE(saved.find("MAGAZINE03 = TAP/1.5,3,25"), std::string::npos) << saved;
  EXPECT_TRUE(FileExists(dir_.File("a b;$(x)_org1.TTL")));  // it came from elsewhere
  EXPECT_EQ(Setting("Files", "TTL File"), file);
  EXPECT_EQ(Setting("Files", "Auto Read"), "0");
  ASSERT_EQ(platform_.messages.shown.size(), 1u);
  EXPECT_EQ(platform_.messages.shown[0].text, "M11M12");
  EXPECT_EQ(platform_.messages.shown[0].icon, MsgIcon::Question);
  EXPECT_EQ(platform_.messages.shown[0].buttons, MsgButtons::YesNo);
  EXPECT_EQ(platform_.messages.shown[0].title, "Pelkano");
  ASSERT_EQ(platform_.processes.started.size(), 1u);
  EXPECT_EQ(platform_.processes.started[0].program, "/opt/my editor");
  // The quotes in the setting keep "/opt/my editor" together as the program. What follows them,
  // --new, comes first among the arguments and the tool file last.
  EXPECT_EQ(platform_.processes.started[0].args, (Strings{"--new", file}));
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(ended_, 1);
}

// Whatever the editor question leads to, the file is already saved, so the program ends once in
// all three cases, even when no editor can be started.
TEST_F(ToolListTest, SaveAndExitEditorAnswers) {
  struct Case {
    const char* what;
    MsgResult answer;
    bool startSucceeds;
    Strings messages;
    size_t starts;
  } cases[] = {
      {"No starts nothing", MsgResult::No, true, {"M11M12"}, 0},
      {"Yes starts the editor", MsgResult::Yes, true, {"M11M12"}, 1},
      // Then the desktop's own choice is tried, and only then is the failure told.
      {"nothing that can start", MsgResult::Yes, false, {"M11M12", "cannot start"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = dir_.Write("a.ttl", kTwoTools);
    IniFile(file);
    state_ = AppState();
    platform_ = {};
    ended_ = 0;
    platform_.processes.succeed = c.startSucceeds;
    Open();
    platform_.messages.Answer(c.answer);
    // Answers are used in the order they are queued: first the one to the editor question, then
    // the Ok for the message that nothing could be started.
    if (!c.startSucceeds) platform_.messages.ExpectOk();
    Click("Command4");
    Strings shown = MessageTexts();
    // The failure text names both commands that were tried. It is reduced to a fixed word if both
    // names are in it, so the test does not depend on the rest of the wording; if one is missing,
    // the comparison below fails and shows the text.
    if (shown.size() == 2 && shown[1].find("\"Notepad.exe\"") != std::string::npos &&
        shown[1].find("xdg-open") != std::string::npos)
      shown[1] = "cannot start";
    EXPECT_EQ(shown, c.messages);
    ASSERT_EQ(platform_.processes.started.size(), c.starts);
    if (c.starts) {
      EXPECT_EQ(platform_.processes.started[0].program, "Notepad.exe");
      EXPECT_EQ(platform_.processes.started[0].args, Strings{file});
    }
    // The editor setting is read (and so written) whatever the answer.
    EXPECT_EQ(Setting("Exe", "Text Editer"), "Notepad.exe");
    EXPECT_EQ(ended_, 1);
  }
}

// For a file given on the command line, saving ends the program without the editor question. The
// editor setting is then not even looked up, so no default for it appears in the settings file,
// unlike in SaveAndExitEditorAnswers.
TEST_F(ToolListTest, SaveAndExitOfACommandLineFileAsksNothing) {
  dir_.Write("a.ttl", kTwoTools);
  Open("a.ttl");
  Click("Command4");
  EXPECT_TRUE(platform_.messages.shown.empty());
  EXPECT_TRUE(platform_.processes.started.empty());
  EXPECT_NE(dir_.Read("a.ttl").find("edited with Pelkano"), std::string::npos);
  EXPECT_EQ(Setting("Exe", "Text Editer"), "");
  EXPECT_EQ(ended_, 1);
}

TEST_F(ToolListTest, FailingSaveKeepsTheWindowOpen) {
  const std::string file = dir_.Write("a.ttl", kTwoTools);
  IniFile(file);
  ToolList& w = Open();
  // A folder that bears the name of the tool file makes the write fail on any system, without a
  // need to change access rights.
  std::filesystem::create_directory(dir_.File("folder.ttl"));
  Find<QLineEdit>("ToolFileName")->setText(QString::fromStdString(dir_.File("folder.ttl")));
  const auto before = state_.table.records;
  platform_.messages.ExpectOk();
  Click("Command4");
  ASSERT_EQ(platform_.messages.shown.size(), 1u);
  const ShownMessage& m = platform_.messages.shown[0];
  // rfind with position 0 asks whether the text begins with "M30" and a line break. These are 5
  // characters, so a longer text means that a reason follows.
  EXPECT_EQ(m.text.rfind("M30\r\n", 0), 0u) << m.text;
  EXPECT_GT(m.text.size(), 5u) << "the reason is missing";
  EXPECT_EQ(m.icon, MsgIcon::Exclamation);
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(ended_, 0);
  EXPECT_EQ(state_.table.records, before);
  // A failed save must not record the new name, or the next start would try to read a file that
  // was never written.
  EXPECT_EQ(Setting("Files", "TTL File"), file);
  EXPECT_EQ(Cell(0, 1), "BAL");
}

// Empty, zero, a fraction, letters and 101, one more than the 100 slots, are refused. In each case
// the wrong text stays in the box for correction, the file is untouched and the window stays open;
// the message names the field and the highest number allowed.
TEST_F(ToolListTest, SaveRefusesAnInvalidStartMagazine) {
  const std::string file = dir_.Write("a.ttl", kTwoTools);
  IniFile(file);
  ToolList& w = Open();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  for (const char* text : {"", "0", "1.5", "abc", "101"}) {
    SCOPED_TRACE(text);
    platform_.messages.shown.clear();
    Find<QLineEdit>("MagIni")->setText(text);
    // The focus is put on the save button first, so that finding it in MagIni afterwards shows
    // that the refusal moved it there.
    Find<QPushButton>("Command4")->setFocus();
    platform_.messages.ExpectOk();
    Click("Command4");
    ASSERT_EQ(MessageTexts(), Strings{"M188 L12 100"});
    EXPECT_EQ(platform_.messages.shown[0].icon, MsgIcon::Exclamation);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Find<QLineEdit>("MagIni")->hasFocus(); }, 1000));
    EXPECT_EQ(Text("MagIni"), text);
    EXPECT_EQ(dir_.Read("a.ttl"), kTwoTools);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(ended_, 0);
  }
  // The number typed is the one saved.
  Find<QLineEdit>("MagIni")->setText("3");
  platform_.messages.Answer(MsgResult::No);
  Click("Command4");
  EXPECT_NE(dir_.Read("a.ttl").find("INI = MAGAZINE03"), std::string::npos);
  EXPECT_EQ(ended_, 1);
}

// Leaving without saving still records the name in the box and the check box state, although
// other.ttl does not exist and is not created. The diameter changed in memory must not reach
// a.ttl.
TEST_F(ToolListTest, CancelAndExitKeepsTheFileAndRecordsTheSettings) {
  const std::string file = dir_.Write("a.ttl", kTwoTools);
  IniFile(file);
  ToolList& w = Open();
  const std::string other = dir_.File("other.ttl");
  Find<QLineEdit>("ToolFileName")->setText(QString::fromStdString(other));
  Find<QCheckBox>("autoRead")->setChecked(false);
  state_.table.records[0].diameter = 99;
  Click("Command5");
  EXPECT_EQ(dir_.Read("a.ttl"), kTwoTools);
  EXPECT_FALSE(FileExists(other));
  EXPECT_EQ(Setting("Files", "TTL File"), other);
  EXPECT_EQ(Setting("Files", "Auto Read"), "0");
  EXPECT_TRUE(platform_.messages.shown.empty());
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(ended_, 1);
}

// ---- help and the automatic-read box -----------------------------------------------------------

TEST_F(ToolListTest, HelpOpensTheHelpFileOrSaysItIsMissing) {
  // The three clicks follow one another in one window: no help file, the file there, and then an
  // editor that fails to start. The messages are not cleared in between, so the second failure is
  // found at index 1.
  Ini("[Files]\r\nAuto Read=0\r\n[Exe]\r\nText Editer=gedit\r\n");
  Open();
  platform_.messages.ExpectOk();
  Click("Command8");
  ASSERT_EQ(platform_.messages.shown.size(), 1u);
  EXPECT_EQ(platform_.messages.shown[0].text, "M16");
  EXPECT_EQ(platform_.messages.shown[0].icon, MsgIcon::None);
  EXPECT_TRUE(platform_.processes.started.empty());

  dir_.Write("Pelkano_Help.txt", "help\r\n");
  Click("Command8");
  ASSERT_EQ(platform_.processes.started.size(), 1u);
  EXPECT_EQ(platform_.processes.started[0].program, "gedit");
  EXPECT_EQ(platform_.processes.started[0].args, Strings{dir_.File("Pelkano_Help.txt")});

  platform_.processes.succeed = false;
  platform_.messages.ExpectOk();
  Click("Command8");
  ASSERT_EQ(platform_.messages.shown.size(), 2u);
  EXPECT_NE(platform_.messages.shown[1].text.find("\"gedit\""), std::string::npos);
  EXPECT_EQ(ended_, 0);
}

TEST_F(ToolListTest, HelpWithoutEditorSettingUsesTheDefault) {
  Ini("[Files]\r\nAuto Read=0\r\n");
  dir_.Write("Pelkano_Help.txt", "help\r\n");
  Open();
  Click("Command8");
  ASSERT_EQ(platform_.processes.started.size(), 1u);
  // The help button's default is spelled with a capital P, the one used after saving is
  // "Notepad.exe". Whichever command finds the setting missing first also writes its own spelling
  // to the settings file.
  EXPECT_EQ(platform_.processes.started[0].program, "NotePad.exe");
  EXPECT_EQ(Setting("Exe", "Text Editer"), "NotePad.exe");
}

// Each click must be in the settings file right away. Nothing is saved or closed here, so the
// value can't have come from the code that runs at the end of the program.
TEST_F(ToolListTest, AutoReadClickIsWrittenAtOnce) {
  Ini("[Files]\r\nAuto Read=0\r\n");
  Open();
  Click("autoRead");
  EXPECT_EQ(Setting("Files", "Auto Read"), "1");
  Click("autoRead");
  EXPECT_EQ(Setting("Files", "Auto Read"), "0");
  EXPECT_EQ(ended_, 0);
}

// ---- tool commands -----------------------------------------------------------------------------

TEST_F(ToolListTest, DeleteButtonEmptiesTheClickedRowAndKeepsTheTypedStartMagazine) {
  IniFile(dir_.Write("a.ttl", kTwoTools));
  ToolList& w = Open();
  const QRect row = w.listView().visualRect(w.model().index(0, 1));
  QTest::mouseClick(w.listView().viewport(), Qt::LeftButton, {}, row.center());
  ASSERT_EQ(w.SelectedItem(), 1);
  // The table still holds start magazine 2 from the file. The refresh after the delete must not
  // write that back over the 3 the user has typed but not yet saved.
  Find<QLineEdit>("MagIni")->setText("3");
  platform_.messages.Answer(MsgResult::Ok);
  Click("Command7");
  ASSERT_EQ(platform_.messages.shown.size(), 1u);
  EXPECT_EQ(platform_.messages.shown[0].buttons, MsgButtons::OkCancel);
  EXPECT_EQ(Cell(0, 1), "");
  EXPECT_EQ(Cell(2, 1), "TAP");
  EXPECT_EQ(Text("MagIni"), "3");
  EXPECT_EQ(Find<QPlainTextEdit>("Param")->toPlainText().toStdString(), "");
  EXPECT_TRUE(w.isVisible());
}

// Tab leaves the box while it holds letters. The message must come once, the box must be emptied
// and get the focus back. One answer is queued and one message expected, so the return of the
// focus must not bring up the question again.
TEST_F(ToolListTest, LeavingTheStartMagazineBoxWithNoNumberAsksOnceAndTakesItBack) {
  IniFile(dir_.Write("a.ttl", kTwoTools));
  ToolList& w = Open();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  QLineEdit* magIni = Find<QLineEdit>("MagIni");
  magIni->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return magIni->hasFocus(); }, 1000));
  magIni->setText("abc");
  platform_.messages.ExpectOk();
  QTest::keyClick(magIni, Qt::Key_Tab);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !platform_.messages.shown.empty(); }, 1000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return magIni->hasFocus(); }, 1000));
  EXPECT_EQ(MessageTexts(), Strings{"M17a 100 M17b"});
  EXPECT_EQ(Text("MagIni"), "");
}

TEST_F(ToolListTest, ClickingTheBatchArborLabelFocusesItsEditButton) {
  Ini("[Files]\r\nAuto Read=0\r\n");
  ToolList& w = Open();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  for (const char* name : {"Label13", "aArbType"}) {
    // The focus is taken away before each pass, so the second pass can't succeed because of what
    // the first one did.
    Find<QWidget>("Command1")->setFocus();
    QTest::mouseClick(Find<QWidget>(name), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Find<QWidget>("aArbEditB")->hasFocus(); }, 1000))
        << name;
  }
}

// ---- editing: menus, shortcuts, selection, find, drag and drop, close box ----------------------

// The editor as the list drives it: which magazine it was shown with.
class FakeEditor : public EditorLink {
 public:
  void SetMagazineNumber(const std::string&) override {}
  void LoadMagazine(int n) override { loaded = n; }
  // Notes the magazine that was loaded last. The list must therefore load before it shows; the
  // other way round, -1 would be noted.
  void ShowEditor() override { shownWith.push_back(loaded); }
  void DrawPreview(Canvas&) override {}
  void CloseDialogs() override {}
  int loaded = -1;
  std::vector<int> shownWith;
};

// Adds what the editing tests share: a window with the list focused, clicks by magazine number,
// keys sent to the list, and two views of the selection. Commands() gives the program's own and
// ViewSelection() what the widget shows, and the tests check that they agree.
class ToolListEditingTest : public ToolListTest {
 protected:
  // The window on kTwoTools, active, the list focused.
  ToolList& OpenTwoTools(const std::string& config = {}) {
    // The tool file is written again on every call, so a loop starts each case from the same
    // content even if the case before saved to it. config comes before the [Files] section and
    // must bring its own section header.
    Ini(config + "[Files]\r\nTTL File=" + dir_.Write("a.ttl", kTwoTools) + "\r\nAuto Read=1\r\n");
    ToolList& w = Open();
    w.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    w.listView().setFocus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.listView().hasFocus(); }, 1000));
    return w;
  }
  ListCommands& Commands() { return list_->commands(); }
  QAction* Action(const std::string& name) {
    auto* a = list_->findChild<QAction*>(QString::fromStdString(name));
    EXPECT_NE(a, nullptr) << name;
    return a;
  }
  void ClickRow(int n, Qt::KeyboardModifiers modifiers = {}) {
    ToolListView& view = list_->listView();
    // n is a magazine number. RowOf turns the slot, counted from 0, into the row where it stands
    // now, which differs once the find box hides rows; for a hidden slot it gives -1, so the row
    // must be one that is shown.
    const QModelIndex index = list_->model().index(list_->model().RowOf(n - 1), 1);
    view.scrollTo(index);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, modifiers, view.visualRect(index).center());
  }
  void Keys(const QKeySequence& keys, QWidget* to = nullptr) {
    QTest::keySequence(to ? to : &list_->listView(), keys);
  }
  // n counts from 1 and must not be less, as the index is n - 1. An empty slot has kind -1.
  int16_t Kind(int n) const { return state_.table.records[static_cast<size_t>(n - 1)].kind; }
  QLineEdit* FindBox() { return Find<QLineEdit>("FindBox"); }
  std::vector<int> ViewSelection() { return list_->listView().SelectedRowNumbers(); }
};

using RowList = std::vector<int>;

TEST_F(ToolListEditingTest, MenusMirrorTheForm) {
  Ini("[Files]\r\nAuto Read=0\r\n");
  ToolList& w = Open();
  // Compares the complete menus with the controls they mirror, and is called again after each step
  // because captions, visibility and enabling change with the table and the selection. An ASSERT
  // in here leaves the lambda and not the test.
  const auto expectMirrored = [&](const char* when) {
    SCOPED_TRACE(when);
    for (const ListMenu& menu : ListMenus()) {
      const auto* m = w.findChild<QMenu*>(QString::fromStdString(menu.title));
      ASSERT_NE(m, nullptr) << menu.title;
      EXPECT_EQ(m->title().toStdString(), Commands().FindLabel(menu.title)->state.caption);
      EXPECT_TRUE(w.menuBar()->actions().contains(m->menuAction()));
      // Every item in its place, a separator where the form has none.
      const QList<QAction*> shown = m->actions();
      ASSERT_EQ(shown.size(), static_cast<qsizetype>(menu.items.size())) << menu.title;
      for (size_t i = 0; i < menu.items.size(); ++i) {
        const std::string& item = menu.items[i];
        QAction* a = shown[static_cast<qsizetype>(i)];
        if (item.empty()) {
          EXPECT_TRUE(a->isSeparator()) << menu.title << " " << i;
          continue;
        }
        const ButtonControl* b = Commands().FindButton(item);
        ASSERT_NE(b, nullptr) << item;
        EXPECT_EQ(a->objectName().toStdString(), item);
        EXPECT_EQ(a->text().toStdString(), b->state.caption) << item;
        EXPECT_EQ(a->isVisible(), b->state.visible) << item;
        // Qt disables a hidden action, so that its keys do nothing.
        if (b->state.visible) {
          EXPECT_EQ(a->isEnabled(), b->state.enabled) << item;
        }
      }
    }
  };
  expectMirrored("nothing read");
  EXPECT_EQ(w.findChild<QMenu*>("mnuFile")->title(), "&File");
  EXPECT_EQ(w.findChild<QMenu*>("mnuEdit")->title(), "&Edit");
  EXPECT_FALSE(Action("mnuSave")->isEnabled());
  // No file has been read yet, so none of the places for recent files is shown.
  for (int i = 0; i < kRecentFiles; ++i)
    EXPECT_FALSE(Action(IndexedName("mnuRecent", i))->isVisible()) << i;

  // A read makes the file a recent one and the rows something to save and select.
  const std::string file = dir_.Write("a.ttl", kTwoTools);
  Find<QLineEdit>("ToolFileName")->setText(QString::fromStdString(file));
  Click("Command2");
  expectMirrored("read");
  EXPECT_TRUE(Action("mnuSave")->isEnabled());
  EXPECT_TRUE(Action("mnuRecent(0)")->isVisible());
  EXPECT_NE(Action("mnuRecent(0)")->text().toStdString().find("a.ttl"), std::string::npos);
  EXPECT_FALSE(Action("mnuRecent(1)")->isVisible());

  ClickRow(2);  // an empty slot: nothing to copy
  expectMirrored("empty row");
  EXPECT_FALSE(Action("mnuCopy")->isEnabled());
  ClickRow(1);
  expectMirrored("used row");
  EXPECT_TRUE(Action("mnuCopy")->isEnabled());
  EXPECT_FALSE(Action("mnuUndo")->isEnabled());
  platform_.messages.Answer(MsgResult::Ok);
  Action("mnuDelete")->trigger();
  expectMirrored("deleted");
  EXPECT_TRUE(Action("mnuUndo")->isEnabled());
  EXPECT_NE(Action("mnuUndo")->text(), "&Undo");  // names the step

  // The rows' menu offers the Edit menu's items, the same actions.
  QList<QAction*> edit;
  for (QAction* a : w.findChild<QMenu*>("mnuEdit")->actions())
    if (!a->isSeparator()) edit << a;
  QList<QAction*> rows;
  for (QAction* a : w.rowMenu().actions())
    if (!a->isSeparator()) rows << a;
  EXPECT_EQ(rows, edit);
  // The signal is raised directly, with a place on the first row, as Qt would do after a right
  // click. The menu is closed again below so that the popup does not hold on to mouse and
  // keyboard.
  w.listView().customContextMenuRequested(w.listView().visualRect(w.model().index(0, 1)).center());
  EXPECT_TRUE(QTest::qWaitFor([&] { return w.rowMenu().isVisible(); }, 1000));
  w.rowMenu().close();
}

TEST_F(ToolListEditingTest, StandardShortcutsRunTheirCommands) {
  ToolList& w = OpenTwoTools();
  struct Case {
    const char* item;
    QKeySequence keys;
  } cases[] = {
      {"mnuUndo", QKeySequence::Undo},
      {"mnuRedo", QKeySequence::Redo},
      {"mnuCut", QKeySequence::Cut},
      {"mnuCopy", QKeySequence::Copy},
      {"mnuPaste", QKeySequence::Paste},
      {"mnuDelete", QKeySequence::Delete},
      {"mnuSave", QKeySequence::Save},
      {"mnuSaveAs", QKeySequence::SaveAs},
      {"mnuFind", QKeySequence::Find},
      {"mnuSelectAll", QKeySequence::SelectAll},
      {"mnuDuplicate", QKeySequence(Qt::CTRL | Qt::Key_D)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    // The menu shows the key, and the key pressed in the list clicks the item's control; the
    // command itself is counted only, its effects are the other tests'.
    const QKeySequence keys = Action(c.item)->shortcut();
    EXPECT_FALSE(keys.isEmpty());
    if (!c.keys.isEmpty()) {
      EXPECT_EQ(keys, c.keys);  // a desktop may have no Save As key
    }
    ButtonControl* control = Commands().FindButton(c.item);
    int clicked = 0;
    // The control's own handler is replaced by a counter, so that keys such as Cut or Save As
    // change no table and open no dialog in this test.
    control->onClick = [&] { ++clicked; };
    // Qt does not run the shortcut of a disabled action, and Undo, for example, is disabled as
    // long as nothing was changed. Control and action are both enabled so that the key has its
    // effect whatever the table holds.
    control->state.enabled = true;
    Action(c.item)->setEnabled(true);
    Keys(keys);
    EXPECT_EQ(clicked, 1);
    w.listView().setFocus();
  }
}

TEST_F(ToolListEditingTest, CopyCutAndPasteGoThroughTheDesktopClipboard) {
  ToolList& w = OpenTwoTools();
  ClickRow(1);
  ClickRow(3, Qt::ControlModifier);
  ASSERT_EQ(Commands().SelectedRows(), (RowList{1, 3}));
  Keys(QKeySequence::Copy);
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  const std::string tools = Commands().SelectedToolsText();
  ASSERT_NE(tools.find("TAP/1.5,3,25"), std::string::npos) << tools;
  EXPECT_EQ(data->text().toStdString(), tools);
  // The same text lies on the clipboard twice: as plain text for other programs and under the
  // program's own type, by which tools can be recognised.
  EXPECT_EQ(data->data(kToolsMimeType).toStdString(), tools);

  // A click without Ctrl leaves row 3 as the one selected row, so the cut does not take the BAL of
  // row 1 with it.
  ClickRow(3);
  Keys(QKeySequence::Cut);
  EXPECT_EQ(Kind(3), -1);
  EXPECT_EQ(Cell(2, 1), "");
  EXPECT_NE(QGuiApplication::clipboard()->text().toStdString().find("TAP"), std::string::npos);

  // Another program's text is pasted at the selected row.
  QGuiApplication::clipboard()->setText("MAGAZINE01 = FLA/10,25\r\n");
  ClickRow(10);
  Keys(QKeySequence::Paste);
  EXPECT_EQ(Kind(10), kKindFla);
  EXPECT_EQ(Cell(9, 1), "FLA");
  EXPECT_EQ(w.listView().SelectedRowNumbers(), RowList{10});
  EXPECT_TRUE(platform_.messages.shown.empty());

  // Undo and redo step through the history, the rows shown anew.
  Keys(QKeySequence::Undo);
  EXPECT_EQ(Cell(9, 1), "");
  // The first undo took back the paste and this one takes back the cut, so the TAP returns to row
  // 3. One redo then repeats the cut and empties the row again.
  Keys(QKeySequence::Undo);
  EXPECT_EQ(Cell(2, 1), "TAP");
  Keys(QKeySequence::Redo);
  EXPECT_EQ(Cell(2, 1), "");
}

TEST_F(ToolListEditingTest, DeleteOfSeveralRowsAsksOnce) {
  for (const MsgResult answer : {MsgResult::Cancel, MsgResult::Ok}) {
    SCOPED_TRACE(answer == MsgResult::Ok ? "Ok" : "Cancel");
    state_ = AppState();
    platform_.messages.shown.clear();
    OpenTwoTools();
    ClickRow(1);
    // The range from 1 to 3 takes in the empty row 2. One question must cover the whole selection,
    // and Cancel must leave both tools and the unmodified mark as they were.
    ClickRow(3, Qt::ShiftModifier);
    ASSERT_EQ(Commands().SelectedRows(), (RowList{1, 2, 3}));
    platform_.messages.Answer(answer);
    Keys(QKeySequence::Delete);
    ASSERT_EQ(platform_.messages.shown.size(), 1u);
    EXPECT_EQ(platform_.messages.shown[0].buttons, MsgButtons::OkCancel);
    const bool deleted = answer == MsgResult::Ok;
    EXPECT_EQ(Cell(0, 1), deleted ? "" : "BAL");
    EXPECT_EQ(Cell(2, 1), deleted ? "" : "TAP");
    EXPECT_EQ(list_->isWindowModified(), deleted);
  }
}

TEST_F(ToolListEditingTest, DuplicateSelectAllSaveAndFindKeys) {
  ToolList& w = OpenTwoTools();
  ClickRow(1);
  Keys(QKeySequence(Qt::CTRL | Qt::Key_D));
  EXPECT_EQ(Cell(1, 1), "BAL");  // the next empty slot
  EXPECT_EQ(Commands().SelectedRows(), RowList{2});

  Keys(QKeySequence::SelectAll);
  EXPECT_EQ(Commands().SelectedRows().size(), 100u);
  EXPECT_EQ(ViewSelection().size(), 100u);

  Keys(QKeySequence::Save);
  EXPECT_NE(dir_.Read("a.ttl").find("MAGAZINE02 = BAL"), std::string::npos) << dir_.Read("a.ttl");
  EXPECT_FALSE(w.isWindowModified());

  const std::string other = dir_.File("other.TTL");
  platform_.files.Answer(other);
  Keys(Action("mnuSaveAs")->shortcut());
  ASSERT_EQ(platform_.files.requests.size(), 1u);
  EXPECT_TRUE(platform_.files.requests[0].save);
  EXPECT_NE(test::ReadAll(other).find("MAGAZINE03 = TAP"), std::string::npos);
  EXPECT_EQ(Text("ToolFileName"), other);

  FindBox()->setText("BAL");
  // The selection is removed and the focus moved to the list, so that the selected text found
  // below must be the work of the Find key.
  FindBox()->deselect();
  w.listView().setFocus();
  Keys(QKeySequence::Find);
  EXPECT_TRUE(QTest::qWaitFor([&] { return FindBox()->hasFocus(); }, 1000));
  EXPECT_EQ(FindBox()->selectedText(), "BAL");
  EXPECT_TRUE(platform_.messages.shown.empty());
}

TEST_F(ToolListEditingTest, EnterOnARowOpensItInTheEditor) {
  ToolList& w = OpenTwoTools();
  FakeEditor editor;
  w.SetEditor(&editor);
  ClickRow(3);
  QTest::keyClick(&w.listView(), Qt::Key_Return);
  EXPECT_EQ(editor.shownWith, std::vector<int>{3});
  EXPECT_FALSE(w.isVisible());  // hidden while the editor is open
  // The fake editor is a local object and ends with the test body, while the window lives on in
  // the fixture. The link has to be cleared before that.
  w.SetEditor(nullptr);
}

// The list's commands use the same keys as a text box. While the find box has the focus, the keys
// must work on its text, although row 1 is selected and would give copy, delete and duplicate
// something to act on.
TEST_F(ToolListEditingTest, BoxesKeepTheirOwnEditingKeys) {
  ToolList& w = OpenTwoTools();
  ClickRow(1);
  QLineEdit* box = FindBox();
  box->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }, 1000));
  QTest::keyClicks(box, "BAL");
  Keys(QKeySequence::SelectAll, box);
  EXPECT_EQ(box->selectedText(), "BAL");
  Keys(QKeySequence::Copy, box);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "BAL");
  // Had the list's Copy run, the clipboard would also hold the tools under their own type.
  EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasFormat(kToolsMimeType));
  Keys(QKeySequence::Delete, box);
  EXPECT_EQ(box->text(), "");
  Keys(QKeySequence::Undo, box);
  EXPECT_EQ(box->text(), "BAL");
  // Puts the cursor at the end and drops any selection, so the paste adds to "BAL" and does not
  // replace it.
  box->end(false);
  Keys(QKeySequence::Paste, box);
  EXPECT_EQ(box->text(), "BALBAL");
  // Ctrl+D means nothing to a text box, but it must not get through to the list either. If it did,
  // the BAL of magazine 1 would be copied to the empty slot 2, which is checked below.
  Keys(QKeySequence(Qt::CTRL | Qt::Key_D), box);
  // The table saw none of it: no question, no change, no step to undo.
  EXPECT_TRUE(platform_.messages.shown.empty());
  EXPECT_EQ(Kind(1), kKindBal);
  EXPECT_EQ(Kind(2), -1);
  EXPECT_FALSE(w.isWindowModified());
  EXPECT_FALSE(Action("mnuUndo")->isEnabled());
}

TEST_F(ToolListEditingTest, ShiftAndCtrlSelectSeveralRows) {
  ToolList& w = OpenTwoTools();
  ClickRow(2);
  ClickRow(4, Qt::ShiftModifier);
  EXPECT_EQ(Commands().SelectedRows(), (RowList{2, 3, 4}));
  EXPECT_EQ(Commands().CurrentRow(), 4);
  QTest::keyClick(&w.listView(), Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(Commands().SelectedRows(), (RowList{2, 3, 4, 5}));
  EXPECT_EQ(Commands().CurrentRow(), 5);
  // The click takes row 3 out of the selection. The current row is then neither 3, just clicked,
  // nor 5, the current one before, but 2, the first row still selected.
  ClickRow(3, Qt::ControlModifier);  // off again: the current row is no longer selected
  EXPECT_EQ(Commands().SelectedRows(), (RowList{2, 4, 5}));
  EXPECT_EQ(Commands().CurrentRow(), 2);
  ClickRow(1, Qt::ControlModifier);
  EXPECT_EQ(Commands().SelectedRows(), (RowList{1, 2, 4, 5}));
  EXPECT_EQ(Commands().CurrentRow(), 1);
  EXPECT_EQ(w.ParamText(), MakeParamString(state_.table.records[0], state_.texts));
  EXPECT_EQ(w.listView().SelectedRowNumber(), 1);

  // The program's selection is shown without a row click coming back.
  Action("mnuSelectAll")->trigger();
  EXPECT_EQ(ViewSelection().size(), 100u);
  // Selecting all rows keeps the current row, so the parameter text does not jump to another tool.
  EXPECT_EQ(Commands().CurrentRow(), 1);
  // A plain click selects that row alone again.
  ClickRow(3);
  EXPECT_EQ(Commands().SelectedRows(), RowList{3});
  EXPECT_EQ(ViewSelection(), RowList{3});
  EXPECT_EQ(w.ParamText(), MakeParamString(state_.table.records[2], state_.texts));
}

TEST_F(ToolListEditingTest, FindBoxHidesRowsAndEscapeShowsThemAgain) {
  ToolList& w = OpenTwoTools();
  QLineEdit* box = FindBox();
  auto* count = Find<QLabel>("FindCount");
  EXPECT_EQ(box->placeholderText().toStdString(), Commands().FindBox.state.caption);
  EXPECT_FALSE(box->placeholderText().isEmpty());
  ClickRow(3);
  box->setFocus();
  // The word "used" leaves the two slots that hold a tool. Magazine 3 then stands in view row 1,
  // and this is where a mix-up of view rows and slots would show.
  QTest::keyClicks(box, "used");
  EXPECT_EQ(Rows(), 2);
  EXPECT_EQ(Cell(0, 0), "1");
  EXPECT_EQ(Cell(1, 0), "3");
  EXPECT_EQ(count->text().toStdString(), Commands().FindCount.state.caption);
  EXPECT_NE(count->text().toStdString().find('2'), std::string::npos);
  // The selected row stays selected where it is shown now.
  EXPECT_EQ(ViewSelection(), RowList{3});
  EXPECT_EQ(w.listView().currentIndex().row(), 1);
  // A click on a shown row names its own row, not the view's.
  ClickRow(1);
  EXPECT_EQ(Commands().SelectedRows(), RowList{1});
  EXPECT_EQ(state_.table.curSlot, 0);
  ToolListView& view = w.listView();
  // View row 1 is magazine 3 under this filter, so curSlot must become 2 and not 1.
  QTest::mouseDClick(view.viewport(), Qt::LeftButton, {},
                     view.visualRect(w.model().index(1, 1)).center());
  EXPECT_EQ(state_.table.curSlot, 2);
  EXPECT_EQ(w.SelectedItem(), 3);

  // A term that cannot be read: red, its reason as the tip, no row.
  box->setText("used d:x");
  // A term that can't be read hides all rows, though the "used" before it would match two.
  EXPECT_EQ(Rows(), 0);
  EXPECT_EQ(box->palette().color(QPalette::Base), QColor(255, 200, 200));
  EXPECT_FALSE(box->toolTip().isEmpty());
  EXPECT_EQ(box->toolTip().toStdString(), Commands().FindBox.state.toolTip);

  QTest::keyClick(box, Qt::Key_Escape);
  EXPECT_EQ(box->text(), "");
  EXPECT_EQ(Rows(), 100);
  EXPECT_EQ(Cell(99, 0), "100");
  EXPECT_EQ(box->palette().color(QPalette::Base), QColor(Qt::white));
  EXPECT_TRUE(box->toolTip().isEmpty());
  EXPECT_TRUE(w.isVisible());  // Escape is the box's, not the window's
}

TEST_F(ToolListEditingTest, EnterInTheFindBoxOpensTheFirstRowShown) {
  ToolList& w = OpenTwoTools();
  FakeEditor editor;
  w.SetEditor(&editor);
  QLineEdit* box = FindBox();
  box->setFocus();
  QTest::keyClicks(box, "TAP");
  // One row is left, magazine 3 in view row 0. Return must open the magazine by its own number, 3,
  // and not by its place in the view.
  ASSERT_EQ(Rows(), 1);
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_EQ(editor.shownWith, std::vector<int>{3});
  w.SetEditor(nullptr);
}

TEST_F(ToolListEditingTest, RefilteringAFullMagazineKeepsTheRowsInOrder) {
  Ini("[Config]\r\nMagazine Max=32767\r\n[Files]\r\nAuto Read=0\r\n");
  ToolList& w = Open();
  // Slots 0, 3, 6 and so on up to 32766 get a tool, which makes 32766 / 3 + 1 = 10923 rows under
  // the filter, and row r shows slot 3 * r. RowOf goes the other way and gives -1 for slot 1,
  // which is hidden.
  for (int s = 0; s < 32767; s += 3) {
    state_.table.records[static_cast<size_t>(s)].kind = kKindFla;
    state_.table.records[static_cast<size_t>(s)].diameter = 10;
  }
  w.RefreshToolList();
  FindBox()->setText("FLA");
  ASSERT_EQ(Rows(), 10923);
  EXPECT_EQ(Cell(10922, 0), "32767");
  for (int row : {0, 1, 5000, 10922}) EXPECT_EQ(w.model().SlotAt(row), row * 3) << row;
  EXPECT_EQ(w.model().RowOf(32766), 10922);
  EXPECT_EQ(w.model().RowOf(1), -1);
  w.SelectRow(32767);
  EXPECT_EQ(w.listView().SelectedRowNumber(), 32767);
  // Without the filter the selected tool moves from view row 10922 to 32766. The selection must
  // follow the slot, and the list must scroll to it again.
  FindBox()->setText("");
  EXPECT_EQ(Rows(), 32767);
  EXPECT_EQ(w.listView().SelectedRowNumber(), 32767);
  EXPECT_TRUE(w.listView()
                  .visualRect(w.listView().currentIndex())
                  .intersects(w.listView().viewport()->rect()));
}

TEST_F(ToolListEditingTest, DraggingSelectedRowsStartsADragOfTheirTools) {
  ToolList& w = OpenTwoTools();
  ClickRow(1);
  ClickRow(3, Qt::ControlModifier);
  ToolListView& view = w.listView();
  const QPoint from = view.visualRect(w.model().index(0, 1)).center();
  // The press is on a row that is already selected and must not reduce the selection to that row,
  // or the drag would carry one tool in place of two.
  QTest::mousePress(view.viewport(), Qt::LeftButton, {}, from);
  // The first move with the button held makes it a drag, one beyond the distance starts it.
  const QPoint to = from + QPoint(0, 4 * QApplication::startDragDistance());
  for (const QPoint& at : {from + QPoint(0, 1), to}) {
    // In a move event Qt wants NoButton as the button that caused it and the held button in the
    // button state. Without the held left button the view would not take the move for a drag.
    QMouseEvent move(QEvent::MouseMove, at, view.viewport()->mapToGlobal(at), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &move);
  }
  // A QDrag is a child of the object it starts from, so it can be found under the view and its
  // data read.
  auto* drag = view.findChild<QDrag*>();
  ASSERT_NE(drag, nullptr) << "no drag started";
  const QMimeData* data = drag->mimeData();
  const std::string tools = Commands().SelectedToolsText();
  EXPECT_EQ(data->text().toStdString(), tools);
  EXPECT_EQ(ToolsOf(data), tools);
  EXPECT_TRUE(data->hasFormat(kListRowsMimeType));
  QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, to);
  // Nothing is selected, nothing dragged.
  ClickRow(2);
  EXPECT_EQ(w.SelectedRowsDragData(), nullptr);
}

TEST_F(ToolListEditingTest, DropsOnARow) {
  const std::string ttl = dir_.Write("drop.TTL", kNoStart);
  // data is a function because rows of this window can be dragged only after the window of the
  // case is open and row 1 selected. kinds lists the magazines to check after the drop, where -1
  // is an empty slot.
  struct Case {
    const char* what;
    std::function<QMimeData*(ToolList&)> data;
    bool belowTheRows;
    Qt::KeyboardModifiers modifiers;
    bool accepted;
    Qt::DropAction action;                       // of the accepted drop
    std::vector<std::pair<int, int16_t>> kinds;  // row, kind afterwards
  } cases[] = {
      {"rows of this window, moved",
       [](ToolList& w) { return w.SelectedRowsDragData(); },
       false,
       {},
       true,
       Qt::MoveAction,
       {{1, -1}, {3, kKindTap}, {5, kKindBal}}},
      {"rows of this window, copied with Ctrl",
       [](ToolList& w) { return w.SelectedRowsDragData(); },
       false,
       Qt::ControlModifier,
       true,
       Qt::CopyAction,
       {{1, kKindBal}, {3, kKindTap}, {5, kKindBal}}},
      {"tools of another copy of the program",
       [](ToolList&) { return ToolsMimeData("MAGAZINE07 = FLA/10,25\r\n"); },
       false,
       {},
       true,
       Qt::CopyAction,
       {{1, kKindBal}, {5, kKindFla}}},
      {"another copy's rows are its tools, not ours to move",
       [](ToolList&) {
         QMimeData* d = ToolsMimeData("MAGAZINE01 = FLA/10,25\r\n");
         // The data carries the mark for dragged rows, but this window did not make it. The drop
         // must then be a copy of the tools: row 5 gets the FLA and row 1 keeps its BAL.
         d->setData(kListRowsMimeType, "1:2");
         return d;
       },
       false,
       {},
       true,
       Qt::CopyAction,
       {{1, kKindBal}, {5, kKindFla}}},
      {"plain text",
       [](ToolList&) {
         auto* d = new QMimeData;
         d->setText("MAGAZINE01 = FLA/10,25\r\n");
         return d;
       },
       false,
       {},
       true,
       Qt::CopyAction,
       {{1, kKindBal}, {5, kKindFla}}},
      {"below the last row",
       [](ToolList& w) { return w.SelectedRowsDragData(); },
       true,
       {},
       false,
       Qt::IgnoreAction,
       {{1, kKindBal}, {5, -1}}},
      {"a tool file anywhere over the list",
       [&](ToolList&) {
         auto* d = new QMimeData;
         d->setUrls({QUrl::fromLocalFile(QString::fromStdString(ttl))});
         return d;
       },
       true,
       {},
       true,
       Qt::CopyAction,
       {{1, -1}, {5, kKindFla}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    state_ = AppState();
    // Six slots leave free space below the last row, which the cases there need; the ASSERT_LT
    // below makes sure of it.
    ToolList& w = OpenTwoTools("[Config]\r\nMagazine Max=6\r\n");
    ClickRow(1);
    // The function hands over a new object, which a QDrag would normally own. The events are sent
    // by hand here, so the test has to delete it.
    std::unique_ptr<QMimeData> data(c.data(w));
    ASSERT_NE(data, nullptr);
    ToolListView& view = w.listView();
    const QRect last = view.visualRect(w.model().index(5, 1));
    ASSERT_LT(last.bottom() + 10, view.viewport()->height());
    // The target is magazine 5, row index 4, which is empty, or a point 10 pixels under magazine
    // 6.
    const QPoint at = c.belowTheRows ? QPoint(last.center().x(), last.bottom() + 10)
                                     : view.visualRect(w.model().index(4, 1)).center();
    // Both actions are offered, so the list has to choose: moving its own rows, copying them with
    // Ctrl held, and copying whatever comes from outside.
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(at, actions, data.get(), Qt::LeftButton, c.modifiers);
    QApplication::sendEvent(view.viewport(), &enter);
    // The enter is accepted for all the data in the table, even below the rows, because the
    // pointer may still move on to a row. It is the move event that decides by position.
    EXPECT_TRUE(enter.isAccepted());
    QDragMoveEvent move(at, actions, data.get(), Qt::LeftButton, c.modifiers);
    QApplication::sendEvent(view.viewport(), &move);
    EXPECT_EQ(move.isAccepted(), c.accepted);
    QDropEvent drop(at, actions, data.get(), Qt::LeftButton, c.modifiers);
    QApplication::sendEvent(view.viewport(), &drop);
    EXPECT_EQ(drop.isAccepted(), c.accepted);
    if (c.accepted) {
      EXPECT_EQ(drop.dropAction(), c.action);
    }
    // The commands run once the drop has ended.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    QTest::qWait(10);
    for (const auto& [row, kind] : c.kinds) EXPECT_EQ(Kind(row), kind) << "row " << row;
    EXPECT_TRUE(platform_.messages.shown.empty()) << platform_.messages.texts()[0];
  }
}

TEST_F(ToolListEditingTest, ChangedRowsAreMarkedAndTheTitleShowsTheFile) {
  ToolList& w = OpenTwoTools();
  QWindow* shown = w.windowHandle();
  EXPECT_EQ(w.windowTitle().toStdString(), Commands().window.caption);
  // The native title has the mark "[*]" already resolved: nothing for an unchanged file, "a.ttl* -
  // " after the delete. rfind with position 0 compares just the beginning.
  EXPECT_EQ(shown->title().toStdString().rfind("a.ttl - ", 0), 0u) << shown->title().toStdString();
  EXPECT_FALSE(w.isWindowModified());
  const auto bold = [&](int row) {
    return w.model().index(row, 0).data(Qt::FontRole).value<QFont>().bold();
  };
  EXPECT_FALSE(bold(0));
  ClickRow(1);
  platform_.messages.Answer(MsgResult::Ok);
  Keys(QKeySequence::Delete);
  EXPECT_TRUE(w.isWindowModified());
  EXPECT_EQ(shown->title().toStdString().rfind("a.ttl* - ", 0), 0u) << shown->title().toStdString();
  // Row index 0 was emptied and is bold, row index 2 was not touched. Saving makes the file equal
  // to the table, so the mark goes away again.
  EXPECT_TRUE(bold(0));
  EXPECT_FALSE(bold(2));
  EXPECT_EQ(Cell(0, 0), "1");  // the number stays a number
  // The widest number fits in bold.
  QFont boldFont = w.listView().font();
  boldFont.setBold(true);
  EXPECT_GE(w.listView().header()->sectionSize(0),
            QFontMetrics(boldFont).horizontalAdvance("32767"));
  Keys(QKeySequence::Save);
  EXPECT_FALSE(w.isWindowModified());
  EXPECT_FALSE(bold(0));
  EXPECT_EQ(shown->title().toStdString().rfind("a.ttl - ", 0), 0u);
}

// Cancel keeps the window, No closes it and leaves the file, Yes saves first and then closes.
// ended_ must count one end of the program for the two that close.
TEST_F(ToolListEditingTest, CloseBoxWithChangesAsks) {
  struct Case {
    MsgResult answer;
    bool closed;
    bool saved;
  } cases[] = {{MsgResult::Cancel, false, false},
               {MsgResult::No, true, false},
               {MsgResult::Yes, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    state_ = AppState();
    platform_ = {};
    ended_ = 0;
    ToolList& w = OpenTwoTools();
    ClickRow(1);
    platform_.messages.Answer(MsgResult::Ok);
    Keys(QKeySequence::Delete);
    // The question for the delete is dropped from the record, so the one message counted below is
    // the one about closing.
    platform_.messages.shown.clear();
    platform_.messages.Answer(c.answer);
    // close() returns false if the window refused the close event, which is what Cancel has to
    // bring about.
    EXPECT_EQ(w.close(), c.closed);
    ASSERT_EQ(platform_.messages.shown.size(), 1u);
    EXPECT_EQ(platform_.messages.shown[0].buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(w.isVisible(), !c.closed);
    EXPECT_EQ(ended_, c.closed ? 1 : 0);
    // Saving rewrites the file without the deleted tool, so a content still equal to kTwoTools
    // means that nothing was saved.
    EXPECT_EQ(dir_.Read("a.ttl") == kTwoTools, !c.saved);
  }
}

}  // namespace
}  // namespace pelkano

namespace pelkano {
namespace {

TEST_F(ToolListEditingTest, ExportPdfWritesTheSheetsOfTheFile) {
  OpenTwoTools();
  EXPECT_TRUE(Action("mnuPrint")->isEnabled());
  EXPECT_EQ(Action("mnuPrint")->shortcut(), QKeySequence(QKeySequence::Print));
  const std::string pdf = dir_.File("sheets.pdf");
  // The file dialog asks for its answer while the action runs, so the name must be waiting before
  // the trigger.
  platform_.files.Answer(pdf);
  Action("mnuExportPdf")->trigger();
  ASSERT_EQ(platform_.files.requests.size(), 1u);
  // The name offered is that of the tool file with the extension changed, a.ttl becoming a.pdf,
  // without a folder.
  EXPECT_EQ(platform_.files.requests[0].initialFile, "a.pdf");
  // A PDF file begins with these five characters. The check proves that a PDF was written under
  // the chosen name, not what its pages show.
  EXPECT_EQ(test::ReadAll(pdf).substr(0, 5), "%PDF-");
}

}  // namespace
}  // namespace pelkano
