// pelkano-tool edit, run as a separate process: scripts that change a tool file as a user would
// in the windows, with every message, beep and program start printed as it happens.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "run_tool.h"
#include "support/temp_dir.h"
#include "texts/messages.h"

namespace pelkano {
namespace {

using nlohmann::json;
using test::RunTool;
using test::TempDir;

// The run gets this file by --texts and some tests load it too, so the messages they expect follow
// the data and not a copy of the wording.
const std::string kTexts = std::string(PELKANO_SOURCE_DIR) + "/data/Pelkano.msg";

// Magazines 1 and 3 are taken and 2 is free; the tests for an empty row and for a new tool rely on
// that. Tests that expect no change compare the file with this whole text, line ends included.
constexpr const char* kTools =
    "#********************   Tool definition         ********************\r\n"
    "#********************     edited with Pelkano   *******V1.70********\r\n"
    "INI = MAGAZINE01\r\n"
    "MAGAZINE01 = FLA/10,25\r\n"
    "MAGAZINE03 = BAL/6,30\r\n";

// The same file with a feed table for the up-cut area and a limit on magazine 3.
constexpr const char* kFeedTools =
    "#********************   Tool definition         ********************\r\n"
    "#********************     edited with Pelkano   *******V1.70********\r\n"
    "INI = MAGAZINE01\r\n"
    "MAGAZINE01 = FLA/10,25\r\n"
    "MAGAZINE03 = BAL/6,30\r\n"
    "             OPT-F(U)/500,1000,800\r\n"
    "             LIMITP/12\r\n";

// Result of one run. The last line of stdout holds the state of the windows at the end, and the
// lines before it are what happened on the way, in order; fields() and events() split them there.
struct EditRun {
  int status = -1;
  std::vector<json> lines;  // one JSON object per line of stdout
  std::string err;
  // Null when nothing was printed or the last object has no such entry. The last line has to be an
  // object, as value() throws on other JSON.
  json fields() const { return lines.empty() ? json() : lines.back().value("fields", json()); }
  // Every line but the last (the fields).
  std::vector<json> events() const {
    return lines.empty() ? lines : std::vector<json>(lines.begin(), lines.end() - 1);
  }
};

// A text of section [MSG] with its one argument put in.
std::string MsgTextOf(const MessageTables& texts, const char* key, const std::string& arg) {
  std::string text = texts.GetMsg("MSG", key);
  const size_t at = text.find("%1");
  if (at != std::string::npos) text.replace(at, 2, arg);
  return text;
}

// Each test gets a new fixture and so its own folders. SetUp writes tools.TTL, Run lets the tool
// work on it, and File() reads back what is on disk. When a test calls Run twice, the second run
// starts from whatever the first left in the file.
class EditCommand : public ::testing::Test {
 protected:
  void SetUp() override { file_ = files_.Write("tools.TTL", kTools); }
  EditRun Run(const std::string& script, std::vector<std::string> extra = {}) {
    const std::string steps = files_.Write("steps.json", script);
    std::vector<std::string> args = {"edit", file_, "--script", steps, "--texts", kTexts};
    args.insert(args.end(), extra.begin(), extra.end());
    // PELKANO_HOME points to a temporary folder, so a test can put a language file there and check
    // afterwards that no settings file appeared.
    const test::ToolRun r = RunTool(args, scratch_.path(), {{"PELKANO_HOME", home_.path()}});
    EditRun e;
    e.status = r.status;
    e.err = r.err;
    // Parsing is told not to throw: a line that is not JSON becomes a discarded value and keeps
    // its place, so it still counts as an event.
    std::istringstream out(r.out);
    for (std::string line; std::getline(out, line);)
      e.lines.push_back(json::parse(line, nullptr, false));
    return e;
  }
  std::string File() const { return files_.Read("tools.TTL"); }

