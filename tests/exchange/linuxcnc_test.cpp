// LinuxCNC tool tables: the lines written for each tool, the way back keeping kind, D and name,
// and the reading of tables as machines keep them.
#include <gtest/gtest.h>

#include <string>

#include "exchange/exchange.h"
#include "exchange_fixture.h"

namespace pelkano::exchange {
namespace {

using test::EmptyTable;
using test::ReadBytes;

// Calls ExportTable with the LinuxCNC format set, so a test names only what it varies. The empty
// second argument leaves no tool out: both tools of the table below are written.
Exported Export(const ToolTable& t, Units units = Units::Millimetre, bool withZ = true) {
  ExportOptions o;
  o.format = Format::LinuxCnc;
  o.units = units;
  o.withZ = withZ;
  return ExportTable(t, {}, o);
}

TEST(LinuxCnc, LinesOfTheExport) {
  // Records count from 0 and tool numbers from 1, so records[0] is written as T1 P1 and
  // records[11] as T12 P12.
  ToolTable t = EmptyTable(20);
  t.records[0] = test::Tool(kKindBal, 6, "ball 6");
  // The Z word needs a projection length. The second tool gets none, so its line has no Z even
  // where withZ is true.
  t.records[0].lengthKind = CodeOf(LengthForm::Projection);
  t.records[0].projLength = 50.8f;
  t.records[11] = test::Tool(kKindFla, 12.7f);
  struct Case {
    Units units;
    bool withZ;
    const char* text;
  };
  // In inches the lengths are divided by 25.4: 50.8 gives Z2, 12.7 gives D0.5 and 6 gives
  // D0.23622047. A tool without a name has its diameter after the kind instead, in the units of
  // the export, hence "FLA D12.7" and "FLA D0.5".
  const Case cases[] = {
      {Units::Millimetre, true, "T1 P1 D6 Z50.8 ;BAL ball 6\nT12 P12 D12.7 ;FLA D12.7\n"},
      {Units::Millimetre, false, "T1 P1 D6 ;BAL ball 6\nT12 P12 D12.7 ;FLA D12.7\n"},
      {Units::Inch, true, "T1 P1 D0.23622047 Z2 ;BAL ball 6\nT12 P12 D0.5 ;FLA D0.5\n"},
  };
  for (const Case& c : cases) {
    const Exported e = Export(t, c.units, c.withZ);
    ASSERT_EQ(e.files.size(), 1u);
    EXPECT_EQ(e.files[0].bytes, c.text);
  }
  // What the table cannot hold is said per tool and field.
  const Exported e = Export(t, Units::Millimetre, false);
  // With Z switched off the projection length and its form are lost too, but only for tool 1,
  // which has them. The cut length has no word in the line and is lost for both tools.
  EXPECT_EQ(e.lost, (std::vector<std::string>{"1: cutLength", "1: lengthKind", "1: projLength",
                                              "12: cutLength"}));
}

TEST(LinuxCnc, TableToLinuxCncToTableKeepsKindDiameterAndName) {
  const ToolTable table = ReadBytes(test::SampleBytes());
  // Inches are the harder pass: 6 mm leaves as 0.23622047 and must be the same float again after
  // the multiplication by 25.4.
  for (const Units units : {Units::Millimetre, Units::Inch}) {
    const Exported e = Export(table, units);
    const SourceTools source = ReadLinuxCnc(e.files[0].bytes, units);
    ASSERT_FALSE(source.error);
    const ToolTable back = test::ImportedTable(source);
    for (size_t s = 0; s < table.records.size(); ++s) {
      const ToolRecord& a = table.records[s];
      const ToolRecord& b = back.records[s];
      // Kinds are compared for empty slots as well, so a tool that lands in the wrong slot fails
      // here. Negative kinds end the comparison, as there is no tool to compare.
      ASSERT_EQ(a.kind, b.kind) << s;
      if (a.kind < 0) continue;
      EXPECT_EQ(a.name, b.name) << s;
      EXPECT_EQ(a.diameter, b.diameter) << s;  // the digits written give the float back
      // The projection length is held to the round trip only where the record has a length form;
      // lengthKind 0 is passed over.
      if (a.lengthKind != 0) {
        EXPECT_EQ(a.projLength, b.projLength) << s;
      }
      // A tap is given by its radius.
      if (a.kind == kKindTap) {
        EXPECT_EQ(a.radius, b.radius) << s;
      }
    }
  }
}

TEST(LinuxCnc, ReadingLines) {
  // A case with a skipped reason is compared by that reason alone; its number, kind and diameter
  // are not looked at.
  struct Case {
    const char* line;
    std::optional<int> number;
    int kind;
    float d;
    const char* name;
    std::vector<std::string> notCarried;
    const char* skipped;
  };
  // P goes before T as the magazine number: "T3 P12" gives 12, and T counts where P is absent. A
  // kind as the first word of the comment, in either case, sets the kind and leaves the name, so
  // "BAL 6 ball" becomes a ball tool named "6 ball"; other comments stay whole and the kind is
  // FLA. Offsets and angles are listed as not carried, and so is a negative Z.
  const Case cases[] = {
      {"T1 P1 D6 ;end mill", 1, kKindFla, 6, "end mill", {}, nullptr},
      {"T3 P12 D0.25 Z+40 ;BAL 6 ball", 12, kKindBal, 0.25f, "6 ball", {}, nullptr},
      {"t5 d8 ;bul", 5, kKindBul, 8, "", {}, nullptr},
      {"T5 D8", 5, kKindFla, 8, "", {}, nullptr},
      {"T7 P7 X0.1 Y-2 D3 Q1 I10 J5 ;tool",
       7,
       kKindFla,
       3,
       "tool",
       {"X 0.1", "Y -2", "Q 1", "I 10", "J 5"},
       nullptr},
      {"T9 P9 D6 Z-5 ;x", 9, kKindFla, 6, "x", {"Z -5 (no projection length)"}, nullptr},
      {"D6 ;no number", std::nullopt, kKindEmpty, 6, "", {}, "line 2: neither T nor P"},
      {"T1 D6 K4", 1, kKindEmpty, 6, "", {}, "line 2: the word \"K4\" is unreadable"},
      {"T1.5 D6", std::nullopt, kKindEmpty, 6, "", {}, "line 2: T1.5 is no tool or pocket number"},
      {"T1 Dx", 1, kKindEmpty, 0, "", {}, "line 2: the word \"Dx\" is unreadable"},
  };
  for (const Case& c : cases) {
    // A good line first, so that no case is the whole table's refusal.
    const SourceTools s = ReadLinuxCnc(std::string("T99 D1\n") + c.line + "\n", Units::Millimetre);
    ASSERT_FALSE(s.error) << c.line;
    // A line that cannot be used still yields an entry, so the count is 2 in the skipped cases too
    // and tools[1] is the line under test.
    ASSERT_EQ(s.tools.size(), 2u) << c.line;
    const SourceTool& t = s.tools[1];
    EXPECT_EQ(t.skipped.value_or(""), c.skipped ? c.skipped : "") << c.line;
    if (c.skipped) continue;
    EXPECT_EQ(t.number, c.number) << c.line;
    EXPECT_EQ(t.record.kind, c.kind) << c.line;
    EXPECT_EQ(t.record.diameter, c.d) << c.line;
    EXPECT_EQ(t.record.name, c.name) << c.line;
    EXPECT_EQ(t.notCarried, c.notCarried) << c.line;
    // The line has no word for the radius of a ball; it follows from D, so 0.25 gives 0.125.
    if (c.kind == kKindBal) {
      EXPECT_EQ(t.record.radius, c.d / 2);
    }
  }
  // The same line read in inches: 0.25 becomes 6.35 mm and Z 40 becomes 1016 mm, and the Z word
  // also sets the length form to projection.
  const SourceTools z = ReadLinuxCnc("T3 P12 D0.25 Z+40 ;BAL 6 ball\n", Units::Inch);
  EXPECT_EQ(z.tools[0].record.diameter, 6.35f);
  EXPECT_EQ(z.tools[0].record.projLength, 1016);
  EXPECT_EQ(z.tools[0].record.lengthKind, CodeOf(LengthForm::Projection));
}

TEST(LinuxCnc, Refusals) {
  // Comments and blank lines only: an empty table, no refusal.
  const SourceTools empty = ReadLinuxCnc("; tool table\n\n   ; more\n", Units::Millimetre);
  EXPECT_FALSE(empty.error);
  EXPECT_TRUE(empty.tools.empty());
  struct Case {
    std::string bytes;
    const char* error;
  };
  // With no usable line at all, the first line's fault becomes the refusal of the table. Words end
  // at a space, so the JSON text is refused at its first word. The second case is 2097152
  // characters of comment, over the 1 MB limit for a line although its words are fine.
  const Case cases[] = {
      {"{\"data\": []}\n",
       "not a LinuxCNC tool table: line 1: the word \"{\"data\":\" is unreadable"},
      {"T1 D6 ;" + std::string(2u << 20, 'x') + "\n", "line 1 longer than 1 MB"},
  };
  for (const Case& c : cases) {
    const SourceTools s = ReadLinuxCnc(c.bytes, Units::Millimetre);
    ASSERT_TRUE(s.error);
    EXPECT_EQ(*s.error, c.error);
    EXPECT_TRUE(s.tools.empty());
  }
}

}  // namespace
}  // namespace pelkano::exchange
