#include "app/app_state.h"

namespace pelkano {

std::string ProgramFolder(const std::string& executableDir, const char* homeEnv) {
  std::string dir = homeEnv && *homeEnv ? std::string(homeEnv) : executableDir;
  if (dir.empty() || (dir.back() != '/' && dir.back() != '\\')) dir += kPathSeparator;
  return dir;
}

}  // namespace pelkano