  TempDir home_;
  TempDir scratch_;
  TempDir files_;
  std::string file_;
};

TEST_F(EditCommand, SetsThePenOfAMagazineAndSaves) {
  const EditRun r = Run(R"js([{"open": 3}, {"click": "Check2"}, {"type": "Pen", "text": "5"},
                            {"leave": "Pen"}, {"click": "OKB"}, {"save": true}])js");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.events().empty());
  // Both lines are searched for as one piece: PEN/5 has to follow the record of magazine 3
  // directly, since an indented line belongs to the magazine above it.
  EXPECT_NE(File().find("MAGAZINE03 = BAL/6,30\r\n             PEN/5\r\n"), std::string::npos)
      << File();
  EXPECT_EQ(r.fields()["Pen"], "5");
  EXPECT_EQ(r.fields()["Check2"], true);
  // Our own file: no backup.
  EXPECT_FALSE(std::filesystem::exists(files_.File("tools_org1.TTL")));
}

TEST_F(EditCommand, TypingGoesThroughTheKeyFilterAndLeavingThroughTheChecks) {
  // Typing replaces what the box held: instead of 10 it gets 1, the a is refused with a beep, 2
  // makes 12 and \r leaves the box. \b empties Para(6), so two attempts to leave are refused
  // before 40 is typed. The three events are thus the beep and two equal messages.
  const EditRun r = Run(R"js([{"open": 1}, {"type": "Para(0)", "text": "1a2\r"},
                            {"type": "Para(6)", "text": "\b"}, {"leave": "Para(6)"},
                            {"leave": "Para(6)"}, {"type": "Para(6)", "text": "40"},
                            {"leave": "Para(6)"}, {"click": "OKB"}, {"save": true}])js");
  EXPECT_EQ(r.status, 0) << r.err;
  const std::vector<json> events = r.events();
  // The letter beeps; Enter leaves the box for the next one, as Tab does, without a sound.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0], json({{"beep", true}}));
  EXPECT_EQ(events[1]["icon"], "exclamation");
  EXPECT_EQ(events[1], events[2]);  // each attempt to leave
  EXPECT_NE(File().find("MAGAZINE01 = FLA/12,40\r\n"), std::string::npos) << File();
}

TEST_F(EditCommand, CancelRestoresAndNothingIsWrittenWithoutASave) {
  // The answer stands before the click that needs it, as answers are queued for the next question.
  // Opening magazine 1 a second time loads the stored tool, so Para(0) shows 10 again and not the
  // typed 16.
  const EditRun r = Run(R"js([{"open": 1}, {"type": "Para(0)", "text": "16"}, {"answer": "yes"},
                            {"click": "CanB"}, {"open": 1}])js");
  EXPECT_EQ(r.status, 0) << r.err;
  // The edit is thrown away only when the question is answered yes.
  const std::vector<json> events = r.events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["icon"], "question");
  EXPECT_EQ(events[0]["answer"], "yes");
  EXPECT_EQ(r.fields()["Para"][0], "10");
  EXPECT_EQ(File(), kTools);
}

TEST_F(EditCommand, DoubtsAreReportedAndLostStagesAskedAbout) {
  MessageTables texts;
  ASSERT_EQ(LoadMsgFile(kTexts, texts), 0);
  // A flat end mill given a holder whose second stage is narrower than its first: the fields
  // name the doubts by box, and OK asks before the stage goes; no keeps the tool unstored.
  const std::string steps =
      R"js([{"open": 1}, {"pick": "LenDef", "index": 1}, {"pick": "Arbor", "index": 1},
            {"type": "ArbD(0)", "text": "8"}, {"type": "ArbH(0)", "text": "10"},
            {"type": "ArbD(1)", "text": "5"}, {"type": "ArbH(1)", "text": "10"},
            {"answer": "no"}, {"click": "OKB"}])js";
  const EditRun r = Run(steps);
  EXPECT_EQ(r.status, 0) << r.err;
  const std::vector<json> events = r.events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["icon"], "question");
  // The argument is the stage number counted from 1, so the stage in ArbD(1) and ArbH(1) is 2.
  EXPECT_EQ(events[0]["message"], MsgTextOf(texts, "MSG166", "2"));
  const json warnings = r.fields()["warnings"];
  EXPECT_EQ(warnings["ArbD(0)"], texts.GetMsg("MSG", "MSG171"));
  EXPECT_EQ(warnings["ArbD(1)"], MsgTextOf(texts, "MSG167", "2"));
  EXPECT_EQ(r.fields()["MagNo"], "1");  // still open
  EXPECT_EQ(File(), kTools);
  // Without a doubt there is no such entry.
  EXPECT_FALSE(Run(R"js([{"open": 1}])js").fields().contains("warnings"));
}

