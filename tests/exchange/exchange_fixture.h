#pragma once
// Small tables and tools for the exchange tests, and the file round trip they compare.

#include <gtest/gtest.h>

#include <string>

#include "exchange/exchange.h"
#include "texts/messages.h"
#include "toolfile/layout.h"
#include "toolfile/reader.h"
#include "toolfile/writer.h"

namespace pelkano::test {

inline ToolTable EmptyTable(int slots) {
  ToolTable t;
  t.AllocToolTable(static_cast<int16_t>(slots));
  for (auto& r : t.records) r.kind = kKindEmpty;
  return t;
}

inline ToolRecord Tool(int16_t kind, float d, std::string name = {}) {
  ToolRecord r;
  r.kind = kind;
  r.diameter = d;
  r.radius = kind == kKindBal ? d / 2 : 0;
  r.cutLength = 2 * d;
  r.name = std::move(name);
  return r;
}

inline const KindTexts& CodeKinds() {
  static const KindTexts kinds = [] {
    KindTexts k;
    for (size_t i = 0; i < kKindCount; ++i) k.kindKeyword[i + 1] = toolfile::kKindCodes[i];
    return k;
  }();
  return kinds;
}

// The bytes the writer gives for a table, with its own start magazine.
inline std::string FileBytes(const ToolTable& t) {
  const ToolWriteOptions options{&CodeKinds(), "Tool definition", t.iniMagazine};
  ToolFileBytes b = FormatToolFile(t, options);
  EXPECT_TRUE(b.ok);
  return b.bytes;
}

inline ToolTable ReadBytes(const std::string& bytes, int slots = 200) {
  ToolTable t = EmptyTable(slots);
  EXPECT_EQ(ReadToolBytes(bytes, t), ReadResult::Read);
  return t;
}

// The shipped sample without its comment lines, as the writer writes it: a table with every
// kind, holder and shank form, feeds, limits and shifts.
inline std::string SampleBytes() {
  ToolTable t = EmptyTable(200);
  EXPECT_EQ(ReadToolFile(std::string(PELKANO_SOURCE_DIR) + "/data/samples/magazine.TTL", t),
            ReadResult::Read);
  t.leadingComments.clear();
  t.trailingComments.clear();
  for (auto& r : t.records) r.comments.clear();
  return FileBytes(t);
}

// The source imported into an empty table as pelkano-tool import does it, start magazine too.
inline ToolTable ImportedTable(const exchange::SourceTools& source, int slots = 200) {
  ToolTable t = EmptyTable(slots);
  TableHistory history;
  exchange::PlanOptions o;
  o.encoding = &t.fileEncoding;
  const exchange::ImportPlan plan = exchange::PlanImport(t, source, o);
  exchange::ApplyImport(t, history, plan, "import");
  if (plan.tableValues && plan.tableValues->apply) t.iniMagazine = plan.tableValues->iniMagazine;
  return t;
}
inline std::string ImportedBytes(const exchange::SourceTools& source, int slots = 200) {
  return FileBytes(ImportedTable(source, slots));
}

}  // namespace pelkano::test
