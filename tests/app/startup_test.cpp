/*
 * Runs the program's start against temporary folders with real settings and text files, while
 * scripted messages stand in for the message boxes. RunStartSequence fills in missing settings,
 * loads the text definition file and then sizes the tool table; PrepareProgram fills the program
 * folder before it where needed, and RunWindowSequence follows with the windows. The order
 * matters, because a start that stops at the text file must leave the later settings unwritten.
 * Most tests use a fresh folder and state per case, and an expected message box needs its answer
 * prepared before the start runs.
 */
#include "app/startup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "app/program_folder.h"
#include "settings/settings.h"
#include "support/scripted_platform.h"
#include "support/temp_dir.h"

namespace pelkano {
namespace {

using test::ScriptedMessages;
using test::TempDir;

// The smallest text file that starts without a message: a version that is not taken as old, and a
// few captions. It lacks Str3 to Str9, which makes it unusable as a chosen file in a later test.
const char* kMsg =
    "[Config]\r\nVersion=1.70\r\n"
    "[STRING]\r\nStr1=CUT\r\nStr2=BAL\r\nStr15=T-T\r\nStr10=none\r\nStr21=taper\r\n";

// What one start leaves behind. Each case makes a new one, so no setting or message carries over
// from the case before.
struct Started {
  AppState state;
  ScriptedMessages messages;
  bool ok = false;
};

void Start(Started& s, const TempDir& dir) {
  s.ok = RunStartSequence(s.state, dir.path(), s.messages);
}

TEST(StartSequence, FirstStartFillsTheSettingsWithDefaultsInOrder) {
  TempDir dir;
  dir.Write("Pelkano.msg", kMsg);
  Started s;
  Start(s, dir);
  ASSERT_TRUE(s.ok);
  EXPECT_TRUE(s.messages.shown.empty());
  // The whole file is compared, which fixes the order of the keys as well as their values.
  // Magazine Max comes last because it is handled only after the text file has been loaded.
  EXPECT_EQ(dir.Read("Pelkano.INI"),
            "[Config]\r\n"
            "COLUMNHEADER FONT SIZE=8\r\n"
            "TEXTBOX FONT SIZE=11\r\n"
            "LISTVIEW FONT SIZE=9\r\n"
            "BUTTON FONT SIZE=11\r\n"
            "BUTTON FONT BOLD=1\r\n"
            "SUPPORT PEN MAX=16\r\n"
            "Magazine Max=100\r\n");
  const AppState& st = s.state;
  EXPECT_EQ(st.appPath, dir.path());
  EXPECT_EQ(st.iniPath, dir.path() + "Pelkano.INI");
  EXPECT_EQ(st.workDir, dir.path());
  EXPECT_EQ(st.msgFilePath, dir.path() + "Pelkano.msg");
  EXPECT_TRUE(st.extendedKindsEnabled);
  EXPECT_EQ(st.columnHeaderFontSize, 8);
  EXPECT_EQ(st.textBoxFontSize, 11);
  EXPECT_EQ(st.listViewFontSize, 9);
  EXPECT_EQ(st.buttonFontSize, 11);
  EXPECT_TRUE(st.buttonFontBold);
  EXPECT_EQ(st.supportPenMax, 16);
  EXPECT_FALSE(st.fileFromCommandLine);
  EXPECT_FALSE(st.table.foreignFile);
  EXPECT_FALSE(st.flags.startingUp);
  ASSERT_EQ(st.table.magazineMax(), 100);
  // Allocating the table is not enough: the start must also mark every slot as empty.
  for (const auto& r : st.table.records) EXPECT_EQ(r.kind, kKindEmpty);
  // Keywords stand one place above their kind number. Str1 to Str9 fill places 1 to 9 and Str15
  // follows at 10, since Str10 already belongs to the arbor texts.
  EXPECT_EQ(st.kindTexts.kindKeyword[1], "CUT");
  EXPECT_EQ(st.kindTexts.kindKeyword[10], "T-T");
  EXPECT_EQ(st.kindTexts.arborKindText[0], "none");
  EXPECT_EQ(st.kindTexts.stageTypeText[1], "taper");
}

// Magazine Max is taken from 1 to 32767, the int16_t limit, and otherwise becomes 100. Bold is off
// only for a value of zero, also when written "0.0"; other numbers and plain words leave it on. A
// text box size of 12.6 is rounded to 13.
TEST(StartSequence, SettingsValuesAndTheirFallbacks) {
  struct Case {
    const char* config;
    int magazineMax;
    bool bold;
    int textBox;
    int penMax;
  } cases[] = {
      {"Magazine Max=250\r\nBUTTON FONT BOLD=0\r\n", 250, false, 11, 16},
      {"Magazine Max=abc\r\nBUTTON FONT BOLD=5\r\n", 100, true, 11, 16},
      {"Magazine Max=0\r\nBUTTON FONT BOLD=bold\r\n", 100, true, 11, 16},
      {"Magazine Max=40000\r\nTEXTBOX FONT SIZE=14\r\n", 100, true, 14, 16},
      {"Magazine Max=32767\r\nSUPPORT PEN MAX=x\r\n", 32767, true, 11, 16},
      {"Magazine Max=1\r\nSUPPORT PEN MAX=64\r\nTEXTBOX FONT SIZE=12.6\r\n", 1, true, 13, 64},
      {"Magazine Max=-5\r\nBUTTON FONT BOLD=0.0\r\n", 100, false, 11, 16},
  };
  for (const auto& c : cases) {
    TempDir dir;
    dir.Write("Pelkano.msg", kMsg);
    // Each case gives only some of the keys; those left out take their defaults.
    dir.Write("Pelkano.INI", std::string("[Config]\r\n") + c.config);
    Started s;
    Start(s, dir);
    ASSERT_TRUE(s.ok);
    EXPECT_EQ(s.state.table.magazineMax(), c.magazineMax) << c.config;
    EXPECT_EQ(s.state.buttonFontBold, c.bold) << c.config;
    EXPECT_EQ(s.state.textBoxFontSize, c.textBox) << c.config;
    EXPECT_EQ(s.state.supportPenMax, c.penMax) << c.config;
    // The file keeps the text the user wrote.
    EXPECT_NE(dir.Read("Pelkano.INI").find(c.config), std::string::npos);
  }
}

// A size out of range is moved to the nearest limit rather than replaced by the default, so 110
// becomes 48 and -3 becomes 6. "1e9" would not fit an int16_t, so the limit has to apply before
// the value is narrowed.
TEST(StartSequence, FontSizesAreTakenWithinSixToFortyEightPoints) {
  struct Case {
    const char* text;
    int16_t size;  // the same for every font key
  } cases[] = {
      {"110", 48}, {"99999", 48}, {"1e9", 48}, {"49", 48}, {"48", 48}, {"47.6", 48},
      {"12", 12},  {"6", 6},      {"5.6", 6},  {"5", 6},   {"0", 6},   {"-3", 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TempDir dir;
    dir.Write("Pelkano.msg", kMsg);
    const std::string config =
        std::string("COLUMNHEADER FONT SIZE=") + c.text + "\r\nTEXTBOX FONT SIZE=" + c.text +
        "\r\nLISTVIEW FONT SIZE=" + c.text + "\r\nBUTTON FONT SIZE=" + c.text + "\r\n";
    dir.Write("Pelkano.INI", "[Config]\r\n" + config);
    Started s;
    Start(s, dir);
    ASSERT_TRUE(s.ok);
    EXPECT_EQ(s.state.columnHeaderFontSize, c.size);
    EXPECT_EQ(s.state.textBoxFontSize, c.size);
    EXPECT_EQ(s.state.listViewFontSize, c.size);
    EXPECT_EQ(s.state.buttonFontSize, c.size);
    // Only the value in memory is limited; the settings file still says 110 where the user wrote
    // it.
    EXPECT_NE(dir.Read("Pelkano.INI").find(config), std::string::npos);
  }
}

// A text file that is there but cannot be read stops the start as a missing one does.
TEST(StartSequence, MissingOrUnreadableTextFileShowsOnlyTheCriticalMessage) {
  for (const bool unreadable : {false, true}) {
    SCOPED_TRACE(unreadable ? "unreadable" : "missing");
    TempDir dir;
    // Reading the process's own memory from offset 0 fails, whoever runs the test.
    if (unreadable) {
      // The link makes the name exist while reading it fails, which sets this case apart from the
      // missing file. It relies on Linux's /proc.
      ASSERT_EQ(::symlink("/proc/self/mem", dir.File("Pelkano.msg").c_str()), 0);
    }
    Started s;
    s.messages.ExpectOk();
    Start(s, dir);
    EXPECT_FALSE(s.ok);
    ASSERT_EQ(s.messages.shown.size(), 1u);
    EXPECT_EQ(s.messages.shown[0].icon, MsgIcon::Critical);
    EXPECT_EQ(s.messages.shown[0].text,
              "A text definition file \"" + dir.path() + "Pelkano.msg\" is not found.");
    EXPECT_TRUE(s.messages.shown[0].title.empty());
    std::string ini = dir.Read("Pelkano.INI");
    // The settings handled before the text file have their defaults written already. Magazine Max
    // comes after it, so its absence shows that the start stopped there.
    EXPECT_NE(ini.find("SUPPORT PEN MAX=16"), std::string::npos);
    EXPECT_EQ(ini.find("Magazine Max"), std::string::npos);
  }
}

// A lower version and a version outside [Config] are treated alike: the second file has the right
// number, but in a section where it is not looked for. Both contain texts, so they still count as
// text definition files.
TEST(StartSequence, OldTextFileWarnsOnceAndGoesOn) {
  for (const char* config : {"[Config]\r\nVersion=1.60\r\n", "[Other]\r\nVersion=1.70\r\n"}) {
    TempDir dir;
    dir.Write("Pelkano.msg", std::string(config) + "[MSG]\r\nMSG1=Not a number\r\n");
    Started s;
    s.messages.ExpectOk();
    Start(s, dir);
    ASSERT_TRUE(s.ok);
    ASSERT_EQ(s.messages.shown.size(), 1u);
    EXPECT_EQ(s.messages.shown[0].icon, MsgIcon::Information);
    EXPECT_EQ(s.messages.shown[0].text,
              "There is a possibility that the text definition file is old.\r\n"
              "In this case, a part of text is not displayed.\r\n\r\n"
              "Text definition file : \"" +
                  dir.path() + "Pelkano.msg\"");
    EXPECT_EQ(s.state.GetMsg("MSG", "MSG1"), "Not a number");
    EXPECT_EQ(s.state.table.magazineMax(), 100);
  }
}

// A chosen file must be a plain name in the program folder and contain the kind texts; otherwise
// the start falls back to Pelkano.msg. That file itself lacks Str3 to Str9 here and is still
// accepted, so the stricter check applies to the choice alone.
TEST(StartSequence, TakesTheChosenTextFileWhenItIsUsableAndInTheProgramFolder) {
  const std::string usable =
      "[Config]\r\nVersion=1.70\r\n[STRING]\r\nStr1=CUT\r\nStr2=BAL\r\nStr3=TAP\r\nStr4=FLA\r\n"
      "Str5=BUL\r\nStr6=VER\r\nStr7=KEG\r\nStr8=OVA\r\nStr9=RAD\r\nStr15=T-T\r\n";
  TempDir dir;
  dir.Write("Pelkano.msg", std::string(kMsg) + "[MSG]\r\nMSG1=English\r\n");
  dir.Write("Pelkano_ja.msg", usable + "[MSG]\r\nMSG1=Japanese\r\n");
  // Without the kind texts Str3 .. Str9 every tool row would read as unknown.
  dir.Write("few_kinds.msg", std::string(kMsg));
  struct Case {
    const char* chosen;
    const char* file;
  } cases[] = {
      {"Pelkano_ja.msg", "Pelkano_ja.msg"}, {"missing.msg", "Pelkano.msg"},
      {"../Pelkano_ja.msg", "Pelkano.msg"},  // a path is no choice of the dialog
      {"few_kinds.msg", "Pelkano.msg"},     {"Pelkano.INI", "Pelkano.msg"},
  };
  for (const auto& c : cases) {
    // Rewritten for each case, which also removes any defaults the previous start added.
    dir.Write("Pelkano.INI", std::string("[Config]\r\nTEXT FILE=") + c.chosen + "\r\n");
    Started s;
    Start(s, dir);
    ASSERT_TRUE(s.ok);
    EXPECT_EQ(s.state.msgFilePath, dir.path() + c.file) << c.chosen;
  }
}

// pelkano-tool's start: the program folder is only read, and its own choices win.
TEST(StartSequence, ReadOnlyStartLeavesTheFolderAndTakesTheGivenTextsAndSize) {
  TempDir dir;
  dir.Write("Pelkano.msg", std::string(kMsg) + "[MSG]\r\nMSG1=folder\r\n");
  const std::string other = dir.Write("other.msg", std::string(kMsg) + "[MSG]\r\nMSG1=given\r\n");
  const std::string ini = "[Config]\r\nMagazine Max=40\r\nSUPPORT PEN MAX=9\r\n";
  dir.Write("Pelkano.INI", ini);
  struct Case {
    const char* what;
    // In order: read only, the path of a text file, the number of slots. An empty path and nullopt
    // leave the choice to the folder's own files.
    StartOptions options;
    const char* msg1;
    int slots;
  } cases[] = {
      {"the folder's choices", {true, "", std::nullopt}, "folder", 40},
      {"given texts and size", {true, other, int16_t{7}}, "given", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Started s;
    s.ok = RunStartSequence(s.state, dir.path(), s.messages, c.options);
    ASSERT_TRUE(s.ok);
    EXPECT_TRUE(s.messages.shown.empty());
    EXPECT_EQ(s.state.GetMsg("MSG", "MSG1"), c.msg1);
    EXPECT_EQ(s.state.table.magazineMax(), c.slots);
    // The given options replace only the texts and the size; the other settings still come from
    // the folder in both cases.
    EXPECT_EQ(s.state.supportPenMax, 9);
    // Writing stays blocked after the start too: the call returns 0, and the file below is
    // unchanged byte for byte.
    EXPECT_EQ(s.state.settings().WriteIni("Files", "Auto Read", "0"), 0);
    EXPECT_EQ(dir.Read("Pelkano.INI"), ini);
  }
}

// An empty variable counts as unset, and the result ends in one slash whether or not the input had
// it.
TEST(StartSequence, ProgramFolderComesFromTheEnvironmentFirst) {
  EXPECT_EQ(ProgramFolder("/opt/pelkano/bin", nullptr), "/opt/pelkano/bin/");
  EXPECT_EQ(ProgramFolder("/opt/pelkano/bin", ""), "/opt/pelkano/bin/");
  EXPECT_EQ(ProgramFolder("/opt/pelkano/bin", "/home/u/pk/"), "/home/u/pk/");
  EXPECT_EQ(ProgramFolder("/opt/pelkano/bin", "/home/u/pk"), "/home/u/pk/");
}

// Logs each call together with the startingUp flag as it stands at that moment, so one list shows
// both the order of the steps and when the flag is cleared.
class RecordingHost : public WindowHost {
 public:
  explicit RecordingHost(AppState& s) : state(s) {}
  void ShowListWindow() override {
    calls.push_back(state.flags.startingUp ? "show(startingUp)" : "show");
    // The list window's automatic read sets the current slot.
    state.table.curSlot = 4;
  }
  void ProcessPendingEvents() override {
    calls.push_back(state.flags.startingUp ? "events(startingUp)" : "events");
  }
  void CreateHiddenDialogs() override {
    calls.push_back(state.flags.startingUp ? "dialogs(startingUp)" : "dialogs");
  }
  void SetEditorMagazineNumber(const std::string& text) override {
    calls.push_back("MagNo=" + text);
  }
  void ShowListPreview() override { calls.push_back("preview"); }
  // A reference to the same state the sequence works on. With a copy, the flag would never be seen
  // to change and the slot set above would be lost.
  AppState& state;
  std::vector<std::string> calls;
};

// The flag is cleared after the pending events and before the hidden dialogs are created. The slot
// is read only after the list has been shown: the host sets index 4 there, and the editor gets
// magazine number 5.
TEST(WindowSequence, ShowsTheListWhileStartingUpThenLoadsTheCurrentSlot) {
  AppState state;
  RecordingHost host(state);
  RunWindowSequence(state, host);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"show(startingUp)", "events(startingUp)",
                                                  "dialogs", "MagNo=5", "preview"}));
  EXPECT_FALSE(state.flags.startingUp);
}

}  // namespace
}  // namespace pelkano

