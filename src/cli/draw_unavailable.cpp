// Built when the drawing libraries are not part of this build.
#include <cstdio>

#include "cli/commands.h"
#include "cli/drawing_output.h"

namespace pelkano::cli {

// Stands in for the drawing commands in a build without the drawing libraries: RunDraw and
// RunSheet ignore their words and return status 64 with the usage.
CommandResult RunDraw(const std::vector<std::string>&) {
  std::fputs("pelkano-tool: this build has no drawing support\n", stderr);
  return UsageError();
}

CommandResult RunSheet(const std::vector<std::string>&) {
  std::fputs("pelkano-tool: this build cannot print tool sheets\n", stderr);
  return UsageError();
}

CommandResult WriteDrawingFiles(const DisplayList&, const std::string& svgPath,
                                const std::string& pngPath, const std::string& command) {
  // With no file named there is nothing to export, so a caller that only prints JSON still
  // succeeds; one name is enough for the refusal.
  if (svgPath.empty() && pngPath.empty()) return ExitStatus(0);
  std::fprintf(stderr, "pelkano-tool %s: this build cannot write SVG or PNG files\n",
               command.c_str());
  return UsageError();
}

}  // namespace pelkano::cli
