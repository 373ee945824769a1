// Placeholder until the tool file commands land; replaced by the tool file work.
#include <cstdio>

#include "cli/commands.h"

namespace pelkano::cli {

static int NotYet() {
  std::fputs("pelkano-tool: command not available in this build\n", stderr);
  return kUsageError;
}
int RunDump(const std::vector<std::string>&) { return NotYet(); }
int RunNormalize(const std::vector<std::string>&) { return NotYet(); }
int RunCheck(const std::vector<std::string>&) { return NotYet(); }

}  // namespace pelkano::cli
