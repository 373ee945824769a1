/*
 * Checks how the text of a tool file becomes a table of slots, a report and a result. Most cases
 * pass text through ReadText, which hands back all three together; the tests of paths call
 * ReadToolFile on a table filled beforehand, to see what a file that can't be read leaves alone. A
 * magazine number is one more than its index in records, and a token belongs to the magazine named
 * last before it. A missing separator stops the reading with Failed and keeps the slots read so
 * far, while odd values and unknown words give warnings and the result stays Read.
 */
#include "toolfile/reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cfloat>
#include <string>

#include "support/temp_dir.h"
#include "toolfile_fixture.h"

namespace pelkano {
namespace {

using test::HasWarning;
using test::ReadText;

// ---- the design's edge cases ------------------------------------------------------------------

TEST(ReadToolFile, CommentsAndStartMagazineOnly) {
  auto o = ReadText("# a comment\r\n#another\r\nINI = MAGAZINE05\r\n");
  EXPECT_EQ(o.result, ReadResult::Read);
  for (const auto& r : o.table.records) EXPECT_EQ(r.kind, kKindEmpty);
  // INI keeps the number as written, 5, while curSlot is the index, 5 - 1 = 4. The magazine named
  // by INI needs no tool of its own: every slot is empty here.
  EXPECT_EQ(o.table.iniMagazine, 5);
  EXPECT_EQ(o.table.curSlot, 4);
  EXPECT_TRUE(o.report.warnings.empty());
}

// The mark is found without regard to case, with or without a space after the "#", and with text
// after it, but only in a comment line and only when the whole name is there. A magazine beyond
// the table makes the file foreign whether it stands before or after the mark. MAGAZINE100 still
// fits the 100 slots, and MAGAZINE0 names no slot, so neither counts as beyond.
TEST(ReadToolFile, HeaderMarkDecidesForeignFile) {
  struct Case {
    const char* text;
    bool foreign;
  } cases[] = {
      {"MAGAZINE01 = BAL/6,20\r\n", true},
      {"#****   edited with Pelkano   ****V1.70\r\nMAGAZINE01 = BAL/6,20\r\n", false},
      {"#EDITED WITH PELKANO\r\n", false},
      {"# Edited With pelkano, once\r\n", false},
      {"edited with Pelkano\r\n", true},  // not a comment line
      {"# edited with Pelkan\r\n", true},
      // Tools beyond the table would vanish at the save: it keeps the old file, mark or not.
      {"#EDITED WITH PELKANO\r\nMAGAZINE150 = FLA/12,30\r\n", true},
      {"MAGAZINE150 = FLA/12,30\r\n#EDITED WITH PELKANO\r\n", true},
      {"#EDITED WITH PELKANO\r\nMAGAZINE100 = FLA/12,30\r\n", false},
      {"#EDITED WITH PELKANO\r\nMAGAZINE0 = FLA/12,30\r\n", false},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadText(c.text).table.foreignFile, c.foreign) << c.text;
}

// The LENGTH line carries on MAGAZINE101, so it must be dropped with it. If only the magazine's
// own line were skipped, the length would land in another slot, which is why lengthKind is checked
// in every record, the filled one included.
TEST(ReadToolFile, SlotsBeyondTheTableAreSkippedToTheNextMagazine) {
  auto o = ReadText(
      "MAGAZINE101 = BAL/6,20\r\n"
      "             LENGTH/30\r\n"
      "MAGAZINE02 = FLA/10,25\r\n");
  EXPECT_EQ(o.result, ReadResult::Read);
  EXPECT_EQ(o.table.records[1].kind, kKindFla);
  EXPECT_EQ(o.table.records[1].diameter, 10);
  for (size_t s = 0; s < o.table.records.size(); ++s) {
    if (s != 1) {
      EXPECT_EQ(o.table.records[s].kind, kKindEmpty) << s;
    }
    EXPECT_EQ(o.table.records[s].lengthKind, 0) << s;
  }
  EXPECT_TRUE(HasWarning(o.report, 1, "beyond the 100 slots"));
}

// skippedSlots counts different magazine numbers, not lines: 150, 101 and 150 again make 2.
// highestMagazine also takes in numbers that fit the table, so 7 then 3 gives 0 skipped and 7 as
// the highest. 32767 is the largest number that counts; 40000 is left out of both figures.
TEST(ReadToolFile, SkippedSlotsAreCountedOncePerMagazineNumber) {
  struct Case {
    const char* text;
    long skipped, highest;
  } cases[] = {
      {"MAGAZINE01 = FLA/10,25\r\nMAGAZINE150 = FLA/12,30,\"keep me\"\r\n", 1, 150},
      {"MAGAZINE07 = FLA/10,25\r\nMAGAZINE03 = FLA/10,25\r\n", 0, 7},
      {"MAGAZINE150 = FLA/1,2\r\nMAGAZINE101 = FLA/1,2\r\nMAGAZINE150 = BAL/1,2\r\n", 2, 150},
      {"MAGAZINE101 = FLA/1,2\r\nMAGAZINE05 = FLA/1,2\r\n", 1, 101},
      {"MAGAZINE32767 = FLA/1,2\r\n", 1, 32767},
      {"MAGAZINE101 =\r\n", 1, 101},  // a slot without tokens is skipped all the same
      // No valid number designates no slot of any table, and the start magazine is no slot.
      {"MAGAZINE40000 = FLA/1,2\r\nMAGAZINE0 = FLA/1,2\r\nMAGAZINE03 = FLA/1,2\r\n", 0, 3},
      {"INI = MAGAZINE200\r\nMAGAZINE02 = FLA/1,2\r\n", 0, 2},
      {"# nothing\r\n", 0, 0},
  };
  for (const auto& c : cases) {
    auto o = ReadText(c.text);
    EXPECT_EQ(o.result, ReadResult::Read) << c.text;
    EXPECT_EQ(o.report.skippedSlots, c.skipped) << c.text;
    EXPECT_EQ(o.report.highestMagazine, c.highest) << c.text;
  }
  // Counted up to a format error, as the table is read up to it.
  auto fault = ReadText("MAGAZINE120 = FLA/1,2\r\nMAGAZINE02 = FLA 1,2\r\nMAGAZINE140 =\r\n");
  // The second line lacks its "/", so MAGAZINE140 after it is never reached: 1 slot is skipped,
  // not 2, and the highest is 120. The foreign mark is set even though the read failed.
  EXPECT_EQ(fault.result, ReadResult::Failed);
  EXPECT_EQ(fault.report.skippedSlots, 1);
  EXPECT_EQ(fault.report.highestMagazine, 120);
  EXPECT_TRUE(fault.table.foreignFile);
}

// The fault is reported at the start of the token, not where the slash should be. In "MAGAZINE02 =
// BAL 6,20" the name takes columns 1 to 10, the "=" is at 12 and BAL starts at 14.
TEST(ReadToolFile, MissingSlashStopsWithCodeTwoAndKeepsEarlierSlots) {
  auto o = ReadText(
      "INI = MAGAZINE02\r\n"
      "MAGAZINE01 = FLA/10,25\r\n"
      "MAGAZINE02 = BAL 6,20\r\n"
      "MAGAZINE03 = FLA/12,30\r\n");
  EXPECT_EQ(o.result, ReadResult::Failed);
  EXPECT_EQ(o.table.records[0].kind, kKindFla);
  EXPECT_EQ(o.table.records[2].kind, kKindEmpty);  // after the fault nothing is read
  EXPECT_EQ(o.report.errorLine, 3);
  EXPECT_EQ(o.report.errorColumn, 14);
  EXPECT_NE(o.report.errorText.find("\"/\""), std::string::npos);
  EXPECT_EQ(o.table.curSlot, 1);  // iniMagazine - 1 after a fault as well
}

// The side angle may carry a tip width after a semicolon. In CUT, "5;2,30" gives angle 5, tip
// width 2 and cut length 30. TAP has no semicolon after its 3, so the tip width stays 0 and the 25
// after the comma is still the cut length.
TEST(ReadToolFile, CuttingToolWithTipWidthAndTaperBallWithout) {
  auto o = ReadText("MAGAZINE01 = CUT/10,1,4,1,0,5;2,30\r\nMAGAZINE02 = TAP/1.5,3,25\r\n");
  const ToolRecord& cut = o.table.records[0];
  EXPECT_EQ(cut.kind, kKindCut);
  EXPECT_EQ(cut.diameter, 10);
  EXPECT_EQ(cut.radius, 1);
  EXPECT_EQ(cut.cornerWidth, 4);
  EXPECT_EQ(cut.cornerHeight, 1);
  EXPECT_EQ(cut.bottomAngle, 0);
  EXPECT_EQ(cut.sideAngle, 5);
  EXPECT_EQ(cut.tipWidth, 2);
  EXPECT_EQ(cut.cutLength, 30);
  const ToolRecord& tap = o.table.records[1];
  EXPECT_EQ(tap.radius, 1.5f);
  EXPECT_EQ(tap.sideAngle, 3);
  EXPECT_EQ(tap.tipWidth, 0);
  EXPECT_EQ(tap.cutLength, 25);
}

// Values after OPT-F alternate between feed and volume, starting with a feed: 500, 800 and 1200
// are feeds, 1000 and 500 the volumes between them. A list may therefore end in a feed without a
// volume. The letter U selects area 2, and area 0 must stay off.
TEST(ReadToolFile, OptimisedFeedTableOfOneArea) {
  auto o = ReadText("MAGAZINE01 = BAL/6,20\r\n OPT-F(U)/500,1000,800,500,1200\r\n");
  const ToolRecord& r = o.table.records[0];
  EXPECT_EQ(r.optFeedOn[0], 0);
  EXPECT_NE(r.optFeedOn[2], 0);
  EXPECT_EQ(r.optFeed[2][0], 500);
  EXPECT_EQ(r.optFeed[2][1], 800);
  EXPECT_EQ(r.optFeed[2][2], 1200);
  EXPECT_EQ(r.optFeed[2][3], 0);
  EXPECT_EQ(r.optVol[2][0], 1000);
  EXPECT_EQ(r.optVol[2][1], 500);
  EXPECT_EQ(r.optVol[2][2], 0);
}

// A holder given before any magazine goes to the batch fields of the table and not to slot 0,
// unlike the tool tokens in the same place. ARBOR3 reads its values in threes of diameter, height
// and flag: 20,10,1 and then 30,15,0. The first diameter not given stays 0 and marks the end.
TEST(ReadToolFile, BatchHolderBeforeAnyMagazine) {
  auto o = ReadText("ARBOR3/20,10,1,30,15,0\r\nMAGAZINE01 = BAL/6,20\r\n");
  EXPECT_EQ(o.table.batchArborKind, 3);
  EXPECT_EQ(o.table.batchArborD[0], 20);
  EXPECT_EQ(o.table.batchArborH[0], 10);
  EXPECT_EQ(o.table.batchArborFlag[0], 1);
  EXPECT_EQ(o.table.batchArborD[1], 30);
  EXPECT_EQ(o.table.batchArborH[1], 15);
  EXPECT_EQ(o.table.batchArborFlag[1], 0);
  EXPECT_EQ(o.table.batchArborD[2], 0);
  EXPECT_EQ(o.table.records[0].arborKind, 0);
}

// With no magazine named yet the current slot is index 0, and it remains so over the line end: PEN
// on the second line joins the BAL of the first.
TEST(ReadToolFile, TokensBeforeTheFirstMagazineBelongToSlotZero) {
  auto o = ReadText("BAL/6,20\r\nPEN/3\r\n");
  EXPECT_EQ(o.table.records[0].kind, kKindBal);
  EXPECT_EQ(o.table.records[0].diameter, 6);
  EXPECT_EQ(o.table.records[0].pen, 3);
}

// "MAGAZINE" has eight letters, so its number is looked for from the ninth character on.
TEST(ReadToolFile, SlotNumberStartsAtTheNinthCharacter) {
  auto lower = ReadText("magazine01 = bal/6,20\r\n");
  EXPECT_EQ(lower.table.records[0].kind, kKindBal);
  // The short key is still taken as a magazine token, as the warning shows. In "mag01 = bal/6,20"
  // the ninth character is the "b" of bal, so no number is found there and the tool goes to no
  // slot.
  auto shortKey = ReadText("mag01 = bal/6,20\r\n");
  for (const auto& r : shortKey.table.records) EXPECT_EQ(r.kind, kKindEmpty);
  EXPECT_TRUE(HasWarning(shortKey.report, 1, "no magazine number"));
}

// Only spaces count as indentation. The tab becomes part of the first word, which is then unknown,
// and the rest of the line, BAL included, is dropped with a warning instead of a fault.
TEST(ReadToolFile, TabIndentedLineIsIgnored) {
  auto o = ReadText("\tMAGAZINE01 = BAL/6,20\r\n");
  EXPECT_EQ(o.result, ReadResult::Read);
  EXPECT_EQ(o.table.records[0].kind, kKindEmpty);
  EXPECT_TRUE(HasWarning(o.report, 1, "unknown keyword"));
}

TEST(ReadToolFile, SeveralTokensOnOneLine) {
  auto o = ReadText("MAGAZINE05 = BAL/6,20 LENGTH/30 PEN/3\r\n");
  const ToolRecord& r = o.table.records[4];
  EXPECT_EQ(r.kind, kKindBal);
  EXPECT_EQ(r.cutLength, 20);
  EXPECT_EQ(r.lengthKind, 1);
  EXPECT_EQ(r.projLength, 30);
  EXPECT_EQ(r.pen, 3);
  EXPECT_TRUE(o.report.warnings.empty());
}

// The diameters may not get smaller: after 20 and 30 the 25 ends the list. It is not stored, and
// neither is its height 5; the warning tells the user that this part of the line was left out.
TEST(ReadToolFile, DescendingDiameterEndsTheHolder) {
  auto o = ReadText("MAGAZINE01 = BAL/6,20\r\n ARBOR/20,10,30,15,25,5\r\n");
  const ToolRecord& r = o.table.records[0];
  EXPECT_EQ(r.arborKind, 1);
  EXPECT_EQ(r.arborD[0], 20);
  EXPECT_EQ(r.arborD[1], 30);
  EXPECT_EQ(r.arborD[2], 0);
  EXPECT_EQ(r.arborH[1], 15);
  EXPECT_TRUE(HasWarning(o.report, 2, "rest of line ignored"));
}

// A number has no exponent form. "1.5E7" gives 1.5, the reader then goes on after the comma, and
// "2e-5" gives 2, so the letter neither shifts the later values nor scales the first.
TEST(ReadToolFile, ExponentFormStopsAtTheLetter) {
  auto o = ReadText("MAGAZINE01 = FLA/1.5E7,2e-5\r\n");
  EXPECT_EQ(o.table.records[0].diameter, 1.5f);
  EXPECT_EQ(o.table.records[0].cutLength, 2);
}

// ---- every token and its values ---------------------------------------------------------------

TEST(ReadToolFile, EachKindReadsItsValuesInFileOrder) {
  // The expected numbers equal the position of each value in the line, so a value stored in the
  // wrong field shows at once. The order differs by kind: T-T puts its second value in cutLength
  // and its third in radius, VER puts its second in tipWidth, and RAD has no cut length. The zeros
  // check that a kind leaves the fields it does not use alone.
  struct Case {
    const char* line;
    int16_t kind;
    float diameter, radius, cornerWidth, cornerHeight, bottomAngle, sideAngle, cutLength, tipWidth;
  } cases[] = {
      {"CUT/1,2,3,4,5,6;7,8", kKindCut, 1, 2, 3, 4, 5, 6, 8, 7},
      {"BAL/1,2", kKindBal, 1, 0, 0, 0, 0, 0, 2, 0},
      {"TAP/1,2;3,4", kKindTap, 0, 1, 0, 0, 0, 2, 4, 3},
      {"FLA/1,2", kKindFla, 1, 0, 0, 0, 0, 0, 2, 0},
      {"BUL/1,2,3", kKindBul, 1, 2, 0, 0, 0, 0, 3, 0},
      {"VER/1,2,3", kKindVer, 1, 0, 0, 0, 0, 0, 3, 2},
      {"KEG/1,2", kKindKeg, 1, 0, 0, 0, 0, 0, 2, 0},
      {"OVA/1,2,3,4", kKindOva, 1, 2, 0, 0, 0, 0, 4, 3},
      {"RAD/1,2,3", kKindRad, 1, 2, 0, 0, 0, 0, 0, 3},
      {"T-T/1,2,3,4,5", kKindTt, 1, 3, 0, 0, 4, 0, 2, 5},
      {"Ball end mill/1,2", kKindBal, 1, 0, 0, 0, 0, 0, 2, 0},  // only three letters count
      {"bal/1,2", kKindBal, 1, 0, 0, 0, 0, 0, 2, 0},
      {"BAL/1", kKindBal, 1, 0, 0, 0, 0, 0, 0, 0},  // missing values read as 0
  };
  for (const auto& c : cases) {
    auto o = ReadText(std::string("MAGAZINE01 = ") + c.line + "\r\n");
    const ToolRecord& r = o.table.records[0];
    EXPECT_EQ(o.result, ReadResult::Read) << c.line;
    EXPECT_EQ(r.kind, c.kind) << c.line;
    EXPECT_EQ(r.diameter, c.diameter) << c.line;
    EXPECT_EQ(r.radius, c.radius) << c.line;
    EXPECT_EQ(r.cornerWidth, c.cornerWidth) << c.line;
    EXPECT_EQ(r.cornerHeight, c.cornerHeight) << c.line;
    EXPECT_EQ(r.bottomAngle, c.bottomAngle) << c.line;
    EXPECT_EQ(r.sideAngle, c.sideAngle) << c.line;
    EXPECT_EQ(r.cutLength, c.cutLength) << c.line;
    EXPECT_EQ(r.tipWidth, c.tipWidth) << c.line;
  }
}

// Spaces at the ends of a name are trimmed, while commas and slashes inside the quotes belong to
// the name and split nothing. Without a closing quote the name is left empty rather than taken
// from the rest of the line.
TEST(ReadToolFile, NameFollowsTheLastValueAndEndsTheLine) {
  struct Case {
    const char* line;
    const char* name;
    const char* warning;  // nullptr: none
  } cases[] = {
      {"BAL/6,20,\"BALL 6\"", "BALL 6", nullptr},
      {"BAL/6,20,\"  spaced  \"", "spaced", nullptr},
      {"BAL/6,20,\"a,b/c\"", "a,b/c", nullptr},
      {"BAL/6,20,\"open", "", "closing quote"},
      {"BAL/6,20,\"BALL\" PEN/3", "BALL", "after the name"},
      {"BAL/6,20", "", nullptr},
  };
  for (const auto& c : cases) {
    auto o = ReadText(std::string("MAGAZINE01 = ") + c.line + "\r\n");
    EXPECT_EQ(o.table.records[0].name, c.name) << c.line;
    // One case has PEN/3 after the closing quote. It must not be read as a token, because the name
    // ends the line.
    EXPECT_EQ(o.table.records[0].pen, 0) << c.line;
    if (c.warning) {
      EXPECT_TRUE(HasWarning(o.report, 1, c.warning)) << c.line;
    } else {
      EXPECT_TRUE(o.report.warnings.empty()) << c.line;
    }
  }
}

// "LENGTH" has six letters, so the seventh character selects the kind; anything but 2 or 3, here
// "/" or "X", gives kind 1. The order of the values changes with the kind: LENGTH2 gives shankN
// before shankT, LENGTH3 gives shankT, shankTb, shankN, shankNb. Both end in the shank diameter.
TEST(ReadToolFile, LengthKindsBySeventhCharacter) {
  struct Case {
    const char* token;
    int16_t lengthKind;
    float proj, shankN, shankT, shankNb, shankTb, shankDiameter;
  } cases[] = {
      {"LENGTH/30", 1, 30, 0, 0, 0, 0, 0},
      {"LENGTH2/35,10,5,6", 2, 35, 10, 5, 0, 0, 6},
      {"LENGTH3/60,12,8,10,15,9", 3, 60, 10, 12, 15, 8, 9},
      {"LENGTHX/30", 1, 30, 0, 0, 0, 0, 0},
      {"length2/35,10,5,6", 2, 35, 10, 5, 0, 0, 6},
  };
  for (const auto& c : cases) {
    auto o = ReadText(std::string("MAGAZINE01 = BAL/6,20\r\n ") + c.token + "\r\n");
    const ToolRecord& r = o.table.records[0];
    EXPECT_EQ(r.lengthKind, c.lengthKind) << c.token;
    EXPECT_EQ(r.projLength, c.proj) << c.token;
    EXPECT_EQ(r.shankN, c.shankN) << c.token;
    EXPECT_EQ(r.shankT, c.shankT) << c.token;
    EXPECT_EQ(r.shankNb, c.shankNb) << c.token;
    EXPECT_EQ(r.shankTb, c.shankTb) << c.token;
    EXPECT_EQ(r.shankDiameter, c.shankDiameter) << c.token;
  }
}

// The character after ARBOR selects the kind, and one that is not known, such as 9, falls back to
// kind 1. ARBOR3 has a flag after each height, so its six values make two stages where the other
// kinds need four. The kind is set even when no stage follows.
TEST(ReadToolFile, HolderKindsAndStages) {
  struct Case {
    const char* token;
    int16_t kind;
    int stages;
  } cases[] = {
      {"ARBOR/20,10,30,15", 1, 2},
      {"ARBOR2/20,10,30,15", 2, 2},
      {"ARBOR3/20,10,1,30,15,0", 3, 2},
      {"ARBOR9/20,10", 1, 1},
      {"ARBOR/20", 1, 1},          // a diameter alone is a stage with height 0
      {"ARBOR/-1,10", 1, 0},       // below the first lower bound
      {"ARBOR/20,10,20,5", 1, 2},  // equal diameters do not end the list
      {"ARBOR/", 1, 0},
  };
  for (const auto& c : cases) {
    auto o = ReadText(std::string("MAGAZINE01 = BAL/6,20\r\n ") + c.token + "\r\n");
    const ToolRecord& r = o.table.records[0];
    EXPECT_EQ(r.arborKind, c.kind) << c.token;
    // The number of stages is not stored as such: a diameter of 0 marks the first unused place.
    // The bound on the index is needed because a full list has no zero at its end.
    int stages = 0;
    while (stages < kArborDiameters && r.arborD[static_cast<size_t>(stages)] > 0) ++stages;
    EXPECT_EQ(stages, c.stages) << c.token;
  }
}

TEST(ReadToolFile, HolderTakesElevenDiametersAtMost) {
  std::string line = "MAGAZINE01 = BAL/6,20\r\n ARBOR3/";
  // Writes ten full stages, 1,10,1 up to 10,100,1. The 11 added after them is the last diameter
  // there is room for; it has no height of its own, so 99 is left over and must raise the warning.
  for (int i = 1; i <= 10; ++i) line += std::to_string(i) + "," + std::to_string(i * 10) + ",1,";
  line += "11,99\r\n";
  auto o = ReadText(line);
  const ToolRecord& r = o.table.records[0];
  for (size_t i = 0; i < kArborStages; ++i) {
    EXPECT_EQ(r.arborD[i], static_cast<float>(i + 1));
    EXPECT_EQ(r.arborH[i], static_cast<float>((i + 1) * 10));
    EXPECT_EQ(r.arborFlag[i], 1);
  }
  EXPECT_EQ(r.arborD[10], 11);
  EXPECT_TRUE(HasWarning(o.report, 2, "rest of line ignored"));
}

TEST(ReadToolFile, FeedAreasAndTwentyValues) {
  struct Case {
    const char* token;
    int area;
  } cases[] = {{"OPT-F(A)/1", 0}, {"OPT-F/1", 0},    {"OPT-F(V)/1", 1},
               {"opt-f(u)/1", 2}, {"OPT-F(D)/1", 3}, {"OPT-F(X)/1", -1}};
  for (const auto& c : cases) {
    auto o = ReadText(std::string("MAGAZINE01 = BAL/6,20\r\n ") + c.token + "\r\n");
    const ToolRecord& r = o.table.records[0];
    // Every area is checked, not just the expected one, so a token that also switched on a
    // neighbour would fail. For the unknown letter X the expected area is -1, which matches no
    // index: all areas must stay off and empty.
    for (int a = 0; a < kFeedAreas; ++a) {
      EXPECT_EQ(r.optFeedOn[size_t(a)] != 0, a == c.area) << c.token << " area " << a;
      EXPECT_EQ(r.optFeed[size_t(a)][0], a == c.area ? 1.0f : 0.0f) << c.token;
    }
    if (c.area < 0) {
      EXPECT_TRUE(HasWarning(o.report, 2, "unknown feed area"));
    }
  }
  std::string full = "MAGAZINE01 = BAL/6,20\r\n OPT-F(D)/";
  // Feeds are written as 100, 200, 300 and volumes as 1, 2, 3, so a value that slips into the
  // wrong list or place is seen from its size.
  for (int i = 1; i <= 21; ++i) full += std::to_string(i * 100) + "," + std::to_string(i) + ",";
  auto o = ReadText(full + "\r\n");
  const ToolRecord& r = o.table.records[0];
  for (size_t j = 0; j < kFeedValues; ++j) EXPECT_EQ(r.optFeed[3][j], float((j + 1) * 100));
  for (size_t j = 0; j < kFeedVolumes; ++j) EXPECT_EQ(r.optVol[3][j], float(j + 1));
}

// The flags add up from the form of the token: 1 for LIMIT or 2 for LIMITS, 128 for a P, 64 when
// four values are given. LIMITP/12 is 128 + 1 = 129 and LIMITSP/1,2,3,4 is 128 + 64 + 2 = 194. An
// unknown letter as in LIMITX counts as plain LIMIT, and a LIMIT without a value still sets its
// flag.
TEST(ReadToolFile, LimitForms) {
  struct Case {
    const char* token;
    uint8_t flags;
    float v0, v1, v2, v3;
  } cases[] = {
      {"LIMIT/5", 1, 5, 0, 0, 0},        {"LIMITS/5", 2, 5, 0, 0, 0},
      {"LIMITP/12", 129, 12, 0, 0, 0},   {"LIMITSP/1,2,3,4", 194, 1, 2, 3, 4},
      {"LIMIT/1,2,3,4", 65, 1, 2, 3, 4}, {"limitsp/7", 130, 7, 0, 0, 0},
      {"LIMITX/7", 1, 7, 0, 0, 0},       {"LIMIT/", 1, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    auto o = ReadText(std::string("MAGAZINE01 = BAL/6,20\r\n ") + c.token + "\r\n");
    const ToolRecord& r = o.table.records[0];
    EXPECT_EQ(r.limitFlags, c.flags) << c.token;
    EXPECT_EQ(r.limitValue[0], c.v0) << c.token;
    EXPECT_EQ(r.limitValue[1], c.v1) << c.token;
    EXPECT_EQ(r.limitValue[2], c.v2) << c.token;
    EXPECT_EQ(r.limitValue[3], c.v3) << c.token;
  }
}

// A pen is rounded to a whole number and held within 16 bits, so 99999 becomes 32767 with a
// warning instead of wrapping round. Rounding alone gives no warning. A shift of 0 is told from no
// shift by shiftOn.
TEST(ReadToolFile, ShiftAndPen) {
  struct Case {
    const char* tokens;
    int16_t shiftOn;
    float shift;
    int16_t pen;
    bool warned;
  } cases[] = {
      {"SHIFT/-1.25", 1, -1.25f, 0, false},
      {"SHIFT/0", 1, 0, 0, false},  // present is what counts
      {"PEN/3", 0, 0, 3, false},
      {"PEN/2.6", 0, 0, 3, false},
      {"PEN/2.5", 0, 0, 2, false},  // to the nearest even, as the 16-bit conversion does
      {"PEN/99999", 0, 0, 32767, true},
      {"PEN/-40000", 0, 0, -32768, true},
  };
  for (const auto& c : cases) {
    auto o = ReadText(std::string("MAGAZINE01 = BAL/6,20\r\n ") + c.tokens + "\r\n");
    const ToolRecord& r = o.table.records[0];
    EXPECT_EQ(r.shiftOn, c.shiftOn) << c.tokens;
    EXPECT_EQ(r.shift, c.shift) << c.tokens;
    EXPECT_EQ(r.pen, c.pen) << c.tokens;
    EXPECT_EQ(HasWarning(o.report, 2, "out of range"), c.warned) << c.tokens;
  }
}

// ---- faults and where they are ----------------------------------------------------------------

TEST(ReadToolFile, MissingSeparatorsAreFormatErrors) {
  // Columns count from 1 and point at the start of the token that lacks its separator, spaces of
  // the indentation included: in "  MAGAZINE01 = FLA 6" FLA starts at 16. In the last case PEN is
  // the 31st character but the 32nd byte.
  struct Case {
    const char* line;
    long column;
    const char* text;
  } cases[] = {
      {"INI MAGAZINE01", 1, "\"=\" missing after INI"},
      {"INI = TOOL01", 1, "not followed by MAGAZINE"},
      {"INI = MAGAZIN", 1, "not followed by MAGAZINE"},
      {"MAGAZINE01 BAL/6,20", 1, "\"=\" missing after MAGAZINE"},
      {"  MAGAZINE01 = FLA 6", 16, "\"/\" missing after FLA"},
      {"MAGAZINE01 = BAL/6,20 LENGTH 30", 23, "\"/\" missing after LENGTH"},
      {"MAGAZINE01 = BAL/6,20 ARBOR 30", 23, "after ARBOR"},
      {"MAGAZINE01 = BAL/6,20 PEN 3", 23, "after PEN"},
      {"MAGAZINE01 = BAL/6,20 SHIFT 3", 23, "after SHIFT"},
      {"MAGAZINE01 = BAL/6,20 OPT-F(A) 3", 23, "after OPT-F"},
      {"MAGAZINE01 = BAL/6,20 LIMIT 3", 23, "after LIMIT"},
      // Columns count characters: the two-byte "É" is one.
      {"MAGAZINE01 = FLA/1 OPT-F(\xC3\x89)/1 PEN 3", 31, "after PEN"},
  };
  for (const auto& c : cases) {
    auto o = ReadText(std::string("# header\r\n") + c.line + "\r\nMAGAZINE02 = FLA/1,2\r\n");
    EXPECT_EQ(o.result, ReadResult::Failed) << c.line;
    EXPECT_EQ(o.report.errorLine, 2) << c.line;
    EXPECT_EQ(o.report.errorColumn, c.column) << c.line;
    EXPECT_NE(o.report.errorText.find(c.text), std::string::npos)
        << c.line << ": " << o.report.errorText;
    EXPECT_EQ(o.table.records[1].kind, kKindEmpty) << c.line;
  }
}

// The table is given values that an empty one would not have, so a reader that cleared it before
// finding out that there is no file would be caught.
TEST(ReadToolFile, MissingFileLeavesTheTableAlone) {
  test::TempDir dir;
  ToolTable t = test::EmptyTable();
  t.records[3].kind = kKindBal;
  t.iniMagazine = 4;
  t.curSlot = 3;
  ReadReport report;
  EXPECT_EQ(ReadToolFile(dir.File("none.TTL"), t, kDefaultCodePage, &report),
            ReadResult::NoSuchFile);
  EXPECT_EQ(t.records[3].kind, kKindBal);
  EXPECT_EQ(t.curSlot, 3);
  EXPECT_EQ(t.iniMagazine, 4);
  EXPECT_EQ(ReadToolFile(dir.File("no/such/folder/a.TTL"), t), ReadResult::NoSuchFile);
  EXPECT_EQ(t.records[3].kind, kKindBal);
}

// A new file is created after a read that found none: a foreign mark left by that read would
// have the first save keep the empty file as a backup.
TEST(ReadToolFile, AFileNotReadLeavesTheForeignMarkAsItWas) {
  test::TempDir dir;
  struct Case {
    // The last path is built with its length, 7, because a string made from the bare literal would
    // end at the zero byte and be just "a". A path that does not exist is a result of its own and
    // no FileProblem; the others fail and name their problem.
    std::string path;
    ReadResult result;
    FileProblem problem;
  } cases[] = {
      {dir.File("none.TTL"), ReadResult::NoSuchFile, FileProblem::None},
      {dir.File("no/such/folder/a.TTL"), ReadResult::NoSuchFile, FileProblem::None},
      {dir.path(), ReadResult::Failed, FileProblem::IsFolder},
      {"", ReadResult::Failed, FileProblem::EmptyName},
      {std::string("a\0b.TTL", 7), ReadResult::Failed, FileProblem::InvalidName},
  };
  for (const auto& c : cases) {
    // Both starting values are needed: with only one, a reader that always wrote that same value
    // would pass.
    for (bool foreign : {false, true}) {
      ToolTable t = test::EmptyTable();
      t.foreignFile = foreign;
      t.records[3].kind = kKindBal;
      ReadReport report;
      EXPECT_EQ(ReadToolFile(c.path, t, kDefaultCodePage, &report), c.result) << c.path;
      EXPECT_EQ(t.foreignFile, foreign) << c.path;
      EXPECT_EQ(t.records[3].kind, kKindBal) << c.path;
      EXPECT_EQ(report.failure.problem, c.problem) << c.path;
      EXPECT_EQ(report.errorLine, 0) << c.path;
    }
  }
}

TEST(ReadToolFile, UnreadablePathIsCodeTwoAndLeavesTheTableAlone) {
  test::TempDir dir;
  ToolTable t = test::EmptyTable();
  t.records[3].kind = kKindBal;
  ReadReport report;
  // A folder.
  EXPECT_EQ(ReadToolFile(dir.path(), t, kDefaultCodePage, &report), ReadResult::Failed);
  EXPECT_FALSE(report.errorText.empty());
  EXPECT_EQ(report.errorLine, 0);
  EXPECT_EQ(ReadToolFile("", t), ReadResult::Failed);
  // The existence test itself fails.
  EXPECT_EQ(ReadToolFile(std::string(5000, 'x'), t), ReadResult::Failed);
  EXPECT_EQ(t.records[3].kind, kKindBal);
}

// The same table is read into four times. Whatever the new text does not mention must go back to
// empty: the BAL of slot 0, the batch holder and the start magazine of the first text are all gone
// after the second.
TEST(ReadToolFile, ReadingClearsWhatAnEarlierFileLeft) {
  ToolTable t = test::EmptyTable();
  ReadToolText(DecodeLines("INI = MAGAZINE03\r\nARBOR/40,60\r\nMAGAZINE01 = BAL/6,20\r\n"), t);
  ASSERT_EQ(t.batchArborKind, 1);
  ReadToolText(DecodeLines("MAGAZINE02 = FLA/10,25\r\n"), t);
  EXPECT_EQ(t.records[0].kind, kKindEmpty);
  EXPECT_EQ(t.records[1].kind, kKindFla);
  EXPECT_EQ(t.batchArborKind, 0);
  EXPECT_EQ(t.batchArborD[0], 0);
  EXPECT_EQ(t.iniMagazine, 0);
  EXPECT_EQ(t.curSlot, 0);  // no start magazine: the first slot, never one outside the table
  ReadToolText(DecodeLines("INI = MAGAZINE03\r\nMAGAZINE02 = FLA/10,25\r\n"), t);
  EXPECT_EQ(t.curSlot, 2);
  // A start magazine beyond the table must not become an index, which would be 998 here; the
  // current slot falls back to 0.
  ReadToolText(DecodeLines("INI = MAGAZINE999\r\nMAGAZINE02 = FLA/10,25\r\n"), t);
  EXPECT_EQ(t.curSlot, 0);
}

// ---- outcomes the design leaves open ------------------------------------------------------------

TEST(ReadToolFile, MagazineTokenWithoutAUsableNumberDesignatesNoSlot) {
  // The number is missing, zero, one above the largest 16-bit value, too long even for 64 bits, or
  // hidden behind a letter. Each gives a warning and is no fault.
  const char* heads[] = {"MAGAZINE = ",
                         "MAGAZINE00 = ",
                         "MAGAZINE0 = ",
                         "MAGAZINE32768 = ",
                         "MAGAZINE99999999999999999999 = ",
                         "MAGAZINEX1 = "};
  for (const char* head : heads) {
    // Slot 0 is filled first so that a fall back to it, or to the magazine named before, would
    // show. All tokens up to the next usable magazine are dropped, the LENGTH on the following
    // line too, and MAGAZINE03 is then read as usual.
    auto o = ReadText(std::string("MAGAZINE01 = FLA/1,2\r\n") + head +
                      "BAL/6,20 PEN/7\r\n LENGTH/30\r\nMAGAZINE03 = FLA/3,4\r\n");
    EXPECT_EQ(o.result, ReadResult::Read) << head;
    EXPECT_EQ(o.table.records[0].kind, kKindFla) << head;  // not overwritten
    EXPECT_EQ(o.table.records[0].pen, 0) << head;
    EXPECT_EQ(o.table.records[0].lengthKind, 0) << head;
    EXPECT_EQ(o.table.records[2].kind, kKindFla) << head;
    EXPECT_TRUE(HasWarning(o.report, 2, "no magazine number")) << head;
  }
  // The largest 16-bit number is a slot, when the table is that large.
  auto big = ReadText("MAGAZINE32767 = BAL/6,20\r\n", 32767);
  // Magazine 32767 is index 32766, the last of a table made with 32767 slots.
  EXPECT_EQ(big.table.records[32766].kind, kKindBal);
}

// A minus without digits still takes up its place in the list, so the 2 after it remains the
// second value and goes to radius.
TEST(ReadToolFile, LoneMinusReadsAsZero) {
  auto o = ReadText("MAGAZINE01 = BUL/-,2,-\r\n");
  EXPECT_EQ(o.table.records[0].diameter, 0);
  EXPECT_EQ(o.table.records[0].radius, 2);
  EXPECT_EQ(o.table.records[0].cutLength, 0);
}

TEST(ReadToolFile, ValueBeyondSinglePrecisionIsTheLargestFloatWithAWarning) {
  // A one with 40 zeros, about thirty times the largest float of some 3.4e38. Holding it at the
  // limit, with its sign, keeps infinity out of the table.
  std::string huge = "1" + std::string(40, '0');
  auto o = ReadText("MAGAZINE01 = FLA/" + huge + ",-" + huge + "\r\n");
  EXPECT_EQ(o.table.records[0].diameter, FLT_MAX);
  EXPECT_EQ(o.table.records[0].cutLength, -FLT_MAX);
  EXPECT_TRUE(HasWarning(o.report, 1, "out of range"));
}

// A flag is held within 0 to 255: 300 becomes 255 and -2 becomes 0. Neither ends the list, so the
// 40 after them is still read as the third diameter.
TEST(ReadToolFile, StageFlagAbove255IsSaturatedWithAWarning) {
  auto o = ReadText("MAGAZINE01 = BAL/6,20\r\n ARBOR3/20,10,300,30,15,-2,40\r\n");
  EXPECT_EQ(o.table.records[0].arborFlag[0], 255);
  EXPECT_EQ(o.table.records[0].arborFlag[1], 0);
  EXPECT_EQ(o.table.records[0].arborD[2], 40);
  EXPECT_TRUE(HasWarning(o.report, 2, "out of range"));
}

// After "3;1" a comma should lead to the cut length. Without it the cut length is 0 and the LENGTH
// token behind is not read either, which the warning reports. In the second magazine nothing
// follows the pair, so nothing is lost and there is no warning.
TEST(ReadToolFile, AnglePairWithoutCommaTakesTheRestOfTheLine) {
  auto o = ReadText("MAGAZINE01 = TAP/1.5,3;1 LENGTH/30\r\nMAGAZINE02 = TAP/1.5,3;1\r\n");
  const ToolRecord& a = o.table.records[0];
  EXPECT_EQ(a.sideAngle, 3);
  EXPECT_EQ(a.tipWidth, 1);
  EXPECT_EQ(a.cutLength, 0);
  EXPECT_EQ(a.lengthKind, 0);
  EXPECT_TRUE(HasWarning(o.report, 1, "no comma after the angle pair"));
  EXPECT_EQ(o.table.records[1].tipWidth, 1);
  EXPECT_FALSE(HasWarning(o.report, 2, "angle pair"));
}

TEST(ReadToolFile, LineFeedOnlyLineEnds) {
  test::TempDir dir;
  std::string path = dir.Write("lf.TTL", "INI = MAGAZINE02\nMAGAZINE02 = BAL/6,20\n PEN/5\n");
  ToolTable t = test::EmptyTable();
  EXPECT_EQ(ReadToolFile(path, t), ReadResult::Read);
  EXPECT_EQ(t.records[1].kind, kKindBal);
  EXPECT_EQ(t.records[1].pen, 5);
  EXPECT_EQ(t.curSlot, 1);
}

// ---- faults of the plain algorithm that the reader mends --------------------------------------

TEST(ReadToolFile, SpacesAfterCommasKeepEveryValue) {
  // A space after a comma must not end the list of values, or the cut length, the last value of
  // both tools, would stay 0.
  auto o = ReadText("MAGAZINE01 = TAP/1.5, 3, 25\r\nMAGAZINE02 = CUT/10, 1, 4, 1, 0, 5;2, 30\r\n");
  EXPECT_EQ(o.table.records[0].cutLength, 25);
  EXPECT_EQ(o.table.records[1].cutLength, 30);
  EXPECT_EQ(o.table.records[1].tipWidth, 2);
}

TEST(ReadToolFile, PointFirstNumbers) {
  auto o = ReadText("MAGAZINE01 = BUL/.5,-.25,3\r\n");
  EXPECT_EQ(o.table.records[0].diameter, 0.5f);
  EXPECT_EQ(o.table.records[0].radius, -0.25f);
  EXPECT_EQ(o.table.records[0].cutLength, 3);
}

// The commas of the OPT-F token stand on the same line but do not belong to LIMIT. Only a comma
// right after the first value means four values, so the flags are 1 and not 64 + 1 = 65, and the
// feed values are left for their own token.
TEST(ReadToolFile, FourLimitValuesOnlyWhenACommaFollowsTheFirst) {
  auto o = ReadText("MAGAZINE01 = BAL/6,20\r\n LIMIT/50 OPT-F(A)/500,1000,800\r\n");
  const ToolRecord& r = o.table.records[0];
  EXPECT_EQ(r.limitFlags, 1);
  EXPECT_EQ(r.limitValue[0], 50);
  EXPECT_NE(r.optFeedOn[0], 0);
  EXPECT_EQ(r.optFeed[0][1], 800);
}

// The 40 of the holder is less than the 60 already in slot 0, yet it must be taken: the first
// batch diameter is not compared with anything in that slot. The tool on the line before does not
// count as a magazine either, so the holder still goes to the batch fields.
TEST(ReadToolFile, BatchHolderDoesNotDependOnSlotZero) {
  auto o = ReadText("BAL/60,20\r\nARBOR/40,60\r\n");
  EXPECT_EQ(o.table.records[0].diameter, 60);
  EXPECT_EQ(o.table.batchArborD[0], 40);
  EXPECT_EQ(o.table.batchArborH[0], 60);
}

// A second token of the same sort starts from a cleared list. If it only wrote over the first
// places, the 30 of the earlier holder would remain as a second stage and the 800 as a second
// feed.
TEST(ReadToolFile, RepeatedHolderOrFeedTokenReplacesTheFirst) {
  auto o = ReadText(
      "ARBOR/20,10,30,15\r\nARBOR/25,5\r\n"
      "MAGAZINE01 = BAL/6,20\r\n ARBOR/20,10,30,15,40,5\r\n ARBOR3/25,5,1\r\n"
      " OPT-F(A)/500,1000,800,500,1200\r\n OPT-F(A)/600\r\n");
  EXPECT_EQ(o.table.batchArborD[0], 25);
  EXPECT_EQ(o.table.batchArborD[1], 0);
  const ToolRecord& r = o.table.records[0];
  EXPECT_EQ(r.arborKind, 3);
  EXPECT_EQ(r.arborD[0], 25);
  EXPECT_EQ(r.arborFlag[0], 1);
  EXPECT_EQ(r.arborD[1], 0);
  EXPECT_EQ(r.optFeed[0][0], 600);
  EXPECT_EQ(r.optFeed[0][1], 0);
  EXPECT_EQ(r.optVol[0][0], 0);
}

// The -10 stands in a volume's place and is stored as it is. A holder list, by contrast, ends at a
// negative first diameter, so the two lists can't share one rule for where they stop.
TEST(ReadToolFile, NegativeVolumeDoesNotEndTheFeedTable) {
  auto o = ReadText("MAGAZINE01 = BAL/6,20\r\n OPT-F(A)/500,-10,800,.5,900 PEN/2\r\n");
  const ToolRecord& r = o.table.records[0];
  EXPECT_EQ(r.optVol[0][0], -10);
  EXPECT_EQ(r.optFeed[0][1], 800);
  EXPECT_EQ(r.optVol[0][1], 0.5f);
  EXPECT_EQ(r.optFeed[0][2], 900);
  EXPECT_EQ(r.pen, 2);  // a following token still ends the table
}

// While a skipped magazine is current its tokens are dropped, but INI belongs to no slot and must
// still be heeded.
TEST(ReadToolFile, StartMagazineAfterASkippedSlotIsStillRead) {
  auto o = ReadText("MAGAZINE101 = BAL/6,20\r\nINI = MAGAZINE07\r\n");
  EXPECT_EQ(o.table.iniMagazine, 7);
  EXPECT_EQ(o.table.curSlot, 6);
}

// ---- warnings -----------------------------------------------------------------------------------

TEST(ReadToolFile, WarningsCarryLineNumbersAndDoNotChangeTheResult) {
  auto o = ReadText(
      "# comment\r\n"
      "FOO = BAR\r\n"
      "MAGAZINE01 = BAL/6,20 xyz\r\n"
      "INI = MAGAZINE99999\r\n"
      "MAGAZINE01 = FLA/1,2 7\r\n");
  EXPECT_EQ(o.result, ReadResult::Read);
  EXPECT_TRUE(HasWarning(o.report, 2, "unknown keyword"));
  EXPECT_TRUE(HasWarning(o.report, 3, "rest of line ignored: \"xyz\""));
  EXPECT_TRUE(HasWarning(o.report, 4, "out of range"));
  EXPECT_TRUE(HasWarning(o.report, 5, "rest of line ignored: \"7\""));
  EXPECT_EQ(o.table.iniMagazine, 0);
  // The exact count shows that neither the comment line nor naming MAGAZINE01 a second time raises
  // a warning.
  EXPECT_EQ(o.report.warnings.size(), 4u);
}

// Every line is an unknown keyword and raises one warning. The list stops growing at its limit and
// the other 5 are only counted, so a file full of faults can't fill the memory with messages.
TEST(ReadToolFile, WarningsAreCountedBeyondTheListLimit) {
  std::string text;
  for (size_t i = 0; i < kMaxReadWarnings + 5; ++i) text += "XYZ\n";
  auto o = ReadText(text);
  EXPECT_EQ(o.report.warnings.size(), kMaxReadWarnings);
  EXPECT_EQ(o.report.moreWarnings, 5);
  EXPECT_EQ(o.result, ReadResult::Read);
}

TEST(ReadToolFile, LongWarningTextsAreCut) {
  auto o = ReadText("MAGAZINE01 = BAL/6,20 " + std::string(100000, 'x') + "\r\n");
  ASSERT_EQ(o.report.warnings.size(), 1u);
  EXPECT_LT(o.report.warnings[0].text.size(), 100u);
}

std::string Repeated(std::string_view s, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += s;
  return out;
}

// Warnings reach terminals and message boxes: an excerpt holds nothing a terminal acts on, is
// cut between characters and always ends in its closing quote.
TEST(ReadToolFile, ExcerptsAreEscapedAndCutBetweenCharacters) {
  // An excerpt holds at most 24 characters of the source, where an escaped byte counts as one
  // although it prints as four. So 23 x and a euro sign fit exactly, 23 x and two accented letters
  // lose the second and gain "...", and 30 escape bytes leave 24. The literal with 2J is split
  // because the hex escape before it would otherwise swallow the 2.
  struct Case {
    std::string rest;
    std::string excerpt;
  } cases[] = {
      {"x\x1b[31mred", "\"x\\x1b[31mred\""},
      {std::string("a\0b", 3), "\"a\\x00b\""},
      {"a\x7f\x01\x1f", "\"a\\x7f\\x01\\x1f\""},
      {"tab\there", "\"tab\\x09here\""},
      {"csi\xC2\x9B"
       "2J",
       "\"csi\\xc2\\x9b2J\""},  // U+009B, a C1 control
      {"\xC3\x89t\xC3\xA9 \xE2\x82\xAC", "\"\xC3\x89t\xC3\xA9 \xE2\x82\xAC\""},
      {std::string(23, 'x') + "\xC3\x89\xC3\x89", "\"" + std::string(23, 'x') + "\xC3\x89...\""},
      {std::string(23, 'x') + "\xE2\x82\xAC", "\"" + std::string(23, 'x') + "\xE2\x82\xAC\""},
      {std::string(30, '\x1b'), "\"" + Repeated("\\x1b", 24) + "...\""},
  };
  for (const auto& c : cases) {
    auto o = ReadText("MAGAZINE01 = BAL/6,20 " + c.rest + "\r\n");
    ASSERT_EQ(o.report.warnings.size(), 1u) << c.excerpt;
    EXPECT_EQ(o.report.warnings[0].text, "rest of line ignored: " + c.excerpt);
  }
}

// The last of several PEN tokens counts: 199999 % 1000 = 999. The length of the line matters as
// well, since a reader that called itself for each token could run out of stack here.
TEST(ReadToolFile, ManyTokensOnOneLine) {
  std::string line = "MAGAZINE01 = BAL/6,20";
  for (int i = 0; i < 200000; ++i) line += " PEN/" + std::to_string(i % 1000);
  auto o = ReadText(line + "\r\n");
  EXPECT_EQ(o.result, ReadResult::Read);
  EXPECT_EQ(o.table.records[0].pen, 199999 % 1000);
}

// ---- encodings ----------------------------------------------------------------------------------

TEST(ReadToolFile, RemembersTheEncodingOfTheFile) {
  // Names are held as UTF-8 whatever the file uses, so the encoding has to be remembered beside
  // them. Plain ASCII fits both kinds and is put down as the code page; only a name that is valid
  // UTF-8 beyond ASCII gives Utf8.
  struct Case {
    std::string bytes;
    TextEncodingKind kind;
    const char* name;
  } cases[] = {
      {"MAGAZINE01 = BAL/6,20,\"BALL\"\r\n", TextEncodingKind::CodePage, "BALL"},
      {"MAGAZINE01 = BAL/6,20,\"\x83\x7b\x81\x5b\x83\x8b\"\r\n", TextEncodingKind::CodePage,
       "\xE3\x83\x9C\xE3\x83\xBC\xE3\x83\xAB"},  // "ボール" in Shift-JIS
      {"MAGAZINE01 = BAL/6,20,\"\xE3\x83\x9C\"\r\n", TextEncodingKind::Utf8, "\xE3\x83\x9C"},
      // A lead byte before the quote is no CP932: the line is kept as bytes, U+EF81 for 0x81.
      {"MAGAZINE01 = BAL/6,20,\"\x81\"\r\n", TextEncodingKind::CodePage, "\xEE\xBE\x81"},
  };
  for (const auto& c : cases) {
    auto o = ReadText(c.bytes);
    EXPECT_EQ(o.table.fileEncoding.kind, c.kind) << c.bytes;
    EXPECT_EQ(o.table.records[0].name, c.name) << c.bytes;
  }
}

// A stray byte spoils its own line only: the reader names each such line, read or decoded first.
TEST(ReadToolFile, NamesTheLinesKeptAsBytes) {
  const std::string bytes =
      "# note \xFF\r\n"
      "MAGAZINE01 = BAL/6,20,\"\x83\x7b\x81\x5b\x83\x8b\"\r\n"  // "ボール" in Shift-JIS
      "MAGAZINE02 = BAL/6,20,\"\x83\x7b\xFF\"\r\n";
  struct Case {
    const char* what;
    bool decodedFirst;
  } cases[] = {{"bytes", false}, {"decoded lines", true}};
  for (const Case& c : cases) {
    test::ReadOutcome o;
    o.table = test::EmptyTable();
    // Runs the same bytes through both ways in, the lines decoded beforehand and the raw bytes
    // decoded while reading. Every check below holds for the two alike.
    o.result = c.decodedFirst ? ReadToolText(DecodeLines(bytes), o.table, &o.report)
                              : ReadToolBytes(bytes, o.table, kDefaultCodePage, &o.report);
    EXPECT_EQ(o.result, ReadResult::Read) << c.what;
    EXPECT_EQ(o.table.fileEncoding.kind, TextEncodingKind::CodePage) << c.what;
    EXPECT_EQ(o.table.records[0].name, "\xE3\x83\x9C\xE3\x83\xBC\xE3\x83\xAB") << c.what;
    // The first two bytes would be a valid pair in CP932, but the 0xFF spoils the whole line, so
    // each byte is kept by itself: 0x83 as U+EF83, 0x7B as the ASCII "{" and 0xFF as U+EFFF. The
    // good line before it is decoded as usual.
    EXPECT_EQ(o.table.records[1].name, "\xEE\xBE\x83{\xEE\xBF\xBF") << c.what;
    EXPECT_EQ(o.report.undecodedLines, (std::vector<long>{1, 3})) << c.what;
    ASSERT_EQ(o.report.warnings.size(), 2u) << c.what;
    EXPECT_EQ(o.report.warnings[0].line, 1) << c.what;
    EXPECT_EQ(o.report.warnings[0].text, "line is not valid CP932; kept as bytes") << c.what;
    EXPECT_TRUE(HasWarning(o.report, 3, "kept as bytes")) << c.what;
  }
}

}  // namespace
}  // namespace pelkano
