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

namespace pelkano {
namespace {

using Strings = std::vector<std::string>;

// The texts of the list tests, with the new messages naming their placeholders.
const std::string kTexts = std::string(test::kListTestMsg) +
                           "[MSG]\r\n"
                           "MSG40=M40 %1 %2 %3\r\nMSG41=M41 %1: %2\r\nMSG42=M42\r\n"
                           "MSG43=M43 %1 %2\r\nMSG44=M44 %1 %2\r\nMSG46=M46 %1\r\n"
                           "MSG52=M52 %1: %2\r\nMSG60=M60\r\nMSG62=M62\r\nMSG65=M65\r\n";

constexpr const char* kOwnHeader =
    "#********************   Tool definition         ********************\r\n"
    "#********************     edited with Pelkano   *******V1.70********\r\n";

class RecordingWindow : public ListWindow {
 public:
  void FormChanged() override { ++formChanges; }
  void RowsRebuilt() override { ++rebuilds; }
  void RowChanged(int slot) override { changedRows.push_back(slot); }
  void ShowSelectedRow(int n) override { shownRow = n; }
  void FocusStartMagazine() override { ++focusRequests; }
  void Unload() override { ++unloads; }
  void EndProgram() override { ++ends; }

  int formChanges = 0;
  int rebuilds = 0;
  std::vector<int> changedRows;
  int shownRow = 0;
  int focusRequests = 0;
  int unloads = 0;
  int ends = 0;
};

class ListCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_.Write("Pelkano.msg", kTexts); }

  // Starts with the settings text given and loads the list with the command line.
  ListCommands& Open(const std::string& ini, const std::string& commandLine = {}) {
    if (!ini.empty()) dir_.Write("Pelkano.INI", ini);
    EXPECT_TRUE(RunStartSequence(state_, dir_.path(), platform_.messages));
    commands_ = std::make_unique<ListCommands>(state_, platform_.platform(), window_);
    commands_->Load(commandLine, dir_.path());
    return *commands_;
  }
  ListCommands& OpenWithoutAutoRead() { return Open("[Files]\r\nAuto Read=0\r\n"); }

  void ReadFile(ListCommands& c, const std::string& path) {
    c.form().toolFileName = path;
    c.Read();
  }
  // Save and exit, answering the editor question No.
  void SaveAndExit(ListCommands& c) {
    platform_.messages.Answer(MsgResult::No);
    c.SaveAndExit();
  }
  Strings MessageTexts() const { return platform_.messages.texts(); }
  std::string Setting(const char* section, const char* key) const {
    return Settings(dir_.File("Pelkano.INI")).Peek(section, key);
  }

  test::TempDir dir_;
  AppState state_;
  test::ScriptedPlatform platform_;
  RecordingWindow window_;
  std::unique_ptr<ListCommands> commands_;
};

TEST_F(ListCommandsTest, ToolsBeyondTheSlotsAreReportedAndTheSaveKeepsABackup) {
  const std::string file =
      dir_.Write("a.TTL", std::string(kOwnHeader) +
                              "INI = MAGAZINE01\r\nMAGAZINE01 = FLA/10,25\r\n"
                              "MAGAZINE150 = FLA/12,30,\"keep me\"\r\nMAGAZINE120 = BAL/6,20\r\n");
  ListCommands& c = OpenWithoutAutoRead();
  platform_.messages.ExpectOk();
  ReadFile(c, file);
  // Once, after the rows are shown, naming the highest number and the slots there are.
  EXPECT_EQ(MessageTexts(), Strings{"M40 150 100 2"});
  EXPECT_EQ(window_.rebuilds, 1);
  EXPECT_TRUE(state_.table.foreignFile);

  platform_.messages.shown.clear();
  SaveAndExit(c);
  EXPECT_EQ(MessageTexts(), Strings{"M11M12"});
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
    state_ = AppState();
    platform_.messages.shown.clear();
    ListCommands& c = OpenWithoutAutoRead();
    ReadFile(c, tools);
    ASSERT_EQ(state_.table.records[0].kind, kKindBal);
    state_.table.foreignFile = false;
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
  ReadFile(c, dir_.File("new.TTL"));
  EXPECT_EQ(MessageTexts(), Strings{"M5M9"});
  SaveAndExit(c);
  EXPECT_FALSE(std::filesystem::exists(dir_.File("new_org1.TTL")));
  EXPECT_NE(dir_.Read("new.TTL").find("MAGAZINE01 = BAL/6,20"), std::string::npos);
  EXPECT_EQ(dir_.Read("foreign.TTL"), "INI = MAGAZINE01\r\nMAGAZINE01 = BAL/6,20\r\n");
}

