// The CSV reader on any bytes; a table it gives comes back the same through its own CSV.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "exchange_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace pelkano;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const exchange::SourceTools source = exchange::ReadCsv(bytes);
  const ToolTable table = fuzz::ImportAndWrite(source, size % 2 == 1);
  exchange::ExportOptions o;
  o.format = exchange::Format::Csv;
  const exchange::Exported csv = exchange::ExportTable(table, {}, o);
  const exchange::SourceTools again = exchange::ReadCsv(csv.files.at(0).bytes);
  fuzz::Check(!again.error, "a written CSV is not read back");
  const ToolTable back = fuzz::ImportAndWrite(again, false);
  fuzz::Check(back.records == table.records, "a written CSV does not give the same table back");
  return 0;
}
