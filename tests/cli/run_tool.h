#pragma once
// Runs the built pelkano-tool (or another program) with its output caught in files, and with the
// environment a test chooses (the program folder through PELKANO_HOME).

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pelkano::test {

struct ToolRun {
  int status = -1;  // exit status; -1 when it did not exit normally
  std::string out;
  std::string err;
};

// env: variables to set; a nullopt value removes the variable.
ToolRun RunTool(const std::vector<std::string>& args, const std::string& scratchDir,
                const std::map<std::string, std::optional<std::string>>& env = {});
// command[0] is looked up in PATH when it has no folder.
ToolRun RunProgram(const std::vector<std::string>& command, const std::string& scratchDir,
                   const std::map<std::string, std::optional<std::string>>& env = {});

}  // namespace pelkano::test
