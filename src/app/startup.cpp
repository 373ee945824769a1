#include "app/startup.h"

#include <cmath>
#include <optional>

#include "common/numbers.h"
#include "common/text_file.h"

namespace pelkano {

namespace {

std::optional<double> NumericSetting(const Settings& s, const char* key, const char* def) {
  return ToNumber(s.ReadIni("Config", key, def));
}

int16_t Int16Setting(const Settings& s, const char* key, const char* def, int16_t fallback) {
  auto v = NumericSetting(s, key, def);
  return v ? ToInt16(*v) : fallback;
}

// The text definition file chosen in the information dialog, when it is a plain name of a file in
// the program folder; Pelkano.msg otherwise.
std::string ChosenMsgFile(const AppState& state) {
  std::string chosen = state.settings().Peek("Config", "TEXT FILE");
  bool plainName = !chosen.empty() && chosen.find_first_of("/\\") == std::string::npos &&
                   chosen != "." && chosen != "..";
  if (plainName && FileExists(state.appPath + chosen)) return state.appPath + chosen;
  return state.appPath + kMsgFileName;
}

}  // namespace

std::string MissingMsgFileText(const std::string& path) {
  return "A text definition file \"" + path + "\" is not found.";
}

std::string OldMsgFileText(const std::string& path) {
  return "There is a possibility that the text definition file is old.\r\n"
         "In this case, a part of text is not displayed.\r\n"
         "\r\n"
         "Text definition file : \"" +
         path + "\"";
}

bool RunStartSequence(AppState& state, const std::string& programFolder, MessageService& messages) {
  // 1-3: paths and the kind list option.
  state.appPath = programFolder;
  if (state.appPath.empty() || (state.appPath.back() != '/' && state.appPath.back() != '\\'))
    state.appPath += kPathSeparator;
  state.iniPath = state.appPath + kIniFileName;
  state.workDir = state.appPath;
  state.extendedKindsEnabled = true;

  // 4: display settings, each written back with its default when missing.
  const Settings settings = state.settings();
  state.columnHeaderFontSize = Int16Setting(settings, "COLUMNHEADER FONT SIZE", "8", 8);
  state.textBoxFontSize = Int16Setting(settings, "TEXTBOX FONT SIZE", "11", 11);
  state.listViewFontSize = Int16Setting(settings, "LISTVIEW FONT SIZE", "9", 9);
  state.buttonFontSize = Int16Setting(settings, "BUTTON FONT SIZE", "11", 11);
  state.buttonFontBold = true;
  if (auto bold = NumericSetting(settings, "BUTTON FONT BOLD", "1"); bold && *bold == 0)
    state.buttonFontBold = false;
  state.supportPenMax = Int16Setting(settings, "SUPPORT PEN MAX", "16", 16);
  state.codePage = settings.CodePage();

  // 5-6: the text definition file must exist.
  state.msgFilePath = ChosenMsgFile(state);
  if (!FileExists(state.msgFilePath)) {
    messages.Show(MissingMsgFileText(state.msgFilePath), MsgIcon::Critical, MsgButtons::Ok);
    return false;
  }

  // 7: warn about a file of another version, then go on.
  if (ReadMsgIni("Config", "Version", state.msgFilePath) != kVersion) {
    messages.Show(OldMsgFileText(state.msgFilePath), MsgIcon::Information, MsgButtons::Ok);
  }

  // 8: the texts.
  if (LoadMsgFile(state.msgFilePath, state.texts, state.codePage) != 0) {
    // The file vanished since step 6.
    messages.Show(MissingMsgFileText(state.msgFilePath), MsgIcon::Exclamation, MsgButtons::Ok);
  }

  // 9: the slot count; the table cannot hold more than a 16-bit count.
  int16_t magazineMax = 100;
  if (auto v = NumericSetting(settings, "Magazine Max", "100")) {
    double r = std::nearbyint(*v);
    if (r >= 1 && r <= 32767) magazineMax = static_cast<int16_t>(r);
  }

  // 10-11: an empty table.
  state.table.AllocToolTable(magazineMax);
  for (auto& r : state.table.records) r.kind = kKindEmpty;

  // 12-13.
  state.table.foreignFile = false;
  state.flags.startingUp = false;
  state.fileFromCommandLine = false;
  state.kindTexts = LoadStringTables(state.texts);
  return true;
}

void RunWindowSequence(AppState& state, WindowHost& host) {
  // 14: the list window's load handler may read the last file while startingUp is set.
  state.flags.startingUp = true;
  host.ShowListWindow();
  host.ProcessPendingEvents();
  state.flags.startingUp = false;
  // 15-16.
  host.CreateHiddenDialogs();
  host.SetEditorMagazineNumber(std::to_string(state.table.curSlot + 1));
}

}  // namespace pelkano
