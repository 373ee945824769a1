// Tools as clipboard text: the file's lines of some slots, and the tools read back from a text.
#include "toolfile/tools_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolfile_fixture.h"

namespace pelkano {
namespace {

using Lines = std::vector<std::string>;

// Spelled out as UTF-8 bytes, three to a character, so the tests do not depend on how the compiler
// reads the source.
const std::string kBoru = "\xE3\x83\x9C\xE3\x83\xBC\xE3\x83\xAB";  // "ボール"

// Fields other than the kind keep their defaults, which is why the expected lines below read
// FLA/0,0 or BAL/0,0.
ToolRecord Tool(int16_t kind) {
  ToolRecord r;
  r.kind = kind;
  return r;
}

// Every kind, length form, holder, feed area and limit form, each field with a value the file
// writes, so that the record reads back as it is.
ToolTable VariedTable(TextEncodingKind encoding) {
  // Kind k goes into slot k * 5 + 1, so the slots between stay unused and the table must reach
  // past the last kind's slot.
  ToolTable t = test::EmptyTable(60);
  t.fileEncoding.kind = encoding;
  const uint8_t limits[] = {0, 1, 2, 129, 130, 194, 65};
  for (int k = 0; k < kKindCount; ++k) {
    ToolRecord& r = t.records[static_cast<size_t>(k * 5 + 1)];
    r = Tool(static_cast<int16_t>(k));
    // Neighbouring fields get different values, so a swapped pair shows up: kind 3 gets 3.5, 4.5
    // and so on. Halves are exact both as floats and as decimals, so the comparison after reading
    // can be exact.
    const float base = static_cast<float>(k) + 0.5f;
    const auto& kind = toolfile::KindLayouts()[static_cast<size_t>(k)];
    for (size_t i = 0; i < kind.count; ++i) {
      // A null entry in the layout stands for the side angle with its tip width. The angle has to
      // be positive here, because the writer drops the tip width otherwise and the record would
      // not read back equal.
      if (kind.fields[i]) {
        r.*kind.fields[i] = base + static_cast<float>(i);
      } else {
        r.sideAngle = 5;
        r.tipWidth = 0.25f;
      }
    }
    r.lengthKind = static_cast<int16_t>(k % 4);
    if (r.lengthKind > 0) {
      // Length kind 0 means no length line and has no layout, hence the - 1: kind 2 takes
      // LengthLayouts()[1].
      const auto& length = toolfile::LengthLayouts()[static_cast<size_t>(r.lengthKind - 1)];
      for (size_t i = 0; i < length.count; ++i) r.*length.fields[i] = 30 + static_cast<float>(i);
    }
    r.arborKind = static_cast<int16_t>(k % 4);
    if (r.arborKind > 0) {
      for (size_t i = 0; i < 3; ++i) {
        // The diameters rise (20, 25, 30) because a falling one ends the holder line and the later
        // stages would be lost.
        r.arborD[i] = 20 + 5 * static_cast<float>(i);
        r.arborH[i] = 10;
        // Flags are written for holder kind 3 alone. Set on another kind they would vanish from
        // the text and the records would differ.
        if (r.arborKind == 3) r.arborFlag[i] = static_cast<uint8_t>(i % 2);
      }
    }
    const size_t area = static_cast<size_t>(k) % kFeedAreas;
    r.optFeedOn[area] = 1;
    // Rising feeds keep the line going. The two volumes are written between the three feeds,
    // giving 500,1000,800,250.5,1200.
    r.optFeed[area] = {500, 800, 1200};
    r.optVol[area] = {1000, 250.5f};
    r.limitFlags = limits[static_cast<size_t>(k) % std::size(limits)];
    if (r.limitFlags != 0) r.limitValue[0] = 50;
    // With the four-value bit set the single 50 is replaced by four distinct values, so their
    // order is tested too.
    if ((r.limitFlags & kLimitFourValues) != 0) r.limitValue = {1, 2, 3, 4};
    r.pen = static_cast<int16_t>(k);
    r.shiftOn = k % 2;
    // The value stays 0 when the shift is off, since no SHIFT line would carry it.
    r.shift = k % 2 ? -1.25f : 0;
    // The third form puts a comma and a slash inside the quotes, where they must not be taken for
    // separators.
    r.name = k % 3 == 0 ? "" : k % 3 == 1 ? kBoru + " " + std::to_string(k) : "Tool, a/b";
    if (k % 2 == 0) r.comments = {"# " + kBoru, "#"};
  }
  return t;
}

// Slots count from 0. Unused ones are included on purpose, as FormatToolsText has to pass over
// them.
std::vector<int> AllSlots(const ToolTable& t) {
  std::vector<int> slots;
  for (int s = 0; s < t.magazineMax(); ++s) slots.push_back(s);
  return slots;
}

// Each pass removes the CR of the first pair found and searches again until no pair is left. A CR
// without an LF after it stays.
std::string WithLf(std::string text) {
  for (size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 1);
  return text;
}

TEST(ToolsText, ReadsBackAsTheRecordsItWasMadeOf) {
  for (TextEncodingKind encoding : {TextEncodingKind::Utf8, TextEncodingKind::CodePage}) {
    const ToolTable t = VariedTable(encoding);
    std::vector<WriteNote> notes;
    const std::string text = FormatToolsText(t, AllSlots(t), ToolWriteOptions{}, &notes);
    EXPECT_TRUE(notes.empty());
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_NE(text.find(kBoru), std::string::npos);  // UTF-8 whatever the file's encoding
    const ToolsFromText back = ReadToolsText(text);
    EXPECT_EQ(back.result, ReadResult::Read);
    EXPECT_TRUE(back.report.warnings.empty());
    ASSERT_EQ(back.tools.size(), static_cast<size_t>(kKindCount));
    for (int k = 0; k < kKindCount; ++k) {
      // Slots count from 0 and magazines from 1, so slot k * 5 + 1 comes back as magazine k * 5 +
      // 2.
      const auto& [magazine, record] = back.tools[static_cast<size_t>(k)];
      EXPECT_EQ(magazine, k * 5 + 2);
      EXPECT_EQ(record, t.records[static_cast<size_t>(k * 5 + 1)]) << "kind " << k;
    }
    // CR LF reads as LF does.
    std::string crlfText;
    for (char c : text) crlfText += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const ToolsFromText crlf = ReadToolsText(crlfText);
    ASSERT_EQ(crlf.tools.size(), back.tools.size());
    for (size_t i = 0; i < back.tools.size(); ++i) EXPECT_EQ(crlf.tools[i], back.tools[i]);
  }
}

// The text is the file's own lines of those slots, with LF for CR LF.
TEST(ToolsText, IsTheFilesLinesOfTheSlots) {
  ToolTable t = VariedTable(TextEncodingKind::Utf8);
  const std::string file = test::Written(t);
  const std::string head = "edited with Pelkano   *******V1.70********\r\nINI = MAGAZINE00\r\n";
  // Without this check a missing header would make the substr below start at a meaningless
  // position.
  ASSERT_NE(file.find(head), std::string::npos);
  const std::string body = file.substr(file.find(head) + head.size());
  const KindTexts kinds = test::CodeKinds();
  EXPECT_EQ(FormatToolsText(t, AllSlots(t), {&kinds, "Tool definition", 0}), WithLf(body));
  // The file's comments and its batch arbor are no tool's.
  t.leadingComments = {"# file"};
  t.trailingComments = {"# end"};
  t.batchArborKind = 1;
  t.batchArborD[0] = 40;
  EXPECT_EQ(FormatToolsText(t, AllSlots(t), {&kinds, "Tool definition", 0}), WithLf(body));
}

TEST(ToolsText, SlotsInAscendingOrderEachOnce) {
  ToolTable t = test::EmptyTable(10);
  t.records[2] = Tool(kKindFla);
  t.records[2].comments = {"# three"};
  t.records[7] = Tool(kKindBal);
  t.records[7].pen = 4;
  // Slots 7 and 2 are given twice and out of order, 500 and -1 lie outside the table, and 3 is
  // unused. What remains is 2 and then 7, written as MAGAZINE03 and MAGAZINE08.
  const std::vector<int> slots = {7, 2, 7, 500, 3, -1, 2};
  EXPECT_EQ(FormatToolsText(t, slots, ToolWriteOptions{}),
            "# three\nMAGAZINE03 = FLA/0,0\nMAGAZINE08 = BAL/0,0\n             PEN/4\n");
  // Nothing used: no text at all.
  const std::vector<int> unused = {0, 3, 10};
  EXPECT_EQ(FormatToolsText(t, unused, ToolWriteOptions{}), "");
  EXPECT_EQ(FormatToolsText(t, {}, ToolWriteOptions{}), "");
}

// The copy goes on without the tools it cannot hold, and says which.
TEST(ToolsText, LeavesOutWhatTheFormatCannotHoldWithNotes) {
  ToolTable t = test::EmptyTable(10);
  t.records[0] = Tool(kKindBal);
  t.records[0].name = "say \"hi\"";
  t.records[1] = Tool(kKindFla);
  // A bad comment costs just that comment: "# ok" and the tool stay. A bad name, as in slots 0 and
  // 2, costs the whole tool, whereas WriteToolFile refuses the whole file for it.
  t.records[1].comments = {"# ok", "no comment"};
  t.records[2] = Tool(kKindCut);
  t.records[2].name = "two\nlines";
  t.records[3] = Tool(12);
  std::vector<WriteNote> notes;
  const std::vector<int> slots = {0, 1, 2, 3};
  EXPECT_EQ(FormatToolsText(t, slots, ToolWriteOptions{}, &notes), "# ok\nMAGAZINE02 = FLA/0,0\n");
  ASSERT_EQ(notes.size(), 4u);
  EXPECT_EQ(notes[0].kind, WriteNoteKind::NameLeftOut);
  EXPECT_EQ(notes[0].magazine, 1);
  EXPECT_EQ(notes[1].kind, WriteNoteKind::CommentLeftOut);
  EXPECT_EQ(notes[1].magazine, 2);
  EXPECT_EQ(notes[2].kind, WriteNoteKind::NameLeftOut);
  EXPECT_EQ(notes[2].magazine, 3);
  EXPECT_EQ(notes[3].kind, WriteNoteKind::MagazineLeftOut);
  EXPECT_EQ(notes[3].magazine, 4);
  // Without a place for notes the text is the same.
  EXPECT_EQ(FormatToolsText(t, slots, ToolWriteOptions{}), "# ok\nMAGAZINE02 = FLA/0,0\n");
}

TEST(ToolsText, ToolsAreTheMagazinesTheTextNamesInAscendingOrder) {
  const ToolsFromText o = ReadToolsText(
      "MAGAZINE09 = BAL/6,20\n"
      "# two\n"
      "MAGAZINE02 = FLA/10,25\n"
      "MAGAZINE30000 = KEG/1,5,\"far\"\n"
      "MAGAZINE04 =\n"  // no kind: no tool
      "             LENGTH/30\n"
      "MAGAZINE02 = PEN/3\n"
      "MAGAZINE0 = CUT/1\n"  // no slot: skipped as in a file
      "             PEN/9\n");
  EXPECT_EQ(o.result, ReadResult::Read);
  ASSERT_EQ(o.tools.size(), 3u);
  EXPECT_EQ(o.tools[0].first, 2);
  EXPECT_EQ(o.tools[0].second.kind, kKindFla);
  EXPECT_EQ(o.tools[0].second.pen, 3);
  EXPECT_EQ(o.tools[0].second.comments, Lines{"# two"});
  EXPECT_EQ(o.tools[1].first, 9);
  // The PEN/9 under MAGAZINE0 is skipped with its magazine. It reaches neither this tool nor
  // magazine 2, which keeps its 3.
  EXPECT_EQ(o.tools[1].second.pen, 0);
  EXPECT_EQ(o.tools[2].first, 30000);
  EXPECT_EQ(o.tools[2].second.name, "far");
  EXPECT_TRUE(test::HasWarning(o.report, 8, "no magazine number"));
}

TEST(ToolsText, ATextWithoutMagazineIsOneToolOfMagazineZero) {
  // Magazine 0 tells the caller that the text named no place for the tool. The comment after the
  // tool's last line is not counted as the tool's.
  const ToolsFromText o =
      ReadToolsText("# my ball\r\nBAL/6,20,\"B6\"\r\n LENGTH/30\r\n# after\r\n");
  EXPECT_EQ(o.result, ReadResult::Read);
  ASSERT_EQ(o.tools.size(), 1u);
  EXPECT_EQ(o.tools[0].first, 0);
  const ToolRecord& r = o.tools[0].second;
  EXPECT_EQ(r.kind, kKindBal);
  EXPECT_EQ(r.diameter, 6);
  EXPECT_EQ(r.name, "B6");
  EXPECT_EQ(r.lengthKind, 1);
  EXPECT_EQ(r.comments, Lines{"# my ball"});
  // Without a kind it is no tool.
  EXPECT_TRUE(ReadToolsText("LENGTH/30\nPEN/2\n").tools.empty());
  // Ahead of a MAGAZINE token the tokens are magazine 1's, as in a file.
  const ToolsFromText ahead = ReadToolsText("BAL/6,20\nMAGAZINE01 = PEN/2\nMAGAZINE03 = FLA/1,2\n");
  ASSERT_EQ(ahead.tools.size(), 2u);
  EXPECT_EQ(ahead.tools[0].first, 1);
  EXPECT_EQ(ahead.tools[0].second.kind, kKindBal);
  // The kind from the first line and the pen from MAGAZINE01 end up in one record.
  EXPECT_EQ(ahead.tools[0].second.pen, 2);
  EXPECT_EQ(ahead.tools[1].first, 3);
}

TEST(ToolsText, StartMagazineBatchArborAndHeaderAreIgnored) {
  // ARBOR ahead of the first MAGAZINE is the batch holder, so unlike the BAL of the test above it
  // does not become part of magazine 1.
  const ToolsFromText o = ReadToolsText(
      "\xEF\xBB\xBF#********************   Tool definition         ********************\n"
      "#********************     edited with Pelkano   *******V1.70********\n"
      "# the shop's\n"
      "INI = MAGAZINE05\n"
      "ARBOR/40,60\n"
      "MAGAZINE03 = FLA/1,2\n");
  EXPECT_EQ(o.result, ReadResult::Read);
  ASSERT_EQ(o.tools.size(), 1u);
  EXPECT_EQ(o.tools[0].first, 3);
  ToolRecord expected = Tool(kKindFla);
  expected.diameter = 1;
  expected.cutLength = 2;
  // Comparing the whole record also catches a holder or comment that slipped into the tool.
  EXPECT_EQ(o.tools[0].second, expected);  // no holder, no comment
}

TEST(ToolsText, AFormatErrorGivesNoTools) {
  // The first line is valid, yet its tool is dropped as well, so a caller does not paste half a
  // text.
  const ToolsFromText o = ReadToolsText("MAGAZINE01 = BAL/6,20\nMAGAZINE02 = FLA 1,2\n");
  EXPECT_EQ(o.result, ReadResult::Failed);
  EXPECT_TRUE(o.tools.empty());
  EXPECT_EQ(o.report.errorLine, 2);
  // Columns count from 1 and the error points at the keyword: "MAGAZINE02 = " takes 13 characters,
  // so FLA begins at 14.
  EXPECT_EQ(o.report.errorColumn, 14);
  EXPECT_NE(o.report.errorText.find("\"/\" missing after FLA"), std::string::npos);
}

TEST(ToolsText, EmptyTextsGiveNoTools) {
  for (const char* text : {"", "\n\n", "# only a comment\n", "   \r\n"}) {
    const ToolsFromText o = ReadToolsText(text);
    // A text without tools counts as read, so callers have to look at the tools and not just at
    // the result.
    EXPECT_EQ(o.result, ReadResult::Read) << text;
    EXPECT_TRUE(o.tools.empty()) << text;
    EXPECT_TRUE(o.report.warnings.empty()) << text;
  }
}

}  // namespace
}  // namespace pelkano
