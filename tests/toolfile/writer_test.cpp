/*
 * Checks the tool file writer from both ends: the exact bytes it makes of a table, and what
 * happens on disk when they are saved. The format tests fill a table, turn it into text through
 * Written or FormatToolFile, and compare the lines, mostly after Body has cut off the header and
 * start magazine. The disk tests go through WriteToolFile in a temporary folder and look at the
 * target, its numbered backups and the result's problem fields. A table is passed in changeable
 * form because a successful write clears length kinds above three, while a refused or failed one
 * has to leave the table and the old file as they were.
 */
#include "toolfile/writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <filesystem>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_dir.h"
#include "toolfile_fixture.h"

namespace pelkano {
namespace {

using test::EmptyTable;
using test::Written;

// Between the stars of the first line stand three spaces and the text padded to 24 characters,
// here 15 letters and 9 spaces.
const std::string kHeader =
    "#********************   Tool definition         ********************\r\n"
    "#********************     edited with Pelkano   *******V1.70********\r\n";

// The body lines of a written file: everything after the header and the start magazine line.
std::string Body(const std::string& file) {
  // Each turn moves past one CR LF, so the two header lines and the INI line go. The file has to
  // hold at least these three line ends, or the search result wraps round and the cut is wrong.
  size_t at = 0;
  for (int i = 0; i < 3; ++i) at = file.find("\r\n", at) + 2;
  return file.substr(at);
}

// Fields other than the kind keep their defaults, so a test sees just the lines it asks for.
ToolRecord Tool(int16_t kind) {
  ToolRecord r;
  r.kind = kind;
  return r;
}

TEST(WriteToolFile, TheDesignsCompleteExample) {
  ToolTable t = EmptyTable();
  t.iniMagazine = 1;
  t.batchArborKind = 1;
  t.batchArborD[0] = 40;
  t.batchArborH[0] = 60;
  ToolRecord& b = t.records[0];
  b = Tool(kKindBal);
  b.diameter = 6;
  b.cutLength = 20;
  b.name = "BALL 6";
  b.lengthKind = 2;
  b.projLength = 35;
  // LENGTH2 writes shankN before shankT, giving 35,10,5,6. LENGTH3 has the T values first, as
  // LinesInTheirOrderAndOnlyWhenPresent shows.
  b.shankN = 10;
  b.shankT = 5;
  b.shankDiameter = 6;
  b.pen = 2;
  b.optFeedOn[0] = 1;
  b.optFeed[0][0] = 500;
  b.optVol[0][0] = 1000;
  // This second feed has no volume set, and as the last feed of the line it is written without
  // one: 500,1000,800.
  b.optFeed[0][1] = 800;
  b.limitFlags = 2;
  b.limitValue[0] = 50;
  ToolRecord& f = t.records[2];
  f = Tool(kKindFla);
  f.diameter = 10;
  f.cutLength = 25;
  EXPECT_EQ(Written(t), kHeader +
                            "INI = MAGAZINE01\r\n"
                            "ARBOR/40,60\r\n"
                            "MAGAZINE01 = BAL/6,20,\"BALL 6\"\r\n"
                            "             LENGTH2/35,10,5,6\r\n"
                            "             PEN/2\r\n"
                            "             OPT-F(A)/500,1000,800\r\n"
                            "             LIMITS/50\r\n"
                            "MAGAZINE03 = FLA/10,25\r\n");
}

TEST(WriteToolFile, KindLinesWriteOnlyTheKindsValues) {
  struct Case {
    int16_t kind;
    const char* line;
  } cases[] = {
      {kKindCut, "CUT/1,2,3,4,5,6;8,7"},
      {kKindBal, "BAL/1,7"},
      {kKindTap, "TAP/2,6;8,7"},
      {kKindFla, "FLA/1,7"},
      {kKindBul, "BUL/1,2,7"},
      {kKindVer, "VER/1,8,7"},
      {kKindKeg, "KEG/1,7"},
      {kKindOva, "OVA/1,2,8,7"},
      {kKindRad, "RAD/1,2,8"},
      {kKindTt, "T-T/1,7,2,5,8"},
  };
  for (const auto& c : cases) {
    ToolTable t = EmptyTable();
    ToolRecord& r = t.records[0];
    r = Tool(c.kind);
    // Each field holds its own digit, so an expected line spells out its fields: BUL/1,2,7 is
    // diameter, radius and cut length, and in TAP/2,6;8,7 the tip width follows the side angle
    // after a semicolon.
    r.diameter = 1;
    r.radius = 2;
    r.cornerWidth = 3;
    r.cornerHeight = 4;
    r.bottomAngle = 5;
    r.sideAngle = 6;
    r.cutLength = 7;
    r.tipWidth = 8;
    EXPECT_EQ(Body(Written(t)), std::string("MAGAZINE01 = ") + c.line + "\r\n");
  }
}

TEST(WriteToolFile, TipWidthOnlyWithAPositiveSideAngle) {
  struct Case {
    float sideAngle, tipWidth;
    const char* line;
  } cases[] = {{5, 2, "CUT/10,0,0,0,0,5;2,30"},
               {0, 2, "CUT/10,0,0,0,0,0,30"},
               {-1, 2, "CUT/10,0,0,0,0,-1,30"},
               {5, 0, "CUT/10,0,0,0,0,5,30"},
               {5, -0.5f, "CUT/10,0,0,0,0,5;-0.5,30"}};
  // The ";" part needs a side angle above zero and a tip width other than zero. The sign of the
  // tip width does not matter: 5 with -0.5 gives "5;-0.5", while an angle of -1 drops a tip width
  // of 2.
  for (const auto& c : cases) {
    ToolTable t = EmptyTable();
    t.records[0] = Tool(kKindCut);
    t.records[0].diameter = 10;
    t.records[0].cutLength = 30;
    t.records[0].sideAngle = c.sideAngle;
    t.records[0].tipWidth = c.tipWidth;
    EXPECT_EQ(Body(Written(t)), std::string("MAGAZINE01 = ") + c.line + "\r\n");
  }
}

TEST(WriteToolFile, SlotsKeepTheirNumbersAndGaps) {
  // Slot s is written as magazine s + 1 with at least two digits, so slot 2 becomes 03 and slot 99
  // becomes 100. Unused slots leave no line, and the numbers after them do not move up.
  ToolTable t = EmptyTable(150);
  t.records[0] = Tool(kKindFla);
  t.records[2] = Tool(kKindFla);
  t.records[99] = Tool(kKindFla);
  t.records[149] = Tool(kKindFla);
  t.iniMagazine = 7;
  std::string file = Written(t);
  EXPECT_NE(file.find("INI = MAGAZINE07\r\n"), std::string::npos);
  EXPECT_EQ(Body(file),
            "MAGAZINE01 = FLA/0,0\r\nMAGAZINE03 = FLA/0,0\r\nMAGAZINE100 = FLA/0,0\r\n"
            "MAGAZINE150 = FLA/0,0\r\n");
}

TEST(WriteToolFile, StartMagazineNumber) {
  struct Case {
    int16_t number;
    const char* line;
  } cases[] = {
      {0, "INI = MAGAZINE00\r\n"}, {5, "INI = MAGAZINE05\r\n"}, {123, "INI = MAGAZINE123\r\n"}};
  for (const auto& c : cases) {
    ToolTable t = EmptyTable();
    KindTexts kinds = test::CodeKinds();
    // The start magazine comes from the options here. With an empty table the whole file is the
    // header and this one line.
    auto bytes = FormatToolFile(t, {&kinds, "Tool definition", c.number});
    EXPECT_TRUE(bytes.ok);
    EXPECT_EQ(bytes.bytes, kHeader + c.line);
  }
  ToolTable t = EmptyTable();
  // A negative number has no form in the file, so the text is refused even though the table itself
  // is fine.
  auto bytes = FormatToolFile(t, {nullptr, "", -1});
  EXPECT_FALSE(bytes.ok);
  EXPECT_EQ(bytes.problem, WriteProblem::StartMagazineNegative);
}

TEST(WriteToolFile, HeaderTextIsPaddedToTwentyFourCharacters) {
  struct Case {
    std::string text;
    std::string line;
  } cases[] = {
      {"", "#" + std::string(20, '*') + std::string(27, ' ') + std::string(20, '*')},
      {"Tool definition", "#" + std::string(20, '*') + "   Tool definition" + std::string(9, ' ') +
                              std::string(20, '*')},
      // Eight characters of Japanese take eight places, not their bytes.
      {"\xE5\xB7\xA5\xE5\x85\xB7\xE5\xAE\x9A\xE7\xBE\xA9\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3"
       "\x83\xAB",
       ""},
      {std::string(30, 'H'),
       "#" + std::string(20, '*') + "   " + std::string(30, 'H') + std::string(20, '*')},
  };
  // Filled in afterwards because the line repeats the case's own text. Eight characters leave 16
  // of the 24 places, though they already take 24 bytes.
  cases[2].line = "#" + std::string(20, '*') + "   " + cases[2].text + std::string(16, ' ') +
                  std::string(20, '*');
  for (const auto& c : cases) {
    ToolTable t = EmptyTable();
    // In UTF-8 the text goes into the file with the same bytes it has here, so the line can be
    // compared directly.
    t.fileEncoding.kind = TextEncodingKind::Utf8;
    std::string file = Written(t, c.text);
    EXPECT_EQ(file.substr(0, file.find("\r\n")), c.line) << c.text;
  }
}

TEST(WriteToolFile, HolderStageRule) {
  struct Case {
    const char* name;
    int16_t kind;
    std::vector<float> d, h;
    std::vector<uint8_t> flags;
    const char* line;  // nullptr: no holder line
  } cases[] = {
      {"two stages", 1, {20, 30}, {10, 15}, {}, "ARBOR/20,10,30,15"},
      {"inclined", 2, {20, 30}, {10, 15}, {}, "ARBOR2/20,10,30,15"},
      {"flags", 3, {20, 30}, {10, 15}, {1, 0}, "ARBOR3/20,10,1,30,15,0"},
      {"kind above 3", 7, {20}, {10}, {}, "ARBOR/20,10"},
      {"descending third", 1, {20, 30, 25}, {10, 15, 5}, {}, "ARBOR/20,10,30,15"},
      {"negative height", 1, {20, 30}, {10, -1}, {}, "ARBOR/20,10"},
      {"first height negative", 1, {20}, {-1}, {}, nullptr},
      {"below the first bound", 1, {0.0005f}, {10}, {}, nullptr},
      {"no diameter", 1, {}, {10}, {}, nullptr},
      {"no kind", 0, {20}, {10}, {}, nullptr},
  };
  // A holder line runs stage by stage until a diameter falls or a height is negative. With
  // diameters 20, 30, 25 it stops after 30,15, and with heights 10, -1 it stops after 20,10. If
  // the first stage already fails, no line is written at all. A kind above 3 is written as plain
  // ARBOR.
  for (const auto& c : cases) {
    ToolTable t = EmptyTable();
    ToolRecord& r = t.records[0];
    r = Tool(kKindBal);
    r.arborKind = c.kind;
    for (size_t i = 0; i < c.d.size(); ++i) r.arborD[i] = c.d[i];
    for (size_t i = 0; i < c.h.size(); ++i) r.arborH[i] = c.h[i];
    for (size_t i = 0; i < c.flags.size(); ++i) r.arborFlag[i] = c.flags[i];
    std::string expected = "MAGAZINE01 = BAL/0,0\r\n";
    if (c.line) expected += std::string(13, ' ') + c.line + "\r\n";
    EXPECT_EQ(Body(Written(t)), expected) << c.name;
  }
}

TEST(WriteToolFile, FullHolderWritesTwentyOneValues) {
  ToolTable t = EmptyTable();
  ToolRecord& r = t.records[0];
  r = Tool(kKindBal);
  r.arborKind = 1;
  std::string values;
  // Diameters outnumber heights, so the line ends in a diameter without one: 10,5,11,5 and so on.
  // Going over the arrays' ends or dropping that last value would show here.
  for (size_t i = 0; i < kArborDiameters; ++i) {
    r.arborD[i] = static_cast<float>(10 + i);
    values += (i ? "," : "") + std::to_string(10 + i);
    if (i < kArborStages) {
      r.arborH[i] = 5;
      values += ",5";
    }
  }
  EXPECT_EQ(Body(Written(t)), "MAGAZINE01 = BAL/0,0\r\n             ARBOR/" + values + "\r\n");
}

TEST(WriteToolFile, BatchHolder) {
  struct Case {
    int16_t kind;
    std::vector<float> d, h;
    const char* line;  // nullptr: none
  } cases[] = {
      {0, {40}, {60}, nullptr},
      {1, {40}, {60}, "ARBOR/40,60"},
      {3, {40, 50}, {60, 10}, "ARBOR3/40,60,0,50,10,0"},
      {2, {}, {}, "ARBOR2/"},  // the kind alone is kept
      {1, {40, 50}, {60, -1}, "ARBOR/40,60"},
  };
  // The batch holder stands before the first magazine and is not indented. Unlike a tool's holder,
  // which disappears when it has no stage, it is written with its kind alone, as in "ARBOR2/".
  for (const auto& c : cases) {
    ToolTable t = EmptyTable();
    t.batchArborKind = c.kind;
    for (size_t i = 0; i < c.d.size(); ++i) t.batchArborD[i] = c.d[i];
    for (size_t i = 0; i < c.h.size(); ++i) t.batchArborH[i] = c.h[i];
    EXPECT_EQ(Body(Written(t)), c.line ? std::string(c.line) + "\r\n" : "") << c.kind;
  }
}

TEST(WriteToolFile, FeedRule) {
  struct Case {
    const char* name;
    std::vector<float> f, v;
    const char* values;
  } cases[] = {
      {"rising", {500, 800, 1200}, {1000, 500}, "500,1000,800,500,1200"},
      {"falling second", {1200, 900}, {100}, "1200"},
      {"equal values go on", {500, 500, 400}, {10, 20}, "500,10,500"},
      {"single", {400}, {}, "400"},
      {"all zero", {}, {}, "0"},
      {"zero with a volume", {0, 0}, {1000}, "0,1000,0"},
      {"ends in a negative value", {0, 0, -1}, {5}, "0,5,0"},
  };
  // In these cases a volume is written between its feed and the next one, so it is lost when no
  // feed follows: 1200, 900 with volume 100 gives just "1200". Equal feeds go on, a falling one
  // ends the line, and so does a pair of volume and next feed that are both zero. That is why 0, 0
  // with volume 1000 gives "0,1000,0" and no further zeros.
  for (const auto& c : cases) {
    ToolTable t = EmptyTable();
    ToolRecord& r = t.records[0];
    r = Tool(kKindBal);
    // Feed areas 0 to 3 are written as A, V, U and D, so index 1 appears as OPT-F(V).
    r.optFeedOn[1] = 1;
    for (size_t i = 0; i < c.f.size(); ++i) r.optFeed[1][i] = c.f[i];
    for (size_t i = 0; i < c.v.size(); ++i) r.optVol[1][i] = c.v[i];
    EXPECT_EQ(Body(Written(t)),
              std::string("MAGAZINE01 = BAL/0,0\r\n             OPT-F(V)/") + c.values + "\r\n")
        << c.name;
  }
  // Twenty rising values, each with its volume.
  ToolTable t = EmptyTable();
  ToolRecord& r = t.records[0];
  r = Tool(kKindBal);
  std::string values;
  // A switch of -1 counts as on just as 1 does; what matters is that it is not zero.
  for (size_t a = 0; a < kFeedAreas; ++a) r.optFeedOn[a] = a == 3 ? -1 : 0;
  for (size_t j = 0; j < kFeedValues; ++j) {
    r.optFeed[3][j] = static_cast<float>(100 * (j + 1));
    values += (j ? "," : "") + std::to_string(100 * (j + 1));
    if (j < kFeedVolumes) {
      r.optVol[3][j] = static_cast<float>(j + 1);
      values += "," + std::to_string(j + 1);
    }
  }
  EXPECT_EQ(Body(Written(t)), "MAGAZINE01 = BAL/0,0\r\n             OPT-F(D)/" + values + "\r\n");
}

TEST(WriteToolFile, LinesInTheirOrderAndOnlyWhenPresent) {
  ToolTable t = EmptyTable();
  ToolRecord& r = t.records[0];
  r = Tool(kKindFla);
  r.diameter = 10;
  r.cutLength = 25;
  r.lengthKind = 3;
  r.projLength = 60;
  // LENGTH3 takes the values as T, Tb, N, Nb and then the diameter: 12,8,10,15,9 after the
  // projection length.
  r.shankT = 12;
  r.shankTb = 8;
  r.shankN = 10;
  r.shankNb = 15;
  r.shankDiameter = 9;
  r.arborKind = 1;
  r.arborD[0] = 25;
  r.arborH[0] = 30;
  r.shiftOn = -1;
  // The shift is on with -1 here, and a negative shift value is written with its sign.
  r.shift = -1.25f;
  r.pen = 4;
  for (size_t a = 0; a < kFeedAreas; ++a) {
    r.optFeedOn[a] = 1;
    r.optFeed[a][0] = static_cast<float>(100 + a);
  }
  // 194 is 128 + 64 + 2: the P form, four values and the S form, which together give LIMITSP with
  // all of limitValue.
  r.limitFlags = 194;
  r.limitValue = {1, 2, 3, 4};
  EXPECT_EQ(Body(Written(t)),
            "MAGAZINE01 = FLA/10,25\r\n"
            "             LENGTH3/60,12,8,10,15,9\r\n"
            "             ARBOR/25,30\r\n"
            "             SHIFT/-1.25\r\n"
            "             PEN/4\r\n"
            "             OPT-F(A)/100\r\n"
            "             OPT-F(V)/101\r\n"
            "             OPT-F(U)/102\r\n"
            "             OPT-F(D)/103\r\n"
            "             LIMITSP/1,2,3,4\r\n");
  // From here each optional line except the holder is switched off while its values stay set. The
  // values alone must not bring a line back: the shift is still -1.25 and the limits are still 1
  // to 4.
  r.pen = -3;
  r.shiftOn = 0;
  r.lengthKind = -1;
  r.optFeedOn = {};
  // 128 only modifies a limit form. Without bit 1 or 2 there is no form to modify, so no line is
  // written.
  r.limitFlags = 128;
  EXPECT_EQ(Body(Written(t)),
            "MAGAZINE01 = FLA/10,25\r\n"
            "             ARBOR/25,30\r\n");
}

TEST(WriteToolFile, LimitForms) {
  struct Case {
    uint8_t flags;
    const char* line;  // nullptr: none
  } cases[] = {{1, "LIMIT/5"},     {2, "LIMITS/5"},          {129, "LIMITP/5"},
               {130, "LIMITSP/5"}, {194, "LIMITSP/5,6,7,8"}, {65, "LIMIT/5,6,7,8"},
               {3, "LIMIT/5"},     {128, nullptr},           {64, nullptr},
               {0, nullptr}};
  // Bit 1 selects LIMIT and bit 2 LIMITS, 128 adds the P, and 64 writes four values in place of
  // one. Thus 130 is LIMITSP with one value and 65 is LIMIT with four. With both 1 and 2 set, as
  // in 3, LIMIT wins. 128 or 64 alone writes nothing.
  for (const auto& c : cases) {
    ToolTable t = EmptyTable();
    ToolRecord& r = t.records[0];
    r = Tool(kKindBal);
    r.limitFlags = c.flags;
    r.limitValue = {5, 6, 7, 8};
    std::string expected = "MAGAZINE01 = BAL/0,0\r\n";
    if (c.line) expected += std::string(13, ' ') + c.line + "\r\n";
    // The cast makes a failure print the flags as a number; a uint8_t would be printed as a
    // character.
    EXPECT_EQ(Body(Written(t)), expected) << int(c.flags);
  }
}

TEST(WriteToolFile, NumbersAreWrittenInPlainDecimal) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {{1e7f, "10000000"},
               {12345678.0f, "12345680"},
               {1.5e-10f, "0.00000000015"},
               {0.5f, "0.5"},
               {1.0f / 3, "0.3333333"},
               {-3, "-3"},
               {2.5e20f, "250000000000000000000"}};
  // Values are rounded to seven significant digits and then filled with zeros instead of taking an
  // exponent: 12345678 becomes 12345680 and a third becomes 0.3333333.
  for (const auto& c : cases) {
    ToolTable t = EmptyTable();
    t.records[0] = Tool(kKindFla);
    t.records[0].diameter = c.value;
    std::string body = Body(Written(t));
    EXPECT_EQ(body, std::string("MAGAZINE01 = FLA/") + c.text + ",0\r\n");
    // "MAGAZINE01 = FLA/" is 17 characters long, so the number starts there and runs to the first
    // comma.
    std::string number = body.substr(17, body.find(',') - 17);
    EXPECT_EQ(number.find_first_of("eE+"), std::string::npos) << number;
  }
}

TEST(WriteToolFile, NamesAreTrimmedAndEmptyOnesLeftOut) {
  struct Case {
    const char* name;
    const char* tail;
  } cases[] = {{"BALL 6", ",\"BALL 6\""}, {"  BALL  ", ",\"BALL\""}, {"   ", ""}, {"", ""}};
  // Spaces are cut at both ends and kept inside, as in "BALL 6". A name that is blank after that
  // loses its comma and quotes too, so the line ends with the last number.
  for (const auto& c : cases) {
    ToolTable t = EmptyTable();
    t.records[0] = Tool(kKindBal);
    t.records[0].name = c.name;
    EXPECT_EQ(Body(Written(t)), std::string("MAGAZINE01 = BAL/0,0") + c.tail + "\r\n");
  }
}

TEST(WriteToolFile, NameTheFileCannotHoldIsReportedWithItsMagazine) {
  struct Case {
    TextEncodingKind encoding;
    const char* name;
  } cases[] = {
      {TextEncodingKind::CodePage, "\xF0\x9F\x98\x80"},                    // an emoji in CP932
      {TextEncodingKind::Latin1, "\xE3\x83\x9C\xE3\x83\xBC\xE3\x83\xAB"},  // Japanese in Latin-1
      {TextEncodingKind::Utf8, "say \"hi\""},                              // quotes end the name
      {TextEncodingKind::Utf8, "two\r\nlines"},
  };
  for (const auto& c : cases) {
    test::TempDir dir;
    std::string path = dir.Write("a.TTL", "old");
    ToolTable t = EmptyTable();
    t.fileEncoding.kind = c.encoding;
    t.records[0] = Tool(kKindBal);
    // Slot 0 holds a valid tool, so the refusal has to name the later slot, as magazine 5.
    t.records[4] = Tool(kKindBal);
    t.records[4].name = c.name;
    // A successful write would set this kind to 0. It is here to show that a refused write has not
    // touched the table.
    t.records[4].lengthKind = 9;
    const ToolTable before = t;
    KindTexts kinds = test::CodeKinds();
    ToolWriteResult r = WriteToolFile(path, t, {&kinds, "", 0});
    EXPECT_FALSE(r.ok) << c.name;
    EXPECT_EQ(r.badMagazine, 5) << c.name;
    EXPECT_NE(r.problem, WriteProblem::None);
    EXPECT_EQ(dir.Read("a.TTL"), "old");
    EXPECT_EQ(t.records, before.records);  // even the length kind stays until a write succeeds
  }
}

TEST(WriteToolFile, NamesInTheFilesEncoding) {
  ToolTable t = EmptyTable();
  t.fileEncoding = TextEncoding{};  // CP932
  t.records[0] = Tool(kKindBal);
  t.records[0].name = "\xE3\x83\x9C\xE3\x83\xBC\xE3\x83\xAB";  // "ボール"
  EXPECT_EQ(Body(Written(t)), "MAGAZINE01 = BAL/0,0,\"\x83\x7b\x81\x5b\x83\x8b\"\r\n");
  // The last value asks for a byte order mark, which has to be the first three bytes of the file,
  // ahead of the header.
  t.fileEncoding = TextEncoding{TextEncodingKind::Utf8, kDefaultCodePage, true};
  std::string file = Written(t);
  EXPECT_EQ(file.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_NE(file.find("\"\xE3\x83\x9C\xE3\x83\xBC\xE3\x83\xAB\""), std::string::npos);
}

// A name on a line kept as bytes goes back into the file as the bytes it was read from.
TEST(WriteToolFile, NameOnALineKeptAsBytesIsWrittenAsItsBytes) {
  test::TempDir dir;
  const std::string path = dir.Write(
      "a.TTL", "MAGAZINE01 = BAL/6,20,\"\x83\x7b\xFF\"\r\nMAGAZINE02 = FLA/1,2,\"\x8D\x48\"\r\n");
  ToolTable t = EmptyTable();
  // The first line, with its FF byte, is the one kept as bytes. The second decodes normally, so
  // one such line does not change how the rest is read.
  ASSERT_EQ(ReadToolFile(path, t), ReadResult::Read);
  EXPECT_EQ(t.records[1].name, "\xE5\xB7\xA5");  // the other line is read as text
  // With the mark cleared the save makes no backup, and the test is about the bytes of the names
  // alone.
  t.foreignFile = false;
  ASSERT_TRUE(WriteToolFile(path, t, ToolWriteOptions{}).ok);
  const std::string file = dir.Read("a.TTL");
  EXPECT_NE(file.find("MAGAZINE01 = BAL/6,20,\"\x83\x7b\xFF\"\r\n"), std::string::npos) << file;
  EXPECT_NE(file.find(",\"\x8D\x48\"\r\n"), std::string::npos) << file;
}

TEST(WriteToolFile, KindKeywordsComeFromTheTextsWhenTheyCanBeReadBack) {
  KindTexts kinds = test::CodeKinds();
  // kindKeyword is indexed by kind + 1. Spaces around a keyword are cut, and the rest is written
  // with its own upper and lower case.
  kinds.kindKeyword[kKindBal + 1] = "  Ball  ";
  kinds.kindKeyword[kKindBul + 1] = "Bull-nose end mill";  // "BUL" once upper-cased: fine
  kinds.kindKeyword[kKindFla + 1] = "End mill (flat)";     // does not begin with FLA
  kinds.kindKeyword[kKindKeg + 1] = "KEG/X";               // a slash would end the keyword early
  kinds.kindKeyword[kKindCut + 1] = "";
  ToolTable t = EmptyTable();
  t.records[0] = Tool(kKindBal);
  t.records[1] = Tool(kKindFla);
  t.records[2] = Tool(kKindKeg);
  t.records[3] = Tool(kKindCut);
  t.records[4] = Tool(kKindBul);
  auto bytes = FormatToolFile(t, {&kinds, "", 0});
  ASSERT_TRUE(bytes.ok);
  EXPECT_EQ(Body(bytes.bytes),
            "MAGAZINE01 = Ball/0,0\r\nMAGAZINE02 = FLA/0,0\r\nMAGAZINE03 = KEG/0,0\r\n"
            "MAGAZINE04 = CUT/0,0,0,0,0,0,0\r\nMAGAZINE05 = Bull-nose end mill/0,0,0\r\n");
  // The two notes belong to FLA and KEG, whose texts could not be read back and gave way to the
  // codes. The empty text for CUT falls back to its code without a note.
  EXPECT_EQ(bytes.notes.size(), 2u);
  // Without any texts the codes are used, so callers need not supply a table of keywords.
  auto none = FormatToolFile(t, {nullptr, "", 0});
  EXPECT_NE(none.bytes.find("MAGAZINE01 = BAL/"), std::string::npos);
}

// ---- files, backups and failures ----------------------------------------------------------------

ToolTable OneTool(bool foreign) {
  ToolTable t = EmptyTable();
  t.records[0] = Tool(kKindBal);
  t.records[0].diameter = 6;
  t.foreignFile = foreign;
  return t;
}

// The table is not const because a successful write may change its length kinds. Several tests
// rely on seeing that change, or its absence.
ToolWriteResult Save(const std::string& path, ToolTable& t) {
  static const KindTexts kinds = test::CodeKinds();
  return WriteToolFile(path, t, {&kinds, "Tool definition", 1});
}

// The backup name is the file's name without its last four characters, then _org, the number and
// .TTL in capitals, whatever the case of the file's own ending.
TEST(WriteToolFile, ForeignFileIsKeptAsTheFirstFreeNumberedBackup) {
  test::TempDir dir;
  std::string path = dir.Write("Atc.ttl", "original");
  ToolTable t = OneTool(true);
  ToolWriteResult r = Save(path, t);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.backupPath, dir.File("Atc_org1.TTL"));
  EXPECT_EQ(dir.Read("Atc_org1.TTL"), "original");
  EXPECT_NE(dir.Read("Atc.ttl").find("MAGAZINE01 = BAL/6,0"), std::string::npos);
  EXPECT_TRUE(t.foreignFile);  // writing does not change it

  // New content is put in place first, so that the second backup can be told from both the first
  // one and the text just saved.
  dir.Write("Atc.ttl", "second");
  r = Save(path, t);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.backupPath, dir.File("Atc_org2.TTL"));
  EXPECT_EQ(dir.Read("Atc_org1.TTL"), "original");
  EXPECT_EQ(dir.Read("Atc_org2.TTL"), "second");
}