TEST_F(EditCommand, QuestionsTakeTheQueuedAnswer) {
  // Answers are used up in order, one per question: cancel keeps magazine 1 and ok removes
  // magazine 3. The save comes last, so the file shows the outcome of both.
  const EditRun r = Run(R"js([{"answer": "cancel"}, {"delete": 1}, {"answer": "ok"}, {"delete": 3},
                            {"save": true}])js");
  EXPECT_EQ(r.status, 0) << r.err;
  const std::vector<json> events = r.events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["icon"], "question");
  EXPECT_EQ(events[0]["answer"], "cancel");
  EXPECT_EQ(events[1]["answer"], "ok");
  EXPECT_NE(File().find("MAGAZINE01 = FLA/10,25"), std::string::npos);
  EXPECT_EQ(File().find("MAGAZINE03"), std::string::npos);
}

TEST_F(EditCommand, ARefusedSaveLeavesTheFileAndTheRunGoesOn) {
  // 99999 is above the highest magazine number, 100 in this run without --magazine-max. A save
  // refused for a bad value is not an error of the run, so the status stays 0, unlike a save that
  // cannot write the file.
  const EditRun r = Run(R"js([{"magini": "99999"}, {"save": true}])js");
  EXPECT_EQ(r.status, 0) << r.err;
  const std::vector<json> events = r.events();
  ASSERT_EQ(events.size(), 2u);  // refused when left, and again by the save, naming the box
  EXPECT_EQ(events[0]["icon"], "exclamation");
  EXPECT_EQ(events[0]["message"], "Please enter a whole number from 1 to 100 (inclusive).");
  EXPECT_EQ(events[1]["icon"], "exclamation");
  EXPECT_EQ(events[1]["message"],
            "Nothing was saved: the box \"Magazine number of the tool set at start\" needs a whole "
            "number from 1 to 100 (inclusive).");
  EXPECT_EQ(File(), kTools);
  EXPECT_TRUE(r.fields().is_object());
}

// A save that cannot write the file (here a folder in its place) ends the run with 73 after the
// message a user sees.
TEST_F(EditCommand, ASaveThatCannotWriteEndsWithCannotWrite) {
  std::filesystem::create_directory(files_.File("folder.TTL"));
  // In the first two cases --out names the folder, so writing must fail for both ways to save. The
  // third has no --out and writes to tools.TTL, which shows that 73 comes from the failed write
  // and not from the save command itself.
  const struct {
    const char* name;
    const char* script;
    std::vector<std::string> extra;
    int status;
  } cases[] = {
      {"save and exit", R"js([{"save": true}])js", {"--out", files_.File("folder.TTL")}, 73},
      {"the save command",
       R"js([{"command": "save"}])js",
       {"--out", files_.File("folder.TTL")},
       73},
      {"a save that writes", R"js([{"command": "save"}])js", {}, 0},
  };
  for (const auto& c : cases) {
    const EditRun r = Run(c.script, c.extra);
    EXPECT_EQ(r.status, c.status) << c.name << ": " << r.err;
    if (c.status != 0) {
      const std::vector<json> events = r.events();
      ASSERT_EQ(events.size(), 1u) << c.name;
      EXPECT_EQ(events[0]["icon"], "exclamation") << c.name;
      EXPECT_NE(events[0]["message"].get<std::string>().find("folder.TTL"), std::string::npos)
          << c.name;
      EXPECT_TRUE(r.fields().is_object()) << c.name;
    }
    // The folder has to survive as a folder; a save that removed or replaced its target would fail
    // here.
    EXPECT_TRUE(std::filesystem::is_directory(files_.File("folder.TTL"))) << c.name;
  }
}

