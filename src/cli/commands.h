#pragma once
// The sub-commands of pelkano-tool. Each takes the words after its name and returns the exit
// status; 64 is a usage error.

#include <string>
#include <vector>

namespace pelkano::cli {

inline constexpr int kUsageError = 64;
inline constexpr int kCannotWrite = 73;  // an output file could not be written (EX_CANTCREAT)

int RunDump(const std::vector<std::string>& args);
int RunNormalize(const std::vector<std::string>& args);
int RunCheck(const std::vector<std::string>& args);
int RunDraw(const std::vector<std::string>& args);

}  // namespace pelkano::cli
