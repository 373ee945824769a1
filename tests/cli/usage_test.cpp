// --help and --version of both programs, run as processes without a display.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/version.h"
#include "run_tool.h"
#include "support/temp_dir.h"

namespace pelkano {
namespace {

using test::RunProgram;
using test::TempDir;

// A nullopt removes the variable from the child's environment. QT_QPA_PLATFORM has to go as well:
// a test machine that sets it to offscreen would let the window program start without a display.
const std::map<std::string, std::optional<std::string>> kNoDisplay = {
    {"DISPLAY", std::nullopt},
    {"WAYLAND_DISPLAY", std::nullopt},
    {"QT_QPA_PLATFORM", std::nullopt}};

struct Program {
  const char* name;
  std::string path;
};

// The window program takes part only in builds that define its path, so the same tests also run
// where just the tool is built.
std::vector<Program> Programs() {
  std::vector<Program> p = {{"pelkano-tool", PELKANO_TOOL_PATH}};
#ifdef PELKANO_GUI_PATH
  p.push_back({"pelkano", PELKANO_GUI_PATH});
#endif
  return p;
}

TEST(Usage, HelpAndVersionOnStdoutWithStatusZero) {
  TempDir scratch;
  for (const auto& program : Programs()) {
    const std::string usage = std::string(program.name) + " --help";
    const std::pair<const char*, std::string> cases[] = {
        {"--help", usage},
        {"-h", usage},
        {"--version", std::string(program.name) + " " + kVersion + "\n"},
    };
    for (const auto& [arg, expected] : cases) {
      auto r = RunProgram({program.path, arg}, scratch.path(), kNoDisplay);
      EXPECT_EQ(r.status, 0) << program.name << " " << arg << ": " << r.err;
      // Help is checked by its first word and its own command line, leaving the rest free to be
      // reworded, while the version line must match exactly. The rfind with position 0 tests for a
      // prefix.
      if (expected == usage) {
        EXPECT_EQ(r.out.rfind("usage:", 0), 0u) << program.name << " " << arg << ": " << r.out;
        EXPECT_NE(r.out.find(usage), std::string::npos) << program.name << " " << arg;
      } else {
        EXPECT_EQ(r.out, expected) << program.name << " " << arg;
      }
      EXPECT_TRUE(r.err.empty()) << program.name << " " << arg << ": " << r.err;
    }
  }
}

TEST(Usage, ToolHelpNamesEveryCommand) {
  TempDir scratch;
  auto r = RunProgram({PELKANO_TOOL_PATH, "--help"}, scratch.path());
  // A new command or exit status should be added to this list, or its absence from the help goes
  // unnoticed.
  for (const char* word :
       {"dump", "normalize", "check", "draw", "render", "PELKANO_HOME", "64", "65", "73"})
    EXPECT_NE(r.out.find(word), std::string::npos) << word;
}

#ifdef PELKANO_GUI_PATH
// Only the lone words are options; anything else is still the file to open, and needs a display.
TEST(Usage, OtherArgumentsOfTheProgramAreTheFile) {
  TempDir scratch;
  // "--helpme" must not match as a prefix, and two option words together are no longer a lone
  // word.
  const std::vector<std::string> cases[] = {
      {"--helpme"},
      {"-h", "x.TTL"},
      {"--version", "--help"},
      {"Atc.TTL"},
  };
  for (const auto& args : cases) {
    std::vector<std::string> command = {PELKANO_GUI_PATH};
    command.insert(command.end(), args.begin(), args.end());
    auto r = RunProgram(command, scratch.path(), kNoDisplay);
    EXPECT_EQ(r.status, 1) << args[0];
    // The complaint about the display is the proof that the arguments were not taken as options,
    // since help or version would have ended with status 0 and text on stdout.
    EXPECT_EQ(r.err.rfind("pelkano: no display found", 0), 0u) << args[0] << ": " << r.err;
    EXPECT_TRUE(r.out.empty()) << args[0];
  }
}
#endif

}  // namespace
}  // namespace pelkano
