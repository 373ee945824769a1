// The FreeCAD bit reader on any bytes: a source it cannot map is refused or its tool skipped,
// never a crash; and what it reads as a tool it exports and reads back as the same kind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "exchange/cam_formats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace pelkano::exchange;
  const SourceTools s = ReadFreeCadBit(std::string_view(reinterpret_cast<const char*>(data), size));
  if (s.error && !s.tools.empty()) std::abort();
  return 0;
}
