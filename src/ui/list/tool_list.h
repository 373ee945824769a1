#pragma once
// The tool list window, the program's main window: names, reads and saves the tool definition
// file, lists every magazine slot and shows the parameters and the drawing of the selected tool.
// Its behaviour is ListCommands (app/list_commands.h); the window lays the controls out, mirrors
// the commands' form and hands the user's input to them.
//
// The editor that details and edit, add and delete and the batch arbor button open comes
// through SetEditor. The information dialog Info is made at the first click of Command9 and
// hides with the window.
//
// The menus are the form's (ListMenus): one QAction per item, named as its control, mirrored
// with the rest of the form; the Edit menu's items are the rows' right-click menu too. Their
// shortcuts that edit rows work while the list has the focus, so that a box keeps its own Undo,
// Copy, Paste and Delete. The desktop's clipboard is the commands' (QtClipboardService).

#include <QFont>
#include <QMainWindow>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/app_state.h"
#include "app/editor_link.h"
#include "app/list_commands.h"
#include "app/platform.h"
#include "ui/form_widgets.h"
#include "ui/list/tool_list_view.h"
#include "ui/platform/qt_platform.h"
#include "ui/platform/qt_sheet_printer.h"

class QAction;
class QDialog;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMimeData;
class QPlainTextEdit;
class QPushButton;
class QGridLayout;

namespace pelkano {

class Info;
class InfoForm;
// The parameter text's font: fixed-pitch, and one in which a wide character takes two columns
// when the system has such a font, so that padded values line up in every language.
QFont ColumnFont();

class ToolListModel;
class View;

struct ToolListOptions {
  std::string commandLine;           // the program's arguments as one text, the tool file if any
  std::string currentDir;            // the current directory, for a relative command-line file
  std::function<void()> endProgram;  // called once when the window is unloaded
  // The information dialog's form; unset, the window makes its own.
  std::function<InfoForm&()> infoForm;
};

class ToolList : public QMainWindow, private ListWindow {
  Q_OBJECT

 public:
  // The window of commands, which outlive it.
  ToolList(ListCommands& commands, AppState& state, Platform platform, ToolListOptions options,
           QWidget* parent = nullptr);
  // A window with commands of its own.
  ToolList(AppState& state, Platform platform, ToolListOptions options, QWidget* parent = nullptr);
  ~ToolList() override;

  // The load handler: fonts, captions, the tool file from the command line or the settings, and
  // the automatic read. Runs once, before the window is first shown.
  void Load();

  // The tool sheets' preview, print dialog and PDF export of this window.
  SheetPrinter& sheetPrinter() { return sheetPrinter_; }

  // The editor that row clicks drive; none until the editor exists.
  void SetEditor(EditorLink* editor) { commands_.SetEditor(editor); }

  // Rows and texts.
  void RefreshToolList() { commands_.RefreshToolList(); }
  void RefreshRow(int slot) { commands_.RefreshRow(slot); }
  void SelectRow(int16_t n) { commands_.SelectRow(n); }
  void NewDataSet(int16_t slot);
  // Row click on the selected row: it becomes curSlot, its parameters are shown and the editor
  // loads it.
  void RowClick();

  // The 1-based row of the last row click, 0 for none.
  int SelectedItem() const { return commands_.selectedItem; }
  // The parameter text as MakeParamString made it (lines joined by CR LF).
  const std::string& ParamText() const { return commands_.Param.text(); }
  ListCommands& commands() { return commands_; }
  ToolListModel& model() { return *model_; }
  ToolListView& listView() { return *listView_; }
  View& preview() { return *view_; }
  // None before the first click of Command9.
  Info* infoWindow() const { return info_; }
  // The dialog of File > Import..., Export... or Compare with..., null before its first use.
  QDialog* exchangeWindow(ExchangeDialog d) const {
    return exchangeDialogs_[static_cast<size_t>(d)];
  }
  // The rows' right-click menu: the Edit menu's items.
  QMenu& rowMenu() { return *rowMenu_; }
  // The data a drag of the selected rows carries; null when none is used.
  QMimeData* SelectedRowsDragData() const;

