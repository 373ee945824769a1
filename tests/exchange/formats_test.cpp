// Which format a source is taken for, and reading it from a path.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "exchange/exchange.h"
#include "exchange_fixture.h"
#include "support/temp_dir.h"

namespace pelkano::exchange {
namespace {

// Checks how a source gets its format and how it is read from a path. FormatOf takes a path and
// the first bytes: extensions such as .csv or .tbl settle it without content, in upper or lower
// case, while .txt and bare names are judged by the bytes, and Auto means that nothing matched.
// ReadSource then runs on real files in a temporary folder, where a missing file, an unknown
// format and an oversized file are told apart. The last test exports JSON and counts the tools
// read back.
TEST(FormatOf, ByExtensionThenContent) {
  struct Case {
    const char* path;
    std::string head;
    Format format;
  };
  const Case cases[] = {
      {"lib.csv", "", Format::Csv},
      {"LIB.CSV", "", Format::Csv},
      {"tool.tbl", "", Format::LinuxCnc},
      {"bits/6mm.fctb", "", Format::FreeCad},
      {"Library/my.fctl", "", Format::FreeCad},
      {"vendor.tools", "", Format::Fusion},
      {"dump.json", "{\"result\": 0, \"iniMagazine\": 0, \"slots\": []}", Format::Json},
      {"dump.txt", "\n  {\"slots\": []}", Format::Json},
      {"export", "PK\x03\x04", Format::Fusion},
      {"export", "magazine,kind,diameter\r\n", Format::Csv},
      {"export", "\xEF\xBB\xBF\"magazine\",kind\r\n", Format::Csv},
      {"machine.txt", "; the mill\nT1 P1 D6 ;end mill\n", Format::LinuxCnc},
      {"notes.txt", "tools to buy\n", Format::Auto},
      {"empty", "", Format::Auto},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatOf(c.path, c.head), c.format) << c.path;
}

TEST(ReadSource, MissingUnknownAndRead) {
  test::TempDir dir;
  const ReadOutcome missing = ReadSource(dir.File("none.csv"), {});
  EXPECT_TRUE(missing.missing);
  EXPECT_TRUE(missing.source.error);

  const ReadOutcome unknown = ReadSource(dir.Write("notes.txt", "tools to buy\n"), {});
  EXPECT_FALSE(unknown.missing);
  ASSERT_TRUE(unknown.source.error);
  EXPECT_EQ(*unknown.source.error, "of no format known (say which with --format)");

  // Format and unit come from the options here, and 0.5 in is 0.5 * 25.4 = 12.7 mm.
  const ReadOutcome tbl = ReadSource(dir.Write("m.txt", "T4 P4 D0.5 ;BAL\n"),
                                     {.format = Format::LinuxCnc, .units = Units::Inch});
  EXPECT_EQ(tbl.format, Format::LinuxCnc);
  ASSERT_EQ(tbl.source.tools.size(), 1u);
  EXPECT_EQ(tbl.source.tools[0].record.diameter, 12.7f);

  // A hostile size is refused before anything is read: a 100 MB line of CSV.
  const std::string huge = dir.Write("huge.csv", "magazine,name\r\n1,");
  // Resizing lengthens the file to 100 MB without the test having to build that much text.
  std::filesystem::resize_file(huge, 100u << 20);
  const ReadOutcome big = ReadSource(huge, {});
  ASSERT_TRUE(big.source.error);
  EXPECT_EQ(*big.source.error, "larger than 64 MB");

  // Told the wrong format, the reader refuses it.
  const ReadOutcome wrong =
      ReadSource(dir.Write("a.csv", "T4 P4 D0.5\n"), {.format = Format::Json});
  EXPECT_TRUE(wrong.source.error);
}

TEST(ExportTable, JsonIsTheDumpOfTheSlotsGiven) {
  ToolTable t = test::ReadBytes(test::SampleBytes());
  t.records[0].comments = {"# kept in the file only"};
  ExportOptions o;
  o.format = Format::Json;
  const Exported all = ExportTable(t, {}, o);
  ASSERT_EQ(all.files.size(), 1u);
  EXPECT_EQ(all.files[0].path, "");
  // Records count from 0 and magazines from 1, so the comment of records[0] is reported under 1.
  EXPECT_EQ(all.lost, (std::vector<std::string>{"1: comment lines"}));
  EXPECT_EQ(ReadPelkanoJson(all.files[0].bytes).tools.size(), 11u);
  // A list with one slot gives one tool, while the empty list above gave the 11 of the sample.
  const int some[] = {2};
  EXPECT_EQ(ReadPelkanoJson(ExportTable(t, some, o).files[0].bytes).tools.size(), 1u);
}

}  // namespace
}  // namespace pelkano::exchange
