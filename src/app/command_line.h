#pragma once
// Splitting a command setting (such as the text editor) into program and arguments, the way a
// command line is read: blanks separate words, double quotes group them. No shell is involved.

#include <string>
#include <string_view>
#include <vector>

namespace pelkano {

std::vector<std::string> SplitCommandLine(std::string_view command);

}  // namespace pelkano
