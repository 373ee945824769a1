#pragma once
// The sub-commands of pelkano-tool. Each takes the words after its name and returns the exit
// status, and whether the usage follows its message.

#include <string>
#include <vector>

namespace pelkano::cli {

inline constexpr int kUsageError = 64;
inline constexpr int kCannotWrite = 73;     // an output file could not be written (EX_CANTCREAT)
inline constexpr int kNoSuchMagazine = 65;  // a magazine number outside the table (EX_DATAERR)

struct CommandResult {
  int status = 0;
  bool showUsage = false;
};

// The status alone: also kUsageError for a script step that cannot run, said by its own message.
inline CommandResult ExitStatus(int status) { return {status, false}; }
// kUsageError, the usage after the command's own message.
inline CommandResult UsageError() { return {kUsageError, true}; }

CommandResult RunDump(const std::vector<std::string>& args);
CommandResult RunNormalize(const std::vector<std::string>& args);
CommandResult RunCheck(const std::vector<std::string>& args);
CommandResult RunDraw(const std::vector<std::string>& args);
CommandResult RunRender(const std::vector<std::string>& args);
CommandResult RunEdit(const std::vector<std::string>& args);
CommandResult RunImport(const std::vector<std::string>& args);
CommandResult RunExport(const std::vector<std::string>& args);
CommandResult RunDiff(const std::vector<std::string>& args);
CommandResult RunSheet(const std::vector<std::string>& args);

// The program's folder when there is one; before the program's first start in a per-user
// folder, the installed texts, since the tool never creates that folder itself.
std::string ProgramFolderToRead();

}  // namespace pelkano::cli
