// Placeholder until the reader lands.
#include "toolfile/reader.h"

namespace pelkano {
int16_t ReadToolFile(const std::string&, ToolTable&, const std::string&, ReadReport*) { return 2; }
}  // namespace pelkano
