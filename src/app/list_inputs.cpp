/*
 * Turns path texts and the typed start number into values the list window can use, by string work
 * alone and without looking at the disk.
 */
#include "app/list_inputs.h"

#include "app/app_state.h"
#include "app/program_folder.h"
#include "common/numbers.h"
#include "common/strings.h"

namespace pelkano {

std::string WorkDirOf(const std::string& currentDir) {
  std::string dir = currentDir;
  if (dir.empty() || (dir.back() != '/' && dir.back() != '\\')) dir += kPathSeparator;
  return dir;
}

bool IsAbsoluteToolPath(std::string_view path) {
  if (StartsWith(path, "/")) return true;
  if (StartsWith(path, "\\\\")) return true;
  // The size test keeps substr in range. "C:tools.TTL" has no backslash after the colon, so it
  // counts as relative and is joined to workDir.
  return path.size() >= 3 && path.substr(1, 2) == ":\\";
}

std::string ToolFileFromCommandLine(std::string_view commandLine, const std::string& workDir) {
  if (IsAbsoluteToolPath(commandLine)) return std::string(commandLine);
  return workDir + std::string(commandLine);
}

std::string BrowseStartFolder(std::string_view fileName, const std::string& appPath) {
  size_t last = fileName.find_last_of("/\\");
  if (last == std::string_view::npos) return appPath;
  // The root folder keeps its separator, or the dialog would start nowhere.
  if (last == 0) return std::string(fileName.substr(0, 1));
  return std::string(fileName.substr(0, last));
}

std::optional<int16_t> StartMagazineOf(std::string_view text, int16_t magazineMax) {
  std::optional<double> v = ToNumber(text);
  if (!v) return std::nullopt;
  const int16_t n = ToInt16(*v);
  // Converting back refuses what int16_t cannot hold exactly: 2.5 equals no whole n, and 70000 is
  // out of its range.
  if (static_cast<double>(n) != *v) return std::nullopt;
  if (n < 1 || n > magazineMax) return std::nullopt;
  return n;
}

}  // namespace pelkano
