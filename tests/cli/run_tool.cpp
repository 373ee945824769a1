/*
 * Starts a program with a chosen environment, waits for it to end and returns its exit status and
 * both output streams. RunTool only puts the tool's path in front and hands over to RunProgram.
 * The streams go to two files in the scratch folder, which are read after the program has ended,
 * so a long output cannot fill a pipe and block it. A later run with the same folder overwrites
 * them.
 */
#include "run_tool.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "support/temp_dir.h"

extern char** environ;

namespace pelkano::test {

ToolRun RunTool(const std::vector<std::string>& args, const std::string& scratchDir,
                const std::map<std::string, std::optional<std::string>>& env) {
  std::vector<std::string> command = {PELKANO_TOOL_PATH};
  command.insert(command.end(), args.begin(), args.end());
  return RunProgram(command, scratchDir, env);
}

ToolRun RunProgram(const std::vector<std::string>& command, const std::string& scratchDir,
                   const std::map<std::string, std::optional<std::string>>& env) {
  ToolRun run;
  // The name is appended as it is, so scratchDir must end with a slash.
  const std::string outPath = scratchDir + "tool.out";
  const std::string errPath = scratchDir + "tool.err";

  std::vector<std::string> envText;
  for (char** e = environ; *e; ++e) {
    std::string var = *e;
    std::string name = var.substr(0, var.find('='));
    // Variables named in env are left out here, and a nullopt is not added back below.
    if (env.count(name) == 0) envText.push_back(var);
  }
  for (const auto& [name, value] : env)
    if (value) envText.push_back(name + "=" + *value);

  std::vector<std::string> argText = command;
  std::vector<char*> argv, envp;
  // The pointers refer into argText, which must stay unchanged until the spawn.
  for (auto& a : argText) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    // posix_spawnp returns the error number instead of setting errno.
    run.err = "cannot start " + command[0] + ": " + std::strerror(rc);
    return run;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return run;
  }
  if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
  run.out = ReadAll(outPath);
  run.err = ReadAll(errPath);
  return run;
}

}  // namespace pelkano::test
