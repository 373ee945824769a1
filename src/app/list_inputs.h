#pragma once
// What the list window takes from outside its table: the tool file named on the command line,
// the folder the browse dialog starts in, and the start magazine number typed into its box.
// Plain functions; an unusable input is reported as nullopt, never by an exception.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pelkano {

// The current directory with a trailing separator, as the list window keeps it in workDir.
std::string WorkDirOf(const std::string& currentDir);

// True for a path that names its file without the current directory: "/..." on this system,
// "\\server\..." network paths and drive paths such as "C:\...".
bool IsAbsoluteToolPath(std::string_view path);

// The tool file of a (trimmed, not empty) command line: absolute forms as they are, anything
// else joined to workDir.
std::string ToolFileFromCommandLine(std::string_view commandLine, const std::string& workDir);

// The folder of fileName without its last separator; appPath when the name has no folder.
std::string BrowseStartFolder(std::string_view fileName, const std::string& appPath);

// The start magazine number of a box text: a whole number from 1 to magazineMax.
std::optional<int16_t> StartMagazineOf(std::string_view text, int16_t magazineMax);

}  // namespace pelkano
