// The list window's commands without a window: a recording ListWindow, a fresh program folder
// and every message answered by script.
#include "app/list_commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/startup.h"
#include "settings/settings.h"
#include "support/list_test_texts.h"
#include "support/scripted_platform.h"
#include "support/temp_dir.h"
#include "view/display_list.h"

namespace pelkano {
namespace {

using Strings = std::vector<std::string>;

// The texts of the list tests, with the new messages naming their placeholders.
const std::string kTexts = std::string(test::kListTestMsg) +
                           "[MSG]\r\n"
                           "MSG40=M40 %1 %2 %3\r\nMSG41=M41 %1: %2\r\nMSG42=M42\r\n"
                           "MSG43=M43 %1 %2\r\nMSG44=M44 %1 %2\r\nMSG46=M46 %1\r\n"
                           "MSG52=M52 %1: %2\r\nMSG60=M60\r\nMSG62=M62\r\nMSG65=M65\r\n"
                           "MSG8=M8\r\nMSG14=M14\r\nMSG15-1=M15a\r\nMSG15-2=M15b\r\n"
                           "MSG15-3=M15c\r\n";

// A file that starts with these lines can count as the program's own. The tests that need a
// foreign file leave them out.
constexpr const char* kOwnHeader =
    "#********************   Tool definition         ********************\r\n"
    "#********************     edited with Pelkano   *******V1.70********\r\n";

// It counts the requests and does nothing else, so the commands can be called again after a hide,
// an unload or an end. RowChanged is given slots counted from 0, ShowSelectedRow magazine numbers
// counted from 1.
class RecordingWindow : public ListWindow {
 public:
  void FormChanged() override { ++formChanges; }
  void RowsRebuilt() override { ++rebuilds; }
  void RowChanged(int slot) override { changedRows.push_back(slot); }
  void ShowSelectedRow(int n) override { shownRow = n; }
  void FocusStartMagazine() override { ++focusRequests; }
  void HideForEditor() override { ++hides; }
  void ShowAfterEditor() override { ++showsAgain; }
  void Unload() override { ++unloads; }
  void EndProgram() override { ++ends; }

  int formChanges = 0;
  int rebuilds = 0;
  std::vector<int> changedRows;
  int shownRow = 0;
  int focusRequests = 0;
  int hides = 0;
  int showsAgain = 0;
  int unloads = 0;
  int ends = 0;
};

// The editor as the list drives it: what it was told, and what the table held at each load.
struct RecordingEditor : EditorLink {
  void SetMagazineNumber(const std::string& text) override {
    numbers.push_back(text);
    fromList = state->flags.redrawFromList;
  }
  void LoadMagazine(int n) override {
    loads.push_back(n);
    fromList = state->flags.redrawFromList;
    // Magazine number 0 is the batch arbor, no slot.
    if (n >= 1) kindAtLoad = state->table.records[static_cast<size_t>(n - 1)].kind;
  }
  void ShowEditor() override { ++shows; }
  void DrawPreview(Canvas& preview) override { previews.push_back(&preview); }
  void CloseDialogs() override { ++closed; }
  // It must be set before the list gets the editor, since both the number and the load calls read
  // through it.
  AppState* state = nullptr;
  Strings numbers;
  std::vector<int> loads;
  // Taken during the load because the list may put a default tool into an empty slot just for that
  // call; afterwards the record no longer shows it.
  int kindAtLoad = kKindEmpty;
  int shows = 0;
  std::vector<Canvas*> previews;
  // The list lowers the flag again before it returns, so its value has to be copied while the
  // editor is being called.
  bool fromList = false;
  int closed = 0;
};

class ListCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_.Write("Pelkano.msg", kTexts); }

  // Starts with the settings text given and loads the list with the command line.
  ListCommands& Open(const std::string& ini, const std::string& commandLine = {}) {
    // With no text, nothing is written, and a test may put something else in the file's place
    // first.
    if (!ini.empty()) dir_.Write("Pelkano.INI", ini);
    EXPECT_TRUE(RunStartSequence(state_, dir_.path(), platform_.messages));
    // A second call within a test replaces the commands, so a reference returned by an earlier
    // call is no longer valid.
    commands_ = std::make_unique<ListCommands>(state_, platform_.platform(), window_);
    commands_->Load(commandLine, dir_.path());
    return *commands_;
  }
  // The table stays without tools until the test reads a file itself.
  ListCommands& OpenWithoutAutoRead() { return Open("[Files]\r\nAuto Read=0\r\n"); }

