// CSV: the table goes out and comes back byte for byte; hand-made files take the defaults of a
// new tool where they say nothing, and what the reader cannot take is said.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "exchange/exchange.h"
#include "exchange_fixture.h"

namespace pelkano::exchange {
namespace {

using test::EmptyTable;
using test::FileBytes;
using test::ReadBytes;

// Sends tool tables through the CSV export and the reader, and checks the header, the quoting, the
// defaults for absent cells and the wording of refusals. CsvOf exports with an empty slot list,
// which stands for the whole table, and returns the bytes of the one file, or an empty string with
// a recorded failure if there is none. Trouble shows at three levels: an error refuses the source
// and leaves no tools, a skipped reason stays with one tool, and warnings or approximated notes go
// with a source that was still read.
std::string CsvOf(const ToolTable& t) {
  ExportOptions o;
  o.format = Format::Csv;
  const Exported e = ExportTable(t, {}, o);
  EXPECT_EQ(e.files.size(), 1u);
  return e.files.empty() ? std::string() : e.files[0].bytes;
}

TEST(Csv, TableToCsvToTableByteForByte) {
  ToolTable table = ReadBytes(test::SampleBytes());
  table.records[40] = test::Tool(kKindFla, 0.1f, "comma, \"quote\"\nand a line");
  // A very small value and a negative zero are easily lost on the way through decimal text, so
  // both are planted in the table before it is exported.
  table.records[40].optFeed[3][19] = 1e-7f;
  table.records[40].limitValue[3] = -0.0f;
  table.records[41] = test::Tool(kKindBal, 3.3333333f, "\xe3\x83\x9c\xe3\x83\xbc\xe3\x83\xab");
  const std::string csv = CsvOf(table);
  const SourceTools source = ReadCsv(csv);
  ASSERT_FALSE(source.error) << *source.error;
  EXPECT_TRUE(source.warnings.empty()) << source.warnings[0];
  ASSERT_TRUE(source.hasTableValues);
  for (const SourceTool& t : source.tools) {
    EXPECT_FALSE(t.skipped) << *t.skipped;
    EXPECT_TRUE(t.approximated.empty()) << t.approximated[0];
  }
  // The name with a line break cannot go into the file; the rest must come back the same.
  ToolTable back = test::ImportedTable(source);
  // Both quotes and the line break are gone with nothing in their place, which is why "quote" and
  // "and" run together.
  EXPECT_EQ(back.records[40].name, "comma, quoteand a line");
  // With the original name put back, the comparison below covers the other fields of this record
  // too.
  back.records[40].name = table.records[40].name;
  EXPECT_EQ(back.records, table.records);
  // Both tables get the same plain name before their file bytes are compared, because the original
  // name holds characters that did not survive the import.
  table.records[40].name = "comma";
  back.records[40].name = "comma";
  EXPECT_EQ(FileBytes(back), FileBytes(table));
  // Float comparison takes -0.0 and 0.0 as equal, so the sign has to be looked at on its own.
  EXPECT_EQ(std::signbit(back.records[40].limitValue[3]), true);
}

TEST(Csv, HeaderRowsAndQuoting) {
  ToolTable table = EmptyTable(5);
  table.records[2] = test::Tool(kKindBal, 6, "say \"hi\", twice");
  const std::string csv = CsvOf(table);
  const std::string header = csv.substr(0, csv.find("\r\n"));
  // rfind with position 0 can match at the start only, so this is a prefix test.
  EXPECT_EQ(header.rfind("magazine,kind,diameter,radius,", 0), 0u) << header;
  EXPECT_NE(header.find(",arborD[0],arborD[1],"), std::string::npos);
  EXPECT_NE(header.find(",arborD[10],arborH[0],"), std::string::npos);
  EXPECT_NE(header.find(",optVolD[18],name,pen,shiftOn,shift,limitFlags,limitValue[0],"),
            std::string::npos);
  EXPECT_TRUE(header.ends_with(",limitValue[3],iniMagazine")) << header;
  // No row 0: the table holds no batch arbor and starts at 0.
  const std::string row = csv.substr(header.size() + 2);
  // records[2] is magazine 3. The kind is 1, the radius 6 / 2 = 3 and the cutting length 2 * 6 =
  // 12, both set by the fixture's Tool. Starting with 3 also shows that the empty slots 1 and 2
  // get no row.
  EXPECT_EQ(row.rfind("3,1,6,3,0,0,0,0,12,0,", 0), 0u) << row;
  EXPECT_NE(row.find(",\"say \"\"hi\"\", twice\",0,"), std::string::npos) << row;
  // The five zeros are limitFlags and the four limitValue cells; the empty cell at the end is
  // iniMagazine, which belongs to row 0.
  EXPECT_TRUE(row.ends_with(",0,0,0,0,0,\r\n")) << row;

  // A start magazine other than 0 is enough to bring out row 0, with its tool cells empty and the
  // value in the last column.
  table.iniMagazine = 2;
  const std::string withTable = CsvOf(table);
  const std::string zero = withTable.substr(
      header.size() + 2, withTable.find("\r\n", header.size() + 2) - header.size() - 2);
  EXPECT_EQ(zero.rfind("0,,,,", 0), 0u) << zero;
  EXPECT_TRUE(zero.ends_with(",,2")) << zero;
}

TEST(Csv, HandMadeFiles) {
  // Columns in any order, missing ones from a new tool, unknown ones said, LF line ends.
  const SourceTools s = ReadCsv(
      "\xEF\xBB\xBF"
      "name,diameter,kind,flutes,magazine\n"
      "\"end mill, 8\",8,3,4,12\n"
      "\n"
      "ball,6,1,,\n"
      "drill,5,0,2\n");
  ASSERT_FALSE(s.error) << *s.error;
  EXPECT_EQ(s.warnings, (std::vector<std::string>{"unknown column \"flutes\" left out"}));
  // The blank line between the rows makes no tool.
  ASSERT_EQ(s.tools.size(), 3u);
  EXPECT_EQ(s.tools[0].number, 12);
  EXPECT_EQ(s.tools[0].record.name, "end mill, 8");
  EXPECT_EQ(s.tools[0].record.kind, kKindFla);
  EXPECT_EQ(s.tools[0].record.diameter, 8);
  EXPECT_EQ(s.tools[0].record.cutLength, 20);  // the new tool's
  EXPECT_EQ(s.tools[0].notCarried, (std::vector<std::string>{"flutes 4"}));
  // An empty magazine cell means no number, not magazine 0, which stands for the table itself.
  EXPECT_FALSE(s.tools[1].number);
  EXPECT_FALSE(s.tools[2].number);  // a short row: the rest as a new tool has it
  EXPECT_EQ(s.tools[2].record.kind, kKindCut);
  EXPECT_FALSE(s.hasTableValues);
}

TEST(Csv, RowsThatDoNotFit) {
  struct Case {
    const char* row;
    const char* skipped;  // nullptr: read
    const char* approximated;
  };
  // The header counts as row 1, so the data row is row 2. A value the field cannot mean skips the
  // tool, while one that a float only rounds or limits is read and reported: 1e39 is above the
  // largest float and becomes 3.4028235e+38.
  const Case cases[] = {
      {"1,1,6", nullptr, nullptr},
      {"1,12,6", "row 2: not importable: kind 12", nullptr},
      {"x,1,6", "row 2: magazine \"x\" is no whole number", nullptr},
      {"1.5,1,6", "row 2: magazine \"1.5\" is no whole number", nullptr},
      {"1,1,six", "row 2: diameter \"six\" is no number", nullptr},
      {"1,1.5,6", "row 2: kind 1.5 does not fit the field", nullptr},
      {"1,1,6.123456789", nullptr, "diameter 6.123456789 -> 6.123457"},
      {"1,1,1e39", nullptr, "diameter 1000000000000000000000000000000000000000 -> 3.4028235e+38"},
  };
  for (const Case& c : cases) {
    const SourceTools s = ReadCsv(std::string("magazine,kind,diameter\r\n") + c.row + "\r\n");
    ASSERT_FALSE(s.error) << c.row;
    ASSERT_EQ(s.tools.size(), 1u) << c.row;
    const SourceTool& t = s.tools[0];
    EXPECT_EQ(t.skipped.value_or(""), c.skipped ? c.skipped : "") << c.row;
    if (c.approximated) {
      ASSERT_EQ(t.approximated.size(), 1u) << c.row;
      EXPECT_EQ(t.approximated[0], c.approximated);
    }
  }
}

TEST(Csv, Refusals) {
  struct Case {
    std::string bytes;
    const char* error;
  };
  const Case cases[] = {
      {"", "empty: no header row"},
      {"flutes,vendor\r\n4,Acme\r\n", "not a Pelkano CSV: the header names no field of a tool"},
      {"magazine,name\r\n1,\"open\r\n", "row 2: a quote is not closed"},
      {"magazine,name\r\n1,\xff\r\n", "not UTF-8 (save the CSV file as UTF-8)"},
      {"magazine,name\r\n1," + std::string(2u << 20, 'x') + "\r\n", "row 2 longer than 1 MB"},
  };
  for (const Case& c : cases) {
    const SourceTools s = ReadCsv(c.bytes);
    // Only the first 30 bytes are shown on failure, since one of the cases is a line of 2 MB.
    ASSERT_TRUE(s.error) << c.bytes.substr(0, 30);
    EXPECT_EQ(*s.error, c.error);
    EXPECT_TRUE(s.tools.empty());
  }
}

TEST(Csv, RowOfMagazineZeroHoldsTheBatchArborOnly) {
  const SourceTools s = ReadCsv(
      "magazine,kind,diameter,arborKind,arborD[0],arborH[0],arborFlag[0],iniMagazine\r\n"
      "0,1,6,3,32,20,1,7\r\n");
  ASSERT_FALSE(s.error);
  EXPECT_TRUE(s.tools.empty());
  EXPECT_TRUE(s.hasTableValues);
  EXPECT_EQ(s.batchArborKind, 3);
  EXPECT_EQ(s.batchArborD[0], 32);
  EXPECT_EQ(s.batchArborH[0], 20);
  EXPECT_EQ(s.batchArborFlag[0], 1);
  EXPECT_EQ(s.iniMagazine, 7);
  // Kind and diameter are filled in row 0 but have no place there, so each is reported, in column
  // order.
  EXPECT_EQ(s.warnings, (std::vector<std::string>{
                            "row 2: magazine 0 holds the batch arbor only: kind left out",
                            "row 2: magazine 0 holds the batch arbor only: diameter left out"}));
}

}  // namespace
}  // namespace pelkano::exchange