TEST_F(EditCommand, OutIsWrittenInsteadOfTheFile) {
  // Para(6) turns the 30 of magazine 3 into 31, and magini sets the number in the INI line.
  const EditRun r = Run(R"js([{"magini": "3"}, {"open": 3}, {"type": "Para(6)", "text": "31"},
                            {"click": "OKB"}, {"save": true}])js",
                        {"--out", files_.File("out.TTL")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(File(), kTools);
  const std::string out = files_.Read("out.TTL");
  EXPECT_NE(out.find("INI = MAGAZINE03\r\n"), std::string::npos) << out;
  EXPECT_NE(out.find("MAGAZINE03 = BAL/6,31\r\n"), std::string::npos) << out;
}

// A bad step ends the run with 64 and leaves the file as it was, even when the script holds a
// save. Some scripts are wrong as written, such as one with an unknown step or box; others fail
// because of the state of the windows at that point, such as a hidden dialog or a disabled box.
TEST_F(EditCommand, BadStepsEndTheRunWithoutWritingAnything) {
  // Steps are counted from 0 in the messages. err is a part of stderr to look for, not the whole
  // text.
  struct Case {
    const char* script;
    const char* err;  // in stderr
    bool ranFirstStep;
  };
  // A save step with true ends the script, so a step behind it is the one named as bad. The answer
  // yes does not fit the delete question, which takes ok or cancel. A box in a side dialog can be
  // used only while that dialog is shown and the box is enabled.
  const Case cases[] = {
      {R"js([{"open": 1}, {"frobnicate": 1}])js", "step 1", false},
      {R"js([{"open": 1}, {"type": "Para(9)", "text": "1"}])js", "step 1", false},
      {R"js([{"save": true}, {"open": 1}])js", "step 1", false},
      {R"js([{"answer": "maybe"}])js", "step 0", false},
      {R"js({"open": 1})js", "list of steps", false},
      {R"js([{"type": "Para(0)", "text": "1"}])js", "step 0: the editor is hidden", false},
      {R"js([{"open": 1}, {"row": 2}])js", "step 1: the list window is hidden", true},
      {R"js([{"row": 11}])js", "step 0: rows run from 1 to 10", false},
      {R"js([{"open": 1}, {"type": "Para(1)", "text": "1"}])js", "disabled", true},
      {R"js([{"answer": "yes"}, {"delete": 1}])js", "fits none", false},
      // The side dialogs and the information dialog.
      {R"js([{"open": 1}, {"type": "ToolFSet.FA(10)", "text": "1"}])js", "step 1", false},
      {R"js([{"open": 1}, {"pick": "ToolFSet.cbLimKind", "index": 0}])js", "step 1", false},
      {R"js([{"open": 1}, {"scroll": "ToolLimit.HScFA", "value": 0}])js", "step 1", false},
      {R"js([{"open": 1}, {"click": "ToolLimit.CanB"}])js", "step 1", false},
      {R"js([{"info": ""}])js", "step 0", false},
      // A pick no user can make: outside the list's entries, none among them.
      {R"js([{"open": 1}, {"pick": "LenDef", "index": -1}, {"click": "OKB"}, {"save": true}])js",
       "step 1: LenDef has no entry -1", true},
      {R"js([{"open": 1}, {"pick": "Tool", "index": 12}])js", "step 1: Tool has no entry 12", true},
      {R"js([{"open": 1}, {"pick": "Arbor", "index": -2}])js", "step 1: Arbor has no entry -2",
       true},
      {R"js([{"open": 1}, {"type": "ToolFSet.FA(0)", "text": "1"}])js",
       "step 1: ToolFSet is hidden", true},
      {R"js([{"open": 1}, {"click": "Command1"}, {"type": "ToolFSet.FA(0)", "text": "1"}])js",
       "step 2: FA(0) is disabled", true},
      {R"js([{"open": 1}, {"click": "Command1"}, {"click": "ToolFSet.Check1(0)"},
             {"scroll": "ToolFSet.HScFA", "value": 11}])js",
       "HScFA runs from 0 to 10", true},
      {R"js([{"open": 1}, {"click": "Command2"}, {"leave": "ToolLimit.tbLimVal(0)"}])js",
       "step 2: tbLimVal(0) is disabled", true},
      // A click in the editor takes the activation from the dialog, which hides.
      {R"js([{"open": 1}, {"click": "Command1"}, {"click": "Check2"},
             {"click": "ToolFSet.Check1(0)"}])js",
       "step 3: ToolFSet is hidden", true},
      {R"js([{"open": 1}, {"click": "Command2"}, {"click": "ToolLimit.CloseB"},
             {"pick": "ToolLimit.cbLimKind", "index": 1}])js",
       "step 3: ToolLimit is hidden", true},
      {R"js([{"open": 1}, {"info": "Pelkano.msg"}])js", "step 1: the list window is hidden", true},
      // The dialogs of the list's File menu exist only while shown.
      {R"js([{"click": "Import.OK"}])js", "step 0: Import is hidden", false},
      {R"js([{"file": ""}])js", "step 0: file needs", false},
      {R"js([{"command": "compare"}, {"click": "Compare.Close"}])js", "step 1: Compare is hidden",
       true},
      {R"js([{"file": "lib.tbl"}, {"command": "import"}, {"click": "Import.Nope"}])js",
       "step 2: no button or check box Nope in Import", true},
      {R"js([{"command": "export"}, {"pick": "Export.Format", "index": 9}])js",
       "step 1: Format has no entry 9", true},
  };
  // Needed by the script that imports: the preview must really open, so that the run fails at the
  // unknown button in step 2 and not at the file.
  files_.Write("lib.tbl", "T4 P4 D6 Z20 ;BAL ball\n");
  for (const Case& c : cases) {
    // With the highest number set to 10, row 11 is the first outside the list; the expected
    // message about rows 1 to 10 depends on it.
    const EditRun r = Run(c.script, {"--magazine-max", "10"});
    EXPECT_EQ(r.status, 64) << c.script;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << c.script << "\n" << r.err;
    EXPECT_EQ(File(), kTools) << c.script;
  }
}

