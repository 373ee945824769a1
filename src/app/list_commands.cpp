#include "app/list_commands.h"

#include <fcntl.h>
#include <unistd.h>

#include <optional>
#include <vector>

#include "app/command_line.h"
#include "app/exchange_forms.h"
#include "app/failure_texts.h"
#include "app/list_inputs.h"
#include "app/list_rows.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "common/text_file.h"
#include "settings/settings.h"
#include "toolfile/reader.h"
#include "toolfile/writer.h"

namespace pelkano {

namespace {

// Creates an empty file at path unless something is there already; true when this call made it.
bool CreateEmptyFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

}  // namespace

namespace {

// The window of a form no window shows yet.
class NoListWindow : public ListWindow {
 public:
  void FormChanged() override {}
  void RowsRebuilt() override {}
  void RowChanged(int) override {}
  void ShowSelectedRow(int) override {}
  void FocusStartMagazine() override {}
  void HideForEditor() override {}
  void Unload() override {}
  void EndProgram() override {}
  void ShowAfterEditor() override {}
};

// Stateless: one serves every form.
ListWindow& NoWindow() {
  static NoListWindow none;
  return none;
}

}  // namespace

ListCommands::ListCommands(AppState& state, Platform platform, ListWindow& window)
    : state_(state), platform_(platform), window_(&window) {
  FormModel::window.name = "ToolList";
  AddControls();
}

ListCommands::ListCommands(AppState& state, Platform platform)
    : ListCommands(state, platform, NoWindow()) {}

void ListCommands::SetWindow(ListWindow* window) { window_ = window ? window : &NoWindow(); }

void ListCommands::AddControls() {
  const auto msg = [this](std::string_view key) { return state_.GetMsg("frmList", key); };
  for (const size_t i : {1, 11, 12, 13}) {
    Label[i].state.name = "Label" + std::to_string(i);
    Label[i].state.caption = msg("Text" + std::to_string(i));
    Add(&Label[i]);
  }
  Add(&ToolFileName);
  const std::array<std::function<void()>, 10> commands = {nullptr,
                                                          [this] { Browse(); },
                                                          [this] { Read(); },
                                                          [this] { DetailAndEdit(); },
                                                          [this] { SaveAndExit(); },
                                                          [this] { CancelAndExit(); },
                                                          [this] { AddTool(); },
                                                          [this] { DeleteSelected(); },
                                                          [this] { Help(); },
                                                          [this] {
                                                            if (openInfo_) openInfo_();
                                                          }};
  for (size_t i = 1; i < Command.size(); ++i) {
    Command[i].state.name = "Command" + std::to_string(i);
    Command[i].state.caption = msg("Text" + std::to_string(20 + i));
    Command[i].onClick = commands[i];
    Add(&Command[i]);
  }
  autoRead.state.caption = msg("Text15");
  autoRead.onClick = [this] {
    if (!loading_) AutoReadClicked(autoRead.checked());
  };
  Add(&autoRead);
  Add(&MagIni);
  aArbType.readOnly = true;
  Add(&aArbType);
  aArbEditB.state.caption = msg("Text14");
  aArbEditB.onClick = [this] { BatchArborEdit(); };
  Add(&aArbEditB);
  Param.readOnly = true;
  Add(&Param);
  AddMenuControls();
}

bool ListCommands::Leave(const std::string& control) {
  return control != MagIni.state.name || CheckStartMagazine();
}

void ListCommands::ShowMessage(const std::string& text, MsgIcon icon) {
  platform_.messages.Show(text, icon, MsgButtons::Ok);
}

void ListCommands::Load(const std::string& commandLine, const std::string& currentDir) {
  autoReading_ = false;
  currentDir_ = WorkDirOf(currentDir);
  const std::string line(TrimBlanks(commandLine));
  if (line.empty()) {
    ToolFileName.SetText(state_.settings().ReadIni("Files", "TTL File", kDefaultToolFile));
    state_.fileFromCommandLine = false;
  } else {
    state_.workDir = currentDir_;
    ToolFileName.SetText(ToolFileFromCommandLine(line, state_.workDir));
    state_.fileFromCommandLine = true;
  }
  const std::optional<double> autoValue =
      ToNumber(state_.settings().ReadIni("Files", "Auto Read", "1"));
  {
    const ScopedFlag loading(loading_);
    autoRead.SetChecked(autoValue && *autoValue != 0);
  }
  selectedItem = 0;
  LoadRecent();
  ShowForm();

  if (autoRead.checked() || state_.fileFromCommandLine) {
    const ScopedFlag reading(autoReading_);
    Read();
  }
  EnableSaveByRows(2);
  ShowForm();
}

// ---- rows and texts ----------------------------------------------------------------------------

int ListCommands::RowCount() const { return rowsShown_ ? state_.magazineMax() : 0; }

void ListCommands::RefreshToolList() {
  // Rebuilt after every read, also for a file without a start magazine: the rows of the previous
  // file must not stay on show over the new table.
  const int16_t ini = state_.table.iniMagazine;
  MagIni.SetText(ini >= 1 ? std::to_string(ini) : std::string());
  rowsShown_ = true;
  selectedRow_ = 0;
  selected_.clear();
  // The marks of a compare belong to the table read before.
  const bool marked = !differs_.empty();
  differs_.clear();
  if (marked) window_->RowsMarked();
  window_->RowsRebuilt();
  ApplyFind();
  aArbType.SetText(BatchArborKindText(state_.table, state_.kindTexts, state_.texts));
  ShowForm();
}

void ListCommands::RefreshRow(int slot) {
  if (state_.table.IsSlot(slot)) window_->RowChanged(slot);
}

void ListCommands::SelectRow(int16_t n) {
  if (n <= 0 || n > RowCount()) return;
  selectedRow_ = n;
  selected_ = {n};
  window_->ShowSelectedRow(n);
}

std::string ListCommands::MakeParamString() const {
  if (!state_.table.IsSlot(state_.table.curSlot)) return {};
  return pelkano::MakeParamString(state_.table.records[static_cast<size_t>(state_.table.curSlot)],
                                  state_.texts);
}

void ListCommands::SetParam(const std::string& text) { Param.SetText(text); }

void ListCommands::RowClick(int n) {
  selectedItem = n;
  selectedRow_ = n > 0 && n <= RowCount() ? n : 0;
  selected_ = selectedRow_ > 0 ? std::vector<int>{selectedRow_} : std::vector<int>{};
  if (selectedRow_ > 0) {
    state_.table.curSlot = static_cast<int16_t>(n - 1);
    SetParam(MakeParamString());
    if (editor_) {
      const ScopedFlag fromList(state_.flags.redrawFromList);
      // Loaded even when the editor shows this number: after a read or a cancelled edit it
      // may hold another tool.
      editor_->LoadMagazine(n);
      if (preview_) editor_->DrawPreview(*preview_);
    }
  }
  ShowForm();
}

void ListCommands::ShowSelectedPreview() {
  if (preview_ == nullptr) return;
  const bool shown = selectedRow_ > 0 && state_.table.curSlot == selectedRow_ - 1;
  if (editor_ && shown) {
    const ScopedFlag fromList(state_.flags.redrawFromList);
    editor_->DrawPreview(*preview_);
  } else {
    // Nothing of the table read before stays on show.
    preview_->Cls();
  }
}

void ListCommands::Activated() {
  // Coming back from the editor or a message box shows the selected slot again; the other rows
  // selected with it stay selected.
  if (state_.flags.startingUp || selectedRow_ <= 0) return;
  std::vector<int> selected = selected_;
  RowClick(selectedRow_);
  if (selected.size() > 1) {
    selected_ = std::move(selected);
    window_->SelectionChanged();
    ShowForm();
  }
}

void ListCommands::DetailAndEdit() {
  // curSlot is set for a real row only: no slot outside the table ever reaches the editor.
  const int n = selectedRow_;
  if (n < 1) {
    ShowMessage(state_.GetMsg("MSG", "MSG8"), MsgIcon::Exclamation);
    return;
  }
  const int slot = n - 1;
  state_.table.curSlot = static_cast<int16_t>(slot);
  const bool wasEmpty = state_.table.records[static_cast<size_t>(slot)].kind < 0;
  if (wasEmpty) pelkano::NewDataSet(state_.table, slot);
  // Without an editor the list must stay: hiding it would leave no window at all.
  if (editor_) {
    editor_->LoadMagazine(n);
    editor_->ShowEditor();
    window_->HideForEditor();
  }
  // The defaults live in the editor only, until the user stores them.
  if (wasEmpty) state_.table.ClearToolSlot(slot);
}

void ListCommands::AddTool() {
  int slot = -1;
  for (int s = 0; s < state_.magazineMax() && slot < 0; ++s) {
    if (state_.table.records[static_cast<size_t>(s)].kind < 0) slot = s;
  }
  if (slot < 0) {
    ShowMessage(state_.GetMsg("MSG", "MSG14"), MsgIcon::Exclamation);
    platform_.beeper.Beep();
    return;
  }
  state_.table.curSlot = static_cast<int16_t>(slot);
  {
    TableHistory::Change change(state_.history, state_.table,
                                MsgText(&state_.texts, "MSG91", {std::to_string(slot + 1)}));
    change.Touch(slot);
    pelkano::NewDataSet(state_.table, slot);
  }
  ApplyFind();
  RefreshRow(slot);
  if (editor_) {
    editor_->LoadMagazine(slot + 1);
    editor_->ShowEditor();
    window_->HideForEditor();
  }
}

void ListCommands::DeleteTool() {
  const int n = selectedRow_;
  if (n < 1) {
    ShowMessage(state_.GetMsg("MSG", "MSG8"), MsgIcon::Exclamation);
    return;
  }
  const std::string question = state_.GetMsg("MSG", "MSG15-1") + " " + std::to_string(n) + " " +
                               state_.GetMsg("MSG", "MSG15-2") + state_.GetMsg("MSG", "MSG15-3");
  if (platform_.messages.Show(question, MsgIcon::Question, MsgButtons::OkCancel, kProgramTitle) !=
      MsgResult::Ok)
    return;
  const int slot = n - 1;
  state_.table.curSlot = static_cast<int16_t>(slot);
  {
    TableHistory::Change change(state_.history, state_.table,
                                MsgText(&state_.texts, "MSG92", {std::to_string(n)}));
    change.Touch(slot);
    state_.table.ClearToolSlot(slot);
  }
  ApplyFind();
  // Only this row changes: a start magazine number typed into its box is its only copy.
  RefreshRow(slot);
  SetParam({});
  if (preview_) preview_->Cls();
  ShowForm();
}

void ListCommands::BatchArborFocus() {
  SetParam({});
  if (editor_) {
    const ScopedFlag fromList(state_.flags.redrawFromList);
    // Loaded even when the editor shows 0 already: an edit since may have changed its boxes.
    editor_->LoadMagazine(0);
    if (preview_) editor_->DrawPreview(*preview_);
  }
  ShowForm();
}

void ListCommands::BatchArborEdit() {
  // Without an editor the list must stay: hiding it would leave no window at all.
  if (!editor_) return;
  editor_->LoadMagazine(0);
  window_->HideForEditor();
  editor_->ShowEditor();
}

void ListCommands::ToolStored(int slot) {
  ShowNewTable();
  ApplyFind();
  if (state_.table.IsSlot(slot)) {
    RefreshRow(slot);
    SelectRow(static_cast<int16_t>(slot + 1));
  } else {
    aArbType.SetText(BatchArborKindText(state_.table, state_.kindTexts, state_.texts));
  }
  ShowForm();
}

void ListCommands::ShowNewTable() {
  if (rowsShown_) return;
  // The rows and the start magazine of the table made at start-up, now that it holds a tool.
  const std::string typed = MagIni.text();
  RefreshToolList();
  MagIni.SetText(typed.empty() && MagIni.text().empty() ? "1" : typed);
  EnableSaveByRows(1);
}

bool ListCommands::CheckStartMagazine() {
  if (StartMagazineOf(MagIni.text(), state_.magazineMax())) return true;
  RefuseStartMagazine(true);
  return false;
}

void ListCommands::RefuseStartMagazine(bool emptyTheBox) {
  ShowMessage(state_.GetMsg("MSG", "MSG17-1") + " " + std::to_string(state_.magazineMax()) + " " +
                  state_.GetMsg("MSG", "MSG17-2"),
              MsgIcon::Exclamation);
  if (emptyTheBox) {
    MagIni.SetText("");
    ShowForm();
  }
  window_->FocusStartMagazine();
}

void ListCommands::EnableSaveByRows(int minimumRows) {
  Command[4].state.enabled = RowCount() >= minimumRows;
}

// ---- file commands -----------------------------------------------------------------------------

std::optional<std::string> ListCommands::ChooseToolFile(const std::string& title, bool save) {
  const std::string& fileName = ToolFileName.text();
  const std::string tools = state_.GetMsg("MSG", "MSG3");
  FileDialogRequest request;
  request.title = title;
  request.filters = {{tools + " (*.TTL)", "*.TTL"}, {tools + " (*.*)", "*.*"}};
  request.defaultExtension = ".TTL";
  request.initialFile = fileName;
  request.initialFolder = BrowseStartFolder(fileName, state_.appPath);
  request.save = save;
  return platform_.files.OpenFile(request);
}

void ListCommands::Browse() {
  const std::optional<std::string> chosen = ChooseToolFile(state_.GetMsg("MSG", "MSG2"), false);
  if (!chosen) return;
  ToolFileName.SetText(*chosen);
  ShowForm();
  Read();
}

void ListCommands::Read() {
  // The box may name the next file already; the table belongs to the one it was read from.
  if (!autoReading_ && !ConfirmDiscard(readPath_.empty() ? ToolFileName.text() : readPath_)) {
    // The table stays, and so does the name it was read from.
    if (!readPath_.empty()) ToolFileName.SetText(readPath_);
    ShowForm();
    return;
  }
  const std::string path = ToolFileName.text();
  ReadReport report;
  const ReadResult result = ReadToolFile(path, state_.table, state_.codePage, &report);
  lastReadResult_ = result;
  if (result == ReadResult::NoSuchFile) {
    if (path == kDefaultToolFile && autoReading_) return;
    // A bare name lies in the current directory, which exists.
    const std::string folder = PathOf(path);
    if (!folder.empty() && !DirExists(folder)) {
      ShowMessage(state_.GetMsg("MSG", "MSG6") + state_.GetMsg("MSG", "MSG10"),
                  MsgIcon::Exclamation);
      return;
    }
    if (platform_.messages.Show(state_.GetMsg("MSG", "MSG5") + state_.GetMsg("MSG", "MSG9"),
                                MsgIcon::Question, MsgButtons::YesNo,
                                kProgramTitle) != MsgResult::Yes)
      return;
    // The table is saved into the new file; an empty file made just now holds nothing to keep
    // as a backup. One that appeared meanwhile is not ours and keeps the table's mark.
    if (CreateEmptyFile(path)) state_.table.foreignFile = false;
  }
  if (result != ReadResult::Failed || report.errorLine > 0) {
    // A file made just now holds no bytes; what another program writes into it meanwhile is a
    // change.
    if (report.identity)
      RememberReadFile(path, report.identity, report.contentHash);
    else
      RememberReadFile(path, IdentityOf(std::string(TrimSpaces(path))), ContentHash({}));
    // Whatever stood in the table before is gone: a new history starts.
    state_.history.Clear();
    RememberRecent(readPath_);
    LockFile(readPath_, true);
  }
  if (report.failure) {
    // Nothing was read: the table and the list stay as they were.
    ShowMessage(ReadFailureText(path, report, &state_.texts), MsgIcon::Exclamation);
    return;
  }

  RefreshToolList();
  SelectRow(state_.table.iniMagazine);
  const int n = selectedRow_;
  SetParam(n > 0 ? pelkano::MakeParamString(state_.table.records[static_cast<size_t>(n - 1)],
                                            state_.texts)
                 : std::string());
  EnableSaveByRows(1);
  ShowForm();
  // The hidden editor holds a tool of the previous table; it loads the new one.
  if (editor_) {
    const ScopedFlag fromList(state_.flags.redrawFromList);
    editor_->LoadMagazine(state_.table.curSlot + 1);
  }
  ShowSelectedPreview();

  if (result == ReadResult::Failed) {
    // A half-read table is shown as it is, and saving it first keeps the file as a backup.
    state_.table.foreignFile = true;
    std::string text = state_.GetMsg("MSG", "MSG7");
    text += "\r\n" + state_.GetMsg("MSG", "MSG33") + std::to_string(report.errorLine);
    ShowMessage(text, MsgIcon::Exclamation);
    return;
  }
  if (report.skippedSlots > 0) {
    state_.table.foreignFile = true;
    ShowMessage(SkippedSlotsText(report, state_.magazineMax(), &state_.texts),
                MsgIcon::Exclamation);
  }
}

bool ListCommands::WriteTable(const std::string& rawPath, bool nameChosen) {
  const std::optional<int16_t> start = StartMagazineOf(MagIni.text(), state_.magazineMax());
  if (!start) {
    // A refused save, not a box left: the box is named and the user told that nothing was saved.
    ShowMessage(MsgText(&state_.texts, "MSG188",
                        {std::string(TrimSpaces(Label[12].state.caption)),
                         std::to_string(state_.magazineMax())}),
                MsgIcon::Exclamation);
    window_->FocusStartMagazine();
    return false;
  }
  std::string path(TrimSpaces(rawPath));
  if (readPath_.empty() && !nameChosen) {
    // A table of no file yet: its first save asks for the file, starting from the name typed.
    const std::optional<std::string> chosen = ChooseToolFile(ListText("Text45"), true);
    if (!chosen) return false;
    ToolFileName.SetText(*chosen);
    ShowForm();
    path = std::string(TrimSpaces(*chosen));
  }
  if (!ConfirmChangedFile(path)) return false;
  const ToolWriteResult written = WriteToolFile(path, state_.table, WriteOptions(*start));
  saveFailed_ = !written.ok;
  if (!written.ok) {
    // The window and the table stay as they are, so nothing typed is lost.
    std::string text = state_.GetMsg("MSG", "MSG30");
    if (const std::string why = WriteFailureText(path, written, &state_.texts); !why.empty())
      text += "\r\n" + why;
    ShowMessage(text, MsgIcon::Exclamation);
    return false;
  }
  if (!written.notes.empty()) {
    std::string text = MsgText(&state_.texts, "MSG42");
    for (const WriteNote& note : written.notes) text += "\r\n" + WriteNoteText(note, &state_.texts);
    ShowMessage(text, MsgIcon::Information);
  }
  if (!WriteFileSettings()) ReportSettingsNotWritten();
  // The file now holds the table: no backup at the next save, no question about our own write,
  // and no row marked as changed.
  const std::vector<int> marked = state_.history.ChangedSlots(state_.table);
  state_.history.MarkSaved();
  state_.table.foreignFile = false;
  if (path != readPath_) LockFile(path, false);
  RememberReadFile(path, written.identity, written.contentHash);
  RememberRecent(readPath_);
  for (const int slot : marked) RefreshRow(slot);
  ShowForm();
  return true;
}

void ListCommands::SaveAndExit() {
  if (!WriteTable(ToolFileName.text())) return;
  const std::string path = readPath_;  // the file written

  Unload();
  if (!state_.fileFromCommandLine) {
    const MsgResult answer =
        platform_.messages.Show(state_.GetMsg("MSG", "MSG11") + state_.GetMsg("MSG", "MSG12"),
                                MsgIcon::Question, MsgButtons::YesNo, kProgramTitle);
    // Read (and so written when missing) whatever the answer.
    const std::string editor = state_.settings().ReadIni("Exe", "Text Editer", "Notepad.exe");
    if (answer == MsgResult::Yes) OpenWithEditor(editor, path);
  }
  EndProgram();
}

void ListCommands::CancelAndExit() {
  if (!ConfirmDiscard(ToolFileName.text())) return;
  if (!WriteFileSettings()) ReportSettingsNotWritten();
  Unload();
  EndProgram();
}

void ListCommands::Help() {
  const std::string helpPath = state_.appPath + kHelpFileName;
  if (!FileExists(helpPath)) {
    ShowMessage(state_.GetMsg("MSG", "MSG16"), MsgIcon::None);
    return;
  }
  OpenWithEditor(state_.settings().ReadIni("Exe", "Text Editer", "NotePad.exe"), helpPath);
}

void ListCommands::OpenWithEditor(const std::string& command, const std::string& path) {
  // The path is one argument of its own: no shell ever sees it, so spaces and shell characters
  // in it name exactly that file.
  std::vector<std::string> words = SplitCommandLine(command);
  if (!words.empty()) {
    const std::string program = words.front();
    words.erase(words.begin());
    words.push_back(path);
    if (platform_.processes.StartDetached(program, words)) return;
  }
  // The setting may name a program of another system (the shipped default is Notepad.exe); the
  // desktop then opens the file with its own choice. The setting itself stays as it is.
  if (platform_.processes.StartDetached(kDesktopOpener, {path})) return;
  ShowMessage(MsgText(&state_.texts, "MSG53", {command, kDesktopOpener, path}),
              MsgIcon::Exclamation);
}

void ListCommands::RememberReadFile(const std::string& path,
                                    const std::optional<FileIdentity>& identity, uint64_t hash) {
  readPath_ = std::string(TrimSpaces(path));
  readIdentity_ = identity;
  readHash_ = hash;
}

bool ListCommands::ConfirmChangedFile(const std::string& path) {
  if (!readIdentity_ || path != readPath_) return true;
  // A file that vanished since is a new file again.
  const std::optional<FileIdentity> now = IdentityOf(path);
  if (!now || *now == *readIdentity_) return true;
  // Touched, copied back or rewritten with the same bytes: nothing of another program is lost.
  if (const std::optional<std::string> bytes = ReadFileBytes(path);
      bytes && ContentHash(*bytes) == readHash_)
    return true;
  if (platform_.messages.Show(MsgText(&state_.texts, "MSG54", {path}), MsgIcon::Question,
                              MsgButtons::YesNoDefaultNo, kProgramTitle) != MsgResult::Yes)
    return false;
  state_.table.foreignFile = true;
  return true;
}

void ListCommands::ShowAutoRead(bool checked) {
  const ScopedFlag loading(loading_);
  autoRead.SetChecked(checked);
}

void ListCommands::AutoReadClicked(bool checked) {
  ShowAutoRead(checked);
  state_.settings().WriteIni("Files", "Auto Read", checked ? "1" : "0");
}

bool ListCommands::WriteFileSettings() {
  // A session that keeps its hands off the settings has nothing to report.
  if (state_.settingsReadOnly) return true;
  const Settings settings = state_.settings();
  // A relative name is stored with the folder it was relative to, so the next start, in
  // whatever directory, reads the same file.
  std::string file = ToolFileName.text();
  if (const std::string_view name = TrimSpaces(file); !name.empty() && !IsAbsoluteToolPath(name))
    file = currentDir_ + std::string(name);
  settingsFailure_ = {};
  const bool fileWritten = settings.WriteIni("Files", "TTL File", file, &settingsFailure_) != 0;
  FileFailure autoFailure;
  const bool autoWritten =
      settings.WriteIni("Files", "Auto Read", autoRead.checked() ? "1" : "0", &autoFailure) != 0;
  if (!settingsFailure_) settingsFailure_ = std::move(autoFailure);
  return fileWritten && autoWritten;
}

void ListCommands::ReportSettingsNotWritten() {
  if (settingsFailure_) {
    ShowMessage(MsgText(&state_.texts, "MSG186",
                        {state_.iniPath, FileReasonText(settingsFailure_, &state_.texts)}),
                MsgIcon::Exclamation);
    return;
  }
  ShowMessage(MsgText(&state_.texts, "MSG46", {state_.iniPath}), MsgIcon::Exclamation);
}

void ListCommands::LockFile(const std::string& path, bool warn) {
  if (warn) {
    if (const std::optional<LockHolder> holder = OtherLockHolder(path))
      ShowMessage(MsgText(&state_.texts, "MSG86", {path, std::to_string(holder->pid)}),
                  MsgIcon::Exclamation);
  }
  // A session that leaves no trace (pelkano-tool) only warns.
  if (state_.settingsReadOnly) {
    lock_.Release();
  } else {
    lock_.Take(path);
  }
}

void ListCommands::Unload() {
  if (unloaded_) return;
  unloaded_ = true;
  lock_.Release();
  window_->Unload();
  if (editor_) editor_->CloseDialogs();
}

void ListCommands::EndProgram() {
  if (ended_) return;
  ended_ = true;
  window_->EndProgram();
}

}  // namespace pelkano
