// Built when the drawing libraries are not part of this build.
#include <cstdio>

#include "cli/commands.h"

namespace pelkano::cli {

int RunDraw(const std::vector<std::string>&) {
  std::fputs("pelkano-tool: this build has no drawing support\n", stderr);
  return kUsageError;
}

}  // namespace pelkano::cli
