#include "app/app_state.h"

#include "app/startup.h"

namespace pelkano {

std::string ProgramFolder(const std::string& executableDir, const char* homeEnv) {
  return WithTrailingSeparator(homeEnv && *homeEnv ? std::string(homeEnv) : executableDir);
}

}  // namespace pelkano
