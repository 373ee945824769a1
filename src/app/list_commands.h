#pragma once
// The list window's behaviour without its widgets: the values of its controls (ListForm) and its
// commands (read, save and exit, cancel and exit, browse, help, the automatic-read choice and the
// row click) over the shared state and the platform interfaces. The Qt window mirrors the form
// and passes the user's input in; a test drives the same commands without a display. Every
// failure is answered with a message box through the platform where it occurs.

#include <cstdint>
#include <optional>
#include <string>

#include "app/app_state.h"
#include "app/editor_link.h"
#include "app/platform.h"
#include "common/text_file.h"

namespace pelkano {

// The controls of the list window that hold a value.
struct ListForm {
  std::string toolFileName;  // ToolFileName
  bool autoRead = false;     // autoRead
  std::string magIni;        // MagIni, the start magazine number as typed
  std::string aArbType;      // aArbType, the batch arbor kind
  std::string param;         // Param, lines joined by CR LF
  bool saveEnabled = false;  // Command4
  int selectedItem = 0;      // SelectedItem: the 1-based row of the last row click, 0 for none
};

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

class ListCommands : public EditorListLink {
 public:
  ListCommands(AppState& state, Platform platform, ListWindow& window);

  // The load handler: the tool file from the command line or the settings, the automatic-read
  // choice and the automatic read. commandLine is the program's arguments as one text.
  void Load(const std::string& commandLine, const std::string& currentDir);

  void SetEditor(EditorLink* editor) { editor_ = editor; }
  // The preview canvas row clicks draw on; none until the window has one.
  void SetPreview(Canvas* preview) { preview_ = preview; }

  // File commands.
  void Browse();
  void Read();
  void SaveAndExit();
  void CancelAndExit();
  void Help();
  void AutoReadClicked(bool checked);

  // The window was closed: it goes with its dialogs, and the program ends.
  void WindowClosed() {
    Unload();
    EndProgram();
  }

  // The user selected row n (1-based, 0 for none): it becomes curSlot, its parameters are shown
  // and the editor loads it.
  void RowClick(int n);
  // The window became active again: the selected row is shown anew.
  void Activated();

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
  void ShowListWindow() override { window_.ShowAfterEditor(); }

  // Rows and texts.
  void RefreshToolList();
  void RefreshRow(int slot);
  void SelectRow(int16_t n);
  std::string MakeParamString() const;

  ListForm& form() { return form_; }
  const ListForm& form() const { return form_; }
  // The rows the list shows: none until the first read, then one per slot.
  int RowCount() const;
  // The 1-based selected row, 0 for none.
  int SelectedRow() const { return selectedRow_; }
  bool autoReading() const { return autoReading_; }
  // The reader's result of the last read (0 read, 1 no such file, 2 format error or not
  // readable); -1 before any read.
  int lastReadResult() const { return lastReadResult_; }

 private:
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
  ListWindow& window_;
  EditorLink* editor_ = nullptr;
  Canvas* preview_ = nullptr;
  ListForm form_;
  std::string currentDir_;  // for a relative file name stored in the settings
  // The file as it was read, to see whether another program changed it before the save.
  std::string readPath_;
  std::optional<FileIdentity> readIdentity_;
  bool rowsShown_ = false;
  int selectedRow_ = 0;
  bool autoReading_ = false;
  int lastReadResult_ = -1;
  bool unloaded_ = false;
  bool ended_ = false;
};

}  // namespace pelkano
