#pragma once
// Small helpers for the tool file tests: a fresh table read from a text, and the kind texts of a
// text definition file whose keywords are the three-letter codes.

#include <optional>
#include <string>
#include <string_view>

#include "table/tool_table.h"
#include "texts/messages.h"
#include "toolfile/layout.h"
#include "toolfile/reader.h"
#include "toolfile/writer.h"

namespace pelkano::test {

inline ToolTable EmptyTable(int16_t magazineMax = 100) {
  ToolTable t;
  t.AllocToolTable(magazineMax);
  for (auto& r : t.records) r.kind = kKindEmpty;
  return t;
}

struct ReadOutcome {
  std::optional<ReadResult> result;  // none before the read
  ToolTable table;
  ReadReport report;
};

// Reads text as the bytes of a file; lines may end in CR LF or LF.
inline ReadOutcome ReadText(std::string_view text, int16_t magazineMax = 100) {
  ReadOutcome o;
  o.table = EmptyTable(magazineMax);
  o.result = ReadToolText(DecodeLines(text), o.table, &o.report);
  return o;
}

inline KindTexts CodeKinds() {
  KindTexts k;
  for (size_t i = 0; i < kKindCount; ++i) k.kindKeyword[i + 1] = toolfile::kKindCodes[i];
  return k;
}

// The file text of a table as the program writes it, with the codes as kind keywords.
inline std::string Written(const ToolTable& t, const std::string& header = "Tool definition") {
  static const KindTexts kinds = CodeKinds();
  ToolWriteOptions o{&kinds, header, t.iniMagazine};
  return FormatToolFile(t, o).bytes;
}

inline bool HasWarning(const ReadReport& r, long line, std::string_view part) {
  for (const auto& w : r.warnings)
    if (w.line == line && w.text.find(part) != std::string::npos) return true;
  return false;
}

}  // namespace pelkano::test
