#pragma once
// The list window's behaviour without its widgets: its controls as a form (form_model.h) and its
// commands (read, save and exit, cancel and exit, browse, help, the automatic-read choice and the
// row click) over the shared state and the platform interfaces. The Qt window mirrors the form
// and passes the user's input in; a test drives the same commands without a display. Every
// failure is answered with a message box through the platform where it occurs.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "app/app_state.h"
#include "app/editor_link.h"
#include "app/form_model.h"
#include "app/platform.h"
#include "common/text_file.h"
#include "toolfile/reader.h"

namespace pelkano {

// What the commands ask of the window that shows them.
class ListWindow {
 public:
  virtual ~ListWindow() = default;
  // The form changed: show its values.
  virtual void FormChanged() = 0;
  // Every row is to be shown anew from the table, none selected.
  virtual void RowsRebuilt() = 0;
  // The row of one slot changed.
  virtual void RowChanged(int slot) = 0;
  // Row n (1-based) is selected by the program and scrolled into view; no row click follows.
  virtual void ShowSelectedRow(int n) = 0;
  // The start magazine box takes the focus, its text selected.
  virtual void FocusStartMagazine() = 0;
  // The window hides while the editor is open; the editor shows it again.
  virtual void HideForEditor() = 0;
  // The window goes away (hidden); the other dialogs go with it.
  virtual void Unload() = 0;
  // The program ends; called once.
  virtual void EndProgram() = 0;
  // The editor closed: the window shows again and becomes active.
  virtual void ShowAfterEditor() = 0;
};

// The list window's controls: Command1 .. Command9 are browse, read, details and edit, save and
// exit, cancel and exit, add, delete, help and information.
class ListCommands : public EditorListLink, public FormModel {
 public:
  // Captions from the texts loaded; window is the window that shows the form, none until
  // SetWindow.
  ListCommands(AppState& state, Platform platform, ListWindow& window);
  ListCommands(AppState& state, Platform platform);

  void SetWindow(ListWindow* window);

  // The load handler: the tool file from the command line or the settings, the automatic-read
  // choice and the automatic read. commandLine is the program's arguments as one text.
  void Load(const std::string& commandLine, const std::string& currentDir);

  void SetEditor(EditorLink* editor) { editor_ = editor; }
  // What Command9 opens: the information dialog, which the window's owner makes.
  void SetInfoOpener(std::function<void()> open) { openInfo_ = std::move(open); }
  // The preview canvas row clicks draw on; none until the window has one.
  void SetPreview(Canvas* preview) { preview_ = preview; }

  // File commands.
  void Browse();
  void Read();
  void SaveAndExit();
  void CancelAndExit();
  void Help();
  // The user's click of the automatic-read choice, kept in the settings at once.
  void AutoReadClicked(bool checked);
  // The choice as the window shows it, kept only at save and exit.
  void ShowAutoRead(bool checked);

  // The window was closed: it goes with its dialogs, and the program ends.
  void WindowClosed() {
    Unload();
    EndProgram();
  }

  // The user selected row n (1-based, 0 for none): it becomes curSlot, its parameters are shown
  // and the editor loads it.
  void RowClick(int n);
  // The window became active again: the selected row is shown anew.
  void Activated() override;
  // The preview shows the tool of the selected row, which the editor holds; blank for an empty
  // row or none.
  void ShowSelectedPreview();

  // Tool commands. Details and edit opens the editor on the selected row; an empty slot opens
  // with the defaults of a new tool and stays empty until the editor stores it.
  void DetailAndEdit();
  // Opens the editor on the first empty slot, which keeps the defaults of a new tool.
  void AddTool();
  // Empties the selected row's slot after asking.
  void DeleteTool();
  // The batch arbor button got the focus: the parameter text is emptied and the editor, on
  // magazine number 0, draws the batch arbor onto the preview.
  void BatchArborFocus();
  // The batch arbor button was clicked: the editor opens on magazine number 0 itself, whether
  // the button had the focus before or not (a key or a script may click it without).
  void BatchArborEdit();
  // The start magazine box lost the focus: a text that is no magazine number is refused, and
  // the box is emptied and takes the focus back. False when refused.
  bool CheckStartMagazine();

  // The editor's side.
  void ToolStored(int slot) override;
  void ShowListWindow() override { window_->ShowAfterEditor(); }

  // Rows and texts.
  void RefreshToolList();
  void RefreshRow(int slot);
  void SelectRow(int16_t n);
  std::string MakeParamString() const;

  // ---- the user's input ---------------------------------------------------------------------
  // Leaving MagIni checks the start magazine number (CheckStartMagazine).
  bool Leave(const std::string& control) override;

  // ---- the controls ------------------------------------------------------------------------
  std::array<LabelControl, 14> Label;  // Label1, Label11, Label12, Label13 by number
  TextControl ToolFileName{"ToolFileName"};
  std::array<ButtonControl, 10> Command;  // Command1 .. Command9 by number; 0 unused
  CheckControl autoRead{"autoRead"};
  TextControl MagIni{"MagIni"};      // the start magazine number as typed
  TextControl aArbType{"aArbType"};  // the batch arbor kind
  ButtonControl aArbEditB{"aArbEditB"};
  TextControl Param{"Param"};  // lines joined by CR LF
  int selectedItem = 0;        // the 1-based row of the last row click, 0 for none

  // The rows the list shows: none until the first read, then one per slot.
  int RowCount() const;
  // The 1-based selected row, 0 for none.
  int SelectedRow() const { return selectedRow_; }
  bool autoReading() const { return autoReading_; }
  // The reader's result of the last read; nullopt before any read.
  std::optional<ReadResult> lastReadResult() const { return lastReadResult_; }

 private:
  void AddControls();
  void Changed() override { window_->FormChanged(); }
  void ShowMessage(const std::string& text, MsgIcon icon);
  // The start magazine box holds no magazine number: says so, empties the box when asked and
  // gives it the focus.
  void RefuseStartMagazine(bool emptyTheBox);
  void SetParam(const std::string& text);
  void EnableSaveByRows(int minimumRows);
  // The settings of the file box and the automatic-read choice; false when one was not written.
  bool WriteFileSettings();
  void ReportSettingsNotWritten();
  // Opens path with the "Text Editer" command, else with the desktop's default application; says
  // so when neither starts.
  void OpenWithEditor(const std::string& command, const std::string& path);
  void RememberReadFile(const std::string& path);
  // False when the file read was changed on disk since and the user does not want it replaced;
  // a Yes keeps the changed file as the numbered backup.
  bool ConfirmChangedFile(const std::string& path);
  void Unload();
  void EndProgram();

  AppState& state_;
  Platform platform_;
  ListWindow* window_;  // never null: a window that shows nothing until SetWindow
  EditorLink* editor_ = nullptr;
  Canvas* preview_ = nullptr;
  std::function<void()> openInfo_;
  bool loading_ = false;    // the program sets the controls; no click handler runs
  std::string currentDir_;  // for a relative file name stored in the settings
  // The file as it was read, to see whether another program changed it before the save.
  std::string readPath_;
  std::optional<FileIdentity> readIdentity_;
  bool rowsShown_ = false;
  int selectedRow_ = 0;
  bool autoReading_ = false;
  std::optional<ReadResult> lastReadResult_;
  bool unloaded_ = false;
  bool ended_ = false;
};

}  // namespace pelkano
