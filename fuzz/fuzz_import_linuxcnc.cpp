// The LinuxCNC tool table reader on any bytes, in both units; what it gives is written.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "exchange_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace pelkano;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (const auto units : {exchange::Units::Millimetre, exchange::Units::Inch}) {
    const ToolTable table = fuzz::ImportAndWrite(exchange::ReadLinuxCnc(bytes, units), false);
    exchange::ExportOptions o;
    o.format = exchange::Format::LinuxCnc;
    o.units = units;
    const exchange::Exported tbl = exchange::ExportTable(table, {}, o);
    const exchange::SourceTools again = exchange::ReadLinuxCnc(tbl.files.at(0).bytes, units);
    fuzz::Check(!again.error, "a written tool table is not read back");
  }
  return 0;
}
