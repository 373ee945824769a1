#pragma once
// The tool list window, the program's main window: names, reads and saves the tool definition
// file, lists every magazine slot and shows the parameters of the selected tool. Every message,
// file dialog and process start goes through the Platform it is given; failures are answered with
// a message box where they occur and never end the program on their own.
//
// The tool commands (details and edit, add, delete, the batch arbor, the information dialog and
// the start magazine check on leaving its box) and the preview drawing come with the editor: they
// are wired through SetEditor and the buttons Command3, Command6, Command7, Command9 and aArbEditB,
// which have no handlers yet.

#include <QMainWindow>
#include <cstdint>
#include <functional>
#include <string>

#include "app/app_state.h"
#include "app/platform.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QGridLayout;

namespace pelkano {

class EditorLink;
class ToolListModel;
class ToolListView;

struct ToolListOptions {
  std::string commandLine;           // the program's arguments as one text, the tool file if any
  std::string currentDir;            // the current directory, for a relative command-line file
  std::function<void()> endProgram;  // called once when the window is unloaded
};

class ToolList : public QMainWindow {
  Q_OBJECT

 public:
  ToolList(AppState& state, Platform platform, ToolListOptions options, QWidget* parent = nullptr);
  ~ToolList() override;

  // The load handler: fonts, captions, the tool file from the command line or the settings, and
  // the automatic read. Runs once, before the window is first shown.
  void Load();

  // The editor that row clicks drive; none until the editor exists.
  void SetEditor(EditorLink* editor) { editor_ = editor; }

  // Rows and texts.
  void RefreshToolList();
  void RefreshRow(int slot);
  void ShowBatchArborKind();
  void SelectRow(int16_t n);
  std::string MakeParamString() const;
  void NewDataSet(int16_t slot);
  // Row click: the selected row becomes curSlot, its parameters are shown and the editor loads it.
  void RowClick();

  // File commands.
  void Browse();
  void ReadCommand();
  void SaveAndExit();
  void CancelAndExit();
  void Help();

  // The 1-based row of the last row click, 0 for none.
  int SelectedItem() const { return selectedItem_; }
  // The parameter text as MakeParamString made it (lines joined by CR LF).
  const std::string& ParamText() const { return paramText_; }
  ToolListModel& model() { return *model_; }
  ToolListView& listView() { return *listView_; }

 protected:
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildControls();
  void ApplyFonts();
  void ApplyCaptions();
  void SizeBottomArea();
  void SetParamText(const std::string& text);
  void ShowSelectedParam();
  void EnableSaveByRows(int minimumRows);
  void ShowReadFormatError(long line);
  void OnRowChanged();
  void OnAutoReadClicked(bool checked);
  void WriteFileSettings();
  bool StartTextEditor(const std::string& command, const std::string& path);
  void Unload();
  void EndProgram();

  AppState& state_;
  Platform platform_;
  ToolListOptions options_;
  EditorLink* editor_ = nullptr;
  ToolListModel* model_ = nullptr;

  bool autoReading_ = false;
  bool selectingRow_ = false;  // a row selected by the program is no row click
  bool scrollOnShow_ = false;
  bool unloaded_ = false;
  bool ended_ = false;
  int selectedItem_ = 0;
  std::string paramText_;

  QLabel* label1_ = nullptr;
  QLineEdit* toolFileName_ = nullptr;
  QPushButton* command_[10] = {};  // Command1..Command9 at their own numbers
  QCheckBox* autoRead_ = nullptr;
  QLabel* label11_ = nullptr;
  QLabel* label12_ = nullptr;
  QLineEdit* magIni_ = nullptr;
  QLabel* label13_ = nullptr;
  QLineEdit* aArbType_ = nullptr;
  QPushButton* aArbEditB_ = nullptr;
  ToolListView* listView_ = nullptr;
  QPlainTextEdit* param_ = nullptr;
  QFrame* view_ = nullptr;
  QGridLayout* buttons_ = nullptr;
};

// The window caption.
std::string ToolListCaption();

}  // namespace pelkano
