/*
 * Checks how message definition text is turned into tables and how a section and key find their
 * text. The MessageTables tests pass text straight to Load, while the LoadMsgFile tests go through
 * files in a temporary folder and also check the result: 0 for loaded, 1 for missing, 2 for
 * present but unreadable. GetMsg gives an empty text for what it cannot find, so a lookup has to
 * be compared with the text expected.
 */
#include "texts/messages.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/temp_dir.h"

namespace pelkano {
namespace {

MessageTables Load(const std::string& text) {
  MessageTables t;
  t.Load(DecodeLines(text));
  return t;
}

// Quotes keep the outer blanks of a value, and ## starts a remark even between quotes. MSG4 is
// therefore cut at ##, and the opening quote and the blank left over go as well, which gives
// "quoted".
TEST(MessageTables, CleansValues) {
  MessageTables t = Load(
      "[FRMLIST]\r\n"
      "Text1=\"  Tool  \"\r\n"
      "Text2=  plain words  \r\n"
      "[MSG]\r\n"
      "MSG3=Read error ## old text\r\n"
      "MSG4=\"quoted ## cut\" \r\n"
      "MSG5=\"left only\r\n");
  EXPECT_EQ(t.GetMsg("frmList", "Text1"), "  Tool  ");
  EXPECT_EQ(t.GetMsg("frmList", "Text2"), "plain words");
  EXPECT_EQ(t.GetMsg("MSG", "MSG3"), "Read error");
  EXPECT_EQ(t.GetMsg("MSG", "MSG4"), "quoted");
  EXPECT_EQ(t.GetMsg("MSG", "MSG5"), "left only");
}

// Within a table just the number counts, so MSG1 in [FRMLIST] fills entry 1 and Text1 finds it.
// The lines before any section and those in [Config] belong to no table and must not reach that
// entry.
TEST(MessageTables, SectionChoosesTheTableNotTheKeyLetters) {
  MessageTables t = Load(
      "Text1=before any section\r\n"
      "[Config]\r\nVersion=1.70\r\nText1=config\r\n"
      "[FRMLIST]\r\nText0=zero\r\nMSG1=first\r\nStr2=second\r\n"
      "[String]\r\nStr5=BUL\r\n"
      "[frmEditor]\r\nText9=editor\r\n");
  EXPECT_EQ(t.GetMsg("frmList", "Text1"), "first");
  EXPECT_EQ(t.GetMsg("frmList", "MSG1"), "first");
  EXPECT_EQ(t.GetMsg("FRMLIST", "Text0"), "zero");
  EXPECT_EQ(t.GetMsg("frmList", "Str2"), "second");
  EXPECT_EQ(t.GetMsg("Config", "Text1"), "");
  EXPECT_EQ(t.GetMsg("String", "Str5"), "BUL");
  // Str5 has no sub-texts, so asking for sub-text 2 falls back to the entry's own text. An entry
  // that has some gives an empty text for a number it lacks, as Text51-4 shows in the next test.
  EXPECT_EQ(t.GetMsg("String", "Str5-2"), "BUL");
  EXPECT_EQ(t.GetMsg("FRMEDITOR", "text9"), "editor");
  EXPECT_EQ(t.LargestNumber(1), 2);
}

TEST(MessageTables, SubTexts) {
  MessageTables t = Load(
      "[FRMEDITOR]\r\n"
      "Text51=A\r\nText51-2=B\r\nText51-3=C\r\n"
      "[MSG]\r\n"
      "MSG15-1=Delete\r\nMSG15-2=tool\r\nMSG15-3=?\r\n"
      "MSG9-x=ignored\r\n");
  const MsgEntry* e = t.Entry(3, 51);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->text, "A");
  // Each pair is a sub-text number and its index for SubText: 2:0 puts sub-text 2 at index 0.
  // Sub-text 1 is the entry's own text and is not listed.
  EXPECT_EQ(e->subList, "2:0,3:1,");
  EXPECT_EQ(*t.SubText(0), "B");
  EXPECT_EQ(*t.SubText(1), "C");
  EXPECT_EQ(t.GetMsg("frmEditor", "Text51-1"), "A");
  EXPECT_EQ(t.GetMsg("frmEditor", "Text51-3"), "C");
  EXPECT_EQ(t.GetMsg("frmEditor", "Text51-4"), "");
  EXPECT_EQ(t.GetMsg("msg", "msg15-2"), t.GetMsg("MSG", "MSG15-2"));
  EXPECT_EQ(t.GetMsg("MSG", "MSG15-1") + t.GetMsg("MSG", "MSG15-3"), "Delete?");
  // The line for number 9 has no number after its dash and is dropped as a whole, so the plain key
  // finds nothing either.
  EXPECT_EQ(t.GetMsg("MSG", "MSG9"), "");
}

TEST(MessageTables, FirstMatchingPairOfASubListWins) {
  // Sub-text 12 stored first (k = 0), then 2 (k = 1): the list reads 12:0,2:1.
  MessageTables t = Load("[FRMLIST]\r\nText4-12=twelve\r\nText4-2=two\r\n");
  EXPECT_EQ(t.Entry(1, 4)->subList, "12:0,2:1,");
  // The whole number has to match. A plain search for "2:" would hit the end of "12:0" and return
  // "twelve".
  EXPECT_EQ(t.GetMsg("frmList", "Text4-2"), "two");
  EXPECT_EQ(t.GetMsg("frmList", "Text4-12"), "twelve");
}

TEST(MessageTables, LaterLinesOverwriteAndMalformedKeysGiveEmpty) {
  MessageTables t = Load(
      "[MSG]\r\nMSG1=old\r\nMSG1=new\r\nMSGx=bad\r\nFOO1=no marker\r\nMSG=\r\n"
      "MSG99999=far beyond the line count\r\n");
  EXPECT_EQ(t.GetMsg("MSG", "MSG1"), "new");
  EXPECT_EQ(t.GetMsg("MSG", "MSG99999"), "far beyond the line count");
  // The keys fail for different reasons: MSGx has no number, FOO1 and TEX1 no known marker,
  // Nowhere no table, MSG2 no entry, and MSG-1 a sub-number without an entry number.
  struct Case {
    const char* section;
    const char* key;
  } empty[] = {{"MSG", "MSGx"}, {"MSG", "FOO1"}, {"MSG", "TEX1"},  {"Nowhere", "MSG1"},
               {"MSG", "MSG2"}, {"MSG", ""},     {"MSG", "MSG-1"}, {"", ""}};
  for (const auto& c : empty) EXPECT_EQ(t.GetMsg(c.section, c.key), "") << c.key;
}

TEST(LoadMsgFile, MissingFileLeavesTheTables) {
  test::TempDir dir;
  MessageTables t = Load("[MSG]\r\nMSG1=kept\r\n");
  // The tables are filled beforehand, so a load that emptied them before opening the file would be
  // noticed.
  EXPECT_EQ(LoadMsgFile(dir.File("none.msg"), t), 1);
  EXPECT_EQ(t.GetMsg("MSG", "MSG1"), "kept");
}

// Something by the name that cannot be read as a file is no loaded text file, and the tables
// stay as they were.
TEST(LoadMsgFile, UnreadableFileIsAFailureOfItsOwn) {
  test::TempDir dir;
  ::mkdir(dir.File("folder.msg").c_str(), 0755);
  // Reading the process's own memory from offset 0 fails, whoever runs the test.
  ASSERT_EQ(::symlink("/proc/self/mem", dir.File("unreadable.msg").c_str()), 0);
  for (const char* name : {"folder.msg", "unreadable.msg"}) {
    MessageTables t;
    // Each round starts with a good load, so the failing one has a text it could destroy.
    ASSERT_EQ(LoadMsgFile(dir.Write("a.msg", "[MSG]\r\nMSG1=a\r\n"), t), 0);
    EXPECT_EQ(LoadMsgFile(dir.File(name), t), 2) << name;
    EXPECT_EQ(t.GetMsg("MSG", "MSG1"), "a") << name;
  }
}

TEST(LoadMsgFile, StrayByteLeavesTheOtherLinesReadable) {
  test::TempDir dir;
  MessageTables t;
  // The 0xFF in Str51 does not decode. The lines on both sides of it must still be read as
  // Shift-JIS and come out as UTF-8; what becomes of Str51 itself is left open.
  ASSERT_EQ(LoadMsgFile(dir.Write("sjis.msg",
                                  "[STRING]\r\nStr50=\x8D\x48\x8B\xEF\r\nStr51=x\xFF\r\n"
                                  "Str52=\x83\x7b\x81\x5b\x83\x8b\r\n"),
                        t),
            0);
  EXPECT_EQ(t.GetMsg("String", "Str50"), "\xE5\xB7\xA5\xE5\x85\xB7");
  EXPECT_EQ(t.GetMsg("String", "Str52"), "\xE3\x83\x9C\xE3\x83\xBC\xE3\x83\xAB");
}

TEST(LoadMsgFile, SecondFileReplacesAllTexts) {
  test::TempDir dir;
  MessageTables t;
  ASSERT_EQ(LoadMsgFile(dir.Write("a.msg", "[MSG]\r\nMSG1=a\r\nMSG2=b\r\n"), t), 0);
  ASSERT_EQ(LoadMsgFile(dir.Write("b.msg", "[MSG]\r\nMSG2=c\r\n"), t), 0);
  // The second file does not mention MSG1, and its text is gone: loading replaces the tables and
  // does not merge into them.
  EXPECT_EQ(t.GetMsg("MSG", "MSG1"), "");
  EXPECT_EQ(t.GetMsg("MSG", "MSG2"), "c");
}

TEST(LoadMsgFile, ReadsAtMostTenThousandAndOneLines) {
  test::TempDir dir;
  std::string text = "[MSG]\r\n";
  for (int i = 1; i < 10000; ++i) text += "\r\n";
  text += "MSG1=last line read\r\nMSG2=beyond the limit\r\n";  // lines 10001 and 10002
  MessageTables t;
  ASSERT_EQ(LoadMsgFile(dir.Write("big.msg", text), t), 0);
  EXPECT_EQ(t.GetMsg("MSG", "MSG1"), "last line read");
  EXPECT_EQ(t.GetMsg("MSG", "MSG2"), "");
}

// No encoding is passed to LoadMsgFile, so it has to be found from the bytes of each file. GetMsg
// gives UTF-8 in both cases.
TEST(LoadMsgFile, ReadsShiftJisAndUtf8) {
  test::TempDir dir;
  MessageTables t;
  ASSERT_EQ(LoadMsgFile(dir.Write("sjis.msg", "[STRING]\r\nStr50=\x8D\x48\x8B\xEF\r\n"), t), 0);
  EXPECT_EQ(t.GetMsg("String", "Str50"), "\xE5\xB7\xA5\xE5\x85\xB7");
  ASSERT_EQ(LoadMsgFile(dir.Write("utf8.msg", "[STRING]\r\nStr50=\xE5\xB7\xA5\r\n"), t), 0);
  EXPECT_EQ(t.GetMsg("String", "Str50"), "\xE5\xB7\xA5");
}

TEST(LoadStringTables, CopiesTheKindTexts) {
  MessageTables t = Load(
      "[STRING]\r\nStr0=-\r\nStr1=CUT\r\nStr9=RAD\r\nStr15=T-T\r\nStr10=none\r\nStr13=flag\r\n"
      "Str20=straight\r\nStr21=taper\r\n");
  // The kind keywords have a gap in their numbers: Str0 to Str9 go to places 0 to 9, but Str15
  // goes to place 10, because Str10 to Str13 are the arbor texts. Str20 and Str21 are the stage
  // texts.
  KindTexts k = LoadStringTables(t);
  EXPECT_EQ(k.kindKeyword[0], "-");
  EXPECT_EQ(k.kindKeyword[1], "CUT");
  EXPECT_EQ(k.kindKeyword[9], "RAD");
  EXPECT_EQ(k.kindKeyword[10], "T-T");
  EXPECT_EQ(k.arborKindText[0], "none");
  EXPECT_EQ(k.arborKindText[3], "flag");
  EXPECT_EQ(k.stageTypeText[1], "taper");
}

}  // namespace
}  // namespace pelkano
