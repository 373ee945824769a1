// The Pelkano JSON reader on any bytes; a table it gives comes back the same through the dump.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "exchange/pelkano_json.h"
#include "exchange_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace pelkano;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const exchange::SourceTools source = exchange::ReadPelkanoJson(bytes);
  const ToolTable table = fuzz::ImportAndWrite(source, size % 2 == 1);
  const exchange::SourceTools again =
      exchange::ReadPelkanoJson(exchange::JsonLine(exchange::TableJson(table, 0, {})));
  fuzz::Check(!again.error, "a dump is not read back");
  const ToolTable back = fuzz::ImportAndWrite(again, false);
  fuzz::Check(back.records == table.records, "a dump does not give the same table back");
  return 0;
}
