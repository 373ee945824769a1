#pragma once
// The sub-commands of pelkano-tool. Each takes the words after its name and returns the exit
// status; 64 is a usage error.

#include <string>
#include <vector>

namespace pelkano::cli {

inline constexpr int kUsageError = 64;
// A script step that cannot run: exit status 64, after its own message and without the usage.
inline constexpr int kStepRefused = 1064;
inline constexpr int kCannotWrite = 73;  // an output file could not be written (EX_CANTCREAT)
inline constexpr int kNoSuchMagazine = 65;  // a magazine number outside the table (EX_DATAERR)

int RunDump(const std::vector<std::string>& args);
int RunNormalize(const std::vector<std::string>& args);
int RunCheck(const std::vector<std::string>& args);
int RunDraw(const std::vector<std::string>& args);
int RunRender(const std::vector<std::string>& args);
int RunEdit(const std::vector<std::string>& args);

// The program's folder when there is one; before the program's first start in a per-user
// folder, the installed texts, since the tool never creates that folder itself.
std::string ProgramFolderToRead();

}  // namespace pelkano::cli
