#include "common/text_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <utility>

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
      // 0x80 alone is neither UTF-8 nor CP932, nor a trailing lone lead byte: the file stays in
      // the code page, its line kept as bytes.
      {"x\x80y\r\n", TextEncodingKind::CodePage, false},
      {"abc\x82", TextEncodingKind::CodePage, false},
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
      {"caf\xC3\xA9\r\n\xE5\xB7\xA5\r\n",
       kDefaultCodePage,
       TextEncodingKind::Utf8,
       {"caf\xC3\xA9", "\xE5\xB7\xA5"}},
      // A code page iconv does not know leaves Latin-1, which loses no byte.
      {"x\x80y\r\nz\xFF\r\nplain",
       "no such code page",
       TextEncodingKind::Latin1,
       {"x\xC2\x80y", "z\xC3\xBF", "plain"}},
      {"caf\xE9\r\n\x80\r\n",
       "CP1252",
       TextEncodingKind::CodePage,
       {"caf\xC3\xA9", "\xE2\x82\xAC"}},
      // A code page with wide units is decoded whole, then split.
      {std::string("\xE9\0\r\0\n\0b\0", 8),
       "UTF-16LE",
       TextEncodingKind::CodePage,
       {"\xC3\xA9", "b"}},
  };
  for (const Case& c : cases) {
    DecodedText t = DecodeLines(c.bytes, c.codePage);
    EXPECT_EQ(t.encoding.kind, c.kind) << c.bytes;
    EXPECT_EQ(t.lines, c.lines) << c.bytes;
  }
}

// U+EF00 + byte, the code point of a byte kept as it is.
std::string Kept(unsigned char b) {
  const unsigned cp = 0xEF00u + b;
  return {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
          static_cast<char>(0x80 | (cp & 0x3F))};
}

// One byte the code page cannot read spoils its own line only: the others decode as text.
TEST(DecodeLines, KeepsOnlyTheLineTheCodePageCannotReadAsBytes) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string codePage;
    std::vector<std::string> lines;
    std::vector<long> undecoded;
  } cases[] = {
      {"a stray byte in a comment",
       kSjisBytes + "# note \xFF\r\n" + kSjisBytes,
       kDefaultCodePage,
       {"[STRING]", kSjisUtf8Line, "# note " + Kept(0xFF), "[STRING]", kSjisUtf8Line},
       {3}},
      // The whole line is kept, its good characters too, so it is written back as it was.
      {"CP932 beside the stray byte",
       "\x8D\x48\x80\r\n\x8D\x48\r\n",
       kDefaultCodePage,
       {Kept(0x8D) + "H" + Kept(0x80), "\xE5\xB7\xA5"},
       {1}},
      {"a lead byte without its trail",
       "ok\r\nabc\x82",
       kDefaultCodePage,
       {"ok", "abc" + Kept(0x82)},
       {2}},
      {"another code page", "caf\xE9\r\n\x81\r\n", "CP1252", {"caf\xC3\xA9", Kept(0x81)}, {2}},
      {"nothing to keep", kSjisBytes, kDefaultCodePage, {"[STRING]", kSjisUtf8Line}, {}},
  };
  for (const Case& c : cases) {
    DecodedText t = DecodeLines(c.bytes, c.codePage);
    EXPECT_EQ(t.encoding.kind, TextEncodingKind::CodePage) << c.what;
    EXPECT_EQ(t.lines, c.lines) << c.what;
    EXPECT_EQ(t.undecodedLines, c.undecoded) << c.what;
    EncodeResult back = EncodeLines(t.lines, t.encoding);
    ASSERT_TRUE(back.ok) << c.what;
    EXPECT_EQ(back.bytes, c.bytes.ends_with('\n') ? c.bytes : c.bytes + "\r\n") << c.what;
  }
}