TEST_F(ListCommandsTest, WriterNotesAreShownOnceBeforeTheEditorQuestion) {
  const std::string file = dir_.Write("a.TTL",
                                      "INI = MAGAZINE01\r\nMAGAZINE01 = BAL/6,20\r\n"
                                      "MAGAZINE02 = FLA/10,25\r\n");
  ListCommands& c = OpenWithoutAutoRead();
  ReadFile(c, file);
  state_.kindTexts.kindKeyword[kKindBal + 1] = "Round";  // cannot be read back as BAL
  state_.table.records[1].kind = 42;                     // no kind the file knows
  platform_.messages.ExpectOk();
  SaveAndExit(c);
  ASSERT_EQ(platform_.messages.shown.size(), 2u);
  EXPECT_EQ(platform_.messages.shown[0].text, "M42\r\nM43 Round BAL\r\nM44 2 42");
  EXPECT_EQ(platform_.messages.shown[0].icon, MsgIcon::Information);
  EXPECT_EQ(platform_.messages.shown[1].text, "M11M12");
  EXPECT_EQ(window_.ends, 1);
}

TEST_F(ListCommandsTest, SettingsThatCannotBeWrittenAreReportedOnceAtExit) {
  // A folder in the settings file's place: every write fails, the defaults are used.
  std::filesystem::create_directory(dir_.File("Pelkano.INI"));
  const std::string file = dir_.Write("a.TTL", "INI = MAGAZINE01\r\nMAGAZINE01 = BAL/6,20\r\n");
  ListCommands& c = Open("", file);
  ASSERT_EQ(state_.table.records[0].kind, kKindBal);
  c.AutoReadClicked(false);
  EXPECT_TRUE(platform_.messages.shown.empty());
  platform_.messages.ExpectOk();
  c.SaveAndExit();  // from the command line: no editor question
  EXPECT_EQ(MessageTexts(), Strings{"M46 " + dir_.File("Pelkano.INI")});
  EXPECT_EQ(window_.ends, 1);
  EXPECT_NE(dir_.Read("a.TTL").find("edited with Pelkano"), std::string::npos);
}

TEST_F(ListCommandsTest, ARelativeFileNameIsStoredWithItsFolder) {
  ListCommands& c = OpenWithoutAutoRead();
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
    c.form().toolFileName = k.typed;
    c.CancelAndExit();
    // An empty value reads as missing, so the default takes its place.
    EXPECT_EQ(Setting("Files", "TTL File"), k.stored);
  }
}

