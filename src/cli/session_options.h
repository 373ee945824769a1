#pragma once
// What render and edit share: the program without a display started on the tool file as the
// program's command line names it, and the exit status of its read.

#include <cstdint>
#include <optional>
#include <string>

#include "editor/headless_program.h"

namespace pelkano::cli {

// The program folder as pelkano-tool reads it, the text file and slot count given (when given),
// file as the command line and the current directory for a relative one.
HeadlessOptions SessionOptions(const std::string& file, const std::optional<std::string>& texts,
                               std::optional<int16_t> magazineMax);

// 0 when the list's read of file went through; else the exit status (1 no such file, said on
// stderr as command's, 2 a format error).
int ReadStatus(const ListCommands& list, const std::string& file, const char* command);

}  // namespace pelkano::cli
