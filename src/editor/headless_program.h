#pragma once
// The program without a display: start-up on a program folder, the list window's load (which
// reads the tool file named as the program's command line), the hidden editor with its feed and
// limit dialogs, the information dialog once it is opened, and start-up's last step, all through
// the same commands and form models the windows drive. The two views are recording canvases;
// message boxes are collected instead of shown, every question gets one fixed answer, a file
// dialog chooses only what a script gives it and no other program is started. pelkano-tool and
// its scripts drive it; it fails only where the program does, with the messages it would show.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/list_commands.h"
#include "app/platform.h"
#include "app/startup.h"
#include "editor/feed_form.h"
#include "editor/info_form.h"
#include "editor/limit_form.h"
#include "editor/program_forms.h"
#include "editor/side_dialog.h"
#include "editor/tool_editer_form.h"
#include "view/display_list.h"

namespace pelkano {

// The editor's view (6852 x 7575 twips) and the list's preview (1212 x 1212 twips) at 15 twips
// per pixel.
inline constexpr double kEditorViewWidth = 457;
inline constexpr double kEditorViewHeight = 505;
inline constexpr double kListPreviewSize = 81;

// A message box the program would have shown, with the answer it got.
struct CollectedMessage {
  std::string text;
  MsgIcon icon = MsgIcon::None;
  MsgButtons buttons = MsgButtons::Ok;
  std::string title;
  MsgResult answer = MsgResult::Ok;
};

// The platform of a session without a user.
class CollectingPlatform : MessageService, FileDialogService, ProcessLauncher, Beeper {
 public:
  Platform platform() { return Platform{*this, *this, *this, *this}; }
  // Questions are answered Yes (OK) when set, No (Cancel) otherwise; a plain message gets OK.
  bool answerYes = false;
  // When set, each message box is answered by it instead (it also sees it first), each beep and
  // each start of another program is told to it; nothing is started either way.
  std::function<MsgResult(const CollectedMessage&)> answerer;
  std::function<void()> onBeep;
  std::function<void(const std::string&, const std::vector<std::string>&)> onStart;
  // When set, the file dialog's choice (nullopt: cancelled); unset, every file dialog is cancelled.
  std::function<std::optional<std::string>(const FileDialogRequest&)> chooser;
  std::vector<CollectedMessage> messages;
  int beeps = 0;

 private:
  MsgResult Show(const std::string& text, MsgIcon icon, MsgButtons buttons,
                 const std::string& title) override;
  std::optional<std::string> OpenFile(const FileDialogRequest& request) override {
    return chooser ? chooser(request) : std::nullopt;
  }
  bool StartDetached(const std::string& program, const std::vector<std::string>& args) override {
    if (onStart) onStart(program, args);
    return false;
  }
  void Beep() override {
    ++beeps;
    if (onBeep) onBeep();
  }
};

// The list window as far as a session can see it.
class HeadlessListWindow : public ListWindow {
 public:
  void FormChanged() override {}
  void RowsRebuilt() override { shownRow = 0; }
  void RowChanged(int) override {}
  void ShowSelectedRow(int n) override { shownRow = n; }
  void FocusStartMagazine() override { focusedStartMagazine = true; }
  void HideForEditor() override { visible = false; }
  void Unload() override { visible = false; }
  void EndProgram() override { ended = true; }
  void ShowAfterEditor() override { visible = true; }

  bool visible = true;
  bool ended = false;
  bool focusedStartMagazine = false;
  int shownRow = 0;
};

// The editor dialog as far as a session can see it.
class HeadlessEditorWindow : public EditorWindow {
 public:
  void FormChanged() override {}
  void FocusControl(const std::string& name) override { focused = name; }
  void ShowDialog() override {}
  void HideDialog() override {}
  void ViewChanged() override {}

  std::string focused;  // the control last asked to take the focus back
};

// A side dialog or the information dialog as far as a session can see it.
class HeadlessDialogWindow : public SideDialogWindow {
 public:
  void FormChanged() override {}
  void FocusControl(const std::string& name) override { focused = name; }
  void ShowDialog() override {}
  // A hidden dialog holds no focus.
  void HideDialog() override { focused.clear(); }

  std::string focused;  // the control last asked to take the focus while shown
};

struct HeadlessOptions {
  std::string programFolder;
  // Read-only settings unless the caller wants the program's writes.
  StartOptions start{.readOnlySettings = true, .msgFile = {}, .magazineMax = std::nullopt};
  std::string commandLine;  // the tool file, as the program's command line names it
  std::string currentDir;   // where a relative command line is found
  double viewWidth = kEditorViewWidth;
  double viewHeight = kEditorViewHeight;
  double previewWidth = kListPreviewSize;
  double previewHeight = kListPreviewSize;
  bool answerYes = false;
};

class HeadlessProgram : WindowHost {
 public:
  explicit HeadlessProgram(HeadlessOptions options);
  ~HeadlessProgram() override = default;
  HeadlessProgram(const HeadlessProgram&) = delete;
  HeadlessProgram& operator=(const HeadlessProgram&) = delete;

  // Runs the start as the program does; false when the program would have ended without a
  // window (no text definition file), messages() saying why. The windows exist only after true.
  bool Start();

  AppState& state() { return state_; }
  ListCommands& list() { return *forms_.list(); }
  ToolEditerForm& editor() { return *forms_.editor(); }
  HeadlessListWindow& listWindow() { return listWindow_; }
  HeadlessEditorWindow& editorWindow() { return editorWindow_; }
  ToolFSetForm& feed() { return *forms_.feed(); }
  ToolLimitForm& limit() { return *forms_.limit(); }
  HeadlessDialogWindow& feedWindow() { return feedWindow_; }
  HeadlessDialogWindow& limitWindow() { return limitWindow_; }
  // The information dialog, created when it is first opened; null before.
  InfoForm* info() { return forms_.info(); }
  HeadlessDialogWindow& infoWindow() { return infoWindow_; }
  // The list window's information button: creates the dialog the first time, then shows it.
  InfoForm& OpenInfo();
  RecordingCanvas& view() { return view_; }
  RecordingCanvas& preview() { return preview_; }
  CollectingPlatform& platform() { return platform_; }
  const std::vector<CollectedMessage>& messages() const { return platform_.messages; }

 private:
  void ShowListWindow() override;
  void ProcessPendingEvents() override {}
  void CreateHiddenDialogs() override;
  void SetEditorMagazineNumber(const std::string& text) override;
  void ShowListPreview() override { forms_.list()->ShowSelectedPreview(); }

  HeadlessOptions options_;
  AppState state_;
  CollectingPlatform platform_;
  HeadlessListWindow listWindow_;
  HeadlessEditorWindow editorWindow_;
  HeadlessDialogWindow feedWindow_;
  HeadlessDialogWindow limitWindow_;
  HeadlessDialogWindow infoWindow_;
  RecordingCanvas view_;
  RecordingCanvas preview_;
  // After the windows, so that the forms go first.
  ProgramForms forms_;
};

}  // namespace pelkano
