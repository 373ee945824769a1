// pelkano-tool dump, normalize and check, run as a separate process on fixture files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>
#include <string>

#include "common/text_file.h"
#include "run_tool.h"
#include "settings/settings.h"
#include "support/temp_dir.h"
#include "table/tool_table.h"
#include "texts/messages.h"
#include "toolfile/reader.h"

namespace pelkano {
namespace {

using nlohmann::json;
using test::RunTool;
using test::TempDir;

const std::string kSource = PELKANO_SOURCE_DIR;
const std::string kSample = kSource + "/data/samples/magazine.TTL";
const std::string kSampleSjis = kSource + "/data/samples/magazine_sjis.TTL";
const std::string kCodes = kSource + "/tests/cli/fixtures/codes.msg";
const std::string kGolden = kSource + "/tests/toolfile/golden/";

// Each test runs with its own, empty program folder unless it says otherwise.
class ToolCommand : public ::testing::Test {
 protected:
  // Runs the tool in a process of its own, with PELKANO_HOME pointing at this test's home_.
  // Settings or texts have to be written into home_ before the call; an untouched home_ gives the
  // built-in defaults.
  test::ToolRun Run(const std::vector<std::string>& args) {
    return RunTool(args, scratch_.path(), {{"PELKANO_HOME", home_.path()}});
  }
  TempDir home_;
  TempDir scratch_;
  TempDir files_;
};

TEST_F(ToolCommand, UsageErrors) {
  // The first element is the command, and the failure message reads args[0], so no case may be
  // empty. The case with no-such.msg names a sample that exists, which leaves the text file as the
  // only thing to refuse. For the slot limit, 0 and 40000 are both out of range; 40000 would not
  // fit the int16_t that ReadHere takes either.
  const std::vector<std::string> cases[] = {
      {"dump"},
      {"dump", "a.TTL", "b.TTL"},
      {"normalize", "a.TTL"},
      {"check", "a.TTL", "--colour"},
      {"check", "a.TTL", "--magazine-max"},
      {"check", "a.TTL", "--magazine-max", "0"},
      {"check", "a.TTL", "--magazine-max", "40000"},
      {"check", "a.TTL", "--magazine-max=ten"},
      {"dump", kSample, "--texts", "no-such.msg"},
      {"frobnicate"},
  };
  for (const auto& args : cases) {
    auto r = Run(args);
    EXPECT_EQ(r.status, 64) << args[0] << " " << (args.size() > 1 ? args[1] : "");
    // The usage text belongs on stderr here and stdout stays empty, so a script that reads the
    // tool's output never takes help for data.
    EXPECT_NE(r.err.find("usage:"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());
  }
}

// Every float in the dump equals the value the reader stores, field by field.
void ExpectSlotEquals(const json& j, const ToolRecord& r) {
  // The comparison is exact, so the dump must print enough digits to give back the stored value. A
  // single holding 0.1 widens to 0.10000000149..., and a dump that shortened it to 0.1 would fail.
  // The at call throws on a missing key, which fails the test instead of reading a default.
  auto num = [&](const char* key) { return j.at(key).get<double>(); };
  EXPECT_EQ(j.at("kind").get<int>(), r.kind);
  EXPECT_EQ(num("diameter"), static_cast<double>(r.diameter));
  EXPECT_EQ(num("radius"), static_cast<double>(r.radius));
  EXPECT_EQ(num("cornerWidth"), static_cast<double>(r.cornerWidth));
  EXPECT_EQ(num("cornerHeight"), static_cast<double>(r.cornerHeight));
  EXPECT_EQ(num("bottomAngle"), static_cast<double>(r.bottomAngle));
  EXPECT_EQ(num("sideAngle"), static_cast<double>(r.sideAngle));
  EXPECT_EQ(num("cutLength"), static_cast<double>(r.cutLength));
  EXPECT_EQ(num("tipWidth"), static_cast<double>(r.tipWidth));
  EXPECT_EQ(j.at("lengthKind").get<int>(), r.lengthKind);
  EXPECT_EQ(num("projLength"), static_cast<double>(r.projLength));
  EXPECT_EQ(num("shankDiameter"), static_cast<double>(r.shankDiameter));
  EXPECT_EQ(num("shankN"), static_cast<double>(r.shankN));
  EXPECT_EQ(num("shankT"), static_cast<double>(r.shankT));
  EXPECT_EQ(num("shankNb"), static_cast<double>(r.shankNb));
  EXPECT_EQ(num("shankTb"), static_cast<double>(r.shankTb));
  EXPECT_EQ(j.at("arborKind").get<int>(), r.arborKind);
  // The sizes are asserted before the loops because indexing a const json array past its end is
  // undefined. arborD has one entry more than arborH and arborFlag and so gets its own loop. A
  // failed ASSERT leaves only this helper; the calling test goes on with its next slot.
  ASSERT_EQ(j.at("arborD").size(), 11u);
  ASSERT_EQ(j.at("arborH").size(), 10u);
  ASSERT_EQ(j.at("arborFlag").size(), 10u);
  for (size_t i = 0; i < 11; ++i) EXPECT_EQ(j["arborD"][i].get<double>(), r.arborD[i]);
  for (size_t i = 0; i < 10; ++i) {
    EXPECT_EQ(j["arborH"][i].get<double>(), r.arborH[i]);
    EXPECT_EQ(j["arborFlag"][i].get<int>(), r.arborFlag[i]);
  }
  ASSERT_EQ(j.at("optFeedOn").size(), 4u);
  // The position in this string is the first index of optFeed and optVol, and the letter ends the
  // JSON key: index 0 is compared with optFeedA and optVolA, index 3 with optFeedD and optVolD.
  // Changing the order would compare the wrong areas.
  const char* areas = "AVUD";
  for (size_t a = 0; a < 4; ++a) {
    EXPECT_EQ(j["optFeedOn"][a].get<int>(), r.optFeedOn[a]);
    const json& f = j.at(std::string("optFeed") + areas[a]);
    const json& v = j.at(std::string("optVol") + areas[a]);
    ASSERT_EQ(f.size(), 20u);
    ASSERT_EQ(v.size(), 19u);
    for (size_t i = 0; i < 20; ++i) EXPECT_EQ(f[i].get<double>(), r.optFeed[a][i]);
    for (size_t i = 0; i < 19; ++i) EXPECT_EQ(v[i].get<double>(), r.optVol[a][i]);
  }
  EXPECT_EQ(j.at("name").get<std::string>(), r.name);
  EXPECT_EQ(j.at("pen").get<int>(), r.pen);
  EXPECT_EQ(j.at("shiftOn").get<int>(), r.shiftOn);
  EXPECT_EQ(num("shift"), static_cast<double>(r.shift));
  EXPECT_EQ(j.at("limitFlags").get<int>(), r.limitFlags);
  ASSERT_EQ(j.at("limitValue").size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(j["limitValue"][i].get<double>(), r.limitValue[i]);
}

// Reads the file inside the test process, as the reference for what the tool prints. The default
// of 100 slots has to match what the tool uses when it finds no setting, or the two tables would
// differ in size.
ToolTable ReadHere(const std::string& path, int16_t magazineMax = 100) {
  ToolTable t;
  t.AllocToolTable(magazineMax);
  // The records are marked empty before the read, so a slot the file does not mention is not taken
  // for a tool.
  for (auto& r : t.records) r.kind = kKindEmpty;
  // The reader's result is not looked at here. The caller checks the tool's own result for the
  // same file and then compares the contents.
  ReadToolFile(path, t);
  return t;
}

TEST_F(ToolCommand, DumpGivesEveryFieldOfTheTable) {
  for (const std::string& file : {kSample, kSampleSjis}) {
    auto r = Run({"dump", file, "--texts", kCodes});
    ASSERT_EQ(r.status, 0) << r.err;
    json j = json::parse(r.out);
    ToolTable t = ReadHere(file);
    EXPECT_EQ(j.at("result").get<int>(), 0);
    EXPECT_EQ(j.at("iniMagazine").get<int>(), t.iniMagazine);
    EXPECT_EQ(j.at("curSlot").get<int>(), t.curSlot);
    EXPECT_EQ(j.at("foreignFile").get<bool>(), true);
    EXPECT_EQ(j.at("batchArborKind").get<int>(), t.batchArborKind);
    ASSERT_EQ(j.at("batchArborD").size(), 11u);
    ASSERT_EQ(j.at("batchArborH").size(), 10u);
    ASSERT_EQ(j.at("batchArborFlag").size(), 10u);
    for (size_t i = 0; i < 11; ++i) EXPECT_EQ(j["batchArborD"][i].get<double>(), t.batchArborD[i]);
    for (size_t i = 0; i < 10; ++i) {
      EXPECT_EQ(j["batchArborH"][i].get<double>(), t.batchArborH[i]);
      EXPECT_EQ(j["batchArborFlag"][i].get<int>(), t.batchArborFlag[i]);
    }
    EXPECT_FALSE(j.contains("error"));
    const json& slots = j.at("slots");
    // The dump lists only filled slots, while the table has a record for each slot, so two
    // counters run side by side. In the plain sample the tenth entry is magazine 12: index is 9
    // when s is 11. Records with a negative kind advance s alone.
    size_t index = 0;
    for (size_t s = 0; s < t.records.size(); ++s) {
      if (t.records[s].kind < 0) continue;
      // Stops the test before slots is indexed past its end, which is what happens when the dump
      // has fewer tools than the table.
      ASSERT_LT(index, slots.size());
      const json& slot = slots[index++];
      EXPECT_EQ(slot.at("slot").get<size_t>(), s);
      EXPECT_EQ(slot.at("magazine").get<size_t>(), s + 1);
      ExpectSlotEquals(slot, t.records[s]);
    }
    // Catches the opposite case, a dump with more entries than the table has tools.
    EXPECT_EQ(index, slots.size());
  }
}

TEST_F(ToolCommand, DumpOfTheSampleNamesItsTools) {
  auto r = Run({"dump", kSample});
  ASSERT_EQ(r.status, 0);
  json j = json::parse(r.out);
  // iniMagazine is a magazine number counted from 1 and curSlot an index counted from 0, so 3 and
  // 2 mean the same place.
  EXPECT_EQ(j["iniMagazine"], 3);
  EXPECT_EQ(j["curSlot"], 2);
  EXPECT_EQ(j["slots"].size(), 11u);
  EXPECT_EQ(j["slots"][0]["name"], "Corner cutter 10");
  EXPECT_EQ(j["slots"][0]["tipWidth"], 2.0);
  EXPECT_EQ(j["slots"][9]["magazine"], 12);
  EXPECT_EQ(j["slots"][9]["shift"], -1.25);
  auto ja = Run({"dump", kSampleSjis});
  json k = json::parse(ja.out);
  // The expected name is spelled as UTF-8 bytes, the encoding JSON strings use, so the check does
  // not depend on how this source is stored.
  EXPECT_EQ(k["slots"][2]["name"], "\xE3\x81\x91\xE3\x81\x8C\xE3\x81\x8D\xEF\xBD\x9E\xE9\x87\x9D");
}

TEST_F(ToolCommand, DumpOfAMissingFile) {
  auto r = Run({"dump", files_.File("none.TTL")});
  EXPECT_EQ(r.status, 1);
  // The whole output is compared, so the dump of a missing file has neither slots nor an error
  // member.
  EXPECT_EQ(r.out, "{\"result\": 1}\n");
}

TEST_F(ToolCommand, DumpAfterAFormatErrorShowsTheTableAndThePlace) {
  std::string path = files_.Write(
      "bad.TTL", "INI = MAGAZINE02\r\nMAGAZINE01 = FLA/10,25\r\nMAGAZINE02 = BAL 6,20\r\n");
  auto r = Run({"dump", path});
  EXPECT_EQ(r.status, 2);
  json j = json::parse(r.out);
  EXPECT_EQ(j["result"], 2);
  EXPECT_EQ(j["curSlot"], 1);
  // Line and column both count from 1. "MAGAZINE02 = " takes 13 characters, so column 14 is where
  // BAL starts, the word that lacks its slash. curSlot is 1, the index of magazine 2, which the
  // INI line and the faulty line both name.
  EXPECT_EQ(j["error"]["line"], 3);
  EXPECT_EQ(j["error"]["column"], 14);
  EXPECT_FALSE(j["error"]["text"].get<std::string>().empty());
  ASSERT_EQ(j["slots"].size(), 2u);  // the kind was set before the fault
  EXPECT_EQ(j["slots"][0]["diameter"], 10.0);
}

TEST_F(ToolCommand, NormalizeWritesTheCanonicalFile) {
  for (const char* name : {"magazine.TTL", "magazine_sjis.TTL"}) {
    std::string out = files_.File(std::string("out_") + name);
    // The golden files were made with the words of kCodes. Without --texts the header would have
    // no title, as the empty program folder offers none, and the comparison would fail.
    auto r = Run({"normalize", kSource + "/data/samples/" + name, out, "--texts", kCodes});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(test::ReadAll(out), test::ReadAll(kGolden + name)) << name;
    // A file the program wrote normalises to itself, without a backup.
    std::string again = files_.File(std::string("again_") + name);
    r = Run({"normalize", out, again, "--texts", kCodes});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(test::ReadAll(again), test::ReadAll(out));
  }
}

TEST_F(ToolCommand, NormalizeOverAForeignFileKeepsABackup) {
  std::string path = files_.Write("Atc.ttl", test::ReadAll(kSample));
  // Input and output are the same path, so the tool must have read the file and put the old bytes
  // aside before it writes. The backup takes the base name with _org1 and the extension in
  // capitals: Atc.ttl becomes Atc_org1.TTL.
  auto r = Run({"normalize", path, path, "--texts", kCodes});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(test::ReadAll(files_.File("Atc_org1.TTL")), test::ReadAll(kSample));
  EXPECT_NE(r.err.find("Atc_org1.TTL"), std::string::npos) << r.err;
  EXPECT_EQ(test::ReadAll(path), test::ReadAll(kGolden + "magazine.TTL"));
}

TEST_F(ToolCommand, NormalizeWritesNothingWhenTheInputIsNotRead) {
  // The same output path serves both failures. It must not exist after the format error (status
  // 2), and still not after the missing input (status 1).
  std::string out = files_.File("out.TTL");
  std::string bad = files_.Write("bad.TTL", "MAGAZINE01 = FLA/10,25\r\nMAGAZINE02 = BAL 6,20\r\n");
  auto r = Run({"normalize", bad, out});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("line 2"), std::string::npos) << r.err;
  EXPECT_FALSE(FileExists(out));
  r = Run({"normalize", files_.File("none.TTL"), out});
  EXPECT_EQ(r.status, 1);
  EXPECT_FALSE(FileExists(out));
}

TEST_F(ToolCommand, NormalizeReportsAnOutputItCannotWrite) {
  // The folder "missing" is never created, so the input is good and only the writing can fail.
  // This gets a status of its own, 73, apart from the reading errors 1 and 2.
  auto r = Run({"normalize", kSample, files_.File("missing/out.TTL")});
  EXPECT_EQ(r.status, 73);
  EXPECT_NE(r.err.find("cannot be written"), std::string::npos) << r.err;
}

TEST_F(ToolCommand, CheckListsWarningsAndSumsUp) {
  std::string path = files_.Write("w.TTL",
                                  "# hand-written\r\n"
                                  "MAGAZINE01 = BAL/6,20 xyz\r\n"
                                  "FOO = BAR\r\n"
                                  "MAGAZINE101 = FLA/1,2\r\n");
  auto r = Run({"check", path});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("2: rest of line ignored: \"xyz\"\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\n3: unknown keyword"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\n4: magazine 101 is beyond the 100 slots"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(path + ": read to the end; 1 tools; 3 warnings\n"), std::string::npos)
      << r.out;

  auto clean = Run({"check", kSample});
  EXPECT_EQ(clean.status, 0);
  // The sample's ball end mill has a neck of 10 for its cutting length of 20.
  EXPECT_EQ(clean.out, kSample + ": read to the end; 11 tools; 0 warnings\n" +
                           "magazine 2: The neck is shorter than the cutting length.\n");

  std::string bad = files_.Write("bad.TTL", "MAGAZINE01 = BAL 6,20\r\n");
  auto fault = Run({"check", bad});
  EXPECT_EQ(fault.status, 2);
  EXPECT_NE(fault.out.find("format error at line 1, column 14"), std::string::npos) << fault.out;

  auto missing = Run({"check", files_.File("none.TTL")});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.out.find("no such file"), std::string::npos);
}

TEST_F(ToolCommand, CheckListsWhatCannotMakeARealToolPerMagazine) {
  // Read as written, never refused: the doubts come after the summary, one line each.
  std::string path = files_.Write("doubts.TTL",
                                  "MAGAZINE01 = CUT/1,2,0,0,0,0,20\r\n"
                                  "MAGAZINE02 = BAL/6,20\r\n"
                                  "MAGAZINE03 = FLA/10,30\r\n"
                                  "  LENGTH2/80,25,1,12\r\n"
                                  "  ARBOR/10,10,20,10\r\n"
                                  "MAGAZINE04 = BUL/10,-6,20\r\n"
                                  "MAGAZINE05 = BUL/10,5,20\r\n");
  auto r = Run({"check", path});
  EXPECT_EQ(r.status, 0);
  const std::string beyond =
      "R is larger than D / 2: no tool has a corner radius beyond its half diameter.\n";
  const std::string outside = "The centre of the corner lies beyond the tool's axis.\n";
  const std::string expected = path + ": read to the end; 5 tools; 0 warnings\n" +
                               "magazine 1: " + beyond + "magazine 1: " + outside +
                               "magazine 3: The neck is shorter than the cutting length.\n"
                               "magazine 3: The holder's first stage is narrower than the shank "
                               "it holds.\n" +
                               "magazine 4: " + beyond + "magazine 4: " + outside;
  // Equality, not a search, because the order by magazine and the silence about magazines 2 and 5
  // are part of what is tested.
  EXPECT_EQ(r.out, expected);
}

// The skip itself is the reader's design; what a save would lose is said, and the old file kept.
TEST_F(ToolCommand, ToolsBeyondTheSlotsAreReportedAndKeptInABackup) {
  // The first line is the program's own header. The file is nevertheless reported as foreign
  // below, where a magazine was skipped, and normalize then keeps a backup that a file of its own
  // would not get.
  const std::string text =
      "#****   EDITED WITH PELKANO   ****\r\n"
      "MAGAZINE01 = FLA/10,25\r\n"
      "MAGAZINE150 = FLA/12,30,\"keep me\"\r\n";
  const std::string path = files_.Write("a.TTL", text);
  const std::string warning =
      "pelkano-tool: " + path + ":3: magazine 150 is beyond the 100 slots: tokens skipped\n";

  auto dump = Run({"dump", path});
  EXPECT_EQ(dump.status, 0);
  EXPECT_NE(dump.err.find(warning), std::string::npos) << dump.err;
  json j = json::parse(dump.out);
  EXPECT_TRUE(j["foreignFile"].get<bool>());
  EXPECT_EQ(j["slots"].size(), 1u);

  auto check = Run({"check", path});
  EXPECT_EQ(check.status, 0);
  EXPECT_NE(check.out.find("3: magazine 150 is beyond the 100 slots"), std::string::npos);
  // Besides the warning at its line, check gives the number of tools skipped and the highest
  // magazine number met, which tells the user how large --magazine-max has to be.
  EXPECT_NE(check.out.find(path +
                           ": 1 tools beyond the 100 slots not read, magazine numbers up to 150\n"),
            std::string::npos)
      << check.out;

  // Normalizing in place is the case where a tool could be lost: the new file has no magazine 150,
  // and only the backup still holds it.
  auto r = Run({"normalize", path, path});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.err.find(warning), std::string::npos) << r.err;
  for (const char* part : {"up to 150", "only 100 slots", "1 tools beyond them were not read"})
    EXPECT_NE(r.err.find(part), std::string::npos) << part << "\n" << r.err;
  EXPECT_NE(r.err.find("kept as " + files_.File("a_org1.TTL")), std::string::npos) << r.err;
  EXPECT_EQ(test::ReadAll(files_.File("a_org1.TTL")), text);
  EXPECT_EQ(test::ReadAll(path).find("keep me"), std::string::npos);

  // Within the table nothing is said and a file of the program's own is replaced as it is.
  auto wide = Run({"normalize", files_.File("a_org1.TTL"), path, "--magazine-max", "150"});
  EXPECT_EQ(wide.status, 0);
  EXPECT_EQ(wide.err.find("beyond"), std::string::npos) << wide.err;
  EXPECT_NE(test::ReadAll(path).find("keep me"), std::string::npos);
  EXPECT_FALSE(FileExists(files_.File("a_org2.TTL")));
}

TEST_F(ToolCommand, AFileThatCannotBeReadIsWordedAlike) {
  const std::string folder = files_.path();
  // A folder exists but cannot be read as a file, so it gives status 2 where a missing file gives
  // 1. The three commands share this sentence; dump and normalize put the program name before it
  // on stderr, while check prints it bare on stdout, where its report goes.
  const std::string why =
      "The tool definition file \"" + folder + "\" cannot be read: It is a folder.";
  const std::string missing = files_.File("none.TTL");
  const std::string out = files_.File("out.TTL");
  struct Case {
    std::vector<std::string> args;
    int status;
    bool onStdout;
    std::string text;
  } cases[] = {
      {{"dump", folder}, 2, false, "pelkano-tool: " + why + "\n"},
      {{"normalize", folder, out}, 2, false, "pelkano-tool: " + why + " Nothing was written.\n"},
      {{"check", folder}, 2, true, why + "\n"},
      {{"dump", missing}, 1, false, "pelkano-tool: " + missing + ": no such file\n"},
  };
  for (const auto& c : cases) {
    auto r = Run(c.args);
    EXPECT_EQ(r.status, c.status) << c.args[0];
    EXPECT_NE((c.onStdout ? r.out : r.err).find(c.text), std::string::npos) << c.args[0] << "\n"
                                                                            << r.out << r.err;
    // A script that parses the dump still gets valid JSON when the read failed. The case of the
    // missing file, status 1, is covered by its own test.
    if (c.args[0] == "dump" && c.status == 2) {
      EXPECT_EQ(json::parse(r.out)["result"], 2);
    }
  }
  EXPECT_FALSE(FileExists(out));
}

TEST_F(ToolCommand, CheckShowsControlBytesEscaped) {
  std::string path = files_.Write(
      "ctl.TTL", std::string("MAGAZINE01 = BAL/6,20 a\0b\x1b]0;title\x07\x1b[2J\r\n", 41));
  auto r = Run({"check", path});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("1: rest of line ignored: \"a\\x00b\\x1b]0;title\\x07\\x1b[2J\"\n"),
            std::string::npos)
      << r.out;
  // The cast matters where char is signed: bytes from 0x80 up would be negative there and fail the
  // comparison.
  for (char c : r.out) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << r.out;
}

// ---- defaults from the program folder -----------------------------------------------------------

TEST_F(ToolCommand, MagazineMaxComesFromTheSettingsWithoutWritingThem) {
  const std::string ini = "[Config]\r\nMagazine Max=5\r\n";
  std::string iniPath = home_.Write("Pelkano.INI", ini);
  auto r = Run({"dump", kSample});
  ASSERT_EQ(r.status, 0);
  json j = json::parse(r.out);
  for (const auto& slot : j["slots"]) EXPECT_LE(slot["magazine"].get<int>(), 5);
  // Five tools with numbers up to 5 means magazines 1 to 5 are all filled in the sample.
  EXPECT_EQ(j["slots"].size(), 5u);
  // The file is compared byte for byte, so adding defaults or rewriting the line ends would count
  // as a change too.
  EXPECT_EQ(test::ReadAll(iniPath), ini);

  // The option wins over the setting, which still says 5. Of the sample's 11 tools the tenth is
  // magazine 12, so a limit of 12 leaves only the last one out.
  auto wide = Run({"dump", kSample, "--magazine-max", "12"});
  EXPECT_EQ(json::parse(wide.out)["slots"].size(), 10u);
}

TEST_F(ToolCommand, NothingIsCreatedInTheProgramFolder) {
  auto r = Run({"check", kSample});
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(FileExists(home_.File("Pelkano.INI")));
  // Without a settings value, 100 slots.
  auto d = Run({"dump", kSample});
  EXPECT_EQ(json::parse(d.out)["slots"].size(), 11u);
}

TEST_F(ToolCommand, WithoutTextsTheCodesAndNoHeaderAreUsed) {
  std::string out = files_.File("out.TTL");
  auto r = Run({"normalize", kSample, out});
  ASSERT_EQ(r.status, 0);
  // Missing texts are a remark, not an error: the status is 0 and the file is written.
  EXPECT_NE(r.err.find("no text definition file"), std::string::npos) << r.err;
  std::string file = test::ReadAll(out);
  // The header keeps its frame with the title left blank: a #, 20 stars, 27 spaces and 20 stars.
  EXPECT_EQ(file.substr(0, file.find("\r\n")),
            "#" + std::string(20, '*') + std::string(27, ' ') + std::string(20, '*'));
  EXPECT_NE(file.find("MAGAZINE02 = BAL/6,20"), std::string::npos);
}

// Replaces the first occurrence only and returns the text unchanged when there is none. If an
// entry in the fixture is reworded, the replacement silently does nothing and the test fails
// later, at its search in the output.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST_F(ToolCommand, TextsFromTheProgramFolder) {
  const std::string texts = test::ReadAll(kCodes);
  // The spelling of the ball end mill shows which file was used: Ball comes from Pelkano.msg, BALL
  // from Other.msg and BAL from the codes. The searches are case-sensitive and rely on that.
  home_.Write("Pelkano.msg", Replaced(texts, "Str2=BAL\r\n", "Str2=Ball\r\n"));
  home_.Write("Other.msg", Replaced(Replaced(texts, "Str2=BAL\r\n", "Str2=BALL\r\n"),
                                    "Str80=Tool definition", "Str80=Other header"));
  std::string out = files_.File("out.TTL");
  auto r = Run({"normalize", kSample, out});
  ASSERT_EQ(r.status, 0);
  EXPECT_TRUE(r.err.empty()) << r.err;
  EXPECT_NE(test::ReadAll(out).find("MAGAZINE02 = Ball/6,20"), std::string::npos);

