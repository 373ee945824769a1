#pragma once
// The program folder, where the settings, the texts and the help live: chosen from the
// environment and the executable's place, and seeded with the installed texts on a first start
// in a per-user folder.

#include <string>

namespace pelkano {

// The folder separator of this system, used where the program builds paths itself.
inline constexpr char kPathSeparator = '/';

// The program folder: the value of PELKANO_HOME when set and not empty, else the executable's
// folder; always ending in a separator.
std::string ProgramFolder(const std::string& executableDir, const char* homeEnv);

// Where the shipped texts and help are installed, from the executable's folder.
inline constexpr const char* kShippedFolderFromExecutable = "../share/pelkano";

// What the program folder is chosen from. A null or empty variable counts as unset.
struct FolderInputs {
  std::string executableDir;
  const char* pelkanoHome = nullptr;
  const char* xdgConfigHome = nullptr;
  const char* home = nullptr;
  bool executableDirWritable = true;
  // The executable's folder holds no texts of its own but the installed ones lie beside it: an
  // installation in a folder the user may write (~/.local, or root's /usr), not a build.
  bool installedLayout = false;
};

struct FolderChoice {
  std::string folder;      // ending in its separator
  std::string shippedDir;  // the installed texts, ending in its separator; empty unless seed
  bool seed = false;       // folder is the per-user one, to be filled from shippedDir
};

// PELKANO_HOME first, seeded from the installed texts or, for a build, from the texts beside the
// executable; then the executable's folder when it can be written and is no installation (a
// build, or a private copy with its own texts); else "pelkano" in the XDG configuration folder,
// seeded from the installed texts. Without any usable home the executable's folder stays,
// read-only.
FolderChoice ChooseProgramFolder(const FolderInputs& in);

// The choice for this process: its executable, its environment and access(2).
FolderChoice ProgramFolderOfThisProcess();

// The folder of the running executable, ending in its separator.
std::string ExecutableFolder();

// Creates folder with its parents and copies into it the text definition files (*.msg) and the
// help of shippedDir that it does not have yet; the user's own files are never replaced. False when
// the folder could not be made; a file that cannot be copied is left for the start-up to report as
// missing.
bool SeedProgramFolder(const std::string& folder, const std::string& shippedDir);

}  // namespace pelkano
