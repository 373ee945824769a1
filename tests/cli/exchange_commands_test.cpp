// pelkano-tool import, export and diff, run as a user runs them: what they print, write and exit
// with.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "run_tool.h"
#include "support/temp_dir.h"

namespace pelkano {
namespace {

using test::RunTool;
using test::TempDir;

// Runs the three exchange commands on small files and checks exit status, stdout and stderr
// together. Tests write their inputs into a temporary folder, pass the arguments through the
// fixture's Run, and often feed one run's output file to the next, so the order of runs within a
// test matters. The statuses expected here are 0 for success, 64 for wrong usage and 73 for an
// output that cannot be created. Status 1 is a missing file for import and export but a found
// difference for diff, 2 is input that cannot be read, and 3 is an import stopped by conflicts.
const std::string kSample = std::string(PELKANO_SOURCE_DIR) + "/data/samples/magazine.TTL";

class ExchangeCommand : public ::testing::Test {
 protected:
  // Runs within one test share home_ and scratch_, while files_ holds the inputs and outputs that
  // the test names itself. GoogleTest builds a new fixture for each test, so no folder carries
  // over to another test.
  test::ToolRun Run(const std::vector<std::string>& args) {
    return RunTool(args, scratch_.path(), {{"PELKANO_HOME", home_.path()}});
  }
  TempDir home_;
  TempDir scratch_;
  TempDir files_;
};

TEST_F(ExchangeCommand, UsageErrors) {
  const std::string csv = files_.Write("a.csv", "magazine,kind\r\n1,1\r\n");
  // Each row breaks one rule: a required argument missing, a value out of range or unknown, an
  // unknown option, or the wrong number of files. The format auto is refused for export, which has
  // no input to recognise a format from.
  const std::vector<std::string> cases[] = {
      {"import", csv},
      {"import", "--into", "a.TTL"},
      {"import", csv, "--into", "a.TTL", "--format", "xml"},
      {"import", csv, "--into", "a.TTL", "--at", "0"},
      {"import", csv, "--into", "a.TTL", "--at", "x"},
      {"import", csv, "--into", "a.TTL", "--units", "cm"},
      {"import", csv, "--into", "a.TTL", "--colour"},
      {"export", kSample, "--out", "a.csv"},
      {"export", kSample, "--format", "csv"},
      {"export", kSample, "--format", "auto", "--out", "a.csv"},
      {"export", kSample, "a.TTL", "--format", "csv", "--out", "a.csv"},
      {"diff", kSample},
      {"diff", kSample, kSample, "--html"},
  };
  for (const auto& args : cases) {
    auto r = Run(args);
    // 64 is EX_USAGE of sysexits.h. The rows have no names, so the message prints the command and
    // the last argument to tell them apart.
    EXPECT_EQ(r.status, 64) << args[0] << " " << args.back();
    EXPECT_NE(r.err.find("usage:"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
  }
}

TEST_F(ExchangeCommand, ExportThenImportGivesTheSameFile) {
  // The sample rewritten without its comments, which no exchange format carries.
  const std::string ttl = files_.File("plain.TTL");
  std::string text = test::ReadAll(kSample);
  std::string plain;
  // Copies whole lines, line break included, and drops those with # in the first column. For
  // "#a\nB\n" the first pass has i = 0 and end = 3 and skips, the second has i = 3 and end = 5 and
  // keeps "B\n". A last line without a break ends at text.size(), so i still advances and the loop
  // ends.
  for (size_t i = 0; i < text.size();) {
    size_t end = text.find('\n', i);
    end = end == std::string::npos ? text.size() : end + 1;
    if (text[i] != '#') plain += text.substr(i, end - i);
    i = end;
  }
  // Normalizing first puts the baseline in the tool's own layout, so the byte comparison below is
  // about the data and not about how the sample was typed.
  ASSERT_EQ(Run({"normalize", files_.Write("in.TTL", plain), ttl}).status, 0);
  for (const char* format : {"json", "csv"}) {
    const std::string lib = files_.File(std::string("lib.") + format);
    auto e = Run({"export", ttl, "--format", format, "--out", lib});
    ASSERT_EQ(e.status, 0) << e.err;
    const std::string back = files_.File(std::string("back_") + format + ".TTL");
    auto i = Run({"import", lib, "--into", back});
    ASSERT_EQ(i.status, 0) << i.err;
    EXPECT_NE(i.out.find("NEW 12 T-T D10 \"T-slot 10\"\n"), std::string::npos) << i.out;
    EXPECT_EQ(test::ReadAll(back), test::ReadAll(ttl)) << format;
    // Equal files give status 0 and no output at all, not a message saying so.
    auto d = Run({"diff", ttl, back});
    EXPECT_EQ(d.status, 0) << d.out;
    EXPECT_EQ(d.out, "");
  }
  // The JSON export is what dump prints.
  EXPECT_EQ(test::ReadAll(files_.File("lib.json")), Run({"dump", ttl}).out);
}

TEST_F(ExchangeCommand, ImportStatuses) {
  const std::string into = files_.File("t.TTL");
  const std::string tbl = files_.Write("m.tbl", "T1 P1 D6 ;BAL ball\nT2 P2 D8 Q3 ;flat\n");
  // A first import makes the file.
  auto first = Run({"import", tbl, "--into", into});
  EXPECT_EQ(first.status, 0) << first.err;
  // The word BAL at the start of a remark is taken as the kind and leaves the name, while "flat"
  // stays whole as the name of a FLA tool. Q3 has no place in the file, so it is reported under
  // its tool and the import still succeeds.
  EXPECT_EQ(first.out, "NEW 1 BAL D6 \"ball\"\nNEW 2 FLA D8 \"flat\"\n  not carried: Q 3\n");
  const std::string made = test::ReadAll(into);
  // An empty baseline would let the comparisons in the loop below pass without any real content.
  ASSERT_FALSE(made.empty());

  struct Case {
    std::vector<std::string> extra;
    std::string source;
    int status;
    // An empty string here or in err matches any output, so such a row leaves that stream
    // unchecked.
    const char* out;  // start of stdout
    const char* err;  // found in stderr
  };
  // Tool 1 changes kind, which is a conflict. Tool 2 only goes from D8 to D10 with the same kind,
  // and the expected count of 1 shows that this is not one.
  const std::string other = files_.Write("o.tbl", "T1 D6 ;FLA other\nT2 D10 ;flat\n");
  const Case cases[] = {
      {{}, files_.File("none.tbl"), 1, "", "none.tbl: no such file"},
      {{}, files_.Write("bad.txt", "tools to buy\n"), 2, "", "of no format known"},
      {{"--format", "json"}, tbl, 2, "", "not JSON"},
      {{},
       other,
       3,
       "CONFLICT 1 FLA D6 \"other\": kind BAL -> FLA",
       "1 conflict without --replace"},
      {{"--dry-run", "--replace"}, other, 0, "CONFLICT 1", "dry run: nothing written"},
      {{}, tbl, 0, "UNCHANGED 1\nUNCHANGED 2\n", "nothing to change"},
      {{"--dry-run"}, other, 3, "CONFLICT 1", "nothing written"},
      {{"--out", files_.path() + "no/such/folder/x.TTL"}, tbl, 73, "UNCHANGED 1", ""},
  };
  // The rows share one target file, so the last check in the loop also keeps each row independent
  // of those before it.
  for (const Case& c : cases) {
    std::vector<std::string> args = {"import", c.source, "--into", into};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    auto r = Run(args);
    EXPECT_EQ(r.status, c.status) << c.source << "\n" << r.err;
    // rfind with position 0 can match only at the start, so this tests a prefix.
    EXPECT_EQ(r.out.rfind(c.out, 0), 0u) << r.out;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    EXPECT_EQ(test::ReadAll(into), made) << "the file is left as it was";
  }
  // With --replace the conflict is written, and --at places the source elsewhere.
  auto replaced = Run({"import", other, "--into", into, "--replace"});
  EXPECT_EQ(replaced.status, 0) << replaced.err;
  auto at = Run({"import", tbl, "--into", into, "--at", "10", "--units", "inch"});
  EXPECT_EQ(at.status, 0) << at.err;
  // Numbers are shifted so that the first tool lands on 10 and the second on 11. Inches become
  // millimetres: 6 * 25.4 = 152.4 and 8 * 25.4 = 203.2.
  EXPECT_EQ(at.out, "NEW 10 BAL D152.4 \"ball\"\nNEW 11 FLA D203.2 \"flat\"\n  not carried: Q 3\n");
  auto diff = Run({"diff", kSample, into});
  EXPECT_EQ(diff.status, 1);
}

TEST_F(ExchangeCommand, ExportStatusesAndWhatIsNotCarried) {
  auto missing =
      Run({"export", files_.File("none.TTL"), "--format", "csv", "--out", files_.File("x.csv")});
  EXPECT_EQ(missing.status, 1);
  auto broken = Run({"export", files_.Write("bad.TTL", "MAGAZINE01 = BAL/6\nMAGAZINE02 BAL\n"),
                     "--format", "csv", "--out", files_.File("x.csv")});
  EXPECT_EQ(broken.status, 2) << broken.err;
  // The valid first line must not end up in a partial export when the second one fails.
  EXPECT_TRUE(test::ReadAll(files_.File("x.csv")).empty());
  // The output path is an existing folder, which cannot be opened as a file.
  auto unwritable = Run({"export", kSample, "--format", "csv", "--out", files_.path()});
  EXPECT_EQ(unwritable.status, 73) << unwritable.err;

  auto tbl =
      Run({"export", kSample, "--format", "linuxcnc", "--out", files_.File("m.tbl"), "--no-z"});
  EXPECT_EQ(tbl.status, 0) << tbl.err;
  // The first line is 32 bytes with its break, so 47 bytes reach 15 into the second, up to the
  // first letter of its name.
  EXPECT_EQ(test::ReadAll(files_.File("m.tbl")).substr(0, 47),
            "T1 P1 D10 ;CUT Corner cutter 10\nT2 P2 D6 ;BAL B");
  // Lost fields are listed by tool number on stderr and leave the status at 0.
  EXPECT_NE(tbl.err.find("pelkano-tool: not carried in linuxcnc: 4: cutLength, lengthKind, "
                         "projLength, pen\n"),
            std::string::npos)
      << tbl.err;
}

TEST_F(ExchangeCommand, DiffLinesAndStatuses) {
  const std::string a = files_.Write("a.TTL",
                                     "INI = MAGAZINE02\nMAGAZINE01 = FLA/6,12\n"
                                     "MAGAZINE03 = BAL/6,12\n");
  const std::string b = files_.Write("b.TTL",
                                     "MAGAZINE01 = FLA/8,12,\"new\"\n"
                                     "MAGAZINE07 = BAL/6,12\n");
  auto d = Run({"diff", a, b});
  EXPECT_EQ(d.status, 1);
  // Tools are matched by magazine number, not by content: 3 and 7 hold the same BAL/6,12 and are
  // still reported as two differences. Without an INI line the start magazine counts as 0.
  EXPECT_EQ(d.out,
            "start magazine: 2 -> 0\n"
            "1: D 6 -> 8, name \"\" -> \"new\"\n"
            "3: only in A\n"
            "7: only in B\n");
  auto j = Run({"diff", a, b, "--json"});
  EXPECT_EQ(j.status, 1);
  const auto parsed = nlohmann::json::parse(j.out);
  EXPECT_EQ(parsed["equal"], false);
  // Index 2 follows the text order: the start magazine is 0 and tool 1 is 1.
  EXPECT_EQ(parsed["differences"][2]["magazine"], 3);
  EXPECT_EQ(parsed["differences"][2]["text"], "only in A");
  EXPECT_EQ(Run({"diff", a, a}).status, 0);
  // diff needs 2 for a missing file because 1 already means that the files differ.
  EXPECT_EQ(Run({"diff", a, files_.File("none.TTL")}).status, 2);
  EXPECT_EQ(Run({"diff", files_.Write("bad.TTL", "MAGAZINE02 BAL\n"), a}).status, 2);
}

}  // namespace
}  // namespace pelkano
