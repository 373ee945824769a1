// pelkano-tool draw, run as a separate program the way scripts use it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/run_tool.h"
#include "support/temp_dir.h"

namespace pelkano {
namespace {

using nlohmann::json;
using test::RunTool;
using test::ToolRun;

// Builds on the source directory fixed at compile time, so the golden files are found whatever
// directory the test is started from.
std::string SourceFile(const std::string& relative) {
  return std::string(PELKANO_SOURCE_DIR) + "/" + relative;
}

// Apart from the first two, each row is a JSON object with one thing wrong. Members left out are
// no error, as MissingMembersTakeTheEditorDefaults shows, so the message has to come from the
// member at fault. For array entries it names the index too, counted from 0.
TEST(DrawCommand, BadSnapshotsAreUsageErrors) {
  struct Case {
    const char* name;
    const char* snapshot;
    const char* message;  // part of the error text
  } cases[] = {
      {"not JSON", "{\"Para\": [", "not valid JSON"},
      {"not an object", "[1, 2]", "JSON object"},
      {"Para too short", R"({"Para": ["1", "2"]})", "\"Para\""},
      {"Para entry not a text", R"({"Para": ["1", "2", "3", "4", "5", "6", "7", true]})",
       "\"Para\"[7]"},
      {"text member of the wrong type", R"({"Length": [50]})", "\"Length\""},
      {"kind index out of range", R"({"Tool": 10})", "\"Tool\""},
      {"index given as text", R"({"LenDef": "1"})", "\"LenDef\""},
      {"fractional index", R"({"Arbor": 1.5})", "\"Arbor\""},
      {"scale index out of range", R"({"ViewScale": 2})", "\"ViewScale\""},
      {"holder buffer too short", R"({"editArborD": [1, 2, 3]})", "\"editArborD\""},
      {"holder height not a number", R"({"editArborH": [1, 2, 3, 4, 5, 6, 7, 8, 9, "x"]})",
       "\"editArborH\"[9]"},
      {"flag out of range", R"({"batchArborFlag": [0, 0, 0, 0, 0, 0, 0, 0, 0, 256]})",
       "\"batchArborFlag\"[9]"},
      {"diameter beyond a float", R"({"batchArborD": [1e39, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]})",
       "\"batchArborD\"[0]"},
      {"holder kind out of range", R"({"batchArborKind": 4})", "\"batchArborKind\""},
      {"negative width", R"({"width": -1})", "\"width\""},
      {"height not a number", R"({"height": "440"})", "\"height\""},
      {"fromList not a flag", R"({"fromList": 1})", "\"fromList\""},
      {"unknown member", R"({"Para": ["10","0","0","0","0","0","20","0"], "Lenght": "50"})",
       "unknown member \"Lenght\""},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = dir.Write("snapshot.json", c.snapshot);
    ToolRun r = RunTool({"draw", path, "--record"}, dir.path());
    // The tests here expect two failure codes: 64 for input or arguments the tool rejects, 73 for
    // an export it cannot produce.
    EXPECT_EQ(r.status, 64);
    // Although --record is given, a rejected snapshot leaves stdout empty, so a script reading it
    // gets no partial record.
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

// The snapshot "{}" is valid by itself, so each of these failures comes from the command line
// alone.
TEST(DrawCommand, BadArgumentsAreUsageErrors) {
  test::TempDir dir;
  std::string path = dir.Write("snapshot.json", "{}");
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"draw"}, "no snapshot"},
      {{"draw", dir.File("missing.json")}, "cannot read"},
      {{"draw", path, "--frobnicate"}, "unknown option"},
      {{"draw", path, "--svg"}, "--svg needs a file name"},
      {{"draw", path, path}, "more than one snapshot"},
  };
  for (const Case& c : cases) {
    ToolRun r = RunTool(c.args, dir.path());
    EXPECT_EQ(r.status, 64) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

// A worked example of the fit. Of the height 440, 95 % is used, 418, and the length 50 has to fit
// in it: 418 / 50 = 8.36. The width would allow 380 / 10 = 38, so the height decides. The origin
// is the middle of the view, which puts the tip line at -418 / 2 = -209.
TEST(DrawCommand, RecordOfTheExampleSnapshot) {
  test::TempDir dir;
  std::string path = dir.Write("snapshot.json", R"({
    "Para": ["10","0","0","0","0","0","20","0"], "Length": "50", "ShD": "10", "ShN": "50",
    "ShT": "0", "ShNb": "0", "ShTb": "0", "Shift": "0", "MagNo": "1", "Tool": 3, "LenDef": 1,
    "Arbor": 0, "ViewScale": 0,
    "editArborD": [0,0,0,0,0,0,0,0,0,0,0], "editArborH": [0,0,0,0,0,0,0,0,0,0],
    "editArborFlag": [0,0,0,0,0,0,0,0,0,0], "batchArborKind": 0,
    "batchArborD": [0,0,0,0,0,0,0,0,0,0,0], "batchArborH": [0,0,0,0,0,0,0,0,0,0],
    "batchArborFlag": [0,0,0,0,0,0,0,0,0,0], "width": 400, "height": 440, "fromList": false})");
  ToolRun r = RunTool({"draw", path, "--record"}, dir.path());
  // Stops the test here on failure, since json::parse throws on empty output.
  ASSERT_EQ(r.status, 0) << r.err;
  json doc = json::parse(r.out);
  // The scale is held in single precision, which cannot represent 8.36 exactly, hence the
  // tolerance.
  EXPECT_NEAR(doc["scale"].get<double>(), 8.36, 1e-5);
  EXPECT_EQ(doc["x0"].get<double>(), 0);
  EXPECT_NEAR(doc["y0"].get<double>(), -209, 1e-3);
  const json& prims = doc["primitives"];
  ASSERT_GE(prims.size(), 2u);
  // The outline starts on the axis at the tip and runs out to the radius: half of D 10 is 5, drawn
  // at 5 * 8.36 = 41.8.
  const json& first = prims[0];
  EXPECT_EQ(first["op"], "line");
  EXPECT_NEAR(first["x1"].get<double>(), 0, 1e-9);
  EXPECT_NEAR(first["y1"].get<double>(), -209, 1e-3);
  EXPECT_NEAR(first["x2"].get<double>(), 5 * 8.36, 1e-3);
  EXPECT_EQ(first["width"], 2);
  const json& last = prims.back();
  EXPECT_EQ(last["op"], "point");
  EXPECT_EQ(last["color"], "#ff0000");
  EXPECT_NEAR(last["y"].get<double>(), -209, 1e-3);
  // With no radii and no holder there is nothing round to draw, and without --dimensions no
  // dimension may appear either.
  for (const json& p : prims) {
    EXPECT_TRUE(p["op"] == "line" || p["op"] == "point") << p.dump();
  }
}

TEST(DrawCommand, MissingMembersTakeTheEditorDefaults) {
  test::TempDir dir;
  // A new tool: BAL with D 10, so two quarter circles of radius 5 and no holder.
  std::string path = dir.Write("snapshot.json", "{}");
  // With neither --record nor an output file named, the record still goes to stdout.
  // WritesSvgAndPng names files and gets no output.
  ToolRun r = RunTool({"draw", path}, dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  json doc = json::parse(r.out);
  double s = doc["scale"].get<double>();
  int arcs = 0;
  for (const json& p : doc["primitives"]) {
    if (p["op"] != "arc") continue;
    ++arcs;
    // Dividing by the scale turns view units back into tool units, so the check does not depend on
    // the default view size.
    EXPECT_NEAR(p["r"].get<double>() / s, 5, 1e-4);
    EXPECT_EQ(p["aspect"], 1.0);
  }
  // The count also guards the loop above, which would pass without checking anything if no arc
  // were recorded.
  EXPECT_EQ(arcs, 2);
}

TEST(DrawCommand, NumbersAreAcceptedForTextFields) {
  test::TempDir dir;
  std::string texts = dir.Write("texts.json", R"({"Para": ["10","0","0","0","0","0","20","0"],
      "Tool": 3, "LenDef": 1, "Length": "50"})");
  std::string numbers = dir.Write("numbers.json", R"({"Para": [10, 0, 0, 0, 0, 0, 20, 0],
      "Tool": 3, "LenDef": 1, "Length": 50})");
  ToolRun a = RunTool({"draw", texts, "--record"}, dir.path());
  ToolRun b = RunTool({"draw", numbers, "--record"}, dir.path());
  ASSERT_EQ(a.status, 0) << a.err;
  // Compared as raw text, so both spellings must give the same record down to the last digit.
  EXPECT_EQ(a.out, b.out);
}

// The same snapshot succeeds as a record, with an empty list, and fails as a picture, because an
// image needs a size.
TEST(DrawCommand, ViewWithoutSizeRecordsNothingAndCannotBeExported) {
  test::TempDir dir;
  std::string path = dir.Write("snapshot.json", R"({"width": 0, "height": 0})");
  ToolRun r = RunTool({"draw", path, "--record"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(json::parse(r.out)["primitives"].empty());
  ToolRun png = RunTool({"draw", path, "--png", dir.File("out.png")}, dir.path());
  EXPECT_EQ(png.status, 73);
  EXPECT_NE(png.err.find("no size"), std::string::npos) << png.err;
}

TEST(DrawCommand, WritesSvgAndPng) {
  test::TempDir dir;
  std::string path = dir.Write("snapshot.json", R"({"width": 120, "height": 90})");
  ToolRun r = RunTool({"draw", path, "--svg", dir.File("out.svg"), "--png", dir.File("out.png")},
                      dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.out.empty());  // no --record: nothing on stdout
  EXPECT_NE(dir.Read("out.svg").find("<svg"), std::string::npos);
  std::string png = dir.Read("out.png");
  // The fixed start of a PNG takes 24 bytes: 8 of signature, 4 of chunk length, 4 of chunk type,
  // then 4 each for width and height. The reads below rely on this check.
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  // Reads a big-endian 32-bit number. The casts matter where char is signed: a byte of 0x80 or
  // more would otherwise turn negative and spoil the higher bits.
  auto be32 = [&](size_t at) {
    return (static_cast<unsigned char>(png[at]) << 24) |
           (static_cast<unsigned char>(png[at + 1]) << 16) |
           (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
  };
  EXPECT_EQ(be32(16), 120u);
  EXPECT_EQ(be32(20), 90u);
}

// The new tool's defaults, a ball end mill D 10 with L 20, measured; without a holder the
// projection drawn (and so measured) is the default one, 7 D.
TEST(DrawCommand, DimensionsOnRequest) {
  test::TempDir dir;
  const std::string path = dir.Write("snapshot.json", R"({"width": 457, "height": 505})");
  for (const bool dimensions : {false, true}) {
    // Asking for a PNG as well shows that --record still prints when a file is written in the same
    // run.
    std::vector<std::string> args = {"draw", path, "--record", "--png", dir.File("d.png")};
    if (dimensions) args.push_back("--dimensions");
    const ToolRun r = RunTool(args, dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // The false turns exceptions off: bad output gives a discarded value, which the next check
    // reports together with the text.
    const json record = json::parse(r.out, nullptr, false);
    ASSERT_TRUE(record.is_object()) << r.out;
    std::vector<std::string> texts;
    for (const json& p : record["primitives"]) {
      if (p["op"] != "dimension") continue;
      texts.push_back(p["text"].get<std::string>());
      for (const char* key : {"kind", "x1", "y1", "x2", "y2", "offset", "textX", "textY"})
        EXPECT_TRUE(p.contains(key)) << key;
      EXPECT_EQ(p["textHeight"], 12.0);
    }
    std::sort(texts.begin(), texts.end());
    // Listed in sorted order to match the sort above; strings compare by unsigned bytes, so the
    // "ø", C3 B8 in UTF-8, comes last. Its literal is split before "10" because a hex escape would
    // take those digits in as well. The values are L 20, 7 * 10 = 70, and 10 / 2 = 5 for the
    // radius.
    const std::vector<std::string> want = dimensions ? std::vector<std::string>{"20", "70", "R5",
                                                                                "\xC3\xB8"
                                                                                "10"}
                                                     : std::vector<std::string>{};
    EXPECT_EQ(texts, want);
    // Dimensions go in before the command position, which stays last with or without them.
    EXPECT_EQ(record["primitives"].back()["op"], "point");
    EXPECT_GT(dir.Read("d.png").size(), 24u);
  }
}

TEST(DrawCommand, ExportFailureIsNotSuccess) {
  test::TempDir dir;
  std::string path = dir.Write("snapshot.json", "{}");
  // The snapshot is good and only the target folder is missing, so the status must come from the
  // writing.
  ToolRun r = RunTool({"draw", path, "--svg", dir.File("no/such/folder/out.svg")}, dir.path());
  EXPECT_EQ(r.status, 73);
  EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
}

// Compares numbers with a relative tolerance so the golden files survive the last bit of a
// different floating-point library.
bool SameJson(const json& a, const json& b, std::string& where) {
  // Tested before the types are compared, because the JSON library keeps integers and floats as
  // different types and 2 against 2.0 would fail there.
  if (a.is_number() && b.is_number()) {
    double x = a.get<double>();
    double y = b.get<double>();
    // The tolerance is relative above 1 and absolute below: near 209 a difference of about 2e-7
    // passes, near 0 only 1e-9.
    if (std::fabs(x - y) <= 1e-9 * std::max({1.0, std::fabs(x), std::fabs(y)})) return true;
    where = a.dump() + " vs " + b.dump();
    return false;
  }
  if (a.type() != b.type() || a.size() != b.size()) {
    where = "different shape: " + a.dump().substr(0, 80) + " vs " + b.dump().substr(0, 80);
    return false;
  }
  if (a.is_array()) {
    for (size_t i = 0; i < a.size(); ++i) {
      // The path is put together from the inside out as the calls return, for example "primitives:
      // [3] x1: 1.0 vs 2.0". Comparison ends at the first difference.
      if (!SameJson(a[i], b[i], where)) {
        where = "[" + std::to_string(i) + "] " + where;
        return false;
      }
    }
    return true;
  }
  if (a.is_object()) {
    for (auto it = a.begin(); it != a.end(); ++it) {
      // Sizes are already known to be equal, so finding each key of a in b proves the key sets are
      // the same. The check must also come before b[it.key()], which on a const object requires
      // the key to exist.
      if (!b.contains(it.key())) {
        where = "missing " + it.key();
        return false;
      }
      if (!SameJson(it.value(), b[it.key()], where)) {
        where = it.key() + ": " + where;
        return false;
      }
    }
    return true;
  }
  // Strings, booleans and nulls get here and must match exactly.
  if (a != b) where = a.dump() + " vs " + b.dump();
  return a == b;
}

// The parameter is the base name of a pair of files in tests/view/data: the snapshot to draw and
// the record expected from it.
class GoldenRecord : public ::testing::TestWithParam<const char*> {};

TEST_P(GoldenRecord, MatchesTheExpectedDisplayList) {
  const std::string name = GetParam();
  test::TempDir dir;
  ToolRun r = RunTool(
      {"draw", SourceFile("tests/view/data/" + name + ".snapshot.json"), "--record"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  json expected =
      json::parse(test::ReadAll(SourceFile("tests/view/data/" + name + ".record.json")));
  json actual = json::parse(r.out);
  std::string where;
  if (!SameJson(actual, expected, where)) {
    // The full output is kept in the build directory, since the message names only the first
    // difference.
    std::string actualPath = std::string(PELKANO_BINARY_DIR) + "/" + name + ".actual.json";
    std::ofstream(actualPath) << r.out;
    ADD_FAILURE() << name << ": " << where << "\nactual output written to " << actualPath;
  }
}

// A name added here needs both its .snapshot.json and its .record.json.
INSTANTIATE_TEST_SUITE_P(Snapshots, GoldenRecord,
                         ::testing::Values("cut_two_tapers", "tap_batch_preview"));

}  // namespace
}  // namespace pelkano
