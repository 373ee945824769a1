#pragma once
// What every import parser promises on any bytes: it ends with tools or a reason, the plan of
// its tools places each within the table or skips it, and the table they make is written.
#include <cstdio>
#include <cstdlib>

#include "exchange/exchange.h"
#include "toolfile/writer.h"

namespace pelkano::fuzz {

inline void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
  }
}

inline const KindTexts& Kinds() {
  static const KindTexts kinds = [] {
    KindTexts k;
    const char* codes[] = {"CUT", "BAL", "TAP", "FLA", "BUL", "VER", "KEG", "OVA", "RAD", "T-T"};
    for (size_t i = 0; i < 10; ++i) k.kindKeyword[i + 1] = codes[i];
    return k;
  }();
  return kinds;
}

// Plans the source into a table of 50 slots, applies it and writes the table; the table.
inline ToolTable ImportAndWrite(const exchange::SourceTools& source, bool renumber) {
  Check(!source.error || source.tools.empty(), "a refused source gives tools");
  ToolTable table;
  table.AllocToolTable(50);
  for (auto& r : table.records) r.kind = kKindEmpty;
  exchange::PlanOptions o;
  o.renumber = renumber;
  o.encoding = &table.fileEncoding;
  const exchange::ImportPlan plan = exchange::PlanImport(table, source, o);
  Check(plan.entries.size() == source.tools.size(), "an entry per source tool");
  for (size_t i = 0; i < plan.entries.size(); ++i) {
    const exchange::PlanEntry& e = plan.entries[i];
    Check(e.status == exchange::PlanStatus::Skipped ? e.slot == -1 : table.IsSlot(e.slot),
          "a tool placed outside the table");
    Check(!exchange::PlanLines(plan, source, i).empty(), "an entry without its line");
  }
  TableHistory history;
  exchange::ApplyImport(table, history, plan, "import");
  const ToolWriteOptions options{&Kinds(), "Tool definition", 0};
  // Names are cleaned of what the file cannot hold, so every imported table is written.
  Check(FormatToolFile(table, options).ok, "an imported table cannot be written");
  return table;
}

}  // namespace pelkano::fuzz