  void ReadFile(ListCommands& c, const std::string& path) {
    c.ToolFileName.SetText(path);
    c.Read();
  }
  // Save and exit, answering the editor question No.
  void SaveAndExit(ListCommands& c) {
    // The answer joins the queue last. A test that expects another message during the save must
    // queue its answer before calling this.
    platform_.messages.Answer(MsgResult::No);
    c.SaveAndExit();
  }
  Strings MessageTexts() const { return platform_.messages.texts(); }
  // It opens the settings file anew, so the tests see what has reached the disk and not what the
  // running program holds in memory.
  std::string Setting(const char* section, const char* key) const {
    return Settings(dir_.File("Pelkano.INI")).Peek(section, key);
  }

  test::TempDir dir_;
  AppState state_;
  test::ScriptedPlatform platform_;
  RecordingWindow window_;
  // Built from the members above and declared after them, so it is destroyed first, while they
  // still exist.
  std::unique_ptr<ListCommands> commands_;
};

TEST_F(ListCommandsTest, ToolsBeyondTheSlotsAreReportedAndTheSaveKeepsABackup) {
  const std::string file =
      dir_.Write("a.TTL", std::string(kOwnHeader) +
                              "INI = MAGAZINE01\r\nMAGAZINE01 = FLA/10,25\r\n"
                              "MAGAZINE150 = FLA/12,30,\"keep me\"\r\nMAGAZINE120 = BAL/6,20\r\n");
  ListCommands& c = OpenWithoutAutoRead();
  // Magazines 150 and 120 lie past the 100 slots, so the placeholders become 150, 100 and 2, the
  // last being the number of tools that found no slot.
  platform_.messages.ExpectOk();
  ReadFile(c, file);
  // Once, after the rows are shown, naming the highest number and the slots there are.
  EXPECT_EQ(MessageTexts(), Strings{"M40 150 100 2"});
  EXPECT_EQ(window_.rebuilds, 1);
  // The file carries the program's own header, yet it counts as foreign because tools were left
  // out of the table. That is what makes the save keep a backup.
  EXPECT_TRUE(state_.table.foreignFile);

  platform_.messages.shown.clear();
  SaveAndExit(c);
  EXPECT_EQ(MessageTexts(), Strings{"M11M12"});
  // The backup holds the file as it was read, with the tool that the table could not take; the
  // saved file no longer has it.
  const std::string backup = dir_.Read("a_org1.TTL");
  EXPECT_NE(backup.find("MAGAZINE150 = FLA/12,30,\"keep me\""), std::string::npos);
  EXPECT_EQ(dir_.Read("a.TTL").find("MAGAZINE150"), std::string::npos);
}

