// The tool's output kept as golden files (see golden.h): the drawing of every tool kind in every
// length form as render --record prints it, and one edit story per dialog with everything it
// prints and the file it saves.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "golden.h"
#include "run_tool.h"
#include "support/temp_dir.h"
#include "table/tool_table.h"
#include "toolfile/toolfile_fixture.h"

namespace pelkano {
namespace {

using nlohmann::ordered_json;
using test::MatchesGolden;
using test::RunTool;
using test::TempDir;

const std::string kTexts = std::string(PELKANO_SOURCE_DIR) + "/data/Pelkano.msg";
const std::string kTextsJa = std::string(PELKANO_SOURCE_DIR) + "/data/Pelkano_ja.msg";

std::set<std::string> FilesIn(const TempDir& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    names.insert(entry.path().filename().string());
  return names;
}

// ---- render --record ------------------------------------------------------------------------

// kinds.TTL holds kind k with length form n (LenDef n) at magazine 4 k + n + 1, a batch holder,
// and holders of every kind on a few of the tools.
const std::string kKindsFile = test::GoldenPath("render/kinds.TTL");

struct RenderCase {
  std::string name;  // of the golden file and the test
  int kind = kKindEmpty;
  int lenDef = 0;
  int magazine = 0;
};

void PrintTo(const RenderCase& c, std::ostream* os) { *os << c.name; }

std::vector<RenderCase> RenderCases() {
  const char* stems[kKindCount] = {"cut", "bal", "tap", "fla", "bul",
                                   "ver", "keg", "ova", "rad", "tt"};
  std::vector<RenderCase> cases;
  for (int k = 0; k < kKindCount; ++k) {
    for (int n = 0; n < 4; ++n)
      cases.push_back({std::string(stems[k]) + "_lendef" + std::to_string(n), k, n, 4 * k + n + 1});
  }
  cases.push_back({"batch_arbor", kKindEmpty, 0, 0});
  return cases;
}

// The record with the scale and origin on the first line and one primitive a line, so that a
// diff shows what moved. Empty when the output is not one JSON line that this reproduces.
std::string RecordLines(const std::string& out) {
  const ordered_json record = ordered_json::parse(out, nullptr, false);
  if (record.is_discarded() || !record.contains("primitives") || record.dump() + "\n" != out)
    return {};
  ordered_json head = record;
  head.erase("primitives");
  std::string lines = head.dump() + "\n";
  for (const ordered_json& p : record["primitives"]) lines += p.dump() + "\n";
  return lines;
}

class RenderGolden : public ::testing::TestWithParam<RenderCase> {};

TEST_P(RenderGolden, TheRecordMatchesItsGoldenFile) {
  const RenderCase& c = GetParam();
  if (c.magazine > 0) {
    const test::ReadOutcome read = test::ReadText(test::ReadAll(kKindsFile));
    ASSERT_EQ(read.result, ReadResult::Read);
    const ToolRecord& r = read.table.records[static_cast<size_t>(c.magazine - 1)];
    ASSERT_EQ(r.kind, c.kind) << "kinds.TTL, magazine " << c.magazine;
    ASSERT_EQ(r.lengthKind, c.lenDef) << "kinds.TTL, magazine " << c.magazine;
  }
  TempDir home;
  TempDir scratch;
  const test::ToolRun run = RunTool({"render", kKindsFile, "--magazine", std::to_string(c.magazine),
                                     "--record", "--texts", kTexts},
                                    scratch.path(), {{"PELKANO_HOME", home.path()}});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const std::string lines = RecordLines(run.out);
  ASSERT_FALSE(lines.empty()) << "not one JSON line with primitives:\n" << run.out;
  EXPECT_TRUE(MatchesGolden("render/" + c.name + ".record", lines));
}

INSTANTIATE_TEST_SUITE_P(KindsAndLengthForms, RenderGolden, ::testing::ValuesIn(RenderCases()),
                         [](const ::testing::TestParamInfo<RenderCase>& info) {
                           return info.param.name;
                         });

// ---- edit -----------------------------------------------------------------------------------

// edit/NAME.steps.json run on edit/tools.TTL: NAME.stdout is everything the run prints and
// NAME.saved.TTL the file it saves.
struct Story {
  const char* name;
  bool saves;
};

const Story kStories[] = {
    {"list", true},    // rows, the start magazine, delete, add, the batch arbor, cancel
    {"editor", true},  // type, paste, leave, pick, click, scroll, keepB and OKB
    {"feed", true},    // the feed dialog: its check boxes, boxes, scroll bar and CanB
    {"limit", true},   // the limit dialog: its lists, boxes and CloseB
    {"info", false},   // the information dialog choosing a language file
    // the list's selection, drop, clipboard, undo, find, save and stay, the close box
    {"editing", true},
    // File > Import... with its preview, Compare with... and Export... cancelled
    {"exchange", true},
    // a comma, kind steps giving values back, lost stages asked about, a doubt, a name the file
    // cannot hold
    {"unseen", true},
};

void PrintTo(const Story& s, std::ostream* os) { *os << s.name; }

class EditGolden : public ::testing::TestWithParam<Story> {};

TEST_P(EditGolden, TheStoryMatchesItsGoldenFiles) {
  const Story& story = GetParam();
  const std::string name = story.name;
  const std::string input = test::ReadAll(test::GoldenPath("edit/tools.TTL"));
  ASSERT_FALSE(input.empty());
  TempDir home;
  TempDir files;
  TempDir scratch;
  // A program folder as installed, with both shipped text files to choose from.
  home.Write("Pelkano.msg", test::ReadAll(kTexts));
  home.Write("Pelkano_ja.msg", test::ReadAll(kTextsJa));
  const std::string file = files.Write("tools.TTL", input);
  const test::ToolRun run =
      RunTool({"edit", file, "--script", test::GoldenPath("edit/" + name + ".steps.json"),
               "--texts", kTexts},
              scratch.path(), {{"PELKANO_HOME", home.path()}});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // The temporary folders differ from run to run.
  std::string out = run.out;
  for (const auto& [path, mark] :
       {std::pair{files.path(), "<files>/"}, std::pair{home.path(), "<home>/"}}) {
    for (size_t at = out.find(path); at != std::string::npos;
         at = out.find(path, at + std::string_view(mark).size()))
      out.replace(at, path.size(), mark);
  }
  EXPECT_TRUE(MatchesGolden("edit/" + name + ".stdout", out));
  if (story.saves) {
    EXPECT_TRUE(MatchesGolden("edit/" + name + ".saved.TTL", files.Read("tools.TTL")));
  } else {
    EXPECT_EQ(files.Read("tools.TTL"), input);
  }
  // Our own file needs no backup, and the settings are never written.
  EXPECT_EQ(FilesIn(files), std::set<std::string>{"tools.TTL"});
  EXPECT_EQ(FilesIn(home), (std::set<std::string>{"Pelkano.msg", "Pelkano_ja.msg"}));
}

INSTANTIATE_TEST_SUITE_P(Stories, EditGolden, ::testing::ValuesIn(kStories),
                         [](const ::testing::TestParamInfo<Story>& info) {
                           return std::string(info.param.name);
                         });

// ---- import and export ----------------------------------------------------------------------

// exchange/magazine.TTL with a vendor's CSV and a mill's LinuxCNC table imported into it, and
// exported to each format this library writes: everything the run prints (NAME.stdout, stdout
// then stderr) and the file it writes (NAME.saved.TTL or NAME.out).
struct ExchangeCase {
  const char* name;
  std::vector<std::string> args;  // <files>/ stands for the run's folder
  const char* written;            // the file the run writes, in that folder
  const char* golden;             // its golden file's extension
};

void PrintTo(const ExchangeCase& c, std::ostream* os) { *os << c.name; }

const ExchangeCase kExchangeCases[] = {
    {"import_csv",
     {"import", "<files>/library.csv", "--into", "<files>/magazine.TTL"},
     "magazine.TTL",
     ".saved.TTL"},
    {"import_csv_renumber",
     {"import", "<files>/library.csv", "--into", "<files>/magazine.TTL", "--renumber", "--at", "20",
      "--dry-run"},
     "magazine.TTL",
     ".saved.TTL"},
    {"import_tbl_inch",
     {"import", "<files>/mill.tbl", "--into", "<files>/magazine.TTL", "--units", "inch",
      "--replace"},
     "magazine.TTL",
     ".saved.TTL"},
    {"export_csv",
     {"export", "<files>/magazine.TTL", "--format", "csv", "--out", "<files>/o"},
     "o",
     ".csv"},
    {"export_json",
     {"export", "<files>/magazine.TTL", "--format", "json", "--out", "<files>/o"},
     "o",
     ".json"},
    {"export_tbl_inch",
     {"export", "<files>/magazine.TTL", "--format", "linuxcnc", "--units", "inch", "--out",
      "<files>/o"},
     "o",
     ".tbl"},
};

class ExchangeGolden : public ::testing::TestWithParam<ExchangeCase> {};

TEST_P(ExchangeGolden, TheRunMatchesItsGoldenFiles) {
  const ExchangeCase& c = GetParam();
  TempDir home;
  TempDir files;
  TempDir scratch;
  for (const char* input : {"magazine.TTL", "library.csv", "mill.tbl"})
    files.Write(input, test::ReadAll(test::GoldenPath(std::string("exchange/") + input)));
  std::vector<std::string> args;
  for (std::string a : c.args) {
    if (a.starts_with("<files>/")) a = files.path() + a.substr(8);
    args.push_back(a);
  }
  args.insert(args.end(), {"--texts", kTexts});
  const test::ToolRun run = RunTool(args, scratch.path(), {{"PELKANO_HOME", home.path()}});
  std::string out = run.out + run.err + "status " + std::to_string(run.status) + "\n";
  for (size_t at = out.find(files.path()); at != std::string::npos; at = out.find(files.path(), at))
    out.replace(at, files.path().size(), "<files>/");
  const std::string name = std::string("exchange/") + c.name;
  EXPECT_TRUE(MatchesGolden(name + ".stdout", out));
  EXPECT_TRUE(MatchesGolden(name + c.golden, files.Read(c.written)));
}

INSTANTIATE_TEST_SUITE_P(Formats, ExchangeGolden, ::testing::ValuesIn(kExchangeCases),
                         [](const ::testing::TestParamInfo<ExchangeCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace pelkano