TEST_F(EditCommand, ImportAndCompareAreAnsweredByTheScript) {
  // Magazine 4 is free in the tool file and magazine 1 is taken, which gives one New and one
  // Conflict row.
  files_.Write("lib.tbl", "T4 P4 D6 Z20 ;BAL ball\nT1 P1 D8 Z20 ;BAL other\n");
  // A file step names the choice for the next file dialog, so it stands before the command that
  // opens it. compare runs before save: the file on disk still lacks magazine 4, and after the
  // save there would be no difference to find.
  const EditRun r = Run(R"js([{"file": "lib.tbl"}, {"command": "import"},
                              {"click": "Import.OK"}, {"file": "tools.TTL"},
                              {"command": "compare"}, {"command": "save"}])js",
                        {"--magazine-max", "10"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<json> events = r.events();
  ASSERT_EQ(events.size(), 4u) << r.err;
  // The file dialog as the script names the file, the preview as the user sees it.
  EXPECT_EQ(events[0], json::parse(R"js({"file dialog": "Select the tool library to import",
                                         "chosen": "lib.tbl"})js"));
  const json& rows = events[1]["Import"]["rows"];
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]["status"], "New");
  EXPECT_EQ(rows[1]["status"], "Conflict");
  // A conflict starts without a tick, so OK takes over magazine 4 and leaves magazine 1 at
  // FLA/10,25.
  EXPECT_EQ(rows[1]["tick"], false);
  // Compared with the file as it still is on disk: the imported magazine differs.
  EXPECT_EQ(events[3]["Compare"]["lines"], json::parse(R"js(["4: only in A"])js"));
  EXPECT_EQ(r.fields()["List"]["differs"], json::parse("[4]"));
  EXPECT_NE(File().find("MAGAZINE04 = BAL/6"), std::string::npos) << File();
  EXPECT_NE(File().find("MAGAZINE01 = FLA/10,25"), std::string::npos) << File();
}