TEST_F(ListCommandsTest, ReadFailuresSayWhyAndLeaveTheTable) {
  const std::string tools =
      dir_.Write("tools.TTL", "INI = MAGAZINE01\r\nMAGAZINE01 = BAL/6,20\r\n");
  std::filesystem::create_directory(dir_.File("folder.TTL"));
  const struct {
    const char* what;
    std::string path;
    std::string message;
  } cases[] = {
      {"a folder", dir_.File("folder.TTL"), "M41 " + dir_.File("folder.TTL") + ": M62"},
      {"an empty name box", "", "M41 : M60"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    // Each round starts from an empty state, so the tool found after the failure can only come
    // from this round's good read.
    state_ = AppState();
    platform_.messages.shown.clear();
    ListCommands& c = OpenWithoutAutoRead();
    ReadFile(c, tools);
    ASSERT_EQ(state_.table.records[0].kind, kKindBal);
    // Reading the tools file, which lacks the header, raised the flag. Lowering it here lets the
    // check below notice a failed read that touches it.
    state_.table.foreignFile = false;
    // The window lives through both rounds and its counter is not reset, so the check compares
    // with the value just before the failing read.
    const int rebuilds = window_.rebuilds;
    platform_.messages.ExpectOk();
    ReadFile(c, k.path);
    EXPECT_EQ(MessageTexts(), Strings{k.message});
    EXPECT_EQ(state_.table.records[0].kind, kKindBal);
    EXPECT_FALSE(state_.table.foreignFile);
    EXPECT_EQ(window_.rebuilds, rebuilds);
  }
}

TEST_F(ListCommandsTest, AReasonTheLanguageFileLacksIsTheSystemsOwn) {
  // Only the reasons of this program's own texts are translated; the rest come from the system.
  dir_.Write("Pelkano.msg", test::kListTestMsg + std::string("[MSG]\r\nMSG41=M41 %1: %2\r\n"));
  ListCommands& c = OpenWithoutAutoRead();
  platform_.messages.ExpectOk();
  ReadFile(c, "");
  EXPECT_EQ(MessageTexts(), Strings{"M41 : No file name is given."});
}

TEST_F(ListCommandsTest, ANewFileLeavesNoEmptyBackup) {
  // The table comes from a file of elsewhere; the new file is saved without a backup of itself.
  const std::string foreign =
      dir_.Write("foreign.TTL", "INI = MAGAZINE01\r\nMAGAZINE01 = BAL/6,20\r\n");
  ListCommands& c = OpenWithoutAutoRead();
  ReadFile(c, foreign);
  ASSERT_TRUE(state_.table.foreignFile);
  platform_.messages.Answer(MsgResult::Yes);
  // The new name takes over while the table keeps the tool read from the foreign file, so the save
  // writes BAL/6,20 under the new name.
  ReadFile(c, dir_.File("new.TTL"));
  EXPECT_EQ(MessageTexts(), Strings{"M5M9"});
  SaveAndExit(c);
  EXPECT_FALSE(std::filesystem::exists(dir_.File("new_org1.TTL")));
  EXPECT_NE(dir_.Read("new.TTL").find("MAGAZINE01 = BAL/6,20"), std::string::npos);
  // The file the tools came from must stay as it was, byte for byte.
  EXPECT_EQ(dir_.Read("foreign.TTL"), "INI = MAGAZINE01\r\nMAGAZINE01 = BAL/6,20\r\n");
}

TEST_F(ListCommandsTest, WriterNotesAreShownOnceBeforeTheEditorQuestion) {
  const std::string file = dir_.Write("a.TTL",
                                      "INI = MAGAZINE01\r\nMAGAZINE01 = BAL/6,20\r\n"
                                      "MAGAZINE02 = FLA/10,25\r\n");
  ListCommands& c = OpenWithoutAutoRead();
  ReadFile(c, file);
  // The keyword of a kind sits one place after its number. The note names both the unusable word
  // and BAL.
  state_.kindTexts.kindKeyword[kKindBal + 1] = "Round";  // cannot be read back as BAL
  // Record 1 is magazine 2, so the note reads "2 42": the magazine number first, then the unknown
  // kind.
  state_.table.records[1].kind = 42;                     // no kind the file knows
  // Answers are used in order: this one closes the notes, and the No that the helper adds meets
  // the editor question.
  platform_.messages.ExpectOk();
  SaveAndExit(c);
  ASSERT_EQ(platform_.messages.shown.size(), 2u);
  // The heading and the notes share one message, a line for each, so the user confirms once
  // however many there are.
  EXPECT_EQ(platform_.messages.shown[0].text, "M42\r\nM43 Round BAL\r\nM44 2 42");
  EXPECT_EQ(platform_.messages.shown[0].icon, MsgIcon::Information);
  EXPECT_EQ(platform_.messages.shown[1].text, "M11M12");
  EXPECT_EQ(window_.ends, 1);
}

TEST_F(ListCommandsTest, SettingsThatCannotBeWrittenAreReportedOnceAtExit) {
  // A folder in the settings file's place: every write fails, the defaults are used.
  std::filesystem::create_directory(dir_.File("Pelkano.INI"));
  const std::string file = dir_.Write("a.TTL", "INI = MAGAZINE01\r\nMAGAZINE01 = BAL/6,20\r\n");
  // The settings text is left empty because writing it would hit the folder. The tool file comes
  // from the command line, which needs no settings.
  ListCommands& c = Open("", file);
  ASSERT_EQ(state_.table.records[0].kind, kKindBal);
  // This click already tries to store a setting and fails, but the report waits for the exit.
  c.AutoReadClicked(false);
  EXPECT_TRUE(platform_.messages.shown.empty());
  platform_.messages.ExpectOk();
  // Called directly and not through the helper, whose No would stay queued with no question to use
  // it.
  c.SaveAndExit();  // from the command line: no editor question
  EXPECT_EQ(MessageTexts(), Strings{"M46 " + dir_.File("Pelkano.INI")});
  EXPECT_EQ(window_.ends, 1);
  EXPECT_NE(dir_.Read("a.TTL").find("edited with Pelkano"), std::string::npos);
}

TEST_F(ListCommandsTest, ARelativeFileNameIsStoredWithItsFolder) {
  ListCommands& c = OpenWithoutAutoRead();
  // A plain name and one with a subfolder get the program folder in front. A path with a leading
  // slash or a drive letter is kept as typed, whatever system the test runs on.
  const struct {
    std::string typed;
    std::string stored;
  } cases[] = {
      {"rel.TTL", dir_.File("rel.TTL")},
      {"sub/rel.TTL", dir_.File("sub/rel.TTL")},
      {"/abs/a.TTL", "/abs/a.TTL"},
      {"C:\\MIRDASHSIM\\Atc.ttl", "C:\\MIRDASHSIM\\Atc.ttl"},
      {"", ""},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.typed);
    c.ToolFileName.SetText(k.typed);
    // Leaving without saving still stores the name, and it does not need the file to exist, so
    // none of these paths is created.
    c.CancelAndExit();
    // An empty value reads as missing, so the default takes its place.
    EXPECT_EQ(Setting("Files", "TTL File"), k.stored);
  }
}

