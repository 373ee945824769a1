#include "app/program_folder.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "app/app_state.h"
#include "app/startup.h"

namespace pelkano {

namespace {

bool IsSet(const char* v) { return v && *v; }

}  // namespace

std::string ProgramFolder(const std::string& executableDir, const char* homeEnv) {
  return WithTrailingSeparator(homeEnv && *homeEnv ? std::string(homeEnv) : executableDir);
}

FolderChoice ChooseProgramFolder(const FolderInputs& in) {
  FolderChoice c;
  if (IsSet(in.pelkanoHome) || (in.executableDirWritable && !in.installedLayout)) {
    c.folder = ProgramFolder(in.executableDir, in.pelkanoHome);
    return c;
  }
  // The XDG rules: a relative XDG_CONFIG_HOME is invalid and is to be ignored.
  std::string config;
  if (IsSet(in.xdgConfigHome) && in.xdgConfigHome[0] == '/')
    config = in.xdgConfigHome;
  else if (IsSet(in.home))
    config = WithTrailingSeparator(in.home) + ".config";
  if (config.empty()) {
    c.folder = WithTrailingSeparator(in.executableDir);
    return c;
  }
  c.folder = WithTrailingSeparator(WithTrailingSeparator(config) + "pelkano");
  const std::filesystem::path shipped =
      std::filesystem::path(WithTrailingSeparator(in.executableDir) + kShippedFolderFromExecutable)
          .lexically_normal();
  c.shippedDir = WithTrailingSeparator(shipped.string());
  c.seed = true;
  return c;
}

std::string ExecutableFolder() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return "./";
  return WithTrailingSeparator(exe.parent_path().string());
}

FolderChoice ProgramFolderOfThisProcess() {
  FolderInputs in;
  in.executableDir = ExecutableFolder();
  in.pelkanoHome = std::getenv("PELKANO_HOME");
  in.xdgConfigHome = std::getenv("XDG_CONFIG_HOME");
  in.home = std::getenv("HOME");
  in.executableDirWritable = ::access(in.executableDir.c_str(), W_OK) == 0;
  std::error_code ec;
  in.installedLayout =
      !std::filesystem::exists(in.executableDir + kMsgFileName, ec) &&
      std::filesystem::exists(
          in.executableDir + kShippedFolderFromExecutable + kPathSeparator + kMsgFileName, ec);
  return ChooseProgramFolder(in);
}

bool SeedProgramFolder(const std::string& folder, const std::string& shippedDir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (!fs::is_directory(folder, ec)) return false;
  for (fs::directory_iterator it(shippedDir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fileEc;
    if (!it->is_regular_file(fileEc)) continue;
    // skip_existing: the user's copy wins, even one edited since the last start.
    fs::copy_file(it->path(), fs::path(folder) / it->path().filename(),
                  fs::copy_options::skip_existing, fileEc);
  }
  return true;
}

}  // namespace pelkano
