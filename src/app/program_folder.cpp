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

std::string ShippedFolder(const std::string& executableDir) {
  const std::filesystem::path shipped =
      std::filesystem::path(WithTrailingSeparator(executableDir) + kShippedFolderFromExecutable)
          .lexically_normal();
  return WithTrailingSeparator(shipped.string());
}

// The files a program folder is filled with: the text definition files and the help, nothing
// else of the folder they come from (a build's executables lie beside them).
bool IsShippedFile(const std::string& name) {
  return name == kHelpFileName || (name.size() > 4 && name.ends_with(".msg"));
}

}  // namespace

std::string ProgramFolder(const std::string& executableDir, const char* homeEnv) {
  return WithTrailingSeparator(homeEnv && *homeEnv ? std::string(homeEnv) : executableDir);
}

FolderChoice ChooseProgramFolder(const FolderInputs& in) {
  FolderChoice c;
  if (IsSet(in.pelkanoHome)) {
    // Filled as the per-user folder is, from the texts the program runs with: the installed ones,
    // or those a build keeps beside its executable.
    c.folder = ProgramFolder(in.executableDir, in.pelkanoHome);
    c.shippedDir = in.installedLayout ? ShippedFolder(in.executableDir)
                                      : WithTrailingSeparator(in.executableDir);
    c.seed = true;
    return c;
  }
  if (in.executableDirWritable && !in.installedLayout) {
    c.folder = ProgramFolder(in.executableDir, nullptr);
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
  c.shippedDir = ShippedFolder(in.executableDir);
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
    if (!it->is_regular_file(fileEc) || !IsShippedFile(it->path().filename().string())) continue;
    // skip_existing: the user's copy wins, even one edited since the last start.
    fs::copy_file(it->path(), fs::path(folder) / it->path().filename(),
                  fs::copy_options::skip_existing, fileEc);
  }
  return true;
}

}  // namespace pelkano
