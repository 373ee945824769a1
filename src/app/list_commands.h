#pragma once
// The list window's behaviour without its widgets: its controls as a form (form_model.h) and its
// commands (read, save and exit, cancel and exit, browse, help, the automatic-read choice and the
// row click) over the shared state and the platform interfaces. The Qt window mirrors the form
// and passes the user's input in; a test drives the same commands without a display. Every
// failure is answered with a message box through the platform where it occurs.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/app_state.h"
#include "app/editor_link.h"
#include "app/file_lock.h"
#include "app/form_model.h"
#include "app/platform.h"
#include "app/sheet_request.h"
#include "common/text_file.h"
#include "toolfile/reader.h"
#include "toolfile/writer.h"

namespace pelkano {

class CompareForm;
class ExportForm;
class ImportForm;

// The dialogs of File > Import..., Export... and Compare with...
enum class ExchangeDialog { Import, Export, Compare };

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
  // The program changed the selection (SelectedRows, CurrentRow): the window shows it and
  // scrolls the current row into view; no row click follows.
  virtual void SelectionChanged() {}
  // The find box's terms changed which rows are shown (RowShown).
  virtual void RowsFiltered() {}
  // The find box takes the focus, its text selected.
  virtual void FocusFind() {}
  // The form of an exchange dialog (ListCommands::importForm() ...) is new: show it, above the
  // list and keeping it from input until it is hidden.
  virtual void ShowExchange(ExchangeDialog) {}
  // Hidden; may come from a click in the dialog itself.
  virtual void HideExchange(ExchangeDialog) {}
  // The form is about to go: nothing may refer to it any more.
  virtual void ForgetExchange(ExchangeDialog) {}
  // The rows a compare marks (RowDiffers) changed.
  virtual void RowsMarked() {}
};

// The menus of the list window: each menu's title control and its items, in order; an empty
// item is a separator. Every item is a ButtonControl of the form, and the rows' right-click
// menu offers the Edit menu's items.
struct ListMenu {
  std::string title;
  std::vector<std::string> items;
};
const std::vector<ListMenu>& ListMenus();

// The English the program ships for a [frmList] key of the menus and the find box; empty for
// any other key.
std::string_view EnglishListText(std::string_view key);

// The recent files the File menu keeps, newest first.
inline constexpr int kRecentFiles = 8;

// The list window's controls: Command1 .. Command9 are browse, read, details and edit, save and
// exit, cancel and exit, add, delete, help and information.
class ListCommands : public EditorListLink, public FormModel {
 public:
  // Captions from the texts loaded; window is the window that shows the form, none until
  // SetWindow.
  ListCommands(AppState& state, Platform platform, ListWindow& window);
  ListCommands(AppState& state, Platform platform);
  ~ListCommands() override;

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
  // and the editor loads it. The selection becomes that row alone.
  void RowClick(int n);
  // The user's selection of several rows (1-based, any order); current is the row the details,
  // the preview and the parameter text use (0 for none), clicked as RowClick does when it
  // changes.
  void UserSelect(const std::vector<int>& rows, int current);
  // Ascending.
  const std::vector<int>& SelectedRows() const { return selected_; }
  int CurrentRow() const { return selectedRow_; }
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

  // Editing of the table, each change one step of the history (state.history).
  void Save();             // save and stay
  void SaveAs();           // a file dialog, then Save to the path chosen
  void OpenRecent(int i);  // recent file i (0 newest), read as one chosen with Browse
  void Copy();
  void Cut();
  void Paste();
  // Several selected rows are deleted after one question; one row as DeleteTool does.
  void DeleteSelected();
  void Duplicate();
  void Undo();
  void Redo();
  void SelectAll();
  void Find();  // the find box takes the focus
  // The selected rows dragged inside the window and dropped on row m: moved (copy: copied), a
  // single tool dropped on a used slot swaps the two.
  void DropRows(int m, bool copy);
  // Tools text dropped from another copy of the program or another program: pasted at row m.
  void DropText(int m, const std::string& text);
  // Enter in the find box: the first row shown is opened in the editor.
  void OpenFirstMatch();
  // Other programs' tool libraries. Import: a file dialog, the read, then the preview, whose OK
  // stores the ticked tools as one step and selects them. Export: the format, a file dialog, the
  // write and one message of what the format could not carry. Compare with: a tool file by file
  // dialog, its differences in a dialog and marked in the rows until the next compare or read.
  void Import();
  void Export();
  void CompareWith();
  // The forms of the dialogs while shown; null otherwise.
  ImportForm* importForm() const;
  ExportForm* exportForm() const;
  CompareForm* compareForm() const;
  // Row n differs in the file last compared with.
  bool RowDiffers(int n) const;