  // From here on the setting chooses the file. Pelkano.msg stays in the folder, so finding BALL
  // shows that the setting comes before the default name.
  home_.Write("Pelkano.INI", "[Config]\r\nTEXT FILE=Other.msg\r\n");
  r = Run({"normalize", kSample, out});
  ASSERT_EQ(r.status, 0);
  std::string file = test::ReadAll(out);
  EXPECT_NE(file.find("   Other header   "), std::string::npos);
  EXPECT_NE(file.find("MAGAZINE02 = BALL/6,20"), std::string::npos);

  // A chosen name that is not a plain file name of the folder falls back to Pelkano.msg.
  home_.Write("Pelkano.INI", "[Config]\r\nTEXT FILE=../Other.msg\r\n");
  r = Run({"normalize", kSample, out});
  // The previous run left BALL in the same output, so finding Ball also shows that the file was
  // written anew.
  EXPECT_NE(test::ReadAll(out).find("MAGAZINE02 = Ball/6,20"), std::string::npos);
}

// Not a ToolCommand test, because Run of that fixture sets PELKANO_HOME each time, and here it
// must be absent.
TEST(ToolCommandDefaults, ProgramFolderIsTheExecutablesFolder) {
  TempDir scratch, files;
  const std::string tool = PELKANO_TOOL_PATH;
  // A Pelkano.msg has to lie beside the built tool. Loading it first makes a missing copy fail
  // here, with its path, and not as a puzzling header further down.
  const std::string shipped = PathOf(tool) + "Pelkano.msg";
  MessageTables texts;
  ASSERT_EQ(LoadMsgFile(shipped, texts), 0) << shipped;
  std::string out = files.File("out.TTL");
  // The nullopt takes PELKANO_HOME out of the child's environment, so a value set on the
  // developer's machine cannot decide the result.
  auto r = RunTool({"normalize", kSample, out}, scratch.path(), {{"PELKANO_HOME", std::nullopt}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.find("no text definition file"), std::string::npos) << r.err;
  std::string file = test::ReadAll(out);
  EXPECT_NE(file.find("   " + texts.GetMsg("String", "Str80")), std::string::npos);
}

}  // namespace
}  // namespace pelkano