TEST_F(ListCommandsTest, RowClickLoadsTheEditorAndDrawsThePreview) {
  RecordingEditor editor;
  // The recording editor notes just the address of the canvas it is given, so drawing on this one
  // can do nothing.
  struct NoCanvas : Canvas {
    void Cls() override {}
    double ScaleWidth() const override { return 1; }
    double ScaleHeight() const override { return 1; }
    void Scale(double, double, double, double) override {}
    void DrawWidth(int) override {}
    void Line(double, double, double, double, Colour) override {}
    void Circle(double, double, double, Colour, double, double, double) override {}
    void Circle(double, double, double, Colour) override {}
    void PSet(double, double, Colour) override {}
    void Dimension(const DimensionMark&) override {}
  } canvas;
  editor.state = &state_;
  const std::string file = dir_.Write("a.TTL", "INI = MAGAZINE02\r\nMAGAZINE02 = BAL/6,20\r\n");
  // With Auto Read on, Load reads the file at once and selects its start magazine, 2, before there
  // is an editor or a preview.
  ListCommands& c = Open("[Files]\r\nAuto Read=1\r\nTTL File=" + file + "\r\n");
  EXPECT_EQ(window_.shownRow, 2);
  EXPECT_EQ(c.SelectedRow(), 2);
  c.SetEditor(&editor);
  c.SetPreview(&canvas);
  c.RowClick(2);
  // Row 2 is slot 1: rows and magazines count from 1, the records from 0.
  EXPECT_EQ(state_.table.curSlot, 1);
  // Loaded even when the editor shows the number already (after a read it holds another tool).
  EXPECT_EQ(editor.loads, std::vector<int>{2});
  EXPECT_TRUE(editor.fromList);
  // The editor saw the flag raised during the call; it must be down again afterwards, or later
  // edits would be taken for redraws by the list.
  EXPECT_FALSE(state_.flags.redrawFromList);
  EXPECT_EQ(editor.previews, std::vector<Canvas*>{&canvas});
  EXPECT_NE(c.Param.text(), "");
  // Coming back to the list loads the selected row again, so its preview follows what was edited
  // meanwhile. With no row selected, as below, nothing is loaded.
  c.Activated();
  EXPECT_EQ(editor.loads, (std::vector<int>{2, 2}));
  c.RowClick(0);  // no row
  EXPECT_EQ(c.selectedItem, 0);
  c.Activated();
  EXPECT_EQ(editor.loads.size(), 2u);
  // A read loads its start slot into the hidden editor, quietly.
  c.Read();
  EXPECT_EQ(editor.loads, (std::vector<int>{2, 2, 2}));
  EXPECT_TRUE(editor.fromList);
  c.CancelAndExit();
  EXPECT_EQ(editor.closed, 1);
  EXPECT_EQ(window_.unloads, 1);
}

