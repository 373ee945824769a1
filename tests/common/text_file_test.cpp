#include "common/text_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "support/temp_dir.h"

namespace pelkano {
namespace {

using test::TempDir;


// "工具" in Shift-JIS (CP932), a backslash, a tilde and the half-width katakana "ｱ".
const std::string kSjisBytes = "[STRING]\r\nStr1=\x8D\x48\x8B\xEF C:\\dir ~ \xB1\r\n";
const std::string kSjisUtf8Line = "Str1=\xE5\xB7\xA5\xE5\x85\xB7 C:\\dir ~ \xEF\xBD\xB1";

TEST(DecodeLines, ChoosesTheEncodingByContent) {
  struct Case {
    std::string bytes;
    TextEncodingKind kind;
    bool bom;
  } cases[] = {
      {"plain ascii\r\n", TextEncodingKind::CodePage, false},
      {"caf\xC3\xA9\r\n", TextEncodingKind::Utf8, false},
      {"\xEF\xBB\xBFkey=1\r\n", TextEncodingKind::Utf8, true},
      {kSjisBytes, TextEncodingKind::CodePage, false},
      // 0x80 alone is neither UTF-8 nor CP932: every byte is kept through Latin-1.
      {"x\x80y\r\n", TextEncodingKind::Latin1, false},
      // A trailing lone lead byte is not CP932 either.
      {"abc\x82", TextEncodingKind::Latin1, false},
  };
  for (const auto& c : cases) {
    DecodedText t = DecodeLines(c.bytes);
    EXPECT_EQ(t.encoding.kind, c.kind) << c.bytes;
    EXPECT_EQ(t.encoding.bom, c.bom) << c.bytes;
  }
  EXPECT_EQ(DecodeLines(kSjisBytes).lines.at(1), kSjisUtf8Line);
}

TEST(DecodeLines, SplitsAtLineFeedsWithOrWithoutCarriageReturn) {
  DecodedText t = DecodeLines("a\r\nb\nc\r\n\r\nlast");
  EXPECT_EQ(t.lines, (std::vector<std::string>{"a", "b", "c", "", "last"}));
  EXPECT_EQ(DecodeLines("a\r\n").lines, (std::vector<std::string>{"a"}));
  EXPECT_TRUE(DecodeLines("").lines.empty());
  EXPECT_EQ(DecodeLines("1\n2\n3\n4\n", kDefaultCodePage, 2).lines.size(), 2u);
}

// Each encoding's lines, decoded one by one as they are read.
TEST(DecodeLines, DecodesEveryLineOfEachEncoding) {
  struct Case {
    std::string bytes;
    std::string codePage;
    TextEncodingKind kind;
    std::vector<std::string> lines;
  } cases[] = {
      {kSjisBytes, kDefaultCodePage, TextEncodingKind::CodePage, {"[STRING]", kSjisUtf8Line}},
      {"caf\xC3\xA9\r\n\xE5\xB7\xA5\r\n", kDefaultCodePage, TextEncodingKind::Utf8,
       {"caf\xC3\xA9", "\xE5\xB7\xA5"}},
      {"x\x80y\r\nz\xFF\r\nplain", kDefaultCodePage, TextEncodingKind::Latin1,
       {"x\xC2\x80y", "z\xC3\xBF", "plain"}},
      {"caf\xE9\r\n\x80\r\n", "CP1252", TextEncodingKind::CodePage,
       {"caf\xC3\xA9", "\xE2\x82\xAC"}},
      // A code page with wide units is decoded whole, then split.
      {std::string("\xE9\0\r\0\n\0b\0", 8), "UTF-16LE", TextEncodingKind::CodePage,
       {"\xC3\xA9", "b"}},
  };
  for (const Case& c : cases) {
    DecodedText t = DecodeLines(c.bytes, c.codePage);
    EXPECT_EQ(t.encoding.kind, c.kind) << c.bytes;
    EXPECT_EQ(t.lines, c.lines) << c.bytes;
  }
}

TEST(LineDecoder, RefusesWhatTheCodePageCannotReadExactly) {
  LineDecoder sjis(TextEncoding{});
  std::string out;
  EXPECT_FALSE(sjis.Decode("x\x80y", out));   // no such character
  EXPECT_FALSE(sjis.Decode("abc\x82", out));  // a lead byte without its trail
  EXPECT_TRUE(sjis.Decode("\x8D\x48", out));
  EXPECT_EQ(out, "\xE5\xB7\xA5");
  LineDecoder utf8(TextEncoding{TextEncodingKind::Utf8, kDefaultCodePage, false});
  EXPECT_FALSE(utf8.Decode("\xC3", out));
}

TEST(LineDecoder, TellsCodePagesThatReadAsciiOtherwise) {
  struct Case {
    const char* codePage;
    bool keepsAscii;
  } cases[] = {{"CP932", true}, {"CP1252", true}, {"UTF-16LE", false},
               {"ISO-2022-JP", false}, {"UTF-7", false}, {"no such code page", false}};
  for (const Case& c : cases) {
    LineDecoder d(TextEncoding{TextEncodingKind::CodePage, c.codePage, false});
    EXPECT_EQ(d.keepsAscii(), c.keepsAscii) << c.codePage;
  }
}

TEST(TextFile, RoundTripsEveryEncodingByteForByte) {
  TempDir dir;
  const std::string files[] = {
      kSjisBytes,
      "[FRMLIST]\r\nText1=\xE5\xB7\xA5\xE5\x85\xB7\r\n",
      "\xEF\xBB\xBF[FRMLIST]\r\nText1=caf\xC3\xA9\r\n",
      "odd \x80\xFF bytes\r\n",
  };
  int n = 0;
  for (const auto& bytes : files) {
    std::string path = dir.Write("f" + std::to_string(n++) + ".txt", bytes);
    TextReadResult r = ReadTextFile(path);
    ASSERT_EQ(r.status, ReadStatus::Ok);
    WriteResult w = WriteTextFile(path, r.text.lines, r.text.encoding);
    ASSERT_TRUE(w.ok) << w.error;
    EXPECT_EQ(test::ReadAll(path), bytes);
  }
}

TEST(TextFile, WritesCrLfEvenWhenReadWithLineFeeds) {
  TempDir dir;
  std::string path = dir.Write("lf.txt", "a\nb\n");
  TextReadResult r = ReadTextFile(path);
  ASSERT_TRUE(WriteTextFile(path, r.text.lines, r.text.encoding).ok);
  EXPECT_EQ(test::ReadAll(path), "a\r\nb\r\n");
}

TEST(EncodeLines, RefusesTextTheEncodingCannotHold) {
  TextEncoding sjis;  // CP932
  TextEncoding latin1{TextEncodingKind::Latin1, kDefaultCodePage, false};
  // "€" is not in Latin-1; the emoji is not in CP932; an invalid UTF-8 byte is never written.
  EXPECT_FALSE(EncodeText("\xE2\x82\xAC", latin1));
  EXPECT_FALSE(EncodeText("\xF0\x9F\x98\x80", sjis));
  EXPECT_FALSE(EncodeText("bad \xFF", TextEncoding{TextEncodingKind::Utf8, "", false}));
  EncodeResult r = EncodeLines({"ok", "tool \xF0\x9F\x98\x80", "ok"}, sjis);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.badLine, 1);
  EXPECT_TRUE(r.bytes.empty());
  EXPECT_EQ(*EncodeText("\xE5\xB7\xA5", sjis), "\x8D\x48");
}

TEST(WriteFileAtomic, FailureLeavesTheOldFileAndNoLeftovers) {
  TempDir dir;
  std::string path = dir.Write("keep.txt", "old");
  // A name that cannot be encoded stops the write before the file is touched.
  WriteResult bad = WriteTextFile(path, {"\xF0\x9F\x98\x80"}, TextEncoding{});
  EXPECT_FALSE(bad.ok);
  EXPECT_EQ(bad.badLine, 0);
  EXPECT_EQ(dir.Read("keep.txt"), "old");

  EXPECT_FALSE(WriteFileAtomic(dir.File("missing/x.txt"), "new").ok);
  ::mkdir(dir.File("adir").c_str(), 0755);
  EXPECT_FALSE(WriteFileAtomic(dir.File("adir"), "new").ok);
  EXPECT_TRUE(DirExists(dir.File("adir")));

  ASSERT_TRUE(WriteFileAtomic(path, "new").ok);
  EXPECT_EQ(dir.Read("keep.txt"), "new");
  // No temporary file is left behind by the failed or the successful writes.
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"adir", "keep.txt"}));
}

TEST(WriteFileAtomic, KeepsThePermissionBits) {
  TempDir dir;
  std::string path = dir.Write("mode.txt", "x");
  ::chmod(path.c_str(), 0640);
  ASSERT_TRUE(WriteFileAtomic(path, "y").ok);
  struct stat st {};
  ::stat(path.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(ReadTextFile, MissingFileIsNotFound) {
  TempDir dir;
  EXPECT_EQ(ReadTextFile(dir.File("none.txt")).status, ReadStatus::NotFound);
  EXPECT_EQ(ReadTextFile(dir.path()).status, ReadStatus::NotFound);  // a folder is no file
}

}  // namespace
}  // namespace pelkano
