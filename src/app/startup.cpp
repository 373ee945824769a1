#include "app/startup.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/failure_texts.h"
#include "app/program_folder.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "common/text_file.h"
#include "toolfile/layout.h"

namespace pelkano {

namespace {

std::optional<double> NumericSetting(const Settings& s, const char* key, const char* def) {
  return ToNumber(s.ReadIni("Config", key, def));
}

int16_t Int16Setting(const Settings& s, const char* key, const char* def, int16_t fallback) {
  auto v = NumericSetting(s, key, def);
  return v ? ToInt16(*v) : fallback;
}

// A size far beyond any screen (99999) makes Qt lay out glyphs for gigabytes; clamp, not refuse.
int16_t FontSizeSetting(const Settings& s, const char* key, const char* def, int16_t fallback) {
  return std::clamp(Int16Setting(s, key, def, fallback), kMinFontSize, kMaxFontSize);
}

// The kind texts Str1 .. Str9 and Str15 begin with their kind codes: without them every caption
// and kind list would be blank (an empty file, a binary one, the settings).
bool HoldsKindTexts(const MessageTables& tables) {
  const KindTexts kinds = LoadStringTables(tables);
  for (size_t k = 0; k < toolfile::kKindCodes.size(); ++k) {
    if (!TrimSpaces(kinds.kindKeyword[k + 1]).starts_with(toolfile::kKindCodes[k])) return false;
  }
  return true;
}

}  // namespace

std::string WithTrailingSeparator(std::string folder) {
  if (folder.empty() || (folder.back() != '/' && folder.back() != '\\')) folder += kPathSeparator;
  return folder;
}

std::string ChooseMsgFile(const std::string& appPath, const Settings& settings) {
  const std::string chosen = settings.Peek("Config", "TEXT FILE");
  const bool plainName = !chosen.empty() && chosen.find_first_of("/\\") == std::string::npos &&
                         chosen != "." && chosen != "..";
  if (plainName && FileExists(appPath + chosen) &&
      IsUsableMsgFile(appPath + chosen, settings.CodePage()))
    return appPath + chosen;
  return appPath + kMsgFileName;
}

bool IsUsableMsgFile(const std::string& path, const std::string& codePage) {
  MessageTables tables;
  if (LoadMsgFile(path, tables, codePage) != 0) return false;
  if (TrimSpaces(ReadMsgIni("Config", "Version", path)).empty()) return false;
  return HoldsKindTexts(tables);
}

std::optional<int16_t> MagazineCountOf(std::string_view text) {
  const std::optional<double> v = ToNumber(text);
  if (!v) return std::nullopt;
  const double r = std::nearbyint(*v);
  if (!(r >= 1 && r <= 32767)) return std::nullopt;
  return static_cast<int16_t>(r);
}

void MakeEmptyTable(ToolTable& table, int16_t count) {
  table.AllocToolTable(count);
  for (auto& r : table.records) r.kind = kKindEmpty;
}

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

bool RunStartSequence(AppState& state, const std::string& programFolder, MessageService& messages,
                      const StartOptions& options) {
  // Paths and the kind list option.
  state.appPath = WithTrailingSeparator(programFolder);
  state.iniPath = state.appPath + kIniFileName;
  state.workDir = state.appPath;
  state.extendedKindsEnabled = true;
  state.settingsReadOnly = options.readOnlySettings;

  // Display settings, each written back with its default when missing. The first of them makes
  // a missing settings file, and why that failed is said once the texts can say it.
  const Settings settings = state.settings();
  FileFailure settingsFailure;
  if (!state.settingsReadOnly && !FileExists(state.iniPath) &&
      settings.Peek("Config", "COLUMNHEADER FONT SIZE").empty())
    settings.WriteIni("Config", "COLUMNHEADER FONT SIZE", "8", &settingsFailure);
  state.columnHeaderFontSize = FontSizeSetting(settings, "COLUMNHEADER FONT SIZE", "8", 8);
  state.textBoxFontSize = FontSizeSetting(settings, "TEXTBOX FONT SIZE", "11", 11);
  state.listViewFontSize = FontSizeSetting(settings, "LISTVIEW FONT SIZE", "9", 9);
  state.buttonFontSize = FontSizeSetting(settings, "BUTTON FONT SIZE", "11", 11);
  state.buttonFontBold = true;
  if (auto bold = NumericSetting(settings, "BUTTON FONT BOLD", "1"); bold && *bold == 0)
    state.buttonFontBold = false;
  state.supportPenMax = Int16Setting(settings, "SUPPORT PEN MAX", "16", 16);
  state.codePage = settings.CodePage();

  // The text definition file must exist.
  state.msgFilePath =
      options.msgFile.empty() ? ChooseMsgFile(state.appPath, settings) : options.msgFile;
  if (!FileExists(state.msgFilePath)) {
    messages.Show(MissingMsgFileText(state.msgFilePath), MsgIcon::Critical, MsgButtons::Ok);
    return false;
  }

  // The texts, before the version is looked at, so that a file that cannot be read shows only
  // the message that it is missing.
  const int16_t loaded = LoadMsgFile(state.msgFilePath, state.texts, state.codePage);
  if (loaded == 2) {
    messages.Show(MissingMsgFileText(state.msgFilePath), MsgIcon::Critical, MsgButtons::Ok);
    return false;
  }
  if (loaded != 0) {
    // The file vanished since it was found.
    messages.Show(MissingMsgFileText(state.msgFilePath), MsgIcon::Exclamation, MsgButtons::Ok);
  }

  if (loaded == 0 && state.texts.empty()) {
    // Not a text definition file at all: the built-in English texts, rather than blank captions.
    state.texts = ShippedEnglishTables();
    messages.Show(MsgText(&state.texts, "MSG185", {state.msgFilePath}), MsgIcon::Exclamation,
                  MsgButtons::Ok);
  } else if (ReadMsgIni("Config", "Version", state.msgFilePath) != kVersion) {
    // A file of another version: warn, then go on.
    messages.Show(OldMsgFileText(state.msgFilePath), MsgIcon::Information, MsgButtons::Ok);
  }
  if (settingsFailure) {
    messages.Show(MsgText(&state.texts, "MSG187",
                          {state.iniPath, FileReasonText(settingsFailure, &state.texts)}),
                  MsgIcon::Exclamation, MsgButtons::Ok);
  }

  // The slot count and an empty table.
  const int16_t magazineMax =
      options.magazineMax ? *options.magazineMax
                          : MagazineCountOf(settings.ReadIni("Config", "Magazine Max", "100"))
                                .value_or(kDefaultMagazineMax);
  MakeEmptyTable(state.table, magazineMax);

  state.table.foreignFile = false;
  state.flags.startingUp = false;
  state.fileFromCommandLine = false;
  state.kindTexts = LoadStringTables(state.texts);
  return true;
}

std::optional<int> PrepareProgram(AppState& state, const FolderChoice& folder,
                                  MessageService& messages) {
  // A folder that cannot be made shows up next as the missing text definition file.
  if (folder.seed) SeedProgramFolder(folder.folder, folder.shippedDir);
  if (!RunStartSequence(state, folder.folder, messages)) return kStartFailedStatus;
  return std::nullopt;
}

void RunWindowSequence(AppState& state, WindowHost& host) {
  // The list window's load handler may read the last file while startingUp is set.
  state.flags.startingUp = true;
  host.ShowListWindow();
  host.ProcessPendingEvents();
  state.flags.startingUp = false;
  // The hidden dialogs, then the current slot into the editor.
  host.CreateHiddenDialogs();
  host.SetEditorMagazineNumber(std::to_string(state.table.curSlot + 1));
  host.ShowListPreview();
}

}  // namespace pelkano