TEST_F(ListCommandsTest, AnEditorNotOnThisSystemGivesWayToTheDesktopsChoice) {
  dir_.Write("Pelkano_Help.txt", "help\r\n");
  // The blank in the name shows that the path reaches the program as a single argument, without
  // quotes added.
  const std::string file = dir_.Write("a b.TTL", "INI = MAGAZINE01\r\nMAGAZINE01 = BAL/6,20\r\n");
  ListCommands& c = Open("[Files]\r\nAuto Read=1\r\nTTL File=" + file + "\r\n");
  // Starts that fail are recorded too, so the help and the editor question each leave two entries,
  // the editor and then the desktop's opener: four in all.
  platform_.processes.missing = {"Notepad.exe", "NotePad.exe"};
  c.Help();
  platform_.messages.Answer(MsgResult::Yes);
  c.SaveAndExit();
  ASSERT_EQ(platform_.processes.started.size(), 4u);
  EXPECT_EQ(platform_.processes.started[1].program, "xdg-open");
  EXPECT_EQ(platform_.processes.started[1].args, Strings{dir_.File("Pelkano_Help.txt")});
  EXPECT_EQ(platform_.processes.started[2].program, "NotePad.exe");  // as the help wrote it
  EXPECT_EQ(platform_.processes.started[3].program, "xdg-open");
  EXPECT_EQ(platform_.processes.started[3].args, Strings{file});
  EXPECT_EQ(MessageTexts(), Strings{"M11M12"});
  EXPECT_EQ(Setting("Exe", "Text Editer"), "NotePad.exe");  // the help's default, kept

  // When the desktop cannot open it either, the message names the command.
  platform_.processes.missing.push_back("xdg-open");
  platform_.messages.ExpectOk();
  commands_->Help();
  // The first message is the editor question from the save above, the second the new report.
  // Finding the text at position 0 means that the message begins with it; the rest is left open.
  ASSERT_EQ(platform_.messages.shown.size(), 2u);
  EXPECT_EQ(platform_.messages.shown[1].text.rfind("Neither the text editor \"NotePad.exe\"", 0),
            0u);
}

TEST_F(ListCommandsTest, AFileChangedSinceTheReadIsReplacedOnlyWhenTheUserSaysSo) {
  const std::string original = "INI = MAGAZINE01\r\nMAGAZINE01 = BAL/6,20\r\n";
  const std::string changed = original + "MAGAZINE02 = FLA/10,25\r\n";
  // The header keeps the file from counting as foreign, so the backup further down is owed to the
  // change on disk alone.
  const std::string file = dir_.Write("a.TTL", std::string(kOwnHeader) + original);
  ListCommands& c = Open("[Files]\r\nAuto Read=1\r\nTTL File=" + file + "\r\n", file);
  ASSERT_FALSE(state_.table.foreignFile);
  dir_.Write("a.TTL", changed);

  // No ends the whole save: the changed file stays, no backup is needed and the program does not
  // end.
  platform_.messages.Answer(MsgResult::No);
  c.SaveAndExit();
  EXPECT_EQ(MessageTexts(), Strings{"The file \"" + file +
                                    "\" has been changed by another program since it was read. "
                                    "Save anyway, keeping the changed file as a backup?"});
  EXPECT_EQ(platform_.messages.shown[0].buttons, MsgButtons::YesNo);
  EXPECT_EQ(dir_.Read("a.TTL"), changed);
  EXPECT_EQ(window_.ends, 0);

  // The refusal is not remembered, so the second attempt asks again. Yes first moves the other
  // program's version into the backup and then writes the table.
  platform_.messages.Answer(MsgResult::Yes);
  c.SaveAndExit();
  EXPECT_EQ(dir_.Read("a_org1.TTL"), changed);
  EXPECT_NE(dir_.Read("a.TTL").find("edited with Pelkano"), std::string::npos);
  EXPECT_EQ(window_.ends, 1);
}

