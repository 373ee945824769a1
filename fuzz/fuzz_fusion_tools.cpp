// The zipped Fusion library reader on any bytes: refused with a message or read, never a crash
// and never more unpacked than the cap.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "exchange/cam_formats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace pelkano::exchange;
  const SourceTools s =
      ReadFusionTools(std::string_view(reinterpret_cast<const char*>(data), size));
  if (s.error && !s.tools.empty()) std::abort();
  return 0;
}