// Through a symbolic link the file it ends at is saved and backed up; the backup is a file of
// its own, not a link that would follow the next save.
TEST(WriteToolFile, ForeignFileBehindALinkIsSavedAndBackedUpAsAFile) {
  test::TempDir dir;
  dir.Write("real.ttl", "original");
  // The link's target is a relative name and is resolved from the link's own folder.
  ASSERT_EQ(::symlink("real.ttl", dir.File("Atc.ttl").c_str()), 0);
  ToolTable t = OneTool(true);
  ToolWriteResult r = Save(dir.File("Atc.ttl"), t);
  ASSERT_TRUE(r.ok);
  struct stat st {};
  // lstat looks at the link itself. stat would follow it and could not tell whether the save had
  // replaced the link with a plain file.
  ASSERT_EQ(::lstat(dir.File("Atc.ttl").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_NE(dir.Read("real.ttl").find("MAGAZINE01 = BAL/6,0"), std::string::npos);
  // The backup takes its name from the path that was saved, Atc.ttl, and not from the file at the
  // end of the link.
  EXPECT_EQ(r.backupPath, dir.File("Atc_org1.TTL"));
  ASSERT_EQ(::lstat(r.backupPath.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(dir.Read("Atc_org1.TTL"), "original");
  // The next save keeps the backup as it was.
  ASSERT_TRUE(Save(dir.File("Atc.ttl"), t).ok);
  EXPECT_EQ(dir.Read("Atc_org1.TTL"), "original");
}

// A backup the same as the newest there is (the number highest, whatever the gaps) is not made
// again; one that differs from it is, under the first free number.
TEST(WriteToolFile, NoSecondBackupEqualToTheNewest) {
  const struct {
    const char* name;
    std::vector<std::pair<const char*, const char*>> backups;  // there before the save
    const char* made;                                          // nullptr: none
  } cases[] = {
      {"the newest holds the file", {{"Atc_org1.TTL", "old"}, {"Atc_org2.TTL", "file"}}, nullptr},
      {"the newest after a gap", {{"Atc_org3.TTL", "file"}}, nullptr},
      {"an older one holds the file",
       {{"Atc_org1.TTL", "file"}, {"Atc_org2.TTL", "old"}},
       "Atc_org3.TTL"},
      {"the newest differs", {{"Atc_org1.TTL", "fil"}}, "Atc_org2.TTL"},
      {"names that are no backups",
       {{"Atc_org02.TTL", "file"}, {"Atc_orgX.TTL", "file"}},
       "Atc_org1.TTL"},
  };
  // Just the highest number is compared. If _org1 equals the file but _org2 does not, _org3 is
  // still made; if _org3 is the only one and equals it, none is made although 1 and 2 are free.
  // "fil" against "file" shows that equal beginnings are not enough. _org02 and _orgX do not count
  // as backups, so numbering starts at 1.
  for (const auto& c : cases) {
    test::TempDir dir;
    const std::string path = dir.Write("Atc.TTL", "file");
    for (const auto& [name, bytes] : c.backups) dir.Write(name, bytes);
    ToolTable t = OneTool(true);
    const ToolWriteResult r = Save(path, t);
    ASSERT_TRUE(r.ok) << c.name;
    EXPECT_EQ(r.backupPath, c.made ? dir.File(c.made) : std::string()) << c.name;
    if (c.made) {
      EXPECT_EQ(dir.Read(c.made), "file") << c.name;
    }
    // Whatever the outcome, the backups that were already there keep their contents.
    for (const auto& [name, bytes] : c.backups) EXPECT_EQ(dir.Read(name), bytes) << c.name;
    EXPECT_NE(dir.Read("Atc.TTL").find("MAGAZINE01"), std::string::npos) << c.name;
  }
}

// A file written in parts holds exactly the text made in memory, and its hash is that of the
// text; a name refused far into the table writes nothing and says what the text says.
TEST(WriteToolFile, AFileWrittenInPartsIsTheTextMadeInMemory) {
  ToolTable t = EmptyTable();
  t.AllocToolTable(8000);
  for (size_t s = 0; s < t.records.size(); ++s) {
    ToolRecord& r = t.records[s];
    r = Tool(static_cast<int16_t>(s % kKindCount));
    // Steps of an eighth are exact in a float, and the changing diameters and names make the tools
    // differ, so a part written twice or out of order would not go unnoticed.
    r.diameter = 1.0f + static_cast<float>(s) / 8.0f;
    r.name = "T" + std::to_string(s);
    r.optFeedOn[1] = 1;
    r.optFeed[1] = {500.0f, 800.0f, 1200.0f};
    r.optVol[1] = {1000.0f, 500.0f};
  }
  static const KindTexts kinds = test::CodeKinds();
  const ToolWriteOptions options{&kinds, "Tool definition", 1};
  const ToolFileBytes text = FormatToolFile(t, options);
  ASSERT_TRUE(text.ok);
  // Guards the test itself: 2^19 is 524288 bytes, and a shorter text might go out in one part and
  // prove nothing about joining them.
  ASSERT_GT(text.bytes.size(), size_t{1} << 19);
  test::TempDir dir;
  const std::string path = dir.Write("big.TTL", "old");
  ToolWriteResult r = WriteToolFile(path, t, options);
  ASSERT_TRUE(r.ok);
  // Compared inside EXPECT_TRUE so that a failure does not print both texts of over half a
  // megabyte.
  EXPECT_TRUE(dir.Read("big.TTL") == text.bytes);
  EXPECT_EQ(r.contentHash, ContentHash(text.bytes));
  EXPECT_EQ(r.notes.size(), text.notes.size());

  // Slot 7990 of 8000 comes so late that most of the text has been made by the time the name is
  // refused. The result names magazine 7991.
  t.records[7990].name = "a \"quoted\" name";
  const ToolFileBytes refused = FormatToolFile(t, options);
  r = WriteToolFile(path, t, options);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.problem, WriteProblem::NameNotWritable);
  EXPECT_EQ(r.badMagazine, 7991);
  EXPECT_EQ(r.problem, refused.problem);
  // The target still holds the text of the earlier save, with nothing of the refused one.
  EXPECT_TRUE(dir.Read("big.TTL") == text.bytes);
  // One entry in the folder means that the temporary file of the refused write is gone as well.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);
}

TEST(WriteToolFile, BackupNames) {
  struct Case {
    const char* name;
    const char* backup;
  } cases[] = {{"Atc.ttl", "Atc_org1.TTL"},
               {"tools.data", "tools._org1.TTL"},  // the last four characters go, as designed
               {"a.tt", "a.tt_org1.TTL"},          // nothing would be left of the name
               {"\xE5\xB7\xA5\xE5\x85\xB7.ttl", "\xE5\xB7\xA5\xE5\x85\xB7_org1.TTL"}};
  // Four characters are cut whatever they are, so "tools.data" leaves "tools." with its dot.
  // "a.tt" is just four long and would leave nothing, so it is kept whole.
  for (const auto& c : cases) {
    test::TempDir dir;
    std::string path = dir.Write(c.name, "x");
    ToolTable t = OneTool(true);
    ToolWriteResult r = Save(path, t);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.backupPath, dir.File(c.backup)) << c.name;
    EXPECT_EQ(dir.Read(c.backup), "x");
  }
}

TEST(WriteToolFile, NoBackupForOwnOrNewFiles) {
  test::TempDir dir;
  std::string own = dir.Write("own.TTL", "x");
  ToolTable t = OneTool(false);
  ToolWriteResult r = Save(own, t);
  EXPECT_TRUE(r.ok);
  EXPECT_TRUE(r.backupPath.empty());
  // This table is marked as foreign, but the target does not exist yet, so there is nothing to
  // back up and the save still succeeds.
  ToolTable f = OneTool(true);
  r = Save(dir.File("new.TTL"), f);
  EXPECT_TRUE(r.ok);
  EXPECT_TRUE(r.backupPath.empty());
  EXPECT_FALSE(FileExists(dir.File("new_org1.TTL")));
  EXPECT_FALSE(FileExists(dir.File("own_org1.TTL")));
}

TEST(WriteToolFile, BackupThatCannotBeMadeLeavesTheOriginalAndWritesNothing) {
  test::TempDir dir;
  // The file name is as long as names get; its backup name would be longer.
  std::string name = std::string(251, 'a') + ".TTL";
  // The name is 251 + 4 = 255 bytes, which still fits. Its backup would need 251 + 9 = 260, and
  // the system refuses that with ENAMETOOLONG.
  std::string path = dir.Write(name, "only copy");
  ASSERT_EQ(test::ReadAll(path), "only copy");
  ToolTable t = OneTool(true);
  const ToolTable before = t;
  ToolWriteResult r = Save(path, t);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.problem, WriteProblem::BackupFailed);
  EXPECT_EQ(r.file.problem, FileProblem::System);
  EXPECT_EQ(r.file.systemError, ENAMETOOLONG);
  // The save has to stop at the failed backup, as the target is the only copy of the foreign file.
  EXPECT_EQ(test::ReadAll(path), "only copy");
  EXPECT_TRUE(r.backupPath.empty());
  EXPECT_EQ(t.records, before.records);
}

TEST(WriteToolFile, FailedWriteLeavesTheOldFileAndNoBackup) {
  test::TempDir dir;
  // Long enough that the temporary file beside it cannot be created; the backup name still fits.
  std::string name = std::string(246, 'b') + ".TTL";
  // The name has 246 + 4 = 250 bytes and its backup 246 + 9 = 255, so the backup would succeed.
  // The failure therefore comes from the temporary file, whose name is longer still.
  std::string path = dir.Write(name, "old");
  ToolTable t = OneTool(true);
  // A kind above three shows whether the table was changed before the write had succeeded.
  t.records[0].lengthKind = 7;
  ToolWriteResult r = Save(path, t);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.problem, WriteProblem::CannotWrite);
  EXPECT_EQ(r.file.systemError, ENAMETOOLONG);
  EXPECT_EQ(test::ReadAll(path), "old");
  // No backup may remain after a failed save: the original is still in place and a copy would just
  // use up a number.
  EXPECT_FALSE(FileExists(dir.File(std::string(246, 'b') + "_org1.TTL")));
  EXPECT_EQ(t.records[0].lengthKind, 7);
}