TEST_F(ListCommandsTest, AFileThatVanishedSinceTheReadIsANewFileAgain) {
  const std::string file = dir_.Write("a.TTL", "INI = MAGAZINE01\r\nMAGAZINE01 = BAL/6,20\r\n");
  ListCommands& c = Open("", file);
  // A foreign file would normally get a backup on saving. Here it is gone by then, so there is
  // nothing to keep and no change to ask about.
  ASSERT_TRUE(state_.table.foreignFile);
  std::filesystem::remove(file);
  c.SaveAndExit();
  EXPECT_TRUE(platform_.messages.shown.empty());
  EXPECT_FALSE(std::filesystem::exists(dir_.File("a_org1.TTL")));
  EXPECT_NE(dir_.Read("a.TTL").find("MAGAZINE01 = BAL/6,20"), std::string::npos);
}

// Five tools in slots 1, 2, 3, 5 and 7 of ten, the start magazine 2.
constexpr const char* kFiveTools =
    "INI = MAGAZINE02\r\nMAGAZINE01 = BAL/6,20\r\nMAGAZINE02 = FLA/10,25\r\n"
    "MAGAZINE03 = BUL/12,2,30\r\nMAGAZINE05 = KEG/1,5\r\nMAGAZINE07 = VER/8,1,15\r\n";

// The five tools read at start into a table of ten slots.
class FiveToolsTest : public ListCommandsTest {
 protected:
  // Ten slots make the table small enough to fill and put the limits within reach; magazines 4, 6,
  // 8, 9 and 10 are empty.
  ListCommands& OpenFiveTools() {
    const std::string file = dir_.Write("a.TTL", kFiveTools);
    return Open("[Config]\r\nMagazine Max=10\r\n[Files]\r\nAuto Read=1\r\nTTL File=" + file +
                "\r\n");
  }
};

TEST_F(FiveToolsTest, DetailAndEditOpensTheEditorOnTheSelectedSlot) {
  ListCommands& c = OpenFiveTools();
  RecordingEditor editor;
  editor.state = &state_;
  c.SetEditor(&editor);

  // No row: the message, and curSlot stays a real slot.
  c.RowClick(0);
  // A value that the click did not set, so that a refused command which still moved the slot would
  // be noticed.
  state_.table.curSlot = 4;
  platform_.messages.ExpectOk();
  c.DetailAndEdit();
  EXPECT_EQ(MessageTexts(), Strings{"M8"});
  EXPECT_EQ(state_.table.curSlot, 4);
  EXPECT_TRUE(editor.loads.empty());
  EXPECT_EQ(window_.hides, 0);

  // Without an editor the list stays on show, the only window there is.
  c.SetEditor(nullptr);
  // With no editor attached, the click loads nothing, so the list of loads checked below starts
  // with the next click.
  c.RowClick(3);
  c.DetailAndEdit();
  EXPECT_EQ(window_.hides, 0);
  c.SetEditor(&editor);

  // An occupied row loads even when the editor shows that number already.
  c.RowClick(3);
  c.DetailAndEdit();
  c.DetailAndEdit();
  EXPECT_EQ(editor.loads, (std::vector<int>{3, 3, 3}));  // the click's preview, then each open
  EXPECT_EQ(editor.kindAtLoad, kKindBul);
  EXPECT_EQ(editor.shows, 2);
  EXPECT_EQ(window_.hides, 2);

  // An empty row opens with the defaults of a new tool and stays empty in the table.
  c.RowClick(4);
  // The slot is filled with a new tool for the time of the load and emptied again afterwards: the
  // editor saw a BAL, while the record ends up empty. Only AddTool leaves the new tool in the
  // table.
  c.DetailAndEdit();
  EXPECT_EQ(editor.loads.back(), 4);
  EXPECT_EQ(editor.kindAtLoad, kKindBal);
  EXPECT_EQ(state_.table.curSlot, 3);
  EXPECT_EQ(state_.table.records[3].kind, kKindEmpty);
}

