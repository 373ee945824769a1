/*
 * Checks how SplitCommandLine cuts a command into words: runs of blanks yield no empty words,
 * quotes vanish and may join text in mid-word, and an empty pair of quotes still counts as a word.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace pelkano {
namespace {

TEST(SplitCommandLine, BlanksSeparateQuotesGroup) {
  struct Case {
    const char* command;
    std::vector<std::string> words;
  } cases[] = {
      {"Notepad.exe", {"Notepad.exe"}},
      {"  gedit   --new-window ", {"gedit", "--new-window"}},
      {"\"/opt/My Editor/edit\" -n", {"/opt/My Editor/edit", "-n"}},
      {"a\"b c\"d", {"ab cd"}},
      {"\"\"", {""}},
      {"", {}},
      {"x; rm -rf ~", {"x;", "rm", "-rf", "~"}},  // no shell: these are plain words
  };
  for (const auto& c : cases) EXPECT_EQ(SplitCommandLine(c.command), c.words) << c.command;
}

}  // namespace
}  // namespace pelkano