TEST(EncodeText, GivesKeptBytesBackOnlyInTheCodePage) {
  const std::string text = "\xE5\xB7\xA5 " + Kept(0xFF) + Kept(0x8D) + "H";
  struct Case {
    TextEncoding encoding;
    std::optional<std::string> bytes;
  } cases[] = {
      {TextEncoding{}, std::string("\x8D\x48 \xFF\x8D\x48")},
      {TextEncoding{TextEncodingKind::Utf8, kDefaultCodePage, false}, text},
      {TextEncoding{TextEncodingKind::Latin1, kDefaultCodePage, false}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(EncodeText(text, c.encoding), c.bytes) << text;
  EXPECT_TRUE(HoldsRawBytes(text));
  EXPECT_FALSE(HoldsRawBytes(kSjisUtf8Line));
  EXPECT_EQ(RestoreRawBytes(text), "\xE5\xB7\xA5 \xFF\x8DH");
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
  } cases[] = {{"CP932", true},        {"CP1252", true}, {"UTF-16LE", false},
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
      kSjisBytes + "# \xFF\x8D\r\n" + kSjisBytes,
  };
  int n = 0;
  for (const auto& bytes : files) {
    std::string path = dir.Write("f" + std::to_string(n++) + ".txt", bytes);
    TextReadResult r = ReadTextFile(path);
    ASSERT_EQ(r.status, ReadStatus::Ok);
    WriteResult w = WriteTextFile(path, r.text.lines, r.text.encoding);
    ASSERT_TRUE(w.ok);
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

// What a write killed on its way leaves beside the file is removed by the next write to that
// file; a write still running holds its temporary file locked and keeps it, and nothing else in
// the folder is touched.
TEST(WriteFileAtomic, RemovesTheTemporaryFilesOfWritesThatNeverFinished) {
  test::TempDir dir;
  const std::string path = dir.Write("Atc.TTL", "old");
  const struct {
    const char* name;
    bool removed;
  } cases[] = {
      {"Atc.TTL.tmpAb3xYz", true},   {"Atc.TTL.tmp000000", true},  {"Atc.TTL.tmpAb3xY", false},
      {"Atc.TTL.tmpAb3xYz1", false}, {"Atc.TTL.tmpAb-xYz", false}, {"Other.TTL.tmpAb3xYz", false},
      {"Atc.TTL.tmAb3xYzz", false},  {"Atc.TTL.tmpRunnin", false},  // locked below
  };
  for (const auto& c : cases) dir.Write(c.name, "half a file");
  std::filesystem::create_directory(dir.File("Atc.TTL.tmpFolder"));
  const int running = ::open(dir.File("Atc.TTL.tmpRunnin").c_str(), O_RDONLY);
  ASSERT_GE(running, 0);
  ASSERT_EQ(::flock(running, LOCK_EX), 0);

  ASSERT_TRUE(WriteFileAtomic(path, "new").ok);
  EXPECT_EQ(dir.Read("Atc.TTL"), "new");
  for (const auto& c : cases)
    EXPECT_EQ(std::filesystem::exists(dir.File(c.name)), !c.removed) << c.name;
  EXPECT_TRUE(std::filesystem::is_directory(dir.File("Atc.TTL.tmpFolder")));
  ::close(running);
}

// The hash of bytes given in parts is the hash of them whole, wherever the parts end.
TEST(ContentHash, PartsGiveTheHashOfTheWhole) {
  std::string bytes;
  for (int i = 0; i < 300; ++i) bytes += static_cast<char>(i * 7 + 3);
  for (const size_t first :
       {size_t{0}, size_t{1}, size_t{31}, size_t{32}, size_t{33}, size_t{100}}) {
    for (const size_t second : {size_t{0}, size_t{5}, size_t{64}, size_t{150}}) {
      ContentHasher h;
      h.Add(std::string_view(bytes).substr(0, first));
      h.Add(std::string_view(bytes).substr(first, second));
      h.Add(std::string_view(bytes).substr(first + second));
      EXPECT_EQ(h.Finish(), ContentHash(bytes)) << first << " " << second;
    }
  }
  // A changed byte or length changes it.
  std::string other = bytes;
  other[200] ^= 1;
  EXPECT_NE(ContentHash(other), ContentHash(bytes));
  EXPECT_NE(ContentHash(bytes.substr(0, 299)), ContentHash(bytes));
  EXPECT_NE(ContentHash(std::string(40, '\0')), ContentHash(std::string(41, '\0')));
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

bool IsLink(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// A save through a link replaces the file the link ends at; the link stays a link.
TEST(WriteFileAtomic, WritesThroughSymbolicLinks) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> links;  // name, target
    std::string written;                                     // the file that gets the bytes
  } cases[] = {
      {"a relative link", {{"link.txt", "real.txt"}}, "real.txt"},
      {"into another folder", {{"link.txt", "sub/real.txt"}}, "sub/real.txt"},
      {"a chain of links", {{"link.txt", "mid.txt"}, {"mid.txt", "sub/real.txt"}}, "sub/real.txt"},
      {"a link from a folder up", {{"sub/link.txt", "../real.txt"}}, "real.txt"},
      {"a dangling link makes its file", {{"link.txt", "sub/new.txt"}}, "sub/new.txt"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    ::mkdir(dir.File("sub").c_str(), 0755);
    dir.Write("real.txt", "old");
    dir.Write("sub/real.txt", "old");
    ::chmod(dir.File("real.txt").c_str(), 0640);
    ::chmod(dir.File("sub/real.txt").c_str(), 0640);
    for (const auto& [name, target] : c.links)
      ASSERT_EQ(::symlink(target.c_str(), dir.File(name).c_str()), 0) << c.what;
    const std::string link = c.links.front().first;
    ASSERT_TRUE(WriteFileAtomic(dir.File(link), "new").ok) << c.what;
    for (const auto& l : c.links) EXPECT_TRUE(IsLink(dir.File(l.first))) << c.what;
    EXPECT_EQ(dir.Read(c.written), "new") << c.what;
    EXPECT_EQ(dir.Read(link), "new") << c.what;
    struct stat st {};
    ASSERT_EQ(::stat(dir.File(c.written).c_str(), &st), 0);
    if (c.written != "sub/new.txt") {
      EXPECT_EQ(st.st_mode & 0777, 0640u) << c.what;
    }
  }
}

TEST(WriteFileAtomic, LinkThatLeadsNowhereFailsAndMakesNothing) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> links;
  } cases[] = {
      {"into a missing folder", {{"link.txt", "none/real.txt"}}},
      {"a loop", {{"link.txt", "back.txt"}, {"back.txt", "link.txt"}}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    for (const auto& [name, target] : c.links)
      ASSERT_EQ(::symlink(target.c_str(), dir.File(name).c_str()), 0) << c.what;
    WriteResult w = WriteFileAtomic(dir.File("link.txt"), "new");
    EXPECT_FALSE(w.ok) << c.what;
    EXPECT_EQ(w.failure.path, dir.File("link.txt")) << c.what;
    size_t entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
      EXPECT_TRUE(IsLink(e.path().string())) << c.what << ": " << e.path();
      ++entries;
    }
    EXPECT_EQ(entries, c.links.size()) << c.what;
  }
}

TEST(ReadTextFile, MissingFileIsNotFound) {
  TempDir dir;
  EXPECT_EQ(ReadTextFile(dir.File("none.txt")).status, ReadStatus::NotFound);
  EXPECT_EQ(ReadTextFile(dir.path()).status, ReadStatus::NotFound);  // a folder is no file
}

}  // namespace
}  // namespace pelkano
