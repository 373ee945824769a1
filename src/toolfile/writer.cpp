// Placeholder until the writer lands.
#include "toolfile/writer.h"

namespace pelkano {
ToolWriteResult WriteToolFile(const std::string&, ToolTable&, const ToolWriteOptions&) {
  ToolWriteResult r;
  r.error = "not available";
  return r;
}
}  // namespace pelkano
