#pragma once
// The state shared by every window: paths, display settings, the texts, the tool table and the
// re-entrancy flags. Start-up creates one and hands it to the windows; tests build a fresh one
// per case.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/version.h"
#include "settings/settings.h"
#include "table/table_history.h"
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
  // Every change of the table since the last read, for undo and the modified mark.
  TableHistory history;
  MessageTables texts;
  KindTexts kindTexts;
  AppFlags flags;

  Settings settings() const { return Settings(iniPath, settingsReadOnly); }
  std::string GetMsg(std::string_view section, std::string_view key) const {
    return texts.GetMsg(section, key);
  }
  int16_t magazineMax() const { return table.magazineMax(); }
};

}  // namespace pelkano
