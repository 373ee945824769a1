/*
 * Tests the dialog that shows the program's texts and version and lets the user switch to another
 * text file, and the choice of that file at start-up. The fixture makes a temporary program
 * folder, and Info() opens the dialog on first use, so a test arranges the state beforehand.
 * Choose() queues the file dialog's answer and then clicks the button. The outcome is read from
 * the shared AppState, the settings file, the dialog's box and the scripted message boxes, whose
 * answers are queued before the click that raises them.
 */
#include "editor/info_form.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/startup.h"
#include "common/version.h"
#include "support/scripted_platform.h"
#include "support/temp_dir.h"

namespace pelkano::test {
namespace {

using Texts = std::vector<std::string>;

// kKinds lacks the version line, which makes it the content of the "no version" case. kUsable is
// built from it during static initialisation, so kKinds has to stay above it.
const std::string kKinds =
    "[STRING]\r\nStr1=CUT\r\nStr2=BAL\r\nStr3=TAP\r\nStr4=FLA\r\nStr5=BUL\r\nStr6=VER\r\n"
    "Str7=KEG\r\nStr8=OVA\r\nStr9=RAD\r\nStr15=T-T\r\n";
const std::string kUsable = "[Config]\r\nVersion=1.70\r\n" + kKinds;

// Each caption text is a short token named after its key, so an assertion tells where a caption
// came from: "I3 I5" is Text3 followed by Text5.
const char* const kInfoTexts =
    "[frmInfo]\r\nText0=I0\r\nText1=I1\r\nText2=I2\r\nText3=I3\r\nText4=I4\r\nText5=I5\r\n"
    "Text6=I6\r\nText7=I7\r\nText8=I8\r\nText9=I9\r\nText11=I11\r\nText13=Lang\r\n"
    "Text14=Choose\r\n"
    "[MSG]\r\nMSG5=Missing\r\nMSG21=Changed\r\nMSG22=Next start\r\nMSG70=Unusable %1\r\n"
    "MSG71=Unwritten %1\r\nMSG72=Line break\r\nMSG189=Unwritten %1 (%2)\r\nMSG62=A folder\r\n";

class InfoTest : public ::testing::Test {
 protected:
  // iniPath is set but no file is written there, so a test can tell from its existence whether the
  // dialog saved anything.
  InfoTest() {
    state_.appPath = dir_.path();
    state_.iniPath = dir_.File("Pelkano.INI");
    state_.msgFilePath = dir_.Write("Pelkano.msg", kUsable);
    state_.texts.Load(DecodeLines(kInfoTexts));
  }
  // Creates and shows the dialog at the first call and returns the same one afterwards;
  // info_.reset() makes the next call open a new one from the current state_.
  InfoForm& Info() {
    if (!info_) {
      info_ = std::make_unique<InfoForm>(state_, platform_.platform());
      info_->Show();
    }
    return *info_;
  }
  // The user picks path in the file dialog.
  void Choose(std::optional<std::string> path) {
    // The answer has to be queued first, as the click opens the file dialog and handles its result
    // before it returns.
    platform_.files.Answer(std::move(path));
    Info().UserClick("RangB");
  }

