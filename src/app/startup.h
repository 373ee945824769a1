#pragma once
// The start routine. RunStartSequence prepares the shared state before any window exists (paths,
// display settings, the text definition file, the tool table) and returns false when the program
// must end without a window. RunWindowSequence then hands over to the windows: it shows the list
// window with startingUp set, creates the hidden dialogs and loads the current slot into the
// editor, through whatever WindowHost the program provides.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/app_state.h"
#include "app/platform.h"

namespace pelkano {

// What a caller other than the program changes in the start: pelkano-tool reads the program
// folder without writing it and may name the text file and the slot count itself.
struct StartOptions {
  bool readOnlySettings = false;
  std::string msgFile;                 // empty: the program folder's choice (ChooseMsgFile)
  std::optional<int16_t> magazineMax;  // nullopt: the setting "Magazine Max"
};

bool RunStartSequence(AppState& state, const std::string& programFolder, MessageService& messages,
                      const StartOptions& options = {});

// The parts of start-up that pelkano-tool shares, so both programs resolve them alike.
// The folder with its trailing separator.
std::string WithTrailingSeparator(std::string folder);
// The text definition file: the "TEXT FILE" chosen in the information dialog when it is a plain
// name of a usable file in the program folder, Pelkano.msg there otherwise. Reads without writing.
std::string ChooseMsgFile(const std::string& appPath, const Settings& settings);
// A text definition file the program can run with: it loads, has [Config] "Version", and its
// kind texts Str1 .. Str9 and Str15 begin with their kind codes. Any other file (the settings,
// the help text, an empty file) would leave every caption blank.
bool IsUsableMsgFile(const std::string& path, const std::string& codePage);
// The slot count of a "Magazine Max" text: a whole number from 1 to 32767 (the table cannot hold
// more than a 16-bit count), nullopt for anything else.
std::optional<int16_t> MagazineCountOf(std::string_view text);
inline constexpr int16_t kDefaultMagazineMax = 100;
// The font sizes of the settings, in points, are taken within these bounds.
inline constexpr int16_t kMinFontSize = 6;
inline constexpr int16_t kMaxFontSize = 48;
// Sizes the table to count slots, every slot empty.
void MakeEmptyTable(ToolTable& table, int16_t count);

class WindowHost {
 public:
  virtual ~WindowHost() = default;
  // Creates and shows the list window; its load handler runs inside.
  virtual void ShowListWindow() = 0;
  // Lets every pending paint and activation event run once.
  virtual void ProcessPendingEvents() = 0;
  // Creates the editor and its two side dialogs, hidden, in that order.
  virtual void CreateHiddenDialogs() = 0;
  // Writes text into the editor's magazine number box, which loads that slot.
  virtual void SetEditorMagazineNumber(const std::string& text) = 0;
  // The list window's preview shows the selected row (ListCommands::ShowSelectedPreview).
  virtual void ShowListPreview() = 0;
};

void RunWindowSequence(AppState& state, WindowHost& host);

// The program's start before its windows: the program folder filled from the shipped texts when
// the choice says so, then RunStartSequence. The exit status when the program ends there (its
// text definition file not found), nullopt when the windows come next.
inline constexpr int kStartFailedStatus = 1;
struct FolderChoice;
std::optional<int> PrepareProgram(AppState& state, const FolderChoice& folder,
                                  MessageService& messages);

// The texts of the two start-up messages.
std::string MissingMsgFileText(const std::string& path);
std::string OldMsgFileText(const std::string& path);

}  // namespace pelkano
