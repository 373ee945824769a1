// pelkano-tool render, run as a separate process: the program without a display opens a magazine
// of a tool file and prints the editor's controls and its drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "editor/kind_patterns.h"
#include "run_tool.h"
#include "support/temp_dir.h"
#include "table/tool_table.h"
#include "texts/messages.h"

namespace pelkano {
namespace {

using nlohmann::json;
using test::RunTool;
using test::TempDir;

// The tool gets this path through --texts, and the T-T test loads the same file itself to know
// which captions to expect.
const std::string kTexts = std::string(PELKANO_SOURCE_DIR) + "/data/Pelkano.msg";

// A bare ball end mill, a cutting tool with an angle beyond 90, a T-T, a UTF-8 name, a flat end
// mill with a feed table and a limit per area, and a batch arbor; slot 5 stays empty.
constexpr const char* kTools =
    "INI = MAGAZINE01\r\n"
    "ARBOR3/32,20,0,40,15,1,63\r\n"
    "MAGAZINE01 = BAL/6,20\r\n"
    "MAGAZINE02 = CUT/10,1,4,1,95,5,30\r\n"
    "MAGAZINE03 = T-T/10,5,1,3,2,\"T-slot 10\"\r\n"
    "MAGAZINE04 = FLA/10,25,\"Fr\xC3\xA4ser \xE2\x80\x9C"
    "10\xE2\x80\x9D\"\r\n"
    "MAGAZINE06 = FLA/8,20\r\n"
    "  OPT-F(U)/500,1000,800,500,1200\r\n"
    "  LIMITSP/1,2,3,4\r\n";

// Each test with an empty program folder, the shipped English texts named on the command line.
class RenderCommand : public ::testing::Test {
 protected:
  // The file is written anew for each test, so no test depends on what another one did to it.
  void SetUp() override { file_ = files_.Write("tools.TTL", kTools); }
  // The command word must come first, and --texts goes last so that a test lists just its own
  // arguments. PELKANO_HOME points to an empty folder, which keeps a Pelkano.msg of the
  // developer's own account out of the result.
  test::ToolRun Run(std::vector<std::string> args) {
    args.insert(args.begin(), "render");
    args.insert(args.end(), {"--texts", kTexts});
    return RunTool(args, scratch_.path(), {{"PELKANO_HOME", home_.path()}});
  }
  // The JSON printed by a run that must succeed without any message.
  json Quiet(const std::vector<std::string>& args) {
    // The third argument of parse turns exceptions off: text that is not JSON gives a discarded
    // value, and the checks of the calling test then fail instead of the test ending in an
    // exception.
    const test::ToolRun r = Run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    return json::parse(r.out, nullptr, false);
  }
  // Kept apart from scratch_, where RunTool leaves the caught output, so that a test can demand
  // that the program folder is still empty after a run.
  TempDir home_;
  TempDir scratch_;
  TempDir files_;
  std::string file_;
};

TEST_F(RenderCommand, OpensATool) {
  const json f = Quiet({file_, "--magazine", "1"});
  ASSERT_TRUE(f.is_object());
  EXPECT_EQ(f["MagNo"], "1");
  EXPECT_EQ(f["Tool"], kKindBal);
  // D and L as read, the radius derived from D, "0" in every box the kind does not use.
  EXPECT_EQ(f["Para"], json({"6", "3", "0", "3", "0", "0", "20", "0"}));
  // Just D and L can be edited. The boxes with the radius 3, which is 6 / 2, show a value but stay
  // disabled because it follows from D.
  EXPECT_EQ(f["enabled"]["Para"], json({true, false, false, false, false, false, true, false}));
  EXPECT_EQ(f["visible"]["txtT_ThrowComment"], false);
  // For these controls the test fixes the JSON type and not the value.
  for (const char* key : {"Check1", "Check2"}) EXPECT_TRUE(f[key].is_boolean()) << key;
  for (const char* key : {"Tool", "LenDef", "Arbor", "VS1"})
    EXPECT_TRUE(f[key].is_number_integer());
  for (const char* key : {"ArbD", "ArbH", "ArbLab", "ArbFlgB"}) EXPECT_EQ(f[key].size(), 4u) << key;
  EXPECT_FALSE(f.contains("Param"));
  // The program folder is only read.
  EXPECT_TRUE(std::filesystem::is_empty(home_.path()));
}

TEST_F(RenderCommand, AnEmptySlotOpensWithTheDefaultsAndPreviewsNothing) {
  // Slot 5 has no line in kTools, so the values are the editor's defaults: D is 10 and the radius
  // 5 is derived from it, as for a tool that was read.
  const json f = Quiet({file_, "--magazine", "5"});
  EXPECT_EQ(f["Tool"], kKindBal);
  EXPECT_EQ(f["Para"], json({"10", "5", "0", "5", "0", "0", "20", "0"}));
  EXPECT_EQ(f["Length"], "50");
  EXPECT_EQ(f["ToolName"], "");

  // Asking for --record and --fields together puts each under its own key. With --record alone, as
  // below, the drawing is the top level of the JSON.
  const json preview = Quiet({file_, "--magazine", "5", "--preview", "--record", "--fields"});
  EXPECT_EQ(preview["record"]["primitives"], json::array());
  EXPECT_EQ(preview["fields"]["Param"], "");
  // Without --preview the editor draws its default tool even though the slot is empty, so the two
  // drawings must differ here.
  const json opened = Quiet({file_, "--magazine", "5", "--record"});
  EXPECT_FALSE(opened["primitives"].empty());
}

TEST_F(RenderCommand, AnAngleBeyondNinetyLoadsWithoutAMessage) {
  // The angle 95 is the fifth number of the CUT line. Quiet fails on any text in the error output,
  // so it is what checks that no message appears.
  const json f = Quiet({file_, "--magazine", "2"});
  EXPECT_EQ(f["Tool"], kKindCut);
  EXPECT_EQ(f["Para"][4], "95");
}

TEST_F(RenderCommand, TheTTShowsItsCaptionsAndComment) {
  MessageTables texts;
  // The expected captions come from the same text file the tool is given, so rewording a caption
  // does not break this test. Without the file every comparison below would be worthless, hence
  // ASSERT.
  ASSERT_EQ(LoadMsgFile(kTexts, texts), 0);
  const KindCaptionKeys& keys = CaptionKeysOf(kKindTt);
  const json f = Quiet({file_, "--magazine", "3"});
  EXPECT_EQ(f["Tool"], kKindTt);
  EXPECT_EQ(f["visible"]["txtT_ThrowComment"], true);
  const json& c = f["captions"];
  EXPECT_EQ(c["Label5"], texts.GetMsg("frmEditor", keys.label5));
  EXPECT_EQ(c["Label8"], texts.GetMsg("frmEditor", keys.label8));
  EXPECT_EQ(c["Label10"], texts.GetMsg("frmEditor", keys.label10));
  EXPECT_EQ(c["Label15"], texts.GetMsg("frmEditor", keys.label15));
  EXPECT_EQ(c["txtT_ThrowComment"], texts.GetMsg("frmEditor", "Text12"));
  // The comparisons above would also pass if all kinds shared one caption. This one shows that
  // Label8 differs between the T-T and the ball end mill.
  EXPECT_NE(c["Label8"], Quiet({file_, "--magazine", "1"})["captions"]["Label8"]);
}

TEST_F(RenderCommand, TheFeedAndLimitDialogsShowTheTablesOfTheTool) {
  // The numbers of OPT-F(U) go alternately to the two rows: 500, 800 and 1200 to FU, 1000 and 500
  // between them to FUV. That is why FU has ten boxes and FUV nine. Boxes without a number show
  // "0".
  const json f = Quiet({file_, "--magazine", "6"});
  const json& feed = f["ToolFSet"];
  EXPECT_EQ(feed["shown"], false);
  EXPECT_EQ(feed["Check1"], json({false, false, true, false}));
  EXPECT_EQ(feed["FU"], json({"500", "800", "1200", "0", "0", "0", "0", "0", "0", "0"}));
  EXPECT_EQ(feed["FUV"], json({"1000", "500", "0", "0", "0", "0", "0", "0", "0"}));
  for (const char* row : {"FA", "FAV", "FV", "FVV", "FU", "FUV", "FD", "FDV"}) {
    const size_t boxes = std::string(row).size() == 3 ? 9 : 10;
    ASSERT_EQ(feed[row].size(), boxes) << row;
    // The second letter names the area, so FU and FUV match and FV does not. Only the rows of the
    // area the tool uses may be edited.
    const bool areaU = row[1] == 'U';
    EXPECT_EQ(feed["enabled"][row], json(std::vector<bool>(boxes, areaU))) << row;
  }
  for (const char* bar : {"HScFA", "HScFV", "HScFU", "HScFD"}) {
    EXPECT_EQ(feed[bar], 0) << bar;
    // The std::string is needed: comparing two const char* would compare addresses, not letters.
    EXPECT_EQ(feed["enabled"][bar], bar == std::string("HScFU")) << bar;
  }
  // The check boxes stay enabled for unused areas too, unlike the rows and bars that belong to
  // those areas.
  EXPECT_EQ(feed["enabled"]["Check1"], json({true, true, true, true}));
  const json& limit = f["ToolLimit"];
  EXPECT_EQ(limit["shown"], false);
  // The four numbers of the LIMITSP line select entry 2. A tool without a limit shows entry 0, as
  // checked at the end of this test.
  EXPECT_EQ(limit["cbLimKind"], 2);
  EXPECT_EQ(limit["cbOutType"], 1);
  EXPECT_EQ(limit["cbSetKind"], 1);
  EXPECT_EQ(limit["tbLimVal"], json({"1", "2", "3", "4"}));
  EXPECT_EQ(
      limit["enabled"],
      json({{"cbOutType", true}, {"cbSetKind", true}, {"tbLimVal", {true, true, true, true}}}));

  // A tool without either: no area used, no limit, the limit's other controls disabled.
  const json bare = Quiet({file_, "--magazine", "1"});
  EXPECT_EQ(bare["ToolFSet"]["Check1"], json({false, false, false, false}));
  EXPECT_EQ(bare["ToolFSet"]["FU"][0], "0");
  EXPECT_EQ(bare["ToolLimit"]["cbLimKind"], 0);
  EXPECT_EQ(bare["ToolLimit"]["enabled"]["tbLimVal"], json({false, false, false, false}));
  EXPECT_EQ(bare["ToolLimit"]["enabled"]["cbOutType"], false);
  EXPECT_FALSE(bare.contains("Info"));
}

TEST_F(RenderCommand, MagazineZeroIsTheBatchArbor) {
  const json both = Quiet({file_, "--magazine", "0", "--fields", "--record"});
  const json& f = both["fields"];
  EXPECT_EQ(f["MagNo"], "0");
  EXPECT_EQ(f["Arbor"], 3);
  // The diameters are the first, fourth and seventh numbers of the ARBOR3 line, and the fourth
  // box, having none, shows "0".
  EXPECT_EQ(f["ArbD"], json({"32", "40", "63", "0"}));
  EXPECT_EQ(f["enabled"]["ToolName"], false);
  // Magazine 0 stands for the arbor alone, so none of the eight tool boxes can be edited.
  EXPECT_EQ(f["enabled"]["Para"], json(std::vector<bool>(8, false)));
  EXPECT_FALSE(both["record"]["primitives"].empty());

  // An empty slot previews nothing, but the batch arbor still has a drawing although its Param is
  // empty too.
  const json preview = Quiet({file_, "--magazine", "0", "--preview", "--fields", "--record"});
  EXPECT_EQ(preview["fields"]["Param"], "");
  EXPECT_FALSE(preview["record"]["primitives"].empty());
}

TEST_F(RenderCommand, NamesKeepTheirUtf8) {
  const test::ToolRun r = Run({file_, "--magazine", "4"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\"Fr\xC3\xA4ser \xE2\x80\x9C"
                       "10\xE2\x80\x9D\""),
            std::string::npos)
      << r.out;
  EXPECT_EQ(json::parse(r.out)["ToolName"],
            "Fr\xC3\xA4ser \xE2\x80\x9C"
            "10\xE2\x80\x9D");
}

TEST_F(RenderCommand, WritesThePicturesOfTheViewAtItsSize) {
  const std::string svg = scratch_.File("v.svg");
  const std::string png = scratch_.File("v.png");
  // Both pictures come from one run, and they share the size given by --width and --height.
  const test::ToolRun r = Run(
      {file_, "--magazine", "1", "--svg", svg, "--png", png, "--width", "200", "--height", "120"});
#ifndef PELKANO_TOOL_DRAWS
  // A build without the drawing export refuses the pictures and writes none.
  EXPECT_EQ(r.status, 64);
  EXPECT_NE(r.err.find("this build cannot write SVG or PNG files"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(svg));
  EXPECT_FALSE(std::filesystem::exists(png));
  return;
#endif
  ASSERT_EQ(r.status, 0) << r.err;
  // Writing pictures replaces the printed JSON, so standard output stays empty.
  EXPECT_EQ(r.out, "");
  EXPECT_NE(test::ReadAll(svg).find("<svg"), std::string::npos);
  const std::string bytes = test::ReadAll(png);
  // The size check comes before any indexing: the height ends at byte 23. A PNG starts with 8
  // signature bytes, then 4 for the chunk length and 4 for its type, which puts the width at 16
  // and the height at 20.
  ASSERT_GT(bytes.size(), 24u);
  // The PNG header's width and height, big-endian.
  const auto word = [&bytes](size_t at) {
    // char may be signed, and the width 200 is the byte C8, which would then count as -56. The
    // casts keep each byte between 0 and 255 before it is shifted.
    return (static_cast<unsigned char>(bytes[at]) << 24) |
           (static_cast<unsigned char>(bytes[at + 1]) << 16) |
           (static_cast<unsigned char>(bytes[at + 2]) << 8) |
           static_cast<unsigned char>(bytes[at + 3]);
  };
  EXPECT_EQ(word(16), 200);
  EXPECT_EQ(word(20), 120);
}

// --dimensions puts the dimension lines on the editor's drawing or, with --preview, on the
// list's; without it neither has them. The SVG carries their texts.
TEST_F(RenderCommand, DimensionsOnRequest) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> texts;  // of the dimensions in the record
  };
  const std::string dia = "\xC3\xB8";  // ø
  // An empty list demands that no dimension is drawn at all. The arbor's height 35 is 20 + 15 from
  // the ARBOR3 line.
  const Case cases[] = {
      {{"--magazine", "1", "--record"}, {}},
      {{"--magazine", "1", "--record", "--preview"}, {}},
      {{"--magazine", "1", "--record", "--dimensions"}, {dia + "6", "R3", "20", "42"}},
      {{"--magazine", "1", "--record", "--dimensions", "--preview"}, {dia + "6", "R3", "20", "42"}},
      // The batch arbor alone: its stages and its height, no gauge length without a tool.
      {{"--magazine", "0", "--record", "--dimensions"}, {"35", dia + "32", dia + "40"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {file_};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const json record = Quiet(args);
    // Reading an absent key of a const json object is undefined behaviour, so the test must stop
    // here if there is no drawing.
    ASSERT_TRUE(record.contains("primitives")) << record.dump();
    std::vector<std::string> texts;
    for (const json& p : record["primitives"]) {
      if (p["op"] == "dimension") texts.push_back(p["text"].get<std::string>());
    }
    // Both lists are sorted because the order in which the dimensions are drawn does not matter.
    // Repeated texts still count, since the lists must have the same length.
    std::vector<std::string> want = c.texts;
    std::sort(texts.begin(), texts.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(texts, want) << c.args.back();
  }
#ifdef PELKANO_TOOL_DRAWS
  const std::string svg = scratch_.File("d.svg");
  const test::ToolRun r = Run({file_, "--magazine", "1", "--dimensions", "--svg", svg});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // The brackets make sure R3 is the whole text of an element and not part of a longer one.
  EXPECT_NE(test::ReadAll(svg).find(">R3<"), std::string::npos);
#endif
}

TEST_F(RenderCommand, ExitStatus) {
  const std::string broken = files_.Write("broken.TTL", "MAGAZINE01 = BAL\r\n");
  // Status 1 means the file cannot be read, 2 that its contents are malformed, 65 that the
  // magazine is a whole number outside the table, and 64 a usage error. So -1 and a number of
  // twenty digits give 65, while 1.5 gives 64. The table's end moves with --magazine-max: 11 is
  // refused when the limit is 10.
  const struct {
    const char* what;
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {"no such file", {files_.File("none.TTL"), "--magazine", "1"}, 1},
      {"format error", {broken, "--magazine", "1"}, 2},
      {"beyond the table", {file_, "--magazine", "101"}, 65},
      {"beyond a smaller table", {file_, "--magazine", "11", "--magazine-max", "10"}, 65},
      {"negative", {file_, "--magazine", "-1"}, 65},
      {"beyond any number", {file_, "--magazine", "99999999999999999999"}, 65},
      {"no magazine", {file_}, 64},
      {"magazine not a whole number", {file_, "--magazine", "1.5"}, 64},
      {"magazine without value", {file_, "--magazine"}, 64},
      {"two files", {file_, file_, "--magazine", "1"}, 64},
      {"unknown option", {file_, "--magazine", "1", "--colour"}, 64},
      {"width beyond the limit", {file_, "--magazine", "1", "--width", "30000"}, 64},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const test::ToolRun r = Run(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    // A failed run must print nothing on standard output, so a reader of the JSON cannot take part
    // of a result for a whole one.
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err, "");
  }
  // Without texts the program does not start.
  const test::ToolRun r = RunTool({"render", file_, "--magazine", "1"}, scratch_.path(),
                                  {{"PELKANO_HOME", home_.path()}});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Pelkano.msg"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace pelkano
