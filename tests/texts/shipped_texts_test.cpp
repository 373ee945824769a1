// The shipped text definition files hold every key the program looks up, in both languages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "common/strings.h"
#include "settings/settings.h"
#include "support/temp_dir.h"
#include "texts/messages.h"

namespace pelkano {
namespace {

// The order matters: the ASCII test takes the first name as the English file.
const char* const kShipped[] = {"Pelkano.msg", "Pelkano_ja.msg"};

// "SECTION/KEY" in upper case, with a "-1" sub-text folded into its entry.
std::string KeyId(std::string section, std::string key) {
  key = ToUpperAscii(TrimSpaces(key));
  // MSG15-1 becomes MSG15, because sub-text 1 is the entry's own text and a file may give it
  // either way. MSG15-2 stays a key of its own.
  if (key.size() > 2 && key.compare(key.size() - 2, 2, "-1") == 0) key.resize(key.size() - 2);
  return ToUpperAscii(TrimSpaces(section)) + "/" + key;
}

// Gives the keys in the form of KeyId, so they can be compared with those found in the sources.
// Sections for which TableOf gives 0 are passed over, as GetMsg does not serve them.
std::set<std::string> KeysOf(const std::string& path) {
  std::set<std::string> keys;
  TextReadResult r = ReadTextFile(path);
  std::string section;
  for (const auto& line : r.text.lines) {
    std::string t(TrimSpaces(line));
    if (t.size() > 1 && t.front() == '[' && t.back() == ']') {
      section = t.substr(1, t.size() - 2);
      continue;
    }
    size_t eq = t.find('=');
    if (eq != std::string::npos && MessageTables::TableOf(section) != 0)
      keys.insert(KeyId(section, t.substr(0, eq)));
  }
  return keys;
}

// Every GetMsg("section", "key") with literal texts in a source text.
void AddKeysLookedUp(const std::string& text, std::set<std::string>& keys) {
  // Matches two string literals with any white space around them, line breaks included. A call
  // with a computed key does not match, so such keys have to be added by number in
  // KeysLookedUpBySources.
  static const std::regex call(R"re(GetMsg\(\s*"([^"]+)"\s*,\s*"([^"]+)"\s*\))re");
  for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it)
    keys.insert(KeyId((*it)[1], (*it)[2]));
}

std::set<std::string> KeysLookedUpBySources() {
  std::set<std::string> keys;
  // The macro must be defined for this test to compile; there is no relative path to fall back on
  // as in DataDir.
  std::filesystem::path src = std::filesystem::path(PELKANO_SOURCE_DIR) / "src";
  for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
    auto ext = entry.path().extension();
    if (ext != ".cpp" && ext != ".h") continue;
    std::ifstream in(entry.path());
    std::stringstream ss;
    ss << in.rdbuf();
    AddKeysLookedUp(ss.str(), keys);
  }
  // The kind texts are copied by number at start-up.
  for (int n : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 20, 21})
    keys.insert(KeyId("STRING", "Str" + std::to_string(n)));
  return keys;
}

// Tests the scan by itself. If the pattern stopped matching, just the numbered Str keys would be
// left in the set, and HoldEveryKeyTheProgramLooksUp would pass without checking the others.
TEST(ShippedTexts, SourceScanFindsLiteralLookups) {
  std::set<std::string> keys;
  AddKeysLookedUp(R"(x = state.GetMsg("frmList", "Text1") + GetMsg( "MSG" , "MSG15-1" );)", keys);
  EXPECT_EQ(keys, (std::set<std::string>{"FRMLIST/TEXT1", "MSG/MSG15"}));
}

TEST(ShippedTexts, HaveTheVersionAndTheKindCodes) {
  // In the order of the kind numbers. Place 0 of kindKeyword comes before the first of them, so
  // kind 0, CUT, is looked up at place 1. Three letters are compared, and a keyword may go on
  // after them.
  const char* codes[] = {"CUT", "BAL", "TAP", "FLA", "BUL", "VER", "KEG", "OVA", "RAD", "T-T"};
  for (const char* file : kShipped) {
    std::string path = test::DataDir() + file;
    EXPECT_EQ(ReadMsgIni("Config", "Version", path), "1.70") << file;
    MessageTables t;
    ASSERT_EQ(LoadMsgFile(path, t), 0) << file;
    KindTexts k = LoadStringTables(t);
    for (int kind = 0; kind < 10; ++kind)
      EXPECT_EQ(k.kindKeyword[static_cast<size_t>(kind + 1)].substr(0, 3), codes[kind]) << file;
    std::string header = t.GetMsg("String", "Str80");
    EXPECT_FALSE(header.empty()) << file;
    EXPECT_LE(Utf8Length(header), 24u) << file;
  }
}

TEST(ShippedTexts, BothLanguagesHoldTheSameKeys) {
  // Compared as sets, so the order of the lines and repeated keys make no difference, but a key
  // that is in one file alone fails.
  EXPECT_EQ(KeysOf(test::DataDir() + kShipped[0]), KeysOf(test::DataDir() + kShipped[1]));
}

TEST(ShippedTexts, HoldEveryKeyTheProgramLooksUp) {
  std::set<std::string> used = KeysLookedUpBySources();
  for (const char* file : kShipped) {
    std::set<std::string> have = KeysOf(test::DataDir() + file);
    // EXPECT and not ASSERT, so one run names all the missing keys of both files.
    for (const auto& key : used) EXPECT_TRUE(have.count(key)) << key << " missing in " << file;
  }
}

TEST(ShippedTexts, EnglishFileIsAscii) {
  std::string bytes = test::ReadAll(test::DataDir() + kShipped[0]);
  // Where char is signed, a byte such as 0xE5 is negative and would pass as less than 0x80 without
  // the cast.
  for (char c : bytes) ASSERT_LT(static_cast<unsigned char>(c), 0x80);
}

}  // namespace
}  // namespace pelkano