TEST(WriteToolFile, UnwritableTargetsReportWhy) {
  test::TempDir dir;
  ::mkdir(dir.File("folder.TTL").c_str(), 0755);
  const struct {
    std::string target;
    FileProblem problem;
    int systemError;
  } cases[] = {{dir.File("folder.TTL"), FileProblem::IsFolder, 0},
               {dir.File("missing/a.TTL"), FileProblem::System, ENOENT},
               {"", FileProblem::EmptyName, 0}};
  // systemError is filled for problems of the kind System. A folder as target and an empty name
  // have their own kinds and leave it 0.
  for (const auto& c : cases) {
    ToolTable t = OneTool(true);
    ToolWriteResult r = Save(c.target, t);
    EXPECT_FALSE(r.ok) << c.target;
    EXPECT_EQ(r.file.problem, c.problem) << c.target;
    EXPECT_EQ(r.file.systemError, c.systemError) << c.target;
  }
  EXPECT_TRUE(DirExists(dir.File("folder.TTL")));
}

TEST(WriteToolFile, LengthKindAboveThreeIsClearedWhenWritten) {
  test::TempDir dir;
  ToolTable t = OneTool(false);
  t.records[0].lengthKind = 4;
  // The length is set to show that a value alone writes no LENGTH line when its kind has no form
  // in the file.
  t.records[0].projLength = 30;
  ToolWriteResult r = Save(dir.File("a.TTL"), t);
  ASSERT_TRUE(r.ok);
  // Clearing the kind makes the table in memory agree with the file just written, where the tool
  // has no length line.
  EXPECT_EQ(t.records[0].lengthKind, 0);
  EXPECT_EQ(dir.Read("a.TTL").find("LENGTH"), std::string::npos);
}

}  // namespace
}  // namespace pelkano