namespace pelkano {
namespace {

// An empty or binary file, or one of another kind, holds no text at all: said so, and the
// program starts with the English texts built into it rather than with blank captions.
TEST(StartSequence, AFileThatIsNoTextDefinitionFileStartsWithTheBuiltInEnglish) {
  // The binary case gives its length, 18, because the text contains zero bytes that would
  // otherwise end it. Its first escape is a literal of its own, since the E of "ELF" is a hex
  // digit and would be taken into it. The settings case is well formed but has no texts.
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"binary", std::string("\x7F"
                             "ELF\x02\x01\x01\x00\x00\x00\xFF\xFE\r\n\x89PNG",
                             18)},
      {"the settings", "[Config]\r\nTEXTBOX FONT SIZE=11\r\n[Files]\r\nAuto Read=1\r\n"},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    TempDir dir;
    const std::string path = dir.Write("Pelkano.msg", bytes);
    Started s;
    s.messages.ExpectOk();
    Start(s, dir);
    ASSERT_TRUE(s.ok);
    ASSERT_EQ(s.messages.shown.size(), 1u);
    EXPECT_EQ(s.messages.shown[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(s.messages.shown[0].text,
              "The file \"" + path +
                  "\" is not a text definition file. The program starts with its built-in "
                  "English texts.");
    // This text is in none of the files above, so it can only come from the built-in ones.
    EXPECT_EQ(s.state.GetMsg("MSG", "MSG30"), "The tool definition file could not be saved.");
    EXPECT_EQ(s.state.kindTexts.kindKeyword[kKindCut + 1], "CUT");
    // The unusable file is left as it was; the built-in texts are not written over it.
    EXPECT_EQ(dir.Read("Pelkano.msg"), bytes);
  }
}

// The program's own start: a text definition file that is not found ends it with a status that
// is not 0; one found goes on to the windows.
TEST(PrepareProgram, EndsWithAFailureStatusWhenTheTextsAreNotFound) {
  TempDir dir;
  // Only the folder is set; whether to seed and from where keep their defaults.
  FolderChoice folder;
  folder.folder = dir.path();
  {
    Started s;
    s.messages.ExpectOk();
    // A value is the status to exit with, and nullopt means the program goes on to its windows.
    // The same folder gives the second result once the text file is there.
    const std::optional<int> status = PrepareProgram(s.state, folder, s.messages);
    ASSERT_TRUE(status.has_value());
    EXPECT_NE(*status, 0);
    ASSERT_EQ(s.messages.shown.size(), 1u);
    EXPECT_EQ(s.messages.shown[0].icon, MsgIcon::Critical);
  }
  dir.Write("Pelkano.msg", kMsg);
  Started s;
  EXPECT_FALSE(PrepareProgram(s.state, folder, s.messages).has_value());
}

// PELKANO_HOME empty, or lacking the texts: filled with the texts and the help the program runs
// with (here a build's, beside its executable), only what is missing, nothing else of that folder.
TEST(PrepareProgram, FillsAProgramFolderOfPelkanoHomeThatLacksTheTexts) {
  // build plays the folder of the executable and home the one PELKANO_HOME names. Each file tests
  // one rule: missing texts and help are copied, the user's own Japanese file stays, and the
  // executable and the settings are not taken along.
  TempDir build, home;
  build.Write("Pelkano.msg", std::string(kMsg) + "[MSG]\r\nMSG1=shipped\r\n");
  build.Write("Pelkano_ja.msg", std::string(kMsg) + "[MSG]\r\nMSG1=shipped ja\r\n");
  build.Write("Pelkano_Help.txt", "help");
  build.Write("pelkano", "an executable");
  build.Write("Pelkano.INI", "[Files]\r\nTTL File=/elsewhere/a.TTL\r\n");
  home.Write("Pelkano_ja.msg", "the user's own");
  FolderInputs in;
  in.executableDir = build.path();
  // pelkanoHome is a bare pointer, so the string behind it needs a name that lives until the
  // folder has been chosen.
  const std::string homeFolder = home.path();
  in.pelkanoHome = homeFolder.c_str();
  const FolderChoice folder = ChooseProgramFolder(in);
  ASSERT_EQ(folder.folder, home.path());

  Started s;
  EXPECT_FALSE(PrepareProgram(s.state, folder, s.messages).has_value());
  EXPECT_EQ(s.state.GetMsg("MSG", "MSG1"), "shipped");
  EXPECT_EQ(home.Read("Pelkano_Help.txt"), "help");
  EXPECT_EQ(home.Read("Pelkano_ja.msg"), "the user's own");
  EXPECT_FALSE(std::filesystem::exists(home.File("pelkano")));
  // The start can write a Pelkano.INI of its own, so the file's existence proves nothing. An empty
  // entry shows that the build's settings were not copied.
  EXPECT_EQ(Settings(home.File("Pelkano.INI")).Peek("Files", "TTL File"), "");
}

}  // namespace
}  // namespace pelkano