TEST_F(EditCommand, AnEmptyRowOpensWithTheDefaultsAndNewStartsAnotherTool) {
  // Magazine 2 is empty, and OK without typing stores the default tool, BAL/10,20. NewB then
  // starts a tool in magazine 4, the first free number once 1, 2 and 3 are taken. The backslashes
  // are JSON escapes: the box is sent two quote characters, refuses both with an event and keeps
  // Neu x.
  const EditRun r = Run(R"js([{"open": 2}, {"click": "OKB"}, {"open": 2}, {"click": "NewB"},
                            {"type": "ToolName", "text": "Neu \"x\""}, {"click": "OKB"},
                            {"save": true}])js");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(File().find("MAGAZINE02 = BAL/10,20"), std::string::npos) << File();
  EXPECT_NE(File().find("MAGAZINE04 = BAL/10,20,\"Neu x\""), std::string::npos) << File();
  EXPECT_EQ(r.events().size(), 2u);  // the two quotes refused
}

// Area A used from F value 11 on (the first ten stay 0), and a limit per unit of time per area.
TEST_F(EditCommand, TheFeedAndLimitDialogsAreStoredWithTheTool) {
  file_ = files_.Write("tools.TTL", kFeedTools);
  // The boxes show a part of a longer table: with HScFA at 10, FA(0) and FAV(0) are the eleventh
  // pair. In the limit dialog the first and fourth boxes are filled, and the two between them are
  // written as 0, giving LIMITS/1.5,0,0,4.
  const EditRun r = Run(R"js([{"open": 1}, {"click": "Command1"}, {"click": "ToolFSet.Check1(0)"},
      {"scroll": "ToolFSet.HScFA", "value": 10}, {"type": "ToolFSet.FA(0)", "text": "700"},
      {"type": "ToolFSet.FAV(0)", "text": "2.5"}, {"leave": "ToolFSet.FAV(0)"},
      {"paste": "ToolFSet.FA(1)", "text": "900"}, {"leave": "ToolFSet.FA(1)"},
      {"click": "Command2"}, {"pick": "ToolLimit.cbLimKind", "index": 2},
      {"pick": "ToolLimit.cbSetKind", "index": 1}, {"type": "ToolLimit.tbLimVal(0)", "text": "1.5"},
      {"type": "ToolLimit.tbLimVal(3)", "text": "4"}, {"leave": "ToolLimit.tbLimVal(3)"},
      {"click": "OKB"}, {"save": true}])js");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.events().empty());
  // Ten untouched pairs of FA and FAV make twenty zeros; 700 and 2.5 follow as the eleventh pair,
  // and 900 as the FA of the twelfth.
  const std::string zeros = "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,";
  EXPECT_NE(File().find("MAGAZINE01 = FLA/10,25\r\n"
                        "             OPT-F(A)/" +
                        zeros +
                        "700,2.5,900\r\n"
                        "             LIMITS/1.5,0,0,4\r\n"
                        "MAGAZINE03 = BAL/6,30\r\n"
                        "             OPT-F(U)/500,1000,800\r\n"
                        "             LIMITP/12\r\n"),
            std::string::npos)
      << File();
  // The list's activation after OK loads the stored tool again, its tables from the start.
  const json feed = r.fields()["ToolFSet"];
  EXPECT_EQ(feed["shown"], false);
  EXPECT_EQ(feed["Check1"], json({true, false, false, false}));
  // Back at the start, FA(0) is the first value again and shows 0; the stored 700 is ten steps
  // further on.
  EXPECT_EQ(feed["HScFA"], 0);
  EXPECT_EQ(feed["FA"][0], "0");
}

TEST_F(EditCommand, CancelAndReopenLeaveTheFileAsItWas) {
  file_ = files_.Write("tools.TTL", kFeedTools);
  // Both ways to cancel are used: CanB of the feed dialog, and CanB of the editor, which asks and
  // gets yes. Magazine 3 is then opened again and stored with OK without a change, so the save
  // also shows that reading and writing the feed table and the limit gives back the same text.
  const EditRun r =
      Run(R"js([{"open": 3}, {"click": "Command1"}, {"type": "ToolFSet.FU(0)", "text": "1"},
      {"click": "ToolFSet.Check1(2)"}, {"click": "ToolFSet.CanB"}, {"click": "Command2"},
      {"pick": "ToolLimit.cbLimKind", "index": 0}, {"answer": "yes"}, {"click": "CanB"},
      {"open": 3}, {"click": "Command1"}, {"click": "OKB"}, {"save": true}])js");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(File(), kFeedTools);
  const json f = r.fields();
  EXPECT_EQ(f["ToolFSet"]["Check1"], json({false, false, true, false}));
  EXPECT_EQ(f["ToolFSet"]["FU"][0], "500");
  // The pick of 0 was undone: LIMITP/12 loads as entry 1 with 12 in the first box.
  EXPECT_EQ(f["ToolLimit"]["cbLimKind"], 1);
  EXPECT_EQ(f["ToolLimit"]["tbLimVal"][0], "12");
}

