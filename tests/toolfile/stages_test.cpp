// The stage rule the editor marks and draws by is the one the writer and reader keep: every
// holder of the table written and read back keeps exactly WrittenStages, and loses LostStages.
#include <gtest/gtest.h>

#include <vector>

#include "toolfile/stages.h"
#include "toolfile/toolfile_fixture.h"

namespace pelkano::test {
namespace {

// d and h may be shorter than the record's arrays; the remaining places keep a fresh table's
// values. lost holds zero-based indices of stages that have data but lie past the end of the
// holder.
struct StageCase {
  const char* what;
  std::vector<float> d;
  std::vector<float> h;
  int kept;
  std::vector<int> lost;
};

// With diameters 30, 20, 40 the 20 ends the holder, so stage 2 is lost as well although 40 is
// wider than 30.
const StageCase kStageCases[] = {
    {"none", {}, {}, 0, {}},
    {"widening", {20, 30, 40}, {10, 10, 10}, 3, {}},
    {"equal stages stay", {20, 20}, {10, 5}, 2, {}},
    {"a narrower stage ends the holder", {30, 20, 40}, {10, 10, 10}, 1, {1, 2}},
    {"a height below 0 ends it before its diameter", {20, 30, 40}, {10, -1, 10}, 1, {1, 2}},
    {"a first stage too thin for the file", {0.0005f, 30}, {10, 10}, 0, {0, 1}},
    {"a height without a diameter", {20, 0, 0}, {10, 0, 7}, 1, {2}},
    {"the eleventh diameter after a gap", {20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 63}, {10}, 1, {10}},
    {"all eleven", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 11, {}},
};

TEST(Stages, WhatTheRuleKeepsIsWhatAWrittenFileReadsBack) {
  for (const HolderKind kind : {HolderKind::Stepped, HolderKind::Inclined, HolderKind::PerStage}) {
    for (const StageCase& c : kStageCases) {
      ToolTable t = EmptyTable(10);
      ToolRecord& r = t.records[0];
      r.kind = kKindFla;
      r.diameter = 10;
      r.cutLength = 20;
      r.lengthKind = CodeOf(LengthForm::Projection);
      r.projLength = 50;
      r.arborKind = CodeOf(kind);
      for (size_t i = 0; i < c.d.size(); ++i) r.arborD[i] = c.d[i];
      for (size_t i = 0; i < c.h.size(); ++i) r.arborH[i] = c.h[i];
      // The batch holder follows the same rule.
      t.batchArborKind = CodeOf(kind);
      // Copied after the loops above have filled the record, so both holders carry the same
      // stages.
      t.batchArborD = r.arborD;
      t.batchArborH = r.arborH;
      EXPECT_EQ(WrittenStages(r.arborD, r.arborH), c.kept) << c.what;
      EXPECT_EQ(LostStages(r.arborD, r.arborH), c.lost) << c.what;

      const ReadOutcome back = ReadText(Written(t), 10);
      // back.table is worth comparing just when the read succeeded, so a failure ends the test
      // here.
      ASSERT_EQ(back.result, ReadResult::Read) << c.what;
      const ToolRecord& b = back.table.records[0];
      for (int i = 0; i < kArborDiameters; ++i) {
        const auto u = static_cast<size_t>(i);
        // Kept stages are the leading ones, so the count alone decides; later diameters must read
        // back as 0 even where the record held a value.
        const bool kept = i < c.kept;
        EXPECT_EQ(b.arborD[u], kept ? r.arborD[u] : 0) << c.what << " stage " << i;
        EXPECT_EQ(back.table.batchArborD[u], kept ? r.arborD[u] : 0) << c.what << " " << i;
        // There are fewer heights than diameters, so the index is checked before arborH is read.
        if (u < kArborStages && kept) {
          EXPECT_EQ(b.arborH[u], r.arborH[u]) << c.what << " stage " << i;
        }
      }
    }
  }
}

}  // namespace
}  // namespace pelkano::test
