// pelkano-tool sheet, run as a separate process; the PDF is read back with poppler's pdftotext
// and pdffonts, as a user checks what the printer will get.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "run_tool.h"
#include "support/temp_dir.h"

namespace pelkano {
namespace {

using test::RunProgram;
using test::RunTool;
using test::TempDir;

const std::string kTexts = std::string(PELKANO_SOURCE_DIR) + "/data/Pelkano.msg";
// Used for the run that needs both the Japanese texts and a font with Japanese characters.
const std::string kJapaneseTexts = std::string(PELKANO_SOURCE_DIR) + "/data/Pelkano_ja.msg";

// Slots 1 to 9 used but for 4; a Japanese name in 3, a tool far longer than the others in 9.
constexpr const char* kTools =
    "INI = MAGAZINE01\r\n"
    "MAGAZINE01 = BAL/6,20,\"Ball 6\"\r\n"
    "MAGAZINE02 = FLA/10,25,\"Flat 10\"\r\n"
    "             LENGTH/60\r\n"
    "             ARBOR/25,18,32,14\r\n"
    "MAGAZINE03 = BUL/12,2,30,\"\xE3\x82\xA8\xE3\x83\xB3\xE3\x83\x89\xE3\x83\x9F\xE3\x83\xAB "
    "12\"\r\n"
    "MAGAZINE05 = FLA/4,8,\"Flat 4\"\r\n"
    "MAGAZINE06 = FLA/5,8,\"Flat 5\"\r\n"
    "MAGAZINE07 = FLA/6,8,\"Flat 6\"\r\n"
    "MAGAZINE08 = FLA/7,8,\"Flat 7\"\r\n"
    "MAGAZINE09 = FLA/8,20,\"Long drill 8\"\r\n"
    "             LENGTH/900\r\n";

class SheetCommand : public ::testing::Test {
 protected:
  void SetUp() override { file_ = files_.Write("tools.TTL", kTools); }
  // The texts are named on the command line because the program folder in PELKANO_HOME is empty. A
  // test can pass other texts, such as the Japanese ones.
  test::ToolRun Run(std::vector<std::string> args, const std::string& texts = kTexts) {
    args.insert(args.begin(), "sheet");
    args.insert(args.end(), {"--texts", texts});
    return RunTool(args, scratch_.path(), {{"PELKANO_HOME", home_.path()}});
  }
  // The text of every page, as pdftotext lays it out.
  std::vector<std::string> Pages(const std::string& pdf) {
    // The "-" sends the text to standard output, where RunProgram catches it.
    const test::ToolRun r = RunProgram({"pdftotext", "-layout", pdf, "-"}, scratch_.path());
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::string> pages;
    size_t at = 0;
    // pdftotext ends each page with a form feed, so the pages are the pieces before each one:
    // "A\fB\f" gives two pages, and no empty third one is added.
    for (size_t ff = r.out.find('\f'); ff != std::string::npos; ff = r.out.find('\f', at)) {
      pages.push_back(r.out.substr(at, ff - at));
      at = ff + 1;
    }
    return pages;
  }
  std::vector<std::string> Sheet(std::vector<std::string> args, const std::string& texts = kTexts) {
    // Each call writes to the same name, so the file left in out_ belongs to the latest call. The
    // font test relies on that to examine it afterwards.
    const std::string pdf = out_.File("sheet.pdf");
    args.insert(args.begin(), {file_, "--pdf", pdf});
    const test::ToolRun r = Run(args, texts);
    // EXPECT is used because ASSERT returns without a value and cannot stand in a function that
    // returns one.
    EXPECT_EQ(r.status, 0) << r.err;
    return Pages(pdf);
  }
  TempDir home_;
  TempDir scratch_;
  TempDir files_;
  // Holds nothing but the sheets. The caught output goes to scratch_, so a test can list this
  // folder and compare the names exactly.
  TempDir out_;
  std::string file_;
};

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  // The search goes on one character after each hit, so overlapping matches would count too.
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST_F(SheetCommand, PagesFollowThePerPageCountAndEndWithTheSummary) {
  struct Case {
    std::vector<std::string> args;
    size_t pages;  // tool pages and one summary page
  };
  // The tool pages are the tools divided by the number per page, rounded up, and the summary adds
  // one. Eight tools at 6 to a page need 2 + 1 = 3 pages, at 8 or 12 to a page 1 + 1 = 2.
  const Case cases[] = {
      {{}, 3},                   // 8 tools, 6 to a page
      {{"--per-page", "1"}, 9},  // one page per tool
      {{"--per-page", "8"}, 2},
      {{"--per-page", "12"}, 2},
      {{"--magazines", "1-3"}, 2},
      {{"--magazines", "4"}, 1},  // an empty slot: the summary alone
  };
  for (const Case& c : cases) {
    const std::vector<std::string> pages = Sheet(c.args);
    // A wrong count ends the test here, as pages.back() below must not be called on an empty list.
    ASSERT_EQ(pages.size(), c.pages) << testing::PrintToString(c.args);
    const std::string total = std::to_string(c.pages);
    for (size_t i = 0; i < pages.size(); ++i) {
      EXPECT_NE(pages[i].find("Page " + std::to_string(i + 1) + " of " + total), std::string::npos);
      EXPECT_NE(pages[i].find("tools.TTL"), std::string::npos);
    }
    EXPECT_NE(pages.back().find("Tools of this sheet"), std::string::npos);
  }
}

TEST_F(SheetCommand, TheMagazinesChosenAreTheOnesPrinted) {
  // Single numbers and ranges can be mixed. Slot 40 is empty and simply adds nothing, which leaves
  // three tools on one page and the summary on the second.
  const std::vector<std::string> pages = Sheet({"--magazines", "2,5-6,40"});
  ASSERT_EQ(pages.size(), 2u);
  for (const char* name : {"Flat 10", "Flat 4", "Flat 5"})
    EXPECT_EQ(Count(pages[0], name), 1u) << name;
  for (const char* name : {"Ball 6", "Flat 6", "Long drill 8"})
    EXPECT_EQ(Count(pages[0] + pages[1], name), 0u) << name;
  // The summary: one line per tool with its gauge length, projection plus holder.
  const std::string& summary = pages[1];
  EXPECT_EQ(Count(summary, "Flat"), 3u);
  // The row is cut from the start of the line up to the name, so it holds the columns to the left
  // of the name.
  const size_t line = summary.find("Flat 10");
  const std::string row =
      summary.substr(summary.rfind('\n', line) + 1, line - summary.rfind('\n', line));
  EXPECT_NE(row.find(" 60 "), std::string::npos) << row;
  // The gauge length is the projection 60 plus the holder's 18 + 14 from the ARBOR line, 92 in
  // all. The blanks around the number keep a longer one such as 192 from matching.
  EXPECT_NE(row.find(" 92 "), std::string::npos) << row;
}

TEST_F(SheetCommand, ALongToolIsDrawnSmallerThanThePageScale) {
  // Slot 9 has a length of 900 and is the one tool that does not fit the scale of the page. All
  // five tools still carry a scale, so "Scale " must appear five times.
  const std::vector<std::string> pages = Sheet({"--magazines", "5-9"});
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(Count(pages[0], "drawn smaller"), 1u);
  EXPECT_EQ(Count(pages[0], "Scale "), 5u);
}

TEST_F(SheetCommand, JapaneseNamesAndTextsPrintInAnEmbeddedFont) {
  const std::vector<std::string> pages = Sheet({"--magazines", "3"}, kJapaneseTexts);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_NE(pages[0].find("\xE3\x82\xA8\xE3\x83\xB3\xE3\x83\x89\xE3\x83\x9F\xE3\x83\xAB 12"),
            std::string::npos);
  // "確認": the box to tick, from the Japanese sheet texts.
  EXPECT_NE(pages[0].find("\xE7\xA2\xBA\xE8\xAA\x8D"), std::string::npos);
  // Sheet has left its PDF in out_, and pdffonts lists the fonts of that file, one per line below
  // a header and a line of dashes.
  const test::ToolRun fonts = RunProgram({"pdffonts", out_.File("sheet.pdf")}, scratch_.path());
  ASSERT_EQ(fonts.status, 0);
  EXPECT_NE(fonts.out.find("CJK"), std::string::npos) << fonts.out;
  // Every font listed is embedded: the "emb" column says yes on each line after the header.
  size_t lines = 0;
  // Starts at the newline that ends the line of dashes and moves from newline to newline. It stops
  // at the newline that closes the output, as no text follows it.
  for (size_t at = fonts.out.find('\n', fonts.out.find("----")); at + 1 < fonts.out.size();
       at = fonts.out.find('\n', at + 1)) {
    const std::string l = fonts.out.substr(at + 1, fonts.out.find('\n', at + 1) - at - 1);
    if (l.empty()) continue;
    ++lines;
    EXPECT_NE(l.find(" yes "), std::string::npos) << l;
  }
  // Without this, a list with no fonts would pass, because the loop would then check nothing.
  EXPECT_GT(lines, 0u);
}

TEST_F(SheetCommand, OneSvgPerPage) {
  // Here --svg takes a folder, not a file name. Two tools fit on one page, so the second file is
  // the summary.
  const test::ToolRun r = Run({file_, "--svg", out_.path(), "--magazines", "1-2"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(out_.path()))
    names.push_back(e.path().filename().string());
  // A directory iterator gives the names in no set order.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"sheet_001.svg", "sheet_002.svg"}));
  EXPECT_NE(out_.Read("sheet_001.svg").find("Flat 10"), std::string::npos);
}

TEST_F(SheetCommand, ExitStatuses) {
  // The slash after BAL is missing, which makes this a format error and not an unreadable file.
  const std::string bad = files_.Write("bad.TTL", "MAGAZINE01 = BAL 6,20\r\n");
  struct Case {
    std::vector<std::string> args;
    int status;
  };
  const std::string pdf = out_.File("s.pdf");
  // Status 1 is an input file that cannot be opened, 2 a malformed one, 64 a usage error and 73 an
  // output that cannot be written. From 1 to 12 tools fit a page, so 0 and 13 are refused. A range
  // must not run backwards, and the paper name may be in capitals. Folders for the output are not
  // created, so an absent one gives 73.
  const Case cases[] = {
      {{file_, "--pdf", pdf}, 0},
      {{files_.File("missing.TTL"), "--pdf", pdf}, 1},
      {{bad, "--pdf", pdf}, 2},
      {{file_}, 64},
      {{file_, "--pdf", pdf, "--per-page", "0"}, 64},
      {{file_, "--pdf", pdf, "--per-page", "13"}, 64},
      {{file_, "--pdf", pdf, "--per-page", "six"}, 64},
      {{file_, "--pdf", pdf, "--paper", "a3"}, 64},
      {{file_, "--pdf", pdf, "--magazines", "3-1"}, 64},
      {{file_, "--pdf", pdf, "--magazines", "x"}, 64},
      {{file_, "--pdf", pdf, "--paper", "LETTER", "--magazines", "1"}, 0},
      {{file_, "--pdf", out_.File("no/such/folder/s.pdf")}, 73},
      {{file_, "--svg", out_.File("no-such-folder")}, 73},
  };
  for (const Case& c : cases) {
    const test::ToolRun r = Run(c.args);
    EXPECT_EQ(r.status, c.status) << testing::PrintToString(c.args) << "\n" << r.err;
  }
  // Nothing is left behind by a sheet not written.
  EXPECT_FALSE(std::filesystem::exists(out_.File("no")));
}

TEST_F(SheetCommand, PaperFollowsTheOptionThenTheLocale) {
  const std::string pdf = out_.File("p.pdf");
  struct Case {
    std::vector<std::string> args;
    std::string locale;
    std::string size;
  };
  // Sizes are in points: 612 x 792 is letter, and A4 is 595 wide. The last two cases set the
  // option against the locale to show that the option wins.
  const Case cases[] = {
      {{}, "en_US.UTF-8", "612 x 792"},
      {{}, "de_DE.UTF-8", "595"},
      {{"--paper", "a4"}, "en_US.UTF-8", "595"},
      {{"--paper", "letter"}, "ja_JP.UTF-8", "612 x 792"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"sheet", file_, "--pdf", pdf, "--texts", kTexts};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // LC_ALL and LC_PAPER are removed because they take precedence over LANG. Otherwise the
    // settings of the machine running the test would choose the paper.
    const test::ToolRun r = RunTool(args, scratch_.path(),
                                    {{"PELKANO_HOME", home_.path()},
                                     {"LC_ALL", std::nullopt},
                                     {"LC_PAPER", std::nullopt},
                                     {"LANG", c.locale}});
    ASSERT_EQ(r.status, 0) << r.err;
    const test::ToolRun info = RunProgram({"pdfinfo", pdf}, scratch_.path());
    // Only the start of the size is compared, so "595" matches whatever decimals and height follow
    // it.
    EXPECT_NE(info.out.find("Page size:       " + c.size), std::string::npos) << c.locale << "\n"
                                                                              << info.out;
    EXPECT_NE(info.out.find("Title:           tools.TTL"), std::string::npos) << info.out;
  }
}

}  // namespace
}  // namespace pelkano