TEST_F(EditCommand, AnEmptyLimitBoxRefusesTheSaveAndIsShownWithTheFocus) {
  file_ = files_.Write("tools.TTL", kFeedTools);
  // The list of steps is left without its closing bracket: the first run adds just the bracket,
  // the second adds more steps and then closes it.
  const std::string refused = R"js([{"open": 3}, {"click": "Command2"},
      {"type": "ToolLimit.tbLimVal(0)", "text": "\b"}, {"leave": "ToolLimit.tbLimVal(0)"},
      {"click": "OKB"})js";
  MessageTables texts;
  ASSERT_EQ(LoadMsgFile(kTexts, texts), 0);
  const json msg1 = {{"message", texts.GetMsg("MSG", "MSG1")}, {"icon", "exclamation"}};

  const EditRun r = Run(refused + "]");
  EXPECT_EQ(r.status, 0) << r.err;
  // Once on leaving the box, once by the save.
  EXPECT_EQ(r.events(), std::vector<json>({msg1, msg1}));
  const json f = r.fields();
  EXPECT_EQ(f["MagNo"], "3");
  EXPECT_EQ(f["ToolLimit"]["shown"], true);
  EXPECT_EQ(f["ToolLimit"]["focused"], "tbLimVal(0)");
  EXPECT_EQ(f["ToolLimit"]["tbLimVal"][0], "");
  // The refused run wrote nothing, so the second run below starts from the same tools.
  EXPECT_EQ(File(), kFeedTools);

  // The dialog the save showed takes the corrected value.
  const EditRun fixed = Run(refused + R"js(, {"type": "ToolLimit.tbLimVal(0)", "text": "3"},
      {"click": "OKB"}, {"save": true}])js");
  EXPECT_EQ(fixed.status, 0) << fixed.err;
  EXPECT_NE(File().find("             LIMITP/3\r\n"), std::string::npos) << File();
}

// The file dialog chooses a name in the program folder, or the path given; only a file of that
// name in the program folder is adopted, for the run alone.
TEST_F(EditCommand, InfoChoosesALanguageFileWithoutWritingTheSettings) {
  home_.Write("Pelkano_ja.msg",
              test::ReadAll(std::string(PELKANO_SOURCE_DIR) + "/data/Pelkano_ja.msg"));
  const std::string elsewhere = files_.Write("Other.msg", test::ReadAll(kTexts));
  const EditRun r = Run(R"js([{"info": ")js" + elsewhere + R"js("}, {"info": "Pelkano_ja.msg"},
                              {"open": 1}])js");
  EXPECT_EQ(r.status, 0) << r.err;
  MessageTables texts;
  ASSERT_EQ(LoadMsgFile(kTexts, texts), 0);
  // The first choice is refused although the chosen file exists: its name is joined to the program
  // folder, and there is no such file there. The second is accepted, and its message still comes
  // from the texts given by --texts.
  EXPECT_EQ(r.events(),
            std::vector<json>(
                {{{"message", home_.File("Other.msg") + " " + texts.GetMsg("MSG", "MSG5")},
                  {"icon", "exclamation"}},
                 {{"message", texts.GetMsg("MSG", "MSG21") + "\n" + texts.GetMsg("MSG", "MSG22")},
                  {"icon", "information"}}}));
  EXPECT_EQ(r.fields()["Info"], json({{"shown", true}, {"Rangage", "Pelkano_ja.msg"}}));
  EXPECT_FALSE(std::filesystem::exists(home_.File("Pelkano.INI")));
}

}  // namespace
}  // namespace pelkano
