// The tool file reader on any bytes, both ways it can take through them, and the writer's promise:
// whatever the reader makes of them, the file written from that table is written again byte for
// byte once it is read back.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "toolfile/reader.h"
#include "toolfile/writer.h"

namespace {

pelkano::ToolTable FreshTable() {
  pelkano::ToolTable t;
  t.AllocToolTable(200);
  for (auto& r : t.records) r.kind = pelkano::kKindEmpty;
  return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace pelkano;
  static const ToolTable empty = FreshTable();
  static const KindTexts kinds = [] {
    KindTexts k;
    const char* codes[] = {"CUT", "BAL", "TAP", "FLA", "BUL", "VER", "KEG", "OVA", "RAD", "T-T"};
    for (size_t i = 0; i < 10; ++i) k.kindKeyword[i + 1] = codes[i];
    return k;
  }();
  std::string_view bytes(reinterpret_cast<const char*>(data), size);

  ToolTable table = empty;
  ReadReport report;
  const ReadResult result = ReadToolText(DecodeLines(bytes), table, &report);

  // The file reader's own way through the bytes must come to the same table.
  ToolTable direct = empty;
  ReadReport directReport;
  if (ReadToolBytes(bytes, direct, kDefaultCodePage, &directReport) != result ||
      direct.records != table.records || direct.iniMagazine != table.iniMagazine ||
      direct.curSlot != table.curSlot || direct.foreignFile != table.foreignFile ||
      direct.batchArborD != table.batchArborD || direct.fileEncoding != table.fileEncoding ||
      directReport.warnings.size() != report.warnings.size() ||
      directReport.undecodedLines != report.undecodedLines ||
      directReport.errorColumn != report.errorColumn) {
    std::fprintf(stderr, "reading the bytes directly differs from reading the decoded lines\n");
    std::abort();
  }

  ToolWriteOptions options{&kinds, "Tool definition", table.iniMagazine};
  ToolFileBytes once = FormatToolFile(table, options);
  if (!once.ok) return 0;  // a name the file cannot hold (a stray carriage return)
  ToolTable again = empty;
  if (ReadToolText(DecodeLines(once.bytes), again) != ReadResult::Read) {
    std::fprintf(stderr, "a written file does not read back\n");
    std::abort();
  }
  options.startMagazine = again.iniMagazine;
  ToolFileBytes twice = FormatToolFile(again, options);
  if (!twice.ok || twice.bytes != once.bytes) {
    std::fprintf(stderr, "a written file is not written again byte for byte\n");
    std::abort();
  }
  return 0;
}