  TempDir dir_;
  AppState state_;
  ScriptedPlatform platform_;
  // Declared last and so destroyed first, before the state and platform it was built on.
  std::unique_ptr<InfoForm> info_;
};

TEST_F(InfoTest, TheDialogShowsItsLabelsTheVersionAndTheCurrentFile) {
  state_.msgFilePath = dir_.Write("Pelkano_ja.msg", kUsable);
  const InfoForm& f = Info();
  EXPECT_EQ(f.window.caption, "I0");
  // Texts 5 and 6 are appended to labels 3 and 4, and labels 5 to 8 are hidden.
  EXPECT_EQ((Texts{f.Label[1].state.caption, f.Label[2].state.caption, f.Label[3].state.caption,
                   f.Label[4].state.caption, f.Label[9].state.caption, f.Label[10].state.caption,
                   f.Label[11].state.caption, f.Label[12].state.caption}),
            (Texts{"I1", "I2", "I3 I5", "I4 I6", "I9", "I7", "I11", "I8"}));
  for (size_t i = 5; i <= 8; ++i) EXPECT_FALSE(f.Label[i].state.visible) << i;
  EXPECT_EQ(f.Version.state.caption, std::string("Version ") + kVersion);
  EXPECT_EQ(f.RangB.state.caption, "Lang");
  EXPECT_EQ(f.Rangage.text(), "Pelkano_ja.msg");
  EXPECT_TRUE(platform_.messages.shown.empty());
}

TEST_F(InfoTest, RangBOpensTheFileDialogInTheProgramFolder) {
  Choose(std::nullopt);
  ASSERT_EQ(platform_.files.requests.size(), 1u);
  const FileDialogRequest& r = platform_.files.requests[0];
  EXPECT_EQ(r.title, "Choose");
  ASSERT_EQ(r.filters.size(), 1u);
  EXPECT_EQ(r.filters[0].description, "Lang (*.msg)");
  EXPECT_EQ(r.filters[0].pattern, "*.msg");
  EXPECT_EQ(r.defaultExtension, ".msg");
  EXPECT_EQ(r.initialFile, "Pelkano.msg");
  EXPECT_EQ(r.initialFolder, dir_.path());
  // Cancelled: nothing changes, nothing is said.
  EXPECT_EQ(state_.msgFilePath, dir_.File("Pelkano.msg"));
  EXPECT_EQ(Info().Rangage.text(), "Pelkano.msg");
  EXPECT_FALSE(std::filesystem::exists(state_.iniPath));
}

TEST_F(InfoTest, OnlyAUsableTextFileInTheProgramFolderIsAdopted) {
  TempDir elsewhere;
  struct Case {
    const char* what;
    const char* name;
    const char* content;  // of the file in the program folder; null: there is none
    bool fromElsewhere;   // picked in another folder, where a usable file of that name lies
    const char* message;  // null: the program folder's path with MSG5
    bool adopted;
  };
  const std::string usable = kUsable;
  const Case cases[] = {
      {"a usable file", "Pelkano_ja.msg", usable.c_str(), false, "Changed\nNext start", true},
      {"a usable file picked in another folder", "other.msg", usable.c_str(), true,
       "Changed\nNext start", true},
      {"no such file in the program folder", "nowhere.msg", nullptr, true, nullptr, false},
      {"the settings file", "Pelkano.INI", "[Config]\r\nMagazine Max=100\r\n", false,
       "Unusable Pelkano.INI", false},
      {"the help text", "Pelkano_Help.txt", "Pelkano help\r\n", false, "Unusable Pelkano_Help.txt",
       false},
      {"an empty file", "empty.msg", "", false, "Unusable empty.msg", false},
      {"no version", "nover.msg", kKinds.c_str(), false, "Unusable nover.msg", false},
      {"a kind text without its code", "kinds.msg",
       "[Config]\r\nVersion=1.70\r\n[STRING]\r\nStr1=CUT\r\nStr2=BAL\r\nStr3=Taper\r\n", false,
       "Unusable kinds.msg", false},
      {"a name with a line break", "new\nline.msg", usable.c_str(), false, "Line break", false},
  };
  for (const Case& c : cases) {
    // Undo what an earlier case left behind: the open dialog, the saved TEXT FILE entry and the
    // current path. The settings file is removed before the case's own file is written, because
    // one case writes Pelkano.INI itself.
    info_.reset();
    std::filesystem::remove(state_.iniPath);
    state_.msgFilePath = dir_.File("Pelkano.msg");
    if (c.content) dir_.Write(c.name, c.content);
    // The copy in the other folder is usable in each case, so "nowhere.msg" is refused for its
    // absence from the program folder, and "other.msg" is adopted under the program folder's path.
    const std::string picked =
        c.fromElsewhere ? elsewhere.Write(c.name, usable) : dir_.File(c.name);
    platform_.messages.ExpectOk();
    Choose(picked);
    const std::string shown = platform_.messages.texts().back();
    if (c.message) {
      EXPECT_EQ(shown, c.message) << c.what;
    } else {
      EXPECT_EQ(shown, dir_.File(c.name) + " Missing") << c.what;
    }
    EXPECT_EQ(platform_.messages.shown.back().icon,
              c.adopted ? MsgIcon::Information : MsgIcon::Exclamation)
        << c.what;
    if (c.adopted) {
      EXPECT_EQ(state_.msgFilePath, dir_.File(c.name)) << c.what;
      // The settings hold the bare name, without a folder.
      EXPECT_EQ(ReadMsgIni("Config", "TEXT FILE", state_.iniPath), c.name) << c.what;
      EXPECT_EQ(Info().Rangage.text(), c.name) << c.what;
      // Start-up takes the same file.
      EXPECT_EQ(ChooseMsgFile(dir_.path(), state_.settings()), dir_.File(c.name)) << c.what;
    } else {
      EXPECT_EQ(state_.msgFilePath, dir_.File("Pelkano.msg")) << c.what;
      EXPECT_EQ(Info().Rangage.text(), "Pelkano.msg") << c.what;
      EXPECT_EQ(Settings(state_.iniPath).Peek("Config", "TEXT FILE"), "") << c.what;
    }
  }
}

TEST_F(InfoTest, AFailedSettingsWriteKeepsTheCurrentFileAndSaysWhy) {
  dir_.Write("Pelkano_ja.msg", kUsable);
  // A folder where the settings file should be cannot be written.
  std::filesystem::create_directory(state_.iniPath);
  platform_.messages.ExpectOk();
  Choose(dir_.File("Pelkano_ja.msg"));
  // %1 is the settings path and %2 is MSG62, the reason. A choice that could not be recorded is
  // not taken into use either.
  EXPECT_EQ(platform_.messages.texts(), (Texts{"Unwritten " + state_.iniPath + " (A folder)"}));
  EXPECT_EQ(platform_.messages.shown.back().icon, MsgIcon::Exclamation);
  EXPECT_EQ(state_.msgFilePath, dir_.File("Pelkano.msg"));
  EXPECT_EQ(Info().Rangage.text(), "Pelkano.msg");
}

TEST_F(InfoTest, ReadOnlySettingsAdoptTheFileForTheSessionAlone) {
  dir_.Write("Pelkano_ja.msg", kUsable);
  state_.settingsReadOnly = true;
  platform_.messages.ExpectOk(2);
  Choose(dir_.File("nowhere.msg"));
  Choose(dir_.File("Pelkano_ja.msg"));
  // The checks and the confirmation as with writable settings, the settings file never made.
  EXPECT_EQ(platform_.messages.texts(),
            (Texts{dir_.File("nowhere.msg") + " Missing", "Changed\nNext start"}));
  EXPECT_EQ(state_.msgFilePath, dir_.File("Pelkano_ja.msg"));
  EXPECT_EQ(Info().Rangage.text(), "Pelkano_ja.msg");
  EXPECT_FALSE(std::filesystem::exists(state_.iniPath));
}

TEST_F(InfoTest, ReopenedAfterAChoiceTheDialogShowsTheNewName) {
  dir_.Write("Pelkano_ja.msg", kUsable);
  // One answer is queued for two picks, as the second is expected to raise no message.
  platform_.messages.ExpectOk();
  Choose(dir_.File("Pelkano_ja.msg"));
  // Picking the name shown again is no change and says nothing.
  Choose(dir_.File("Pelkano_ja.msg"));
  EXPECT_EQ(platform_.messages.shown.size(), 1u);
  info_.reset();
  EXPECT_EQ(Info().Rangage.text(), "Pelkano_ja.msg");
  EXPECT_EQ(platform_.messages.shown.size(), 1u);
}

TEST(ChooseMsgFile, StartUpFallsBackWhenTheChosenFileIsUnusable) {
  TempDir dir;
  dir.Write("Pelkano.msg", kUsable);
  dir.Write("good.msg", kUsable);
  dir.Write("empty.msg", "");
  dir.Write("Pelkano_Help.txt", "help\r\n");
  struct Case {
    const char* chosen;
    const char* file;
  };
  // The settings file that names itself does exist, but it holds no usable texts, so start-up
  // takes Pelkano.msg as it does for the empty file.
  const Case cases[] = {{"good.msg", "good.msg"},
                        {"empty.msg", "Pelkano.msg"},
                        {"Pelkano_Help.txt", "Pelkano.msg"},
                        {"Pelkano.INI", "Pelkano.msg"}};
  for (const Case& c : cases) {
    dir.Write("Pelkano.INI", std::string("[Config]\r\nTEXT FILE=") + c.chosen + "\r\n");
    EXPECT_EQ(ChooseMsgFile(dir.path(), Settings(dir.File("Pelkano.INI"))), dir.File(c.file))
        << c.chosen;
  }
}

}  // namespace
}  // namespace pelkano::test
