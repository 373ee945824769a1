/*
 * Checks reading and writing of the settings file by comparing its exact bytes, line ends
 * included, before and after each call. The Settings tests work in temporary folders, so nothing
 * carries over between them. ReadIni may itself write, storing the default of a missing key, while
 * Peek, CodePage and ReadMsgIni are used where the file must stay as it is. WriteIni returns
 * nonzero on success and 0 when nothing was stored. Values are passed in and handed back as UTF-8,
 * whatever encoding the file has.
 */
#include "settings/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace pelkano {
namespace {

using test::TempDir;

TEST(Settings, MissingKeysAreCreatedWithTheirDefaults) {
  TempDir dir;
  Settings s(dir.File("Pelkano.INI"));
  EXPECT_EQ(s.ReadIni("Config", "Magazine Max", "100"), "100");
  EXPECT_EQ(s.ReadIni("Files", "Auto Read", "1"), "1");
  // This key arrives after [Files] was created, yet it must join its own section, ahead of the
  // blank line that separates the two.
  EXPECT_EQ(s.ReadIni("Config", "SUPPORT PEN MAX", "16"), "16");
  EXPECT_EQ(dir.Read("Pelkano.INI"),
            "[Config]\r\nMagazine Max=100\r\nSUPPORT PEN MAX=16\r\n\r\n"
            "[Files]\r\nAuto Read=1\r\n");
  // Once present, the stored value wins over the default.
  EXPECT_EQ(s.ReadIni("Config", "Magazine Max", "7"), "100");
}

TEST(Settings, EmptyValueCountsAsMissing) {
  TempDir dir;
  dir.Write("Pelkano.INI", "[Files]\r\nAuto Read=\r\n");
  Settings s(dir.File("Pelkano.INI"));
  // The default fills the existing line in place; a second Auto Read line would be an error.
  EXPECT_EQ(s.ReadIni("Files", "Auto Read", "1"), "1");
  EXPECT_EQ(dir.Read("Pelkano.INI"), "[Files]\r\nAuto Read=1\r\n");
}

TEST(Settings, MatchesWithoutCaseAndTrimsValues) {
  TempDir dir;
  dir.Write("Pelkano.INI", "[ config ]\r\n  magazine max =  250  \r\n");
  Settings s(dir.File("Pelkano.INI"));
  // Spaces inside the brackets, before the key and around the value are all ignored. Since the key
  // counts as found, the default 100 is not used.
  EXPECT_EQ(s.ReadIni("Config", "Magazine Max", "100"), "250");
  EXPECT_EQ(s.Peek("CONFIG", "MAGAZINE MAX"), "250");
}

// Takes the three places a write can land: an existing key, a new key in an existing section, and
// a new section.
TEST(Settings, WriteKeepsEveryOtherLineIntact) {
  TempDir dir;
  const std::string before =
      "; my settings\r\n"
      "[Config]\r\n"
      "TEXTBOX FONT SIZE=14\r\n"
      "Unknown Key=keep me\r\n"
      "not an entry line\r\n"
      "\r\n"
      "[Files]\r\n"
      "TTL File=/work/a.ttl\r\n";
  dir.Write("Pelkano.INI", before);
  Settings s(dir.File("Pelkano.INI"));
  // Only the value is replaced; the key keeps the spelling it has in the file, not the lower case
  // passed here.
  ASSERT_NE(s.WriteIni("files", "ttl file", "/work/b.ttl"), 0);
  // A new key goes after the last line of its section that is not blank, even if that line is no
  // entry.
  ASSERT_NE(s.WriteIni("Config", "Magazine Max", "50"), 0);
  // A new section is added at the end, set off by a blank line.
  ASSERT_NE(s.WriteIni("Exe", "Text Editer", "gedit"), 0);
  EXPECT_EQ(dir.Read("Pelkano.INI"),
            "; my settings\r\n"
            "[Config]\r\n"
            "TEXTBOX FONT SIZE=14\r\n"
            "Unknown Key=keep me\r\n"
            "not an entry line\r\n"
            "Magazine Max=50\r\n"
            "\r\n"
            "[Files]\r\n"
            "TTL File=/work/b.ttl\r\n"
            "\r\n"
            "[Exe]\r\n"
            "Text Editer=gedit\r\n");
}

// The limits differ: of 300 characters 256 reach the file, and reading gives back only the first
// 254 of those.
TEST(Settings, LongValuesAreCutOnWriteAndOnRead) {
  TempDir dir;
  Settings s(dir.File("Pelkano.INI"));
  std::string v300(300, 'x');
  // A distinct first character shows that the cut is made at the end of the value.
  v300[0] = 'a';
  ASSERT_NE(s.WriteIni("Files", "TTL File", v300), 0);
  EXPECT_EQ(dir.Read("Pelkano.INI"), "[Files]\r\nTTL File=" + v300.substr(0, 256) + "\r\n");
  EXPECT_EQ(s.ReadIni("Files", "TTL File", "d"), v300.substr(0, 254));
}

TEST(Settings, KeepsTheFileEncoding) {
  TempDir dir;
  // A Shift-JIS settings file with a Japanese path stays Shift-JIS after a write.
  const std::string sjis = "[Files]\r\nTTL File=C:\\\x8D\x48\x8B\xEF\\a.ttl\r\n";
  dir.Write("Pelkano.INI", sjis);
  Settings s(dir.File("Pelkano.INI"));
  // The bytes 8D 48 8B EF in the file come back as the UTF-8 form of the same two characters.
  EXPECT_EQ(s.ReadIni("Files", "TTL File", ""), "C:\\\xE5\xB7\xA5\xE5\x85\xB7\\a.ttl");
  ASSERT_NE(s.WriteIni("Files", "Auto Read", "0"), 0);
  EXPECT_EQ(dir.Read("Pelkano.INI"), sjis + "Auto Read=0\r\n");
  // A name that the file's code page cannot hold turns the file into UTF-8.
  EXPECT_NE(s.WriteIni("Files", "TTL File", "\xF0\x9F\x98\x80"), 0);
  EXPECT_EQ(dir.Read("Pelkano.INI"), "[Files]\r\nTTL File=\xF0\x9F\x98\x80\r\nAuto Read=0\r\n");
}

// "ø" is no CP932: the file goes over to UTF-8, every other line the same text, and the value is
// there to read back.
TEST(Settings, ValueTheCodePageCannotHoldTurnsTheFileIntoUtf8) {
  // In the third case the first comment line is not valid CP932, since its last byte, 82, begins a
  // pair that never ends. It is kept as bytes and, being valid UTF-8 already, passes through
  // unchanged, while the second line is converted from 8D 48.
  struct Case {
    const char* what;
    std::string before;
    std::string after;
  } cases[] = {
      {"plain ASCII", "[Files]\r\nAuto Read=1\r\n",
       "[Files]\r\nAuto Read=1\r\nTTL File=C:\\t\xC3\xB8\\a.ttl\r\n"},
      {"Shift-JIS", "[Config]\r\nTEXT FILE=\x8D\x48.msg\r\n[Files]\r\n",
       "[Config]\r\nTEXT FILE=\xE5\xB7\xA5.msg\r\n[Files]\r\nTTL File=C:\\t\xC3\xB8\\a.ttl\r\n"},
      // Bytes kept as they are stay so when they are UTF-8 of their own.
      {"a line kept as bytes that is UTF-8", "; \xE3\x81\x82\r\n; \x8D\x48\r\n[Files]\r\n",
       "; \xE3\x81\x82\r\n; \xE5\xB7\xA5\r\n[Files]\r\nTTL File=C:\\t\xC3\xB8\\a.ttl\r\n"},
  };
  for (const Case& c : cases) {
    // A new folder for each case, so no case sees the file that the previous one converted.
    TempDir dir;
    dir.Write("Pelkano.INI", c.before);
    Settings s(dir.File("Pelkano.INI"));
    EXPECT_NE(s.WriteIni("Files", "TTL File", "C:\\t\xC3\xB8\\a.ttl"), 0) << c.what;
    EXPECT_EQ(dir.Read("Pelkano.INI"), c.after) << c.what;
    EXPECT_EQ(s.Peek("Files", "TTL File"), "C:\\t\xC3\xB8\\a.ttl") << c.what;
  }
}

// A line kept as bytes is written back as it was; when those bytes are no UTF-8 the file cannot
// become UTF-8 without changing them, so such a value is refused and the file stays.
TEST(Settings, LinesKeptAsBytesStayAsTheyWere) {
  TempDir dir;
  const std::string before = "; stray \xFF\r\n[Files]\r\nTTL File=\x8D\x48\r\n";
  dir.Write("Pelkano.INI", before);
  Settings s(dir.File("Pelkano.INI"));
  // The undecodable FF in the comment line does not stop the other lines from being decoded.
  EXPECT_EQ(s.Peek("Files", "TTL File"), "\xE5\xB7\xA5");
  // An ASCII value fits the current encoding, so this write needs no conversion and the FF
  // survives it.
  ASSERT_NE(s.WriteIni("Files", "Auto Read", "1"), 0);
  EXPECT_EQ(dir.Read("Pelkano.INI"), before + "Auto Read=1\r\n");
  // This value would force UTF-8, which the FF line rules out, so the result is 0 and the bytes
  // stay the same.
  EXPECT_EQ(s.WriteIni("Files", "TTL File", "\xC3\xB8"), 0);
  EXPECT_EQ(dir.Read("Pelkano.INI"), before + "Auto Read=1\r\n");
}

TEST(Settings, CodePageIsReadWithoutWriteBack) {
  TempDir dir;
  Settings s(dir.File("Pelkano.INI"));
  // Without a file the answer is CP932, and unlike ReadIni this lookup must not store its default.
  EXPECT_EQ(s.CodePage(), "CP932");
  EXPECT_FALSE(test::ReadAll(s.path()).size());
  dir.Write("Pelkano.INI", "[Config]\r\nCODE PAGE=CP1252\r\n");
  // The same Settings object sees a file written after it was constructed, so the code page cannot
  // be fixed at construction.
  EXPECT_EQ(s.CodePage(), "CP1252");
  // A CP1252 file with "é" is read through the named code page.
  dir.Write("Pelkano.INI", "[Config]\r\nCODE PAGE=CP1252\r\n[Files]\r\nTTL File=caf\xE9\r\n");
  // The single byte E9 is é in CP1252 and becomes the two UTF-8 bytes C3 A9.
  EXPECT_EQ(s.Peek("Files", "TTL File"), "caf\xC3\xA9");
}

TEST(Settings, UnwritableFileKeepsItsValuesAndReportsZero) {
  TempDir dir;
  // A folder in the place of the file cannot be written, whoever runs the test.
  ::mkdir(dir.File("Pelkano.INI").c_str(), 0755);
  Settings s(dir.File("Pelkano.INI"));
  EXPECT_EQ(s.WriteIni("Files", "Auto Read", "1"), 0);
  // Storing the default fails here too, but the caller still gets a usable value.
  EXPECT_EQ(s.ReadIni("Files", "Auto Read", "1"), "1");
  // A file whose parent folders do not exist is refused in the same way, and reads still fall back
  // to the default.
  Settings missingFolder(dir.File("no/such/Pelkano.INI"));
  EXPECT_EQ(missingFolder.WriteIni("Files", "Auto Read", "1"), 0);
  EXPECT_EQ(missingFolder.ReadIni("Config", "Magazine Max", "100"), "100");
}

TEST(Settings, ReadOnlyGivesDefaultsAndValuesButNeverWrites) {
  TempDir dir;
  // The second constructor argument makes the object read-only. ReadIni then returns defaults
  // without creating the file, and WriteIni reports 0.
  Settings missing(dir.File("Pelkano.INI"), true);
  EXPECT_EQ(missing.ReadIni("Config", "Magazine Max", "100"), "100");
  EXPECT_EQ(missing.WriteIni("Files", "Auto Read", "0"), 0);
  EXPECT_FALSE(std::filesystem::exists(dir.File("Pelkano.INI")));

  const std::string text = "[Config]\r\nMagazine Max=250\r\nEmpty=\r\n";
  dir.Write("Pelkano.INI", text);
  Settings present(dir.File("Pelkano.INI"), true);
  EXPECT_EQ(present.ReadIni("Config", "Magazine Max", "100"), "250");
  // An empty value still counts as missing and gives the default, but the line is not filled in,
  // as the final comparison shows.
  EXPECT_EQ(present.ReadIni("Config", "Empty", "7"), "7");
  EXPECT_EQ(present.WriteIni("Config", "Magazine Max", "5"), 0);
  EXPECT_EQ(dir.Read("Pelkano.INI"), text);
}

TEST(ReadMsgIni, ReadsAnyFileWithoutWritingBack) {
  TempDir dir;
  std::string path = dir.Write("Pelkano.msg", "[Config]\r\nVersion = 1.70\r\n[MSG]\r\nMSG1=x\r\n");
  // The spaces around the equals sign are not part of the value.
  EXPECT_EQ(ReadMsgIni("Config", "Version", path), "1.70");
  // There is no default to pass: a missing key and a missing file both give an empty string, so a
  // caller cannot tell them apart.
  EXPECT_EQ(ReadMsgIni("Config", "Missing", path), "");
  EXPECT_EQ(ReadMsgIni("Config", "Version", dir.File("none.msg")), "");
  EXPECT_EQ(dir.Read("Pelkano.msg"), "[Config]\r\nVersion = 1.70\r\n[MSG]\r\nMSG1=x\r\n");
  EXPECT_TRUE(test::ReadAll(dir.File("none.msg")).empty());
}

// The folder part keeps its final separator, so joining both parts restores the path. The
// exception is a bare name such as Atc.ttl: with no separator to cut at, both parts come back
// empty, and a caller must handle that case itself.
TEST(PathHelpers, CutAtTheLastSeparatorOfEitherKind) {
  struct Case {
    const char* path;
    const char* folder;
    const char* name;
  } cases[] = {
      {"C:\\Data\\Atc.ttl", "C:\\Data\\", "Atc.ttl"},
      {"Atc.ttl", "", ""},
      {"/home/user/tools/Atc.TTL", "/home/user/tools/", "Atc.TTL"},
      {"/home/user\\mixed/a.ttl", "/home/user\\mixed/", "a.ttl"},
      {"\\\\server\\share\\a.ttl", "\\\\server\\share\\", "a.ttl"},
      {"dir/", "dir/", ""},
      {"", "", ""},
  };
  // Backslashes count as separators on every platform, because the stored paths may come from
  // Windows; in a mixed path the last separator of either kind decides.
  for (const auto& c : cases) {
    EXPECT_EQ(PathOf(c.path), c.folder) << c.path;
    EXPECT_EQ(FileNameOf(c.path), c.name) << c.path;
  }
}

}  // namespace
}  // namespace pelkano