  // A command by the name of its menu item without the "mnu" ("save", "copy", "selectall" ...),
  // as its menu item or shortcut runs it; false for a name that names none.
  bool RunCommand(std::string_view name);

  // The table differs from the file as last read or saved.
  bool Modified() const;
  // Row n's slot changed since the last read or save.
  bool RowModified(int n) const;
  // Whether row n passes the find box's terms; every row when the box is empty.
  bool RowShown(int n) const;
  int ShownCount() const;
  // The program has ended (a close box answered Cancel leaves it running).
  bool ended() const { return ended_; }
  // The last save that came to writing could not write the file.
  bool saveFailed() const { return saveFailed_; }

  // The tools text of the selected used rows, as Copy puts it on the clipboard; empty for none.
  std::string SelectedToolsText() const;

  // Tool sheets of the selected rows when several are selected, else of every used slot,
  // through the sheet printer; without one (SetSheetPrinter) their menu items stay disabled.
  void PrintSheets();
  void ExportSheetsPdf();
  void SetSheetPrinter(SheetPrinter* printer);
  // What a sheet of slots prints: the file's name, today's date, the machine of the settings,
  // the locale's paper.
  SheetRequest SheetRequestFor(std::vector<int> slots) const override;

  // The clipboard the commands use; unset, one of the process alone.
  void SetClipboard(ClipboardService* clipboard);
  ClipboardService& clipboard() { return *clipboard_; }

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
  // The find box's text filters the rows.
  void UserEdit(const std::string& control, std::string text) override;
  // The close box: asks about unsaved changes, then the window goes and the program ends.
  void CloseBox() override;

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
  // The menus: titles and items, named as ListMenus lists them ("mnuFile", "mnuSave" ...).
  std::array<LabelControl, 3> MenuTitle;  // mnuFile, mnuEdit, mnuHelp
  ButtonControl mnuOpen{"mnuOpen"}, mnuSave{"mnuSave"}, mnuSaveAs{"mnuSaveAs"};
  ButtonControl mnuImport{"mnuImport"}, mnuExport{"mnuExport"}, mnuCompare{"mnuCompare"};
  std::array<ButtonControl, kRecentFiles> mnuRecent;  // mnuRecent(0) .. , hidden when unused
  ButtonControl mnuSaveExit{"mnuSaveExit"}, mnuCancelExit{"mnuCancelExit"};
  ButtonControl mnuUndo{"mnuUndo"}, mnuRedo{"mnuRedo"}, mnuCut{"mnuCut"}, mnuCopy{"mnuCopy"},
      mnuPaste{"mnuPaste"}, mnuDuplicate{"mnuDuplicate"}, mnuDelete{"mnuDelete"},
      mnuSelectAll{"mnuSelectAll"}, mnuFind{"mnuFind"};
  ButtonControl mnuHelpItem{"mnuHelpItem"}, mnuInfo{"mnuInfo"};
  ButtonControl mnuPrint{"mnuPrint"}, mnuExportPdf{"mnuExportPdf"};
  TextControl FindBox{"FindBox"};  // red with a tool tip while a term is invalid
  LabelControl FindCount;          // "k of n"

  // The rows the list shows: none until the first read, then one per slot.
  int RowCount() const;
  // The 1-based selected row, 0 for none.
  int SelectedRow() const { return selectedRow_; }
  bool autoReading() const { return autoReading_; }
  // The reader's result of the last read; nullopt before any read.
  std::optional<ReadResult> lastReadResult() const { return lastReadResult_; }