TEST_F(FiveToolsTest, AddToolTakesTheFirstEmptySlotOrSaysThereIsNone) {
  ListCommands& c = OpenFiveTools();
  RecordingEditor editor;
  editor.state = &state_;
  c.SetEditor(&editor);
  c.AddTool();
  // Slots 0 to 2 are taken, so the first free one is 3, which the editor is told as magazine 4.
  EXPECT_EQ(state_.table.curSlot, 3);
  EXPECT_EQ(editor.loads, std::vector<int>{4});
  // The slot keeps the new tool, whatever the editor does with it.
  EXPECT_EQ(state_.table.records[3].kind, kKindBal);
  EXPECT_EQ(state_.table.records[3].diameter, 10);
  EXPECT_EQ(state_.table.records[3].projLength, 50);
  EXPECT_EQ(window_.changedRows, std::vector<int>{3});
  EXPECT_EQ(window_.hides, 1);

  // Fills the ten slots that the settings allow, which leaves AddTool none to take.
  for (int s = 0; s < 10; ++s) state_.table.records[static_cast<size_t>(s)].kind = kKindFla;
  const auto before = state_.table.records;
  platform_.messages.ExpectOk();
  c.AddTool();
  EXPECT_EQ(MessageTexts(), Strings{"M14"});
  EXPECT_EQ(platform_.beeper.beeps, 1);
  // The refusal must change no record, not even a taken one, and must not load the editor either.
  EXPECT_EQ(state_.table.records, before);
  EXPECT_EQ(editor.loads.size(), 1u);
}

TEST_F(FiveToolsTest, DeleteAsksWithTheNumberAndChangesOnlyThatRow) {
  ListCommands& c = OpenFiveTools();
  platform_.messages.ExpectOk();
  c.RowClick(0);
  c.DeleteTool();
  EXPECT_EQ(MessageTexts(), Strings{"M8"});

  platform_.messages.shown.clear();
  c.RowClick(7);
  ASSERT_NE(c.Param.text(), "");
  // The file's start magazine is 2, so a deletion that filled the box again from the table would
  // overwrite this 5.
  c.MagIni.SetText("5");  // typed, not saved anywhere else
  const int rebuilds = window_.rebuilds;
  // Cancel is tried first on the same row. The single entry in changedRows further down then also
  // proves that the cancelled attempt redrew nothing.
  platform_.messages.Answer(MsgResult::Cancel);
  c.DeleteTool();
  EXPECT_EQ(state_.table.records[6].kind, kKindVer);
  platform_.messages.Answer(MsgResult::Ok);
  c.DeleteTool();
  ASSERT_EQ(platform_.messages.shown.size(), 2u);
  // The number in the question is the magazine, 7, although the record cleared is 6.
  EXPECT_EQ(platform_.messages.shown[1].text, "M15a 7 M15bM15c");
  EXPECT_EQ(platform_.messages.shown[1].buttons, MsgButtons::OkCancel);
  EXPECT_EQ(platform_.messages.shown[1].title, "Pelkano");
  EXPECT_EQ(state_.table.records[6].kind, kKindEmpty);
  EXPECT_EQ(window_.changedRows, std::vector<int>{6});
  EXPECT_EQ(window_.rebuilds, rebuilds);
  EXPECT_EQ(c.MagIni.text(), "5");
  // The row stays selected but is now empty, so its parameter text has to go as well.
  EXPECT_EQ(c.Param.text(), "");
}

