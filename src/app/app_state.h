#pragma once
// The state shared by every window: paths, display settings, the texts, the tool table and the
// re-entrancy flags. Start-up creates one and hands it to the windows; tests build a fresh one
// per case.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/version.h"
#include "settings/settings.h"
#include "table/tool_table.h"
#include "texts/messages.h"

namespace pelkano {

inline constexpr const char* kIniFileName = "Pelkano.INI";
inline constexpr const char* kMsgFileName = "Pelkano.msg";
inline constexpr const char* kHelpFileName = "Pelkano_Help.txt";
inline constexpr const char* kDefaultToolFile = "C:\\MIRDASHSIM\\Atc.ttl";

// Re-entrancy guards of the single user-interface thread, not locks.
struct AppFlags {
  bool startingUp = false;
  bool redrawing = false;
  bool fillingFields = false;
  bool derivingFields = false;
  bool redrawFromList = false;
};

// Sets a flag for a scope and gives it back its previous value, however the scope is left.
class ScopedFlag {
 public:
  explicit ScopedFlag(bool& flag, bool value = true) : flag_(flag), previous_(flag) {
    flag_ = value;
  }
  ~ScopedFlag() { flag_ = previous_; }
  ScopedFlag(const ScopedFlag&) = delete;
  ScopedFlag& operator=(const ScopedFlag&) = delete;

 private:
  bool& flag_;
  bool previous_;
};

struct AppState {
  std::string appPath;  // the program folder, ending in its separator
  std::string iniPath;
  std::string workDir;
  std::string msgFilePath;
  std::string codePage = kDefaultCodePage;

  bool extendedKindsEnabled = true;
  int16_t columnHeaderFontSize = 8;
  int16_t textBoxFontSize = 11;
  int16_t listViewFontSize = 9;
  int16_t buttonFontSize = 11;
  bool buttonFontBold = true;
  int16_t supportPenMax = 16;
  bool fileFromCommandLine = false;
  // A session that must leave the program folder as it found it (pelkano-tool).
  bool settingsReadOnly = false;

  ToolTable table;
  MessageTables texts;
  KindTexts kindTexts;
  AppFlags flags;

  Settings settings() const { return Settings(iniPath, settingsReadOnly); }
  std::string GetMsg(std::string_view section, std::string_view key) const {
    return texts.GetMsg(section, key);
  }
  int16_t magazineMax() const { return table.magazineMax(); }
};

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

// PELKANO_HOME first; then the executable's folder when it can be written and is no
// installation (a build, or a private copy with its own texts); else "pelkano" in the XDG
// configuration folder, seeded from the installed texts. Without any usable home the
// executable's folder stays, read-only.
FolderChoice ChooseProgramFolder(const FolderInputs& in);

// The choice for this process: its executable, its environment and access(2).
FolderChoice ProgramFolderOfThisProcess();

// The folder of the running executable, ending in its separator.
std::string ExecutableFolder();

// Creates folder with its parents and copies into it every regular file of shippedDir that it
// does not have yet; the user's own files are never replaced. False when the folder could not
// be made; a file that cannot be copied is left for the start-up to report as missing.
bool SeedProgramFolder(const std::string& folder, const std::string& shippedDir);

}  // namespace pelkano