 private:
  void AddControls();
  void AddMenuControls();
  void AddSheetMenuControls();
  void UpdateSheetMenus();
  std::vector<int> SheetSlots() const;
  // The menus follow the table, the selection and the history; then the window shows the form.
  void ShowForm();
  void UpdateMenus();
  std::vector<int> SelectedUsedSlots() const;  // ascending, 0-based
  ToolWriteOptions WriteOptions(int16_t startMagazine) const;
  // The program selects slots (0-based); currentSlot becomes the current row when among them.
  void SelectRows(const std::vector<int>& slots, int currentSlot);
  // Rows of changed slots shown anew, the find box applied again.
  void TableChanged(const std::vector<int>& slots, bool batchArbor);
  void ClearSlots(const std::vector<int>& slots, const std::string& label);
  // Vacated slots emptied, then tools placed, as one step; the placed rows selected.
  void Place(const std::vector<std::pair<int, ToolRecord>>& tools, const std::vector<int>& vacated,
             const std::string& label);
  void PasteText(const std::string& text, int row);
  bool ConfirmReplace(int count);
  void RefuseBeyondTable(int firstMagazine);
  // Unsaved changes: Yes saves to savePath, No goes on, Cancel stays (false).
  bool ConfirmDiscard(const std::string& savePath);
  // Writes the table to path with the save's rules and messages; false when nothing was written.
  // A table read from no file asks for its file first, unless the caller has just chosen it.
  bool WriteTable(const std::string& path, bool nameChosen = false);
  // With no file read, the table made at start-up is shown once a tool is stored into it, as a
  // new table that can be edited and saved.
  void ShowNewTable();
  void RememberRecent(const std::string& path);
  void LoadRecent();
  void ApplyFind();
  // The rows an undo or redo changed, shown and selected.
  void ShowApplied(const std::optional<TableHistory::Applied>& applied);
  // The file dialog of Browse (or, with save, of Save as) on the name box's file.
  std::optional<std::string> ChooseToolFile(const std::string& title, bool save);
  // Marks the file as open here, after saying when another copy has it open too.
  void LockFile(const std::string& path, bool warn);
  // A text of the window's section, the English the program ships where the file lacks it.
  std::string ListText(std::string_view key) const;
  void Changed() override { ShowForm(); }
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
  // The file read or saved last: its identity then and the hash of its bytes.
  void RememberReadFile(const std::string& path, const std::optional<FileIdentity>& identity,
                        uint64_t hash);
  // False when the file read was changed on disk since and the user does not want it replaced;
  // a Yes keeps the changed file as the numbered backup.
  bool ConfirmChangedFile(const std::string& path);
  void Unload();
  void EndProgram();
  void AddExchangeMenuControls();
  void FinishImport(bool ok);
  void FinishExport(bool ok);
  void FinishCompare();
  // The folder the exchange's file dialogs start in.
  std::string ExchangeFolder() const;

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
  uint64_t readHash_ = 0;
  bool rowsShown_ = false;
  int selectedRow_ = 0;
  bool autoReading_ = false;
  std::optional<ReadResult> lastReadResult_;
  bool unloaded_ = false;
  bool ended_ = false;
  bool saveFailed_ = false;
  FileFailure settingsFailure_;  // why the last settings write of WriteFileSettings failed

  std::vector<int> selected_;   // ascending, 1-based
  std::vector<uint8_t> shown_;  // per row, under the find box's terms; empty: every row
  int shownCount_ = 0;
  std::vector<std::string> recent_;
  FileLock lock_;  // the mark beside the file read or saved, for another copy of the program
  MemoryClipboard ownClipboard_;
  ClipboardService* clipboard_ = &ownClipboard_;

  std::unique_ptr<ImportForm> import_;
  std::unique_ptr<ExportForm> export_;
  std::unique_ptr<CompareForm> compare_;
  std::array<bool, 3> exchangeShown_{};  // by ExchangeDialog
  std::vector<uint8_t> differs_;         // per row, after a compare; empty: none marked
  SheetPrinter* sheetPrinter_ = nullptr;
};

}  // namespace pelkano