 protected:
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // A tool definition file dropped on the window is read as one chosen with Browse.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // ListWindow: the commands' requests.
  void FormChanged() override;
  void RowsRebuilt() override;
  void RowChanged(int slot) override;
  void ShowSelectedRow(int n) override;
  void FocusStartMagazine() override;
  void HideForEditor() override;
  void ShowAfterEditor() override;
  void Unload() override;
  void EndProgram() override;
  void SelectionChanged() override;
  void RowsFiltered() override;
  void FocusFind() override;
  void ShowExchange(ExchangeDialog d) override;
  void HideExchange(ExchangeDialog d) override;
  void ForgetExchange(ExchangeDialog d) override;
  void RowsMarked() override;
  QDialog*& ExchangeWindow(ExchangeDialog d);

  void Build();
  void BuildControls();
  void BuildMenus();
  void MirrorWindow();
  // The commands' selection onto the list, no row click following; nothing when the list shows
  // it already.
  void ShowSelection();
  // What the list makes of a drop's data, and what a drop on a row does.
  ToolListView::DropKind DropKindOf(const QMimeData* data) const;
  void DropOnRow(const QMimeData* data, int row, bool copy);
  // The mark of a drag that started in this window.
  QByteArray DragMark() const;
  void ReadDroppedFile(const QString& path);
  void ApplyFonts();
  void ApplyCaptions();
  void SizeColumns();
  size_t widestName_ = 0;  // the columns of the widest name the name column was sized for
  // The widget of a control, made in the content area.
  template <class W = QWidget>
  W* New(std::string_view name) {
    return widgets_.Make<W>(name, content_);
  }
  void SizeBottomArea();
  // The content's size at the chosen fonts, no larger than the screen's available area.
  QSize FittedSize() const;
  void OnRowChanged();
  void ShowInfo();

  AppState& state_;
  Platform platform_;
  ToolListOptions options_;
  std::unique_ptr<ListCommands> ownCommands_;
  ListCommands& commands_;
  ToolListModel* model_ = nullptr;

  bool selectingRow_ = false;  // a row selected by the program is no row click
  bool scrollOnShow_ = false;
  bool shownOnce_ = false;
  bool shownModified_ = false;  // the modified state the rows' marks were painted for

  QWidget* content_ = nullptr;  // everything inside the window's scroll area
  QLineEdit* toolFileName_ = nullptr;
  std::array<QPushButton*, 10> command_{};  // Command1..Command9 at their own numbers
  QLabel* label11_ = nullptr;
  QLineEdit* magIni_ = nullptr;
  QLabel* label13_ = nullptr;
  QLineEdit* aArbType_ = nullptr;
  QPushButton* aArbEditB_ = nullptr;
  QLineEdit* findBox_ = nullptr;
  ToolListView* listView_ = nullptr;
  QPlainTextEdit* param_ = nullptr;
  View* view_ = nullptr;
  QGridLayout* buttons_ = nullptr;
  std::unique_ptr<InfoForm> ownInfoForm_;
  InfoForm* infoForm_ = nullptr;               // the form of info_
  Info* info_ = nullptr;                       // a child window, deleted before its form
  std::array<QDialog*, 3> exchangeDialogs_{};  // by ExchangeDialog, each deleted before its form
  std::vector<std::pair<const LabelControl*, QMenu*>> menus_;
  std::vector<std::pair<const ButtonControl*, QAction*>> actions_;
  QMenu* rowMenu_ = nullptr;
  QtClipboardService clipboard_;
  FormWidgets widgets_;
  QtSheetPrinter sheetPrinter_;
};

// The window caption.
std::string ToolListCaption();

}  // namespace pelkano
