// The tool file reader on any bytes, and the writer's promise: whatever the reader makes of them,
// the file written from that table is written again byte for byte once it is read back.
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
  ReadToolText(DecodeLines(bytes), table, &report);

  ToolWriteOptions options{&kinds, "Tool definition", table.iniMagazine};
  ToolFileBytes once = FormatToolFile(table, options);
  if (!once.ok) return 0;  // a name the file cannot hold (a stray carriage return)
  ToolTable again = empty;
  if (ReadToolText(DecodeLines(once.bytes), again) != 0) {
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
