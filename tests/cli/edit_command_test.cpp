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

namespace pelkano {
namespace {

using nlohmann::json;
using test::RunTool;
using test::TempDir;

const std::string kTexts = std::string(PELKANO_SOURCE_DIR) + "/data/Pelkano.msg";

constexpr const char* kTools =
    "#********************   Tool definition         ********************\r\n"
    "#********************     edited with Pelkano   *******V1.70********\r\n"
    "INI = MAGAZINE01\r\n"
    "MAGAZINE01 = FLA/10,25\r\n"
    "MAGAZINE03 = BAL/6,30\r\n";

struct EditRun {
  int status = -1;
  std::vector<json> lines;  // one JSON object per line of stdout
  std::string err;
  json fields() const { return lines.empty() ? json() : lines.back().value("fields", json()); }
  // Every line but the last (the fields).
  std::vector<json> events() const {
    return lines.empty() ? lines : std::vector<json>(lines.begin(), lines.end() - 1);
  }
};

class EditCommand : public ::testing::Test {
 protected:
  void SetUp() override { file_ = files_.Write("tools.TTL", kTools); }
  EditRun Run(const std::string& script, std::vector<std::string> extra = {}) {
    const std::string steps = files_.Write("steps.json", script);
    std::vector<std::string> args = {"edit", file_, "--script", steps, "--texts", kTexts};
    args.insert(args.end(), extra.begin(), extra.end());
    const test::ToolRun r = RunTool(args, scratch_.path(), {{"PELKANO_HOME", home_.path()}});
    EditRun e;
    e.status = r.status;
    e.err = r.err;
    std::istringstream out(r.out);
    for (std::string line; std::getline(out, line);) e.lines.push_back(json::parse(line, nullptr, false));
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
  EXPECT_NE(File().find("MAGAZINE03 = BAL/6,30\r\n             PEN/5\r\n"), std::string::npos)
      << File();
  EXPECT_EQ(r.fields()["Pen"], "5");
  EXPECT_EQ(r.fields()["Check2"], true);
  // Our own file: no backup.
  EXPECT_FALSE(std::filesystem::exists(files_.File("tools_org1.TTL")));
}

TEST_F(EditCommand, TypingGoesThroughTheKeyFilterAndLeavingThroughTheChecks) {
  const EditRun r = Run(R"js([{"open": 1}, {"type": "Para(0)", "text": "1a2\r"},
                            {"type": "Para(6)", "text": "\b"}, {"leave": "Para(6)"},
                            {"leave": "Para(6)"}, {"type": "Para(6)", "text": "40"},
                            {"leave": "Para(6)"}, {"click": "OKB"}, {"save": true}])js");
  EXPECT_EQ(r.status, 0) << r.err;
  const std::vector<json> events = r.events();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0], json({{"beep", true}}));
  EXPECT_EQ(events[1], json({{"beep", true}}));
  EXPECT_EQ(events[2]["icon"], "exclamation");
  EXPECT_EQ(events[2], events[3]);  // each attempt to leave
  EXPECT_NE(File().find("MAGAZINE01 = FLA/12,40\r\n"), std::string::npos) << File();
}

TEST_F(EditCommand, CancelRestoresAndNothingIsWrittenWithoutASave) {
  const EditRun r = Run(R"js([{"open": 1}, {"type": "Para(0)", "text": "16"}, {"click": "CanB"},
                            {"open": 1}])js");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.fields()["Para"][0], "10");
  EXPECT_EQ(File(), kTools);
}

TEST_F(EditCommand, QuestionsTakeTheQueuedAnswer) {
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
  const EditRun r = Run(R"js([{"magini": "99999"}, {"save": true}])js");
  EXPECT_EQ(r.status, 0) << r.err;
  const std::vector<json> events = r.events();
  ASSERT_EQ(events.size(), 2u);  // refused when left, and again by the save
  EXPECT_EQ(events[0]["icon"], "exclamation");
  EXPECT_EQ(events[0], events[1]);
  EXPECT_EQ(File(), kTools);
  EXPECT_TRUE(r.fields().is_object());
}

TEST_F(EditCommand, OutIsWrittenInsteadOfTheFile) {
  const EditRun r = Run(R"js([{"magini": "3"}, {"open": 3}, {"type": "Para(6)", "text": "31"},
                            {"click": "OKB"}, {"save": true}])js",
                        {"--out", files_.File("out.TTL")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(File(), kTools);
  const std::string out = files_.Read("out.TTL");
  EXPECT_NE(out.find("INI = MAGAZINE03\r\n"), std::string::npos) << out;
  EXPECT_NE(out.find("MAGAZINE03 = BAL/6,31\r\n"), std::string::npos) << out;
}

TEST_F(EditCommand, BadStepsEndTheRunWithoutWritingAnything) {
  struct Case {
    const char* script;
    const char* err;  // in stderr
    bool ranFirstStep;
  };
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
  };
  for (const Case& c : cases) {
    const EditRun r = Run(c.script, {"--magazine-max", "10"});
    EXPECT_EQ(r.status, 64) << c.script;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << c.script << "\n" << r.err;
    EXPECT_EQ(File(), kTools) << c.script;
  }
}

TEST_F(EditCommand, AnEmptyRowOpensWithTheDefaultsAndNewStartsAnotherTool) {
  const EditRun r = Run(R"js([{"open": 2}, {"click": "OKB"}, {"open": 2}, {"click": "NewB"},
                            {"type": "ToolName", "text": "Neu \"x\""}, {"click": "OKB"},
                            {"save": true}])js");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(File().find("MAGAZINE02 = BAL/10,20"), std::string::npos) << File();
  EXPECT_NE(File().find("MAGAZINE04 = BAL/10,20,\"Neu x\""), std::string::npos) << File();
  EXPECT_EQ(r.events().size(), 2u);  // the two quotes refused
}

}  // namespace
}  // namespace pelkano
