/*
 * Compares the texts the tool list shows for a record with literal strings: the row number, the
 * nine cells, and the parameter block under the list. It also covers resetting a slot and the
 * parsing of a command line path, a browse folder and a start magazine number. Records start from
 * Tool(), and small helpers set just the fields a case is about, so the other fields keep their
 * defaults. Texts() and Kinds() hold the shared caption tables, which the tests only read.
 */
#include "app/list_rows.h"

#include <gtest/gtest.h>

#include "app/list_inputs.h"
#include "support/list_test_texts.h"

namespace pelkano {
namespace {

// Built on the first call and kept until the program ends, so the returned reference stays valid
// across tests.
const MessageTables& Texts() {
  static const MessageTables t = test::ListTestTexts();
  return t;
}

// Loads its texts from Texts() on first use, so the two tables are built in the right order
// whichever test runs first.
const KindTexts& Kinds() {
  static const KindTexts k = LoadStringTables(Texts());
  return k;
}

ToolRecord Tool(int16_t kind) {
  ToolRecord r;
  r.kind = kind;
  return r;
}

// The argument is a slot index counted from 0 and the text is counted from 1. 32766 gives 32767,
// the largest number an int16_t holds.
TEST(ListRows, RowNumberIsTheMagazineNumberWithoutBlanks) {
  EXPECT_EQ(RowNumberText(0), "1");
  EXPECT_EQ(RowNumberText(99), "100");
  EXPECT_EQ(RowNumberText(32766), "32767");
}

// Which cells a kind fills is the point here, so a field that must stay hidden is given a value:
// the tap has diameter 4, and yet its diameter cell is blank.
TEST(ListRows, CellsByKind) {
  struct Case {
    const char* what;
    ToolRecord record;
    std::array<const char*, 9> cells;
  };
  ToolRecord bal = Tool(kKindBal);
  bal.diameter = 6;
  ToolRecord tap = Tool(kKindTap);
  tap.diameter = 4;
  tap.radius = 1.5f;
  ToolRecord ver = Tool(kKindVer);
  ver.diameter = 8;
  ver.radius = 2;
  ToolRecord cut = Tool(kKindCut);
  cut.diameter = 1.23456f;
  cut.radius = 0.5f;
  ToolRecord tt = Tool(kKindTt);
  tt.diameter = 10;
  tt.radius = 1;
  ToolRecord full = Tool(kKindBul);
  full.diameter = 12;
  full.radius = 2;
  // Thirty characters; the name cell keeps the first twenty, A to T.
  full.name = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";
  full.arborKind = 2;
  full.shiftOn = 1;
  full.shift = -1.25f;
  full.pen = 3;
  // One feed flag, and not the first, is enough for the last cell to show the text passed to
  // FillRow.
  full.optFeedOn[3] = 1;
  ToolRecord badArbor = Tool(kKindFla);
  badArbor.diameter = 10;
  badArbor.arborKind = 7;
  badArbor.shift = 5;  // without shiftOn nothing shows
  // Diameter and name are left in the record to show that the kind alone decides that the slot is
  // blank.
  ToolRecord empty = Tool(kKindEmpty);
  empty.diameter = 5;
  empty.name = "leftover";
  const Case cases[] = {
      {"BAL shows half its diameter", bal, {"1", "BAL", "6.0", "3.0", "", "", "", "", ""}},
      {"TAP has no diameter cell", tap, {"1", "TAP", "", "1.5", "", "", "", "", ""}},
      {"VER has no radius cell", ver, {"1", "VER", "8.0", "", "", "", "", "", ""}},
      {"cells round to three decimals", cut, {"1", "CUT", "1.235", "0.5", "", "", "", "", ""}},
      {"T-T shows no radius", tt, {"1", "T-T", "10.0", "", "", "", "", "", ""}},
      {"every optional cell",
       full,
       {"1", "BUL", "12.0", "2.0", "ABCDEFGHIJKLMNOPQRST", "Inclined", "-1.25", "3", "ON"}},
      {"an unknown arbor kind shows nothing",
       badArbor,
       {"1", "FLA", "10.0", "", "", "", "", "", ""}},
      {"an empty slot shows only its number", empty, {"1", "", "", "", "", "", "", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto cells = FillRow(c.record, 0, Kinds(), "ON");
    for (size_t i = 0; i < cells.size(); ++i) EXPECT_EQ(cells[i], c.cells[i]) << "cell " << i;
  }
}

// Each of these characters takes three bytes in UTF-8, so the 24 make 72 bytes and the 20 that are
// kept make 60. A cut after 20 bytes would fall inside the seventh character.
TEST(ListRows, NameIsCutByCharactersNotBytes) {
  ToolRecord r = Tool(kKindFla);
  r.name = "工具名称工具名称工具名称工具名称工具名称工具名称";  // 24 characters
  EXPECT_EQ(CellText(r, 0, 4, Kinds(), "ON"), "工具名称工具名称工具名称工具名称工具名称");
}

// Values are padded on the left to ten columns. "12345678.9" fills them exactly and gets no blank;
// the eleven characters of "123456789.0" get one blank, so they don't run into the label.
TEST(ListRows, ParamFieldIsTenCharactersAndNeverCutsAValue) {
  EXPECT_EQ(ParamField("0.0"), "       0.0");
  EXPECT_EQ(ParamField("12345678.9"), "12345678.9");
  EXPECT_EQ(ParamField("123456789.0"), " 123456789.0");
  // By columns, not bytes: a wide character takes two.
  EXPECT_EQ(ParamField("\xe2\x88\x92"
                       "1.0"),
            "      \xe2\x88\x92"
            "1.0");
  // The wide digit counts two columns and "2.0" three, which leaves five blanks. The literals are
  // split after the escapes because a hex escape takes in every hex digit that follows, so the
  // next digit would become part of it.
  EXPECT_EQ(ParamField("\xef\xbc\x91"
                       "2.0"),
            "     \xef\xbc\x91"
            "2.0");
}

struct ParamCase {
  const char* what;
  ToolRecord record;
  const char* text;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ParamCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ParamCase& c, std::ostream* os) { *os << c.what; }

// bottomAngle keeps its default, so a40 reads 0.0 while a41 shows the side angle 5.0 and a42 the
// cut length 30.0.
ToolRecord CutAlphaBeta() {
  ToolRecord r = Tool(kKindCut);
  r.sideAngle = 5;
  r.cutLength = 30;
  return r;
}

// Fills all the length fields whatever the kind, so the expected texts show which ones a kind
// prints: 1 only the projection, 2 also shankN, shankDiameter and shankT, 3 those and the Nb and
// Tb values. The record comes in by value, so the caller's copy is unchanged.
ToolRecord WithLength(ToolRecord r, int16_t kind) {
  r.lengthKind = kind;
  r.projLength = 50;
  r.shankN = 10;
  r.shankT = 5;
  r.shankNb = 20;
  r.shankTb = 8;
  r.shankDiameter = 6;
  return r;
}

// All four values are set whatever the flags say, so a "----" in the expected text comes from the
// flags and not from a missing value. 2.255f is stored slightly above 2.255 and therefore prints
// as 2.26.
ToolRecord WithLimit(ToolRecord r, uint8_t flags) {
  r.limitFlags = flags;
  r.limitValue = {12.5f, 1, 2.255f, 3};
  return r;
}

// alpha goes into bottomAngle. The same few fields appear under different labels by kind: radius
// is a81 for OVA, while RAD prints its tip width alone, as a82.
ToolRecord Kind(int16_t kind, float cut, float radius, float tip, float alpha) {
  ToolRecord r = Tool(kind);
  r.cutLength = cut;
  r.radius = radius;
  r.tipWidth = tip;
  r.bottomAngle = alpha;
  return r;
}

class ParamText : public ::testing::TestWithParam<ParamCase> {};

TEST_P(ParamText, Text) { EXPECT_EQ(MakeParamString(GetParam().record, Texts()), GetParam().text); }

// Lines end in CR LF. Without a length kind the third line stays blank, and RAD leaves its second
// one blank too, so the limit text begins on the fourth line. A label is followed by one blank and
// the ten-column field: 1000000000.0 has twelve characters and so stands after two blanks.
INSTANTIATE_TEST_SUITE_P(
    ListRows, ParamText,
    ::testing::Values(
        ParamCase{"CUT with angles", CutAlphaBeta(),
                  "a40        0.0a41        5.0\r\na42       30.0\r\n\r\n"},
        ParamCase{"VER adds its tip width", Kind(kKindVer, 15, 0, 1, 0),
                  "a40        0.0a41        0.0\r\na42       15.0a43        1.0\r\n\r\n"},
        ParamCase{"OVA", Kind(kKindOva, 20, 2, 1, 0),
                  "a81        2.0a83        1.0\r\na42       20.0\r\n\r\n"},
        ParamCase{"RAD", Kind(kKindRad, 0, 2, 1, 0), "a82        1.0\r\n\r\n\r\n"},
        ParamCase{"T-T", Kind(kKindTt, 5, 1, 2, 3),
                  "a91        5.0a93        1.0\r\na92        2.0a94        3.0\r\n\r\n"},
        ParamCase{"projection only", WithLength(Tool(kKindFla), 1),
                  "a40        0.0a41        0.0\r\na42        0.0\r\na44       50.0\r\n"},
        ParamCase{"shank with three values", WithLength(Tool(kKindFla), 2),
                  "a40        0.0a41        0.0\r\na42        0.0\r\n"
                  "a44       50.0a45       10.0\r\na46        6.0a47        5.0\r\n"},
        ParamCase{"shank with two tapers", WithLength(Tool(kKindFla), 3),
                  "a40        0.0a41        0.0\r\na42        0.0\r\n"
                  "a44       50.0a87        5.0\r\na46        6.0a88        8.0\r\n"
                  "a89       10.0a90       20.0\r\n"},
        ParamCase{"one limit value stops the simulation", WithLimit(Tool(kKindBal), 2),
                  "a40        0.0a41        0.0\r\na42        0.0\r\n\r\n"
                  "Limit A: 12.50  V: ----  U: ----  D: ----\r\n                    Stop"},
        ParamCase{"four limit values written to a file", WithLimit(Tool(kKindBal), 194),
                  "a40        0.0a41        0.0\r\na42        0.0\r\n\r\n"
                  "Limit A: 12.50  V: 1.00  U: 2.26  D: 3.00\r\n                    ToFile"},
        ParamCase{"a huge value stays whole", Kind(kKindBal, 1e9f, 0, 0, 0),
                  "a40        0.0a41        0.0\r\na42  1000000000.0\r\n\r\n"},
        ParamCase{"an empty slot has no parameters", Kind(kKindEmpty, 30, 1, 1, 1), ""}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in a parameterised test's name,
      // and the names must differ, so two descriptions may not differ in punctuation alone.
      std::string name;
      // The cast matters because std::isalnum is undefined for a negative char.
      for (const char* p = info.param.what; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

TEST(ListRows, NewDataSetReplacesAnOccupiedSlotCompletely) {
  ToolTable table;
  table.AllocToolTable(3);
  // A reference into the table, so the assignments below fill slot 1 itself.
  ToolRecord& r = table.records[1];
  r = Kind(kKindCut, 30, 1, 2, 3);
  r.name = "old";
  r.arborKind = 1;
  r.arborD[0] = 20;
  r.optFeedOn[0] = 1;
  r.optFeed[0][0] = 500;
  r.limitFlags = 2;
  r.limitValue[0] = 4;
  r.lengthKind = 2;
  NewDataSet(table, 1);
  // Starts from a default record, so a name, arbor, feed, limit or length kind left over from the
  // old tool would break the comparison.
  ToolRecord expected;
  expected.kind = kKindBal;
  expected.diameter = 10;
  expected.radius = 5;
  expected.cutLength = 20;
  expected.projLength = 50;
  expected.shankDiameter = 10;
  expected.shankN = 50;
  EXPECT_EQ(table.records[1], expected);
  EXPECT_EQ(table.records[0].kind, 0);  // neighbours untouched (allocated, not yet emptied)
  NewDataSet(table, 3);                 // beyond the table: nothing happens
  NewDataSet(table, -1);
}

// Only 1 to 3 have texts of their own; 0, 4 and -1 all fall back to the text for no batch.
TEST(ListRows, BatchArborKindText) {
  ToolTable table;
  const std::pair<int16_t, const char*> cases[] = {{0, "NoBatch"},  {1, "Stepped"},
                                                   {2, "Inclined"}, {3, "PerStage"},
                                                   {4, "NoBatch"},  {-1, "NoBatch"}};
  for (auto [kind, text] : cases) {
    table.batchArborKind = kind;
    EXPECT_EQ(BatchArborKindText(table, Kinds(), Texts()), text) << kind;
  }
}

// A leading slash, a double backslash, or a drive letter with a backslash makes a path absolute,
// and it is kept as written. "C:a.ttl" and "\a.ttl" lack that and are joined to the work folder.
TEST(ListInputs, CommandLineFile) {
  struct Case {
    const char* commandLine;
    const char* file;
  } cases[] = {
      {"a.ttl", "/work dir/a.ttl"},
      {"sub/a.ttl", "/work dir/sub/a.ttl"},
      {"/data/a.ttl", "/data/a.ttl"},
      {"\\\\server\\share\\a.ttl", "\\\\server\\share\\a.ttl"},
      {"C:\\TTL\\a.ttl", "C:\\TTL\\a.ttl"},
      {"C:a.ttl", "/work dir/C:a.ttl"},
      {"\\a.ttl", "/work dir/\\a.ttl"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ToolFileFromCommandLine(c.commandLine, WorkDirOf("/work dir")), c.file)
        << c.commandLine;
  // A separator already at the end, of either style, is not doubled.
  EXPECT_EQ(WorkDirOf("/work/"), "/work/");
  EXPECT_EQ(WorkDirOf("C:\\Work\\"), "C:\\Work\\");
}

// The folder is what stands before the last separator, except that a file in the root keeps its
// "/". With no separator at all the second argument is the answer.
TEST(ListInputs, BrowseStartFolder) {
  struct Case {
    const char* file;
    const char* folder;
  } cases[] = {
      {"/data/ttl/a.ttl", "/data/ttl"},
      {"C:\\MIRDASHSIM\\Atc.ttl", "C:\\MIRDASHSIM"},
      {"/a.ttl", "/"},
      {"a.ttl", "/prog/"},
      {"", "/prog/"},
  };
  for (const Case& c : cases) EXPECT_EQ(BrowseStartFolder(c.file, "/prog/"), c.folder) << c.file;
}

// Text is read as a number first, so " 7 ", "5.0" and "1e2" pass, while a fraction or a value
// outside 1 to 100, the limit passed below, is refused.
TEST(ListInputs, StartMagazineNumber) {
  struct Case {
    const char* text;
    int expected;  // 0: refused
  } cases[] = {
      {"1", 1},   {"100", 100}, {" 7 ", 7}, {"5.0", 5}, {"", 0},      {"0", 0},
      {"101", 0}, {"1.5", 0},   {"abc", 0}, {"-3", 0},  {"1e2", 100}, {"70000", 0},
  };
  for (const Case& c : cases) {
    auto n = StartMagazineOf(c.text, 100);
    EXPECT_EQ(n.value_or(0), c.expected) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace pelkano