TEST_F(ListCommandsTest, RowClickLoadsTheEditorAndDrawsThePreview) {
  struct Editor : EditorLink {
    void SetMagazineNumber(const std::string& text) override {
      numbers.push_back(text);
      fromList = state->flags.redrawFromList;
    }
    void DrawPreview(Canvas& preview) override { previews.push_back(&preview); }
    void CloseDialogs() override { ++closed; }
    AppState* state = nullptr;
    Strings numbers;
    std::vector<Canvas*> previews;
    bool fromList = false;
    int closed = 0;
  } editor;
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
  } canvas;
  editor.state = &state_;
  const std::string file = dir_.Write("a.TTL", "INI = MAGAZINE02\r\nMAGAZINE02 = BAL/6,20\r\n");
  ListCommands& c = Open("[Files]\r\nAuto Read=1\r\nTTL File=" + file + "\r\n");
  EXPECT_EQ(window_.shownRow, 2);
  EXPECT_EQ(c.SelectedRow(), 2);
  c.SetEditor(&editor);
  c.SetPreview(&canvas);
  c.RowClick(2);
  EXPECT_EQ(state_.table.curSlot, 1);
  EXPECT_EQ(editor.numbers, Strings{"2"});
  EXPECT_TRUE(editor.fromList);
  EXPECT_FALSE(state_.flags.redrawFromList);
  EXPECT_EQ(editor.previews, std::vector<Canvas*>{&canvas});
  EXPECT_NE(c.form().param, "");
  c.Activated();
  EXPECT_EQ(editor.numbers, (Strings{"2", "2"}));
  c.RowClick(0);  // no row
  EXPECT_EQ(c.form().selectedItem, 0);
  c.Activated();
  EXPECT_EQ(editor.numbers.size(), 2u);
  c.CancelAndExit();
  EXPECT_EQ(editor.closed, 1);
  EXPECT_EQ(window_.unloads, 1);
}

TEST_F(ListCommandsTest, AnEditorNotOnThisSystemGivesWayToTheDesktopsChoice) {
  dir_.Write("Pelkano_Help.txt", "help\r\n");
  const std::string file = dir_.Write("a b.TTL", "INI = MAGAZINE01\r\nMAGAZINE01 = BAL/6,20\r\n");
  ListCommands& c = Open("[Files]\r\nAuto Read=1\r\nTTL File=" + file + "\r\n");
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
  ASSERT_EQ(platform_.messages.shown.size(), 2u);
  EXPECT_EQ(platform_.messages.shown[1].text.rfind("Neither the text editor \"NotePad.exe\"", 0),
            0u);
}

TEST_F(ListCommandsTest, AFileChangedSinceTheReadIsReplacedOnlyWhenTheUserSaysSo) {
  const std::string original = "INI = MAGAZINE01\r\nMAGAZINE01 = BAL/6,20\r\n";
  const std::string changed = original + "MAGAZINE02 = FLA/10,25\r\n";
  const std::string file = dir_.Write("a.TTL", std::string(kOwnHeader) + original);
  ListCommands& c = Open("[Files]\r\nAuto Read=1\r\nTTL File=" + file + "\r\n", file);
  ASSERT_FALSE(state_.table.foreignFile);
  dir_.Write("a.TTL", changed);

  platform_.messages.Answer(MsgResult::No);
  c.SaveAndExit();
  EXPECT_EQ(MessageTexts(), Strings{"The file \"" + file +
                                    "\" has been changed by another program since it was read. "
                                    "Save anyway, keeping the changed file as a backup?"});
  EXPECT_EQ(platform_.messages.shown[0].buttons, MsgButtons::YesNo);
  EXPECT_EQ(dir_.Read("a.TTL"), changed);
  EXPECT_EQ(window_.ends, 0);

  platform_.messages.Answer(MsgResult::Yes);
  c.SaveAndExit();
  EXPECT_EQ(dir_.Read("a_org1.TTL"), changed);
  EXPECT_NE(dir_.Read("a.TTL").find("edited with Pelkano"), std::string::npos);
  EXPECT_EQ(window_.ends, 1);
}

TEST_F(ListCommandsTest, AFileThatVanishedSinceTheReadIsANewFileAgain) {
  const std::string file = dir_.Write("a.TTL", "INI = MAGAZINE01\r\nMAGAZINE01 = BAL/6,20\r\n");
  ListCommands& c = Open("", file);
  ASSERT_TRUE(state_.table.foreignFile);
  std::filesystem::remove(file);
  c.SaveAndExit();
  EXPECT_TRUE(platform_.messages.shown.empty());
  EXPECT_FALSE(std::filesystem::exists(dir_.File("a_org1.TTL")));
  EXPECT_NE(dir_.Read("a.TTL").find("MAGAZINE01 = BAL/6,20"), std::string::npos);
}

}  // namespace
}  // namespace pelkano
