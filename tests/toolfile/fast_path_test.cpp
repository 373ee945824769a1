// The fast paths of reading and writing numbers must give exactly what the general routines give.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "common/numbers.h"
#include "common/text_file.h"
#include "support/temp_dir.h"
#include "toolfile/number_text.h"
#include "toolfile/reader.h"
#include "toolfile/scan.h"

namespace pelkano {
namespace {

TEST(FastPaths, NumberScanMatchesTheGeneralScan) {
  std::mt19937 gen(7);
  // Mostly digits, with the characters that end or break a number.
  const char alphabet[] = "0123456789012345678901234567890123456789..--,, e;";
  for (int t = 0; t < 100000; ++t) {
    std::string s;
    size_t len = gen() % 20;
    for (size_t i = 0; i < len; ++i) s += alphabet[gen() % (sizeof alphabet - 1)];
    std::string_view fast = s, general = s;
    toolscan::NumberScan x = toolscan::ScanNumber(fast);
    toolscan::NumberScan y = toolscan::ScanNumberInGeneral(general);
    ASSERT_EQ(std::memcmp(&x.value, &y.value, sizeof(float)), 0) << '"' << s << '"';
    ASSERT_EQ(x.scanned, y.scanned) << '"' << s << '"';
    ASSERT_EQ(x.outOfRange, y.outOfRange) << '"' << s << '"';
    ASSERT_EQ(x.cutAtComma, y.cutAtComma) << '"' << s << '"';
    ASSERT_EQ(fast.data(), general.data()) << '"' << s << '"';
    ASSERT_EQ(fast.size(), general.size()) << '"' << s << '"';
  }
}

TEST(FastPaths, WriteSingleMatchesFormatSingle) {
  auto check = [](float v) {
    char buf[toolfile::kMaxNumberText + 8];
    std::string out(buf, toolfile::WriteSingle(buf, v));
    ASSERT_EQ(out, FormatSingle(v)) << std::hexfloat << v;
  };
  // Uniform bit patterns cover every binade of the fast range and beyond it.
  std::mt19937 gen(11);
  float bounds[2] = {1e-6f, 2e7f};
  uint32_t lo, hi;
  std::memcpy(&lo, &bounds[0], 4);
  std::memcpy(&hi, &bounds[1], 4);
  for (int t = 0; t < 100000; ++t) {
    uint32_t bits = lo + gen() % (hi - lo);
    float v;
    std::memcpy(&v, &bits, 4);
    check(v);
    check(-v);
  }
  // Short decimals and their neighbours, where rounding ties and carries happen.
  for (int k = 0; k <= 7; ++k) {
    for (int m = 0; m < 5000; ++m) {
      float v = static_cast<float>(m) / static_cast<float>(std::pow(10.0, k));
      check(v);
      check(v + 0.5f);
      check(std::nextafter(v, 0.0f));
      check(std::nextafter(v, 1e9f));
    }
  }
  for (float v : {9999999.5f, 0.99999995f, 1e-5f, 1e7f, 16777216.0f, 3.4028235e38f, 1e-45f})
    check(v);
}

// The text of a float, read back as the file's reader reads it, gives a float whose text is the
// same: a value normalised once stays as it is. Every binade is tried at its ends and inside, and
// every power of ten with its neighbours, where seven digits round across a decade.
TEST(FastPaths, NumberTextReadsBackToAFloatOfTheSameText) {
  auto check = [](float v) {
    char buf[toolfile::kMaxNumberText + 8];
    const std::string text(buf, toolfile::WriteSingle(buf, v));
    std::string_view rest = text;
    const float back = toolscan::ScanNumber(rest).value;
    const std::string again(buf, toolfile::WriteSingle(buf, back));
    ASSERT_EQ(again, text) << std::hexfloat << v << " read back as " << back;
    ASSERT_EQ(FormatSingle(back), FormatSingle(v)) << std::hexfloat << v;
  };
  std::mt19937 gen(29);
  for (uint32_t exponent = 0; exponent < 255; ++exponent) {
    const uint32_t base = exponent << 23;
    for (uint32_t m = 0; m < 64; ++m) {
      for (const uint32_t bits :
           {base + m, base + 0x7FFFFFu - m, base + static_cast<uint32_t>(gen() % 0x800000u)}) {
        float v;
        std::memcpy(&v, &bits, 4);
        check(v);
        check(-v);
      }
    }
  }
  for (int k = -45; k <= 38; ++k) {
    float v = static_cast<float>(std::pow(10.0, k));
    if (v == 0) v = std::numeric_limits<float>::denorm_min();
    for (int i = 0; i < 64; ++i) v = std::nextafter(v, 0.0f);
    for (int i = 0; i < 128; ++i, v = std::nextafter(v, FLT_MAX)) {
      check(v);
      check(-v);
    }
  }
}

// The reader decodes a file that is not plain ASCII line by line as it goes; the table, the
// encoding and the report must be those of reading the whole file decoded first.
TEST(FastPaths, LineByLineDecodingReadsAsTheDecodedFile) {
  const std::string body =
      "INI = MAGAZINE02\r\nMAGAZINE01 = BAL/6,20,\"@\"\r\n"
      "MAGAZINE02 = FLA/10,25\r\n             LIMIT/50\r\n";
  auto named = [&](std::string name) {
    std::string b = body;
    b.replace(b.find('@'), 1, name);
    return b;
  };
  struct Case {
    const char* what;
    std::string bytes;
    std::string codePage = kDefaultCodePage;
  } cases[] = {
      {"CP932 name", named("\x8D\x48\x8B\xEF")},
      {"UTF-8 name", named("\xE5\xB7\xA5\xE5\x85\xB7")},
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + named("caf\xC3\xA9")},
      {"neither: Latin-1", named("x\x80y")},
      {"a lead byte before CR LF", named("ok") + "MAGAZINE03 = CUT/1 \x82\r\n"},
      {"Latin-1 line before a fault", named("\xFF") + "MAGAZINE03 = BAL 6\r\n"},
      {"a fault after a CP932 name", named("\x8D\x48") + "MAGAZINE03 = \x8D\x48 BAL 6\r\n"},
      {"a stray byte beside a CP932 name", named("\x8D\x48") + "# \xFF\r\n"},
      {"a kept name", named("\x8D\xFF")},
      {"a code page decoded whole", named("\xE9"), "UTF-16LE"},
      {"another code page", named("\xE9t\xE9"), "CP1252"},
  };
  for (const Case& c : cases) {
    ToolTable whole, direct;
    whole.AllocToolTable(5);
    direct.AllocToolTable(5);
    ReadReport wholeReport, directReport;
    const ReadResult expected = ReadToolText(DecodeLines(c.bytes, c.codePage), whole, &wholeReport);
    EXPECT_EQ(ReadToolBytes(c.bytes, direct, c.codePage, &directReport), expected) << c.what;
    for (size_t i = 0; i < whole.records.size(); ++i)
      EXPECT_EQ(direct.records[i].name, whole.records[i].name) << c.what;
    EXPECT_TRUE(direct.records == whole.records) << c.what;
    EXPECT_EQ(direct.iniMagazine, whole.iniMagazine) << c.what;
    EXPECT_EQ(direct.fileEncoding, whole.fileEncoding) << c.what;
    EXPECT_EQ(directReport.errorLine, wholeReport.errorLine) << c.what;
    EXPECT_EQ(directReport.errorColumn, wholeReport.errorColumn) << c.what;
    EXPECT_EQ(directReport.warnings.size(), wholeReport.warnings.size()) << c.what;
    EXPECT_EQ(directReport.undecodedLines, wholeReport.undecodedLines) << c.what;
  }
}

// A file is read from disk part by part while it is plain ASCII; what it reads must be what its
// bytes read as a whole, also where the file is more than a few parts long, where its first byte
// beyond ASCII comes late, after a fault or in the middle of a line longer than a part, and the
// hash of what was read is that of the whole file.
TEST(FastPaths, AFileReadInPartsReadsAsItsBytes) {
  std::string tools = "INI = MAGAZINE02\r\n";
  for (int m = 1; m <= 3000; ++m) {
    tools += "MAGAZINE" + std::to_string(m) + " = FLA/10," + std::to_string(m) + ",\"T" +
             std::to_string(m) + "\"\r\n             OPT-F(U)/500,1000,800,2000,900\r\n";
  }
  const std::string longComment = "# " + std::string(700000, 'c') + "\r\n";
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"ASCII", tools},
      {"ASCII without a last line end", tools + "MAGAZINE3001 = BAL/6,20"},
      {"LF alone", "INI = MAGAZINE01\nMAGAZINE01 = BAL/6,20\nMAGAZINE02 = FLA/8,20"},
      {"a UTF-8 name at the end", tools + "MAGAZINE3001 = BAL/6,20,\"\xE5\xB7\xA5\"\r\n"},
      {"a CP932 name at the end", tools + "MAGAZINE3001 = BAL/6,20,\"\x8D\x48\"\r\n"},
      {"a fault, then UTF-8", tools + "MAGAZINE3001 = BAL 6\r\n" + tools + "# \xC3\xA9\r\n"},
      {"a line longer than a part", longComment + tools},
      {"UTF-8 inside a long line", "# " + std::string(400000, 'c') + "\xC3\xA9\r\n" + tools},
      {"empty", ""},
  };
  test::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.Write("a.TTL", c.bytes);
    ToolTable fromFile, fromBytes;
    fromFile.AllocToolTable(3100);
    fromBytes.AllocToolTable(3100);
    ReadReport fileReport, bytesReport;
    const ReadResult expected = ReadToolBytes(c.bytes, fromBytes, kDefaultCodePage, &bytesReport);
    EXPECT_EQ(ReadToolFile(path, fromFile, kDefaultCodePage, &fileReport), expected);
    EXPECT_TRUE(fromFile.records == fromBytes.records);
    EXPECT_EQ(fromFile.iniMagazine, fromBytes.iniMagazine);
    EXPECT_EQ(fromFile.fileEncoding, fromBytes.fileEncoding);
    EXPECT_EQ(fromFile.foreignFile, fromBytes.foreignFile);
    EXPECT_EQ(fromFile.leadingComments, fromBytes.leadingComments);
    EXPECT_EQ(fromFile.trailingComments, fromBytes.trailingComments);
    EXPECT_EQ(fileReport.errorLine, bytesReport.errorLine);
    EXPECT_EQ(fileReport.warnings.size(), bytesReport.warnings.size());
    EXPECT_EQ(fileReport.contentHash, ContentHash(c.bytes));
    EXPECT_TRUE(fileReport.identity.has_value());
  }
}

}  // namespace
}  // namespace pelkano
