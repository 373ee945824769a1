// Round trips: a foreign file's data survive a read and a write, a file written by the program
// is written again byte for byte, and the samples normalise to their golden files.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <random>
#include <string>

#include "support/temp_dir.h"
#include "toolfile_fixture.h"

namespace pelkano {
namespace {

// Both directories end in a slash because the tests append a bare file name directly.
// PELKANO_SOURCE_DIR has to be defined by the build as a string literal.
const std::string kSamples = std::string(PELKANO_SOURCE_DIR) + "/data/samples/";
const std::string kGolden = std::string(PELKANO_SOURCE_DIR) + "/tests/toolfile/golden/";

// Reads from disk into a fresh table and hands the table back even when the read failed, since
// EXPECT records a failure without leaving the function. A warning also counts as a failure here,
// so a sample has to read without one.
ToolTable ReadFile(const std::string& path) {
  ToolTable t = test::EmptyTable();
  ReadReport report;
  const ReadResult result = ReadToolFile(path, t, kDefaultCodePage, &report);
  EXPECT_EQ(result, ReadResult::Read) << path << ": " << report.errorText;
  // The streamed text is evaluated just when the check fails, so front() is not reached on an
  // empty list.
  EXPECT_TRUE(report.warnings.empty()) << path << ": " << report.warnings.front().text;
  return t;
}

// Reads from memory and passes no report, so unlike ReadFile it checks the result but not the
// warnings.
ToolTable ReadBytes(const std::string& bytes) {
  ToolTable t = test::EmptyTable();
  EXPECT_EQ(ReadToolText(DecodeLines(bytes), t), ReadResult::Read);
  return t;
}

// Leaves out foreignFile and fileEncoding, because a foreign file and its rewritten copy differ in
// the first; callers check those where they matter. Floats are compared exactly, though 0 and -0
// count as equal.
void ExpectSameData(const ToolTable& a, const ToolTable& b) {
  EXPECT_EQ(a.iniMagazine, b.iniMagazine);
  EXPECT_EQ(a.batchArborKind, b.batchArborKind);
  EXPECT_EQ(a.batchArborD, b.batchArborD);
  EXPECT_EQ(a.batchArborH, b.batchArborH);
  EXPECT_EQ(a.batchArborFlag, b.batchArborFlag);
  // The loop indexes b by a's size, so unequal sizes have to stop here. ASSERT returns from this
  // helper and not from the test that called it.
  ASSERT_EQ(a.records.size(), b.records.size());
  for (size_t s = 0; s < a.records.size(); ++s)
    EXPECT_EQ(a.records[s], b.records[s]) << "slot " << s;
}

// The parameter is a bare file name that must exist under both kSamples and kGolden.
class SampleFile : public ::testing::TestWithParam<const char*> {};

// The sample normalises to its golden file; on a mismatch the actual bytes are written beside it.
TEST_P(SampleFile, NormalisesToTheGoldenFile) {
  ToolTable t = ReadFile(kSamples + GetParam());
  EXPECT_TRUE(t.foreignFile);
  std::string actual = test::Written(t);
  std::string golden = kGolden + GetParam();
  std::string expected = test::ReadAll(golden);
  // An empty golden text fails by itself, so empty output cannot pass by matching it.
  EXPECT_FALSE(expected.empty()) << golden;
  if (actual != expected) {
    std::string actualPath = golden + ".actual";
    WriteFileAtomic(actualPath, actual);
    ADD_FAILURE() << "normalised " << GetParam() << " differs from " << golden
                  << "; actual output written to " << actualPath;
  }
}

TEST_P(SampleFile, ForeignDataSurviveAWriteAndARead) {
  ToolTable first = ReadFile(kSamples + GetParam());
  ToolTable second = ReadBytes(test::Written(first));
  ExpectSameData(first, second);
  // The first write turns foreign data into the program's own form, so the flag drops on the
  // second read while the encoding has to carry over.
  EXPECT_FALSE(second.foreignFile);
  EXPECT_EQ(second.fileEncoding, first.fileEncoding);
}

TEST_P(SampleFile, WrittenFileIsWrittenAgainByteForByte) {
  std::string once = test::Written(ReadFile(kSamples + GetParam()));
  std::string twice = test::Written(ReadBytes(once));
  EXPECT_EQ(once, twice);
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleFile,
                         ::testing::Values("magazine.TTL", "magazine_sjis.TTL"));

TEST(RoundTrip, FileWrittenThroughWriteToolFileReadsBack) {
  test::TempDir dir;
  std::string path = dir.File("copy.TTL");
  ToolTable t = ReadFile(kSamples + std::string("magazine_sjis.TTL"));
  // The write options take the address of kinds, so it has to outlive the WriteToolFile call.
  KindTexts kinds = test::CodeKinds();
  // Kind texts, header and initial magazine are the ones test::Written uses by default; a
  // different header here would no longer match the golden file.
  ToolWriteResult r = WriteToolFile(path, t, {&kinds, "Tool definition", t.iniMagazine});
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(test::ReadAll(path), test::ReadAll(kGolden + "magazine_sjis.TTL"));
  ToolTable again = ReadFile(path);
  ExpectSameData(t, again);
  EXPECT_FALSE(again.foreignFile);
}

// Random tables over every field: whatever the table holds, the file the program writes reads
// back to a table that is written as the very same file, and reads back to the same table.
float RandomValue(std::mt19937& gen) {
  // Cases 5 to 7 fall to the default, so three draws in eight give a plain whole number from 0 to
  // 499.
  switch (gen() % 8) {
    case 0: return 0;
    // Quarter steps from -100 to 399.75, which brings in negative values.
    case 1: return static_cast<float>(gen() % 2000) / 4.0f - 100;
    case 2: return static_cast<float>(gen() % 100000) / 1000.0f;
    // Takes a raw bit pattern, which reaches subnormals, -0 and huge magnitudes. Infinities and
    // NaN become FLT_MAX.
    case 3: {
      uint32_t bits = gen();
      float v;
      std::memcpy(&v, &bits, sizeof v);
      return std::isfinite(v) ? v : FLT_MAX;
    }
    case 4: return std::ldexp(static_cast<float>(gen() % 1000), static_cast<int>(gen() % 60) - 30);
    default: return static_cast<float>(gen() % 500);
  }
}

ToolTable RandomTable(std::mt19937& gen) {
  ToolTable t = test::EmptyTable(40);
  t.iniMagazine = static_cast<int16_t>(gen() % 41);
  t.batchArborKind = static_cast<int16_t>(gen() % 5);
  float d = 0;
  for (size_t i = 0; i < kArborDiameters; ++i) {
    // A running sum tends to widen from stage to stage, so holders often keep several stages; the
    // independent value drawn one time in eight breaks the order. Large terms can also push the
    // sum to infinity.
    d += RandomValue(gen);
    t.batchArborD[i] = gen() % 8 == 0 ? RandomValue(gen) : d;
    // Heights and flags have fewer entries than diameters, so the last diameter gets neither.
    if (i < kArborStages) {
      t.batchArborH[i] = RandomValue(gen);
      t.batchArborFlag[i] = static_cast<uint8_t>(gen());
    }
  }
  for (auto& r : t.records) {
    // About a third of the slots keep the empty kind set by EmptyTable, so gaps between tools are
    // covered.
    if (gen() % 3 == 0) continue;
    r.kind = static_cast<int16_t>(gen() % kKindCount);
    for (float* f : {&r.diameter, &r.radius, &r.cornerWidth, &r.cornerHeight, &r.bottomAngle,
                     &r.sideAngle, &r.cutLength, &r.tipWidth, &r.projLength, &r.shankDiameter,
                     &r.shankN, &r.shankT, &r.shankNb, &r.shankTb, &r.shift})
      *f = RandomValue(gen);
    r.lengthKind = static_cast<int16_t>(gen() % 6) - 1;
    r.arborKind = static_cast<int16_t>(gen() % 5);
    float stage = 0;
    for (size_t i = 0; i < kArborDiameters; ++i) {
      stage += RandomValue(gen);
      r.arborD[i] = gen() % 8 == 0 ? RandomValue(gen) : stage;
      if (i < kArborStages) {
        r.arborH[i] = RandomValue(gen);
        r.arborFlag[i] = static_cast<uint8_t>(gen());
      }
    }
    for (size_t a = 0; a < kFeedAreas; ++a) {
      r.optFeedOn[a] = static_cast<int16_t>(gen() % 3) - 1;
      float f = 0;
      for (size_t j = 0; j < kFeedValues; ++j) {
        f += RandomValue(gen);
        r.optFeed[a][j] = gen() % 10 == 0 ? RandomValue(gen) : f;
        if (j < kFeedVolumes) r.optVol[a][j] = RandomValue(gen);
      }
    }
    // Half of these names carry a comma, slash and equals sign, the characters the reader cuts a
    // line at, so a quoted name must not be split by them.
    if (gen() % 2) r.name = "Tool " + std::to_string(gen() % 1000) + (gen() % 2 ? " , x/y=z" : "");
    r.pen = static_cast<int16_t>(static_cast<int>(gen() % 40) - 5);
    r.shiftOn = static_cast<int16_t>(gen() % 2);
    r.limitFlags = static_cast<uint8_t>(gen());
    for (auto& v : r.limitValue) v = RandomValue(gen);
  }
  return t;
}

// Values whose seven digits round up to a power of ten that reads back a float lower.
TEST(RoundTrip, ValuesNearPowersOfTenAreStableAfterOneWrite) {
  for (const char* value : {"10000001001000000100010000001", "10000002000000000000000000000",
                            "0.0000000000000000000000000000000000000100000015"}) {
    const std::string file = std::string("MAGAZINE01 = CUT/") + value + ",20\r\n";
    // The first write may change the value's digits, so the source line is not compared; the two
    // written texts are.
    const std::string once = test::Written(ReadBytes(file));
    const std::string twice = test::Written(ReadBytes(once));
    EXPECT_EQ(once, twice) << value;
  }
}

TEST(RoundTrip, RandomTablesAreStableAfterOneWrite) {
  // The fixed seed makes a failing table number reproducible. Adding or moving a gen() call in
  // RandomTable changes the tables that follow.
  std::mt19937 gen(20240611);
  for (int i = 0; i < 300; ++i) {
    ToolTable original = RandomTable(gen);
    std::string once = test::Written(original);
    ToolTable first = ReadBytes(once);
    std::string twice = test::Written(first);
    ASSERT_EQ(once, twice) << "table " << i;
    ToolTable second = ReadBytes(twice);
    // The original is not compared, since a write may drop data such as stages after a narrower
    // one. A table that has come from a file must survive the next trip whole.
    ExpectSameData(first, second);
    // ExpectSameData cannot end this test by itself, so this stops at the first bad table instead
    // of reporting the same trouble for the rest.
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace pelkano