TEST_F(FiveToolsTest, BatchArborFocusPreviewsAndItsClickAloneOpensTheEditorOnZero) {
  ListCommands& c = OpenFiveTools();
  RecordingEditor editor;
  editor.state = &state_;
  RecordingCanvas preview(81, 81);
  c.SetEditor(&editor);
  c.SetPreview(&preview);
  c.RowClick(3);
  ASSERT_NE(c.Param.text(), "");

  // A click without the focus first (a key, a script) still opens on the batch arbor.
  c.BatchArborEdit();
  // The 3 is the preview load from the row click and the 0 is the batch arbor. This load is a real
  // opening, so the flag is down and no preview is drawn.
  EXPECT_EQ(editor.loads, (std::vector<int>{3, 0}));
  EXPECT_FALSE(editor.fromList);
  EXPECT_EQ(editor.shows, 1);
  EXPECT_EQ(window_.hides, 1);
  EXPECT_EQ(editor.previews.size(), 1u);

  // Taking the focus loads number 0 as a preview only: the flag is up during the load, the canvas
  // is drawn on, and the editor is neither shown nor the list hidden.
  c.BatchArborFocus();
  EXPECT_EQ(c.Param.text(), "");
  EXPECT_EQ(editor.loads.back(), 0);
  EXPECT_TRUE(editor.fromList);
  EXPECT_FALSE(state_.flags.redrawFromList);
  EXPECT_EQ(editor.previews, (std::vector<Canvas*>{&preview, &preview}));
  EXPECT_EQ(editor.shows, 1);
  EXPECT_EQ(window_.hides, 1);

  // Without an editor the list stays, the only window there is.
  c.SetEditor(nullptr);
  c.BatchArborEdit();
  c.BatchArborFocus();
  EXPECT_EQ(window_.hides, 1);
  // The loads stay at 3, 0 and 0; the two calls without an editor added none.
  EXPECT_EQ(editor.loads.size(), 3u);
}

TEST_F(ListCommandsTest, TheLastReadKeepsTheReadersResult) {
  const std::string good = dir_.Write("good.TTL", "INI = MAGAZINE01\r\nMAGAZINE01 = BAL/6,20\r\n");
  // The tool has a kind but no dimensions, which makes the read fail as a whole.
  const std::string bad = dir_.Write("bad.TTL", "INI = MAGAZINE01\r\nMAGAZINE01 = BAL\r\n");
  ListCommands& c = OpenWithoutAutoRead();
  // Before the first read there is no result at all, which differs from a failed one.
  EXPECT_EQ(c.lastReadResult(), std::nullopt);
  const struct {
    std::string path;
    MsgResult answer;
    ReadResult result;
  } cases[] = {
      {good, MsgResult::Ok, ReadResult::Read},
      // the new-file question, answered No
      {dir_.File("missing.TTL"), MsgResult::No, ReadResult::NoSuchFile},
      {bad, MsgResult::Ok, ReadResult::Failed},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.path);
    // A successful read shows no message, so an answer queued for it would be left over and meet
    // the question of the next case.
    if (k.result != ReadResult::Read) platform_.messages.Answer(k.answer);
    ReadFile(c, k.path);
    EXPECT_EQ(c.lastReadResult(), k.result);
  }
  // Answering No must not create the file.
  EXPECT_FALSE(std::filesystem::exists(dir_.File("missing.TTL")));
}

TEST_F(ListCommandsTest, StartMagazineCheckOnLeavingItsBox) {
  ListCommands& c = Open("[Config]\r\nMagazine Max=10\r\n[Files]\r\nAuto Read=0\r\n");
  // With ten slots the valid numbers are 1 to 10, so 0 and 11 lie just outside. Empty text,
  // fractions, letters and negative numbers are refused in the same way: one message naming the
  // 10, the box emptied and the focus sent back.
  for (const char* bad : {"", "0", "1.5", "abc", "11", "-1"}) {
    SCOPED_TRACE(bad);
    platform_.messages.shown.clear();
    c.MagIni.SetText(bad);
    const int focus = window_.focusRequests;
    platform_.messages.ExpectOk();
    EXPECT_FALSE(c.CheckStartMagazine());
    EXPECT_EQ(MessageTexts(), Strings{"M17a 10 M17b"});
    EXPECT_EQ(c.MagIni.text(), "");
    EXPECT_EQ(window_.focusRequests, focus + 1);
  }
  // Both limits pass, and so does a number with blanks around it. An accepted text stays as typed,
  // blanks included.
  for (const char* good : {"1", "10", " 7 "}) {
    c.MagIni.SetText(good);
    EXPECT_TRUE(c.CheckStartMagazine()) << good;
    EXPECT_EQ(c.MagIni.text(), good);
  }
}

}  // namespace
}  // namespace pelkano
