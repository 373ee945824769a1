/*
 * Builds the start options for a run without a display on one tool file, then maps the read which
 * that run recorded to an exit status.
 */
#include "cli/session_options.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "cli/commands.h"

namespace pelkano::cli {

HeadlessOptions SessionOptions(const std::string& file, const std::optional<std::string>& texts,
                               std::optional<int16_t> magazineMax) {
  HeadlessOptions h;
  h.programFolder = ProgramFolderToRead();
  h.start.msgFile = texts.value_or(std::string());
  h.start.magazineMax = magazineMax;
  h.commandLine = file;
  std::error_code ec;
  // The error_code overload does not throw; on failure currentDir is left empty.
  h.currentDir = std::filesystem::current_path(ec).string();
  return h;
}

int ReadStatus(const ListCommands& list, const std::string& file, const char* command) {
  const std::optional<ReadResult> read = list.lastReadResult();
  if (read == ReadResult::Read) return CodeOf(ReadResult::Read);
  if (read == ReadResult::NoSuchFile) {
    std::fprintf(stderr, "pelkano-tool %s: %s: no such file\n", command, file.c_str());
    return CodeOf(ReadResult::NoSuchFile);
  }
  // An empty optional equals no result, so a list with no recorded read ends here too.
  return CodeOf(ReadResult::Failed);
}

}  // namespace pelkano::cli
