// The list window's editing commands: save and stay, the recent files, the clipboard, drag and
// drop, undo, the selection and the find box.
#include <algorithm>
#include <string>
#include <utility>

#include "app/failure_texts.h"
#include "app/list_commands.h"
#include "app/list_inputs.h"
#include "app/list_rows.h"
#include "app/tool_find.h"
#include "common/strings.h"
#include "common/version.h"
#include "settings/settings.h"
#include "toolfile/tools_text.h"

namespace pelkano {

namespace {

// The texts of the window's newer keys, for a text definition file that lacks them.
constexpr std::pair<std::string_view, std::string_view> kEnglishList[] = {
    {"Text40", "&File"},
    {"Text41", "&Edit"},
    {"Text42", "&Help"},
    {"Text43", "&Open..."},
    {"Text44", "&Save"},
    {"Text45", "Save &as..."},
    {"Text46", "Save and e&xit"},
    {"Text47", "&Cancel and exit"},
    {"Text48", "&Undo"},
    {"Text49", "&Redo"},
    {"Text50", "Cu&t"},
    {"Text51", "&Copy"},
    {"Text52", "&Paste"},
    {"Text53", "&Duplicate"},
    {"Text54", "De&lete"},
    {"Text55", "Select &all"},
    {"Text56", "&Find"},
    {"Text57", "&Help"},
    {"Text58", "&Information"},
    {"Text59", "Find"},
    {"Text60", "%1 of %2"},
    {"Text61", "Undo %1"},
    {"Text62", "Redo %1"},
    {"Text70", "&Import..."},
    {"Text71", "&Export..."},
    {"Text72", "Co&mpare with..."},
    {"Text80", "&Print..."},
    {"Text81", "Export &PDF..."},
    {"Text82", "Tool sheet (*.pdf)"},
    {"Text83", "Export the tool sheets as PDF"},
    {"Text84", "Print preview"},
};

}  // namespace

// Built on the first call and kept for the whole run, so the reference returned stays valid. The
// eight recent entries are spelled out and have to match kRecentFiles: a larger constant would
// make controls that no menu lists.
const std::vector<ListMenu>& ListMenus() {
  static const std::vector<ListMenu> menus = {
      {"mnuFile",
       {"mnuOpen",
        "mnuSave",
        "mnuSaveAs",
        "",
        "mnuImport",
        "mnuExport",
        "mnuCompare",
        "",
        "mnuPrint",
        "mnuExportPdf",
        "",
        "mnuRecent(0)",
        "mnuRecent(1)",
        "mnuRecent(2)",
        "mnuRecent(3)",
        "mnuRecent(4)",
        "mnuRecent(5)",
        "mnuRecent(6)",
        "mnuRecent(7)",
        "",
        "mnuSaveExit",
        "mnuCancelExit"}},
      {"mnuEdit",
       {"mnuUndo", "mnuRedo", "", "mnuCut", "mnuCopy", "mnuPaste", "mnuDuplicate", "mnuDelete", "",
        "mnuSelectAll", "mnuFind"}},
      {"mnuHelp", {"mnuHelpItem", "mnuInfo"}},
  };
  return menus;
}

// A linear search is enough for so few keys. The view returned refers to a string literal and so
// never dangles.
std::string_view EnglishListText(std::string_view key) {
  for (const auto& [k, english] : kEnglishList) {
    if (k == key) return english;
  }
  return {};
}

// The loaded text file comes first; the built-in English steps in when that text is empty. A key
// found in neither gives an empty string.
std::string ListCommands::ListText(std::string_view key) const {
  std::string text = state_.GetMsg("frmList", key);
  return text.empty() ? std::string(EnglishListText(key)) : text;
}

// Captions are set once here. UpdateMenus later rewrites those of undo, redo and the recent files,
// which change while the program runs.
void ListCommands::AddMenuControls() {
  const std::array<const char*, 3> titles = {"mnuFile", "mnuEdit", "mnuHelp"};
  for (size_t i = 0; i < titles.size(); ++i) {
    MenuTitle[i].state.name = titles[i];
    // The titles use consecutive keys: i = 0, 1, 2 gives Text40, Text41 and Text42, so the order
    // of titles must follow the keys.
    MenuTitle[i].state.caption = ListText("Text" + std::to_string(40 + i));
    Add(&MenuTitle[i]);
  }
  // Gives a button its caption and click handler, then adds it to the form. Add receives the
  // address of b, so b has to be a member and not a temporary.
  const auto item = [this](ButtonControl& b, int text, std::function<void()> run) {
    b.state.caption = ListText("Text" + std::to_string(text));
    b.onClick = std::move(run);
    Add(&b);
  };
  item(mnuOpen, 43, [this] { Browse(); });
  item(mnuSave, 44, [this] { Save(); });
  item(mnuSaveAs, 45, [this] { SaveAs(); });
  AddExchangeMenuControls();
  // Recent entries start hidden and without a caption until UpdateMenus fills them from recent_.
  // The handler captures i by value, because the loop variable is gone when the click comes.
  for (int i = 0; i < kRecentFiles; ++i) {
    ButtonControl& b = mnuRecent[static_cast<size_t>(i)];
    b.state.name = IndexedName("mnuRecent", i);
    b.state.visible = false;
    b.onClick = [this, i] { OpenRecent(i); };
    Add(&b);
  }
  item(mnuSaveExit, 46, [this] { SaveAndExit(); });
  item(mnuCancelExit, 47, [this] { CancelAndExit(); });
  item(mnuUndo, 48, [this] { Undo(); });
  item(mnuRedo, 49, [this] { Redo(); });
  item(mnuCut, 50, [this] { Cut(); });
  item(mnuCopy, 51, [this] { Copy(); });
  item(mnuPaste, 52, [this] { Paste(); });
  item(mnuDuplicate, 53, [this] { Duplicate(); });
  item(mnuDelete, 54, [this] { DeleteSelected(); });
  item(mnuSelectAll, 55, [this] { SelectAll(); });
  item(mnuFind, 56, [this] { Find(); });
  item(mnuHelpItem, 57, [this] { Help(); });
  // openInfo_ is looked up at the click, not here, so SetInfoOpener may be called after the form
  // is built. Without an opener the click does nothing.
  item(mnuInfo, 58, [this] {
    if (openInfo_) openInfo_();
  });
  AddSheetMenuControls();
  FindBox.state.caption = ListText("Text59");
  Add(&FindBox);
  FindCount.state.name = "FindCount";
  Add(&FindCount);
}

// ---- helpers ----------------------------------------------------------------------------------

namespace {

// "10–12", "3, 7–9": the magazine numbers of slots (ascending) as runs, at most four of them.
std::string MagazinesText(const std::vector<int>& slots) {
  // Needs ascending slots without duplicates. Slots 2, 6, 7, 8 become "3, 7–9": the slots are
  // 0-based and the magazine numbers printed are one higher.
  std::string text;
  int runs = 0;
  for (size_t i = 0; i < slots.size();) {
    // j runs to the last slot of the unbroken run that starts at i; for a lone slot it stays at i
    // and no dash is written.
    size_t j = i;
    while (j + 1 < slots.size() && slots[j + 1] == slots[j] + 1) ++j;
    // A fifth run is replaced by an ellipsis, which keeps the history labels short: slots 0, 2, 4,
    // 6, 8 give "1, 3, 5, 7, …".
    if (runs == 4) {
      text += ", …";
      break;
    }
    if (runs > 0) text += ", ";
    text += std::to_string(slots[i] + 1);
    if (j > i) text += "–" + std::to_string(slots[j] + 1);
    ++runs;
    i = j + 1;
  }
  return text;
}

// The slots of placed tools, in their order.
std::vector<int> SlotsOf(const std::vector<std::pair<int, ToolRecord>>& tools) {
  std::vector<int> slots;
  slots.reserve(tools.size());
  for (const auto& entry : tools) slots.push_back(entry.first);
  return slots;
}

// Sorting has to come first, since std::unique removes only neighbouring duplicates: 3, 1, 3
// becomes 1, 3.
std::vector<int> Sorted(std::vector<int> v) {
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
  return v;
}

}  // namespace

// Turns the 1-based rows of selected_ into 0-based slots and drops the empty ones, whose kind is
// negative. The result is ascending because selected_ is; MagazinesText and DropRows depend on
// that order.
std::vector<int> ListCommands::SelectedUsedSlots() const {
  std::vector<int> slots;
  for (const int n : selected_) {
    if (state_.table.IsSlot(n - 1) && state_.table.records[static_cast<size_t>(n - 1)].kind >= 0)
      slots.push_back(n - 1);
  }
  return slots;
}

// The options hold a pointer to state_.kindTexts, not a copy, so they must not outlive the state.
ToolWriteOptions ListCommands::WriteOptions(int16_t startMagazine) const {
  return {&state_.kindTexts, state_.GetMsg("String", "Str80"), startMagazine};
}

// The menus are brought up to date before the window is told, so that it shows the new enabled
// states and captions.
void ListCommands::ShowForm() {
  UpdateMenus();
  window_->FormChanged();
}

// Works everything out anew from the table, the selection and the history, so a command needs no
// menu code of its own as long as it ends in ShowForm.
void ListCommands::UpdateMenus() {
  const bool rows = RowCount() > 0;
  const bool used = !SelectedUsedSlots().empty();
  mnuSave.state.enabled = rows;
  mnuSaveAs.state.enabled = rows;
  mnuImport.state.enabled = rows;
  mnuExport.state.enabled = rows;
  mnuCompare.state.enabled = rows;
  // Follows the save and exit button, so the rule for enabling it is kept in one place.
  mnuSaveExit.state.enabled = Command[4].state.enabled;
  mnuCopy.state.enabled = used;
  mnuCut.state.enabled = used;
  mnuDuplicate.state.enabled = used;
  // Any selected row enables this, even an empty one, while copy, cut and duplicate need at least
  // one used slot.
  mnuDelete.state.enabled = !selected_.empty();
  mnuPaste.state.enabled = rows;
  mnuSelectAll.state.enabled = rows;
  mnuFind.state.enabled = rows;
  FindBox.state.enabled = rows;
  UpdateSheetMenus();
  const std::vector<std::string> undo = state_.history.UndoLabels();
  const std::vector<std::string> redo = state_.history.RedoLabels();
  mnuUndo.state.enabled = !undo.empty();
  mnuRedo.state.enabled = !redo.empty();
  // Puts the first label of the history in place of %1, so "Undo %1" with the label X reads "Undo
  // X". A translation without %1 gets the label appended after a space; with no label the plain
  // caption is used.
  const auto labelled = [this](const char* key, const char* plain,
                               const std::vector<std::string>& labels) {
    if (labels.empty()) return ListText(plain);
    std::string text = ListText(key);
    const size_t at = text.find("%1");
    if (at == std::string::npos) return text + " " + labels.front();
    return text.replace(at, 2, labels.front());
  };
  mnuUndo.state.caption = labelled("Text61", "Text48", undo);
  mnuRedo.state.caption = labelled("Text62", "Text49", redo);
  // Entries beyond the end of recent_ are hidden and blanked. The others are numbered from 1, with
  // the digit as the menu's access key: "&1 " and then the path.
  for (size_t i = 0; i < mnuRecent.size(); ++i) {
    ButtonControl& b = mnuRecent[i];
    b.state.visible = i < recent_.size();
    b.state.caption = i < recent_.size() ? "&" + std::to_string(i + 1) + " " + recent_[i] : "";
  }
  // The platform's modified mark stands for "[*]" in the title.
  std::string name = FileNameOf(readPath_);
  // Falls back to the full path when no file name can be taken from it. With no file read both are
  // empty, and so is the caption.
  if (name.empty()) name = readPath_;
  window.caption =
      name.empty() ? std::string() : name + "[*] - Pelkano  ver_" + kVersion + "    Tool List";
}

// ---- selection ---------------------------------------------------------------------------------

void ListCommands::UserSelect(const std::vector<int>& rows, int current) {
  // Rows outside the table are dropped, then the rest is sorted and freed of duplicates, as
  // selected_ requires.
  std::vector<int> wanted;
  for (const int n : rows) {
    if (n >= 1 && n <= RowCount()) wanted.push_back(n);
  }
  wanted = Sorted(std::move(wanted));
  // The current row has to be one of the selected rows. Rows 5 and 2 with current 9 make row 2
  // current; an empty selection makes it 0.
  if (std::find(wanted.begin(), wanted.end(), current) == wanted.end())
    current = wanted.empty() ? 0 : wanted.front();
  // RowClick runs when the current row changes or there is none, so extending a selection around
  // the same row does not load the editor again. It reduces the selection to one row, which is why
  // selected_ is set after it.
  if (current != selectedRow_ || current == 0) RowClick(current);
  selected_ = std::move(wanted);
  ShowForm();
}

// The program's counterpart of UserSelect, taking 0-based slots. A currentSlot of -1 becomes row
// 0, which is never among the rows, so the first selected row becomes current.
void ListCommands::SelectRows(const std::vector<int>& slots, int currentSlot) {
  std::vector<int> rows;
  for (const int s : slots) {
    if (state_.table.IsSlot(s)) rows.push_back(s + 1);
  }
  rows = Sorted(std::move(rows));
  int current = currentSlot + 1;
  if (std::find(rows.begin(), rows.end(), current) == rows.end())
    current = rows.empty() ? 0 : rows.front();
  if (current > 0) {
    // Has to come before selected_ is stored, since RowClick replaces the selection by this row
    // alone.
    RowClick(current);
  } else {
    // With nothing to select RowClick is not called, so the current row, the parameter text and
    // the preview are cleared here.
    selectedRow_ = 0;
    selectedItem = 0;
    SetParam({});
    if (preview_) preview_->Cls();
  }
  selected_ = std::move(rows);
  // Comes after the assignment, because the window reads SelectedRows and CurrentRow to follow the
  // change.
  window_->SelectionChanged();
  ShowForm();
}

// Takes just the rows that pass the find box, so a command that follows does not touch tools the
// user cannot see.
void ListCommands::SelectAll() {
  std::vector<int> rows;
  for (int n = 1; n <= RowCount(); ++n) {
    if (RowShown(n)) rows.push_back(n);
  }
  if (rows.empty()) return;
  // The current row is kept if it is shown, which leaves the preview and parameters on the same
  // tool; otherwise the first shown row takes over.
  const int current = selectedRow_ > 0 && RowShown(selectedRow_) ? selectedRow_ : rows.front();
  std::vector<int> slots;
  slots.reserve(rows.size());
  for (const int n : rows) slots.push_back(n - 1);
  SelectRows(slots, current - 1);
}

// ---- the changes -----------------------------------------------------------------------------

void ListCommands::TableChanged(const std::vector<int>& slots, bool batchArbor) {
  // The find box is applied again at the end, because a changed tool may now match its terms or no
  // longer do so.
  for (const int s : slots) RefreshRow(s);
  if (batchArbor)
    aArbType.SetText(BatchArborKindText(state_.table, state_.kindTexts, state_.texts));
  ApplyFind();
}

// Does nothing when the history had no step to apply. When the step changed no slots, the -1
// passed with the empty list leaves no row selected.
void ListCommands::ShowApplied(const std::optional<TableHistory::Applied>& applied) {
  if (!applied) return;
  TableChanged(applied->slots, applied->batchArbor);
  SelectRows(applied->slots, applied->slots.empty() ? -1 : applied->slots.front());
}

void ListCommands::Undo() { ShowApplied(state_.history.Undo(state_.table)); }

void ListCommands::Redo() { ShowApplied(state_.history.Redo(state_.table)); }

std::string ListCommands::SelectedToolsText() const {
  const std::vector<int> slots = SelectedUsedSlots();
  // The empty text is how Copy learns that there is nothing to copy.
  if (slots.empty()) return {};
  return FormatToolsText(state_.table, slots, WriteOptions(0));
}

void ListCommands::Copy() {
  const std::string text = SelectedToolsText();
  // Leaves the clipboard's earlier content alone when no used slot is selected.
  if (text.empty()) return;
  clipboard_->SetTools(text);
}

void ListCommands::Cut() {
  const std::vector<int> slots = SelectedUsedSlots();
  if (slots.empty()) return;
  // The copy must be made before the slots are cleared, since its text is formatted from the
  // table.
  Copy();
  ClearSlots(slots, MsgText(&state_.texts, "MSG94", {MagazinesText(slots)}));
}

void ListCommands::ClearSlots(const std::vector<int>& slots, const std::string& label) {
  {
    // The inner block ends the Change before the rows and menus are refreshed, so they see the
    // finished step. Touch precedes the clearing of its slot; Place keeps the same order.
    TableHistory::Change change(state_.history, state_.table, label);
    for (const int s : slots) {
      change.Touch(s);
      state_.table.ClearToolSlot(s);
    }
  }
  TableChanged(slots, false);
  // The rows stay selected but their slots are now empty, so the old tool's parameters and drawing
  // have to go.
  SetParam({});
  if (preview_) preview_->Cls();
  ShowForm();
}

void ListCommands::DeleteSelected() {
  // With one row or none, DeleteTool asks its own question, so the question below is for several
  // rows.
  if (selected_.size() <= 1) {
    DeleteTool();
    return;
  }
  // Only used slots count: five selected rows with two tools ask about 2. If all are empty, no
  // question appears.
  const std::vector<int> slots = SelectedUsedSlots();
  if (slots.empty()) return;
  if (platform_.messages.Show(MsgText(&state_.texts, "MSG83", {std::to_string(slots.size())}),
                              MsgIcon::Question, MsgButtons::OkCancel,
                              kProgramTitle) != MsgResult::Ok)
    return;
  ClearSlots(slots, MsgText(&state_.texts, "MSG93", {std::to_string(slots.size())}));
}

bool ListCommands::ConfirmReplace(int count) {
  // Nothing would be overwritten, so no question is asked. Otherwise any answer but Yes makes the
  // caller stop, before it has changed the table.
  if (count == 0) return true;
  return platform_.messages.Show(MsgText(&state_.texts, "MSG81", {std::to_string(count)}),
                                 MsgIcon::Question, MsgButtons::YesNo,
                                 kProgramTitle) == MsgResult::Yes;
}

void ListCommands::RefuseBeyondTable(int firstMagazine) {
  ShowMessage(MsgText(&state_.texts, "MSG80",
                      {std::to_string(state_.magazineMax()), std::to_string(firstMagazine)}),
              MsgIcon::Exclamation);
}

// Clears the vacated slots first and then writes the tools, so a move may overlap itself. Moving
// slots 0 and 1 to 1 and 2 clears 0 and 1, then fills 1 and 2. The records in tools are copies, so
// the clearing loses nothing. The slots must lie inside the table; they are not checked here.
void ListCommands::Place(const std::vector<std::pair<int, ToolRecord>>& tools,
                         const std::vector<int>& vacated, const std::string& label) {
  std::vector<int> changed = vacated;
  {
    TableHistory::Change change(state_.history, state_.table, label);
    for (const int s : vacated) {
      change.Touch(s);
      state_.table.ClearToolSlot(s);
    }
    for (const auto& [slot, record] : tools) {
      change.Touch(slot);
      state_.table.records[static_cast<size_t>(slot)] = record;
      changed.push_back(slot);
    }
  }
  // A slot both vacated and filled is in the list twice; Sorted reduces 0, 1, 1, 2 to 0, 1, 2, so
  // its row is refreshed once.
  TableChanged(Sorted(changed), false);
  const std::vector<int> placed = SlotsOf(tools);
  SelectRows(placed, placed.empty() ? -1 : placed.front());
}

void ListCommands::Paste() {
  // The clipboard's own tools format is preferred, with its plain text as the fallback. With no
  // row selected, selectedRow_ is 0 and PasteText answers with a message.
  const std::optional<std::string> tools = clipboard_->ToolsText();
  PasteText(tools ? *tools : clipboard_->Text(), selectedRow_);
}

void ListCommands::DropText(int m, const std::string& text) { PasteText(text, m); }

// All checks and questions come before Place, so a paste that is refused or declined at any point
// leaves the table as it was.
void ListCommands::PasteText(const std::string& text, int row) {
  if (row < 1 || row > RowCount()) {
    ShowMessage(state_.GetMsg("MSG", "MSG8"), MsgIcon::Exclamation);
    return;
  }
  const ToolsFromText read = ReadToolsText(text);
  if (read.result == ReadResult::Failed) {
    ShowMessage(MsgText(&state_.texts, "MSG87",
                        {std::to_string(read.report.errorLine), read.report.errorText}),
                MsgIcon::Exclamation);
    return;
  }
  if (read.tools.empty()) {
    ShowMessage(MsgText(&state_.texts, "MSG82"), MsgIcon::Exclamation);
    return;
  }
  // The first tool is taken as the one with the lowest magazine number, and the others keep their
  // distance from it. Magazines 3, 4 and 7 pasted at row 10 go to magazines 10, 11 and 14.
  const int lowest = read.tools.front().first;
  std::vector<std::pair<int, ToolRecord>> placed;
  int replaced = 0;
  for (const auto& [magazine, record] : read.tools) {
    const long target = row - 1L + (magazine - lowest);
    // The target is capped at 1048576 before it is narrowed to int, so a huge magazine number
    // cannot wrap round to a valid slot. This needs a table smaller than the cap.
    if (!state_.table.IsSlot(static_cast<int>(std::min<long>(target, 1L << 20)))) {
      RefuseBeyondTable(row);
      // One tool beyond the table refuses the whole paste; no part of it is stored.
      return;
    }
    const int slot = static_cast<int>(target);
    if (state_.table.records[static_cast<size_t>(slot)].kind >= 0) ++replaced;
    placed.emplace_back(slot, record);
  }
  if (!ConfirmReplace(replaced)) return;
  // Warnings inform but do not stop the paste. They come after the question, so a user who
  // declines does not see them.
  if (!read.report.warnings.empty()) {
    std::string message = MsgText(&state_.texts, "MSG88");
    size_t shown = 0;
    for (const ReadWarning& w : read.report.warnings) {
      // At most 20 warnings are listed. With 21, or when the reader counted more than it kept, a
      // last line with an ellipsis says that there are others.
      if (++shown > 20) break;
      message += "\r\n" + std::to_string(w.line) + ": " + w.text;
    }
    if (read.report.warnings.size() > 20 || read.report.moreWarnings > 0) message += "\r\n…";
    ShowMessage(message, MsgIcon::Exclamation);
  }
  const std::vector<int> slots = SlotsOf(placed);
  Place(placed, {}, MsgText(&state_.texts, "MSG95", {MagazinesText(slots)}));
}

void ListCommands::Duplicate() {
  const std::vector<int> sources = SelectedUsedSlots();
  if (sources.empty()) return;
  std::vector<std::pair<int, ToolRecord>> placed;
  // The 1-based number of the last selected row equals the 0-based slot after it: with rows 3 and
  // 5 selected the search starts at slot 5, magazine 6. selected_ cannot be empty here, since
  // sources is not.
  int next = selected_.back();  // the slot after the last selected row
  for (const int s : sources) {
    // The bound is tested before the record is read, which keeps the index inside the table. Empty
    // slots before the selection are not used.
    while (next < state_.magazineMax() && state_.table.records[static_cast<size_t>(next)].kind >= 0)
      ++next;
    if (next >= state_.magazineMax()) {
      ShowMessage(state_.GetMsg("MSG", "MSG14"), MsgIcon::Exclamation);
      // Nothing has been placed yet, so running out of slots for one copy means that none is made.
      return;
    }
    placed.emplace_back(next, state_.table.records[static_cast<size_t>(s)]);
    // Steps past the slot just taken, which the table still shows as empty until Place runs;
    // otherwise the next copy would get the same slot.
    ++next;
  }
  const std::vector<int> slots = SlotsOf(placed);
  Place(placed, {}, MsgText(&state_.texts, "MSG96", {MagazinesText(slots)}));
}

void ListCommands::DropRows(int m, bool copy) {
  const std::vector<int> sources = SelectedUsedSlots();
  if (sources.empty() || m < 1 || m > RowCount()) return;
  const int target = m - 1;
  ToolTable& t = state_.table;
  // One tool moved onto another swaps the two.
  if (!copy && sources.size() == 1 && target != sources.front() &&
      t.records[static_cast<size_t>(target)].kind >= 0) {
    // Both records are copied into the list before Place writes, so neither overwrites the other,
    // and no question is needed. The target comes first in the list and so becomes the current
    // row.
    const int s = sources.front();
    Place(
        {{target, t.records[static_cast<size_t>(s)]}, {s, t.records[static_cast<size_t>(target)]}},
        {}, MsgText(&state_.texts, "MSG98", {std::to_string(s + 1), std::to_string(target + 1)}));
    return;
  }
  const int lowest = sources.front();
  // Dropping the selection on its own first row would move nothing, so no history step is made.
  if (!copy && target == lowest) return;
  std::vector<std::pair<int, ToolRecord>> placed;
  int replaced = 0;
  for (const int s : sources) {
    // The tools keep their distances from the first one. Moving rows 2 and 3 onto row 3 gives
    // slots 2 and 3: slot 2 is vacated by the move and not counted, while a tool in slot 3 counts
    // as replaced.
    const int slot = target + (s - lowest);
    if (!t.IsSlot(slot)) {
      RefuseBeyondTable(m);
      return;
    }
    // A slot this move empties holds nothing that is lost.
    const bool vacated = !copy && std::binary_search(sources.begin(), sources.end(), slot);
    if (t.records[static_cast<size_t>(slot)].kind >= 0 && !vacated) ++replaced;
    placed.emplace_back(slot, t.records[static_cast<size_t>(s)]);
  }
  if (!ConfirmReplace(replaced)) return;
  const std::vector<int> slots = SlotsOf(placed);
  if (copy) {
    Place(placed, {}, MsgText(&state_.texts, "MSG99", {MagazinesText(slots)}));
  } else {
    // Passing the sources as vacated is what makes this a move; the copy above passes none.
    Place(placed, sources, MsgText(&state_.texts, "MSG97", {MagazinesText(slots)}));
  }
}

// ---- files -------------------------------------------------------------------------------------

void ListCommands::Save() {
  // Spaces around the typed name are dropped. WriteTable shows its own messages, so its result
  // needs no handling here.
  const std::string path(TrimSpaces(ToolFileName.text()));
  WriteTable(path);
}

void ListCommands::SaveAs() {
  // A cancelled dialog leaves both the name box and the table as they were.
  const std::optional<std::string> chosen = ChooseToolFile(ListText("Text45"), true);
  if (!chosen) return;
  const std::string before = ToolFileName.text();
  ToolFileName.SetText(*chosen);
  // A failed save leaves the name as it was.
  if (!WriteTable(*chosen, true)) ToolFileName.SetText(before);
  ShowForm();
}

void ListCommands::OpenRecent(int i) {
  // Refuses an index without a file, since recent_ may hold fewer entries than there are menu
  // items.
  if (i < 0 || static_cast<size_t>(i) >= recent_.size()) return;
  // Read asks about unsaved changes, and on Cancel shows the name of the table's file again.
  ToolFileName.SetText(recent_[static_cast<size_t>(i)]);
  ShowForm();
  Read();
}

// True means that the caller may go on. A Yes counts only if the save succeeds, so a failed write
// keeps the changes in the table instead of discarding them.
bool ListCommands::ConfirmDiscard(const std::string& savePath) {
  if (!rowsShown_ || !Modified()) return true;
  switch (platform_.messages.Show(MsgText(&state_.texts, "MSG84"), MsgIcon::Question,
                                  MsgButtons::YesNoCancel, kProgramTitle)) {
    case MsgResult::Yes: return WriteTable(savePath);
    case MsgResult::No: return true;
    default: return false;
  }
}

void ListCommands::RememberRecent(const std::string& path) {
  if (path.empty()) return;
  std::string full = path;
  // The folder and the name are joined without a separator, so currentDir_ has to end in one.
  if (!IsAbsoluteToolPath(full)) full = currentDir_ + full;
  // Removing the path before inserting it moves a known file to the front without a duplicate: A,
  // B, C becomes C, A, B when C is used. Paths are compared as exact text.
  recent_.erase(std::remove(recent_.begin(), recent_.end(), full), recent_.end());
  recent_.insert(recent_.begin(), full);
  if (recent_.size() > static_cast<size_t>(kRecentFiles)) recent_.resize(kRecentFiles);
  // With read-only settings the list still changes in memory, for this run alone.
  if (state_.settingsReadOnly) return;
  const Settings settings = state_.settings();
  for (int i = 0; i < kRecentFiles; ++i) {
    const std::string key = "Recent" + std::to_string(i + 1);
    // Unused numbers are compared with an empty text and overwritten if needed, so an old entry
    // cannot come back at the next start. Values that have not changed are not written.
    const std::string value = static_cast<size_t>(i) < recent_.size() ? recent_[i] : std::string();
    if (settings.Peek("Files", key) != value) settings.WriteIni("Files", key, value);
  }
}

void ListCommands::LoadRecent() {
  recent_.clear();
  const Settings settings = state_.settings();
  for (int i = 0; i < kRecentFiles; ++i) {
    std::string file = settings.Peek("Files", "Recent" + std::to_string(i + 1));
    // Empty entries are skipped, so a gap in the stored numbers closes up and the list has no
    // blank menu items.
    if (!file.empty()) recent_.push_back(std::move(file));
  }
}

// ---- find ---------------------------------------------------------------------------------------

void ListCommands::UserEdit(const std::string& control, std::string text) {
  // The box takes the text before ApplyFind, which reads it from there. Input for any other
  // control goes to the base class.
  if (control == FindBox.state.name) {
    FindBox.SetText(std::move(text));
    ApplyFind();
    ShowForm();
    return;
  }
  FormModel::UserEdit(control, std::move(text));
}

void ListCommands::ApplyFind() {
  const FindQuery query = ParseFind(FindBox.text());
  // Noted before shown_ changes, so that emptying the find box still tells the window to bring the
  // hidden rows back.
  const bool wasFiltered = !shown_.empty();
  if (query.empty()) {
    // An empty shown_ stands for no filter, which is different from a filter that matches nothing:
    // that one has an entry of 0 per row.
    shown_.clear();
    shownCount_ = RowCount();
  } else {
    shownCount_ = FilterRows(query, state_.table, shown_);
  }
  const std::optional<FindProblem>& problem = query.problem();
  FindBox.state.background = problem ? Background::Invalid : Background::White;
  FindBox.state.toolTip = problem ? FindProblemText(*problem) : std::string();
  std::string count = ListText("Text60");
  // The marks are looked up by name, so a translation may put them in either order. With 3 of 60
  // rows shown, "%1 of %2" becomes "3 of 60"; a missing mark just leaves its number out.
  for (const auto& [mark, value] : {std::pair<std::string, int>{"%1", shownCount_},
                                    std::pair<std::string, int>{"%2", RowCount()}}) {
    if (const size_t at = count.find(mark); at != std::string::npos)
      count.replace(at, 2, std::to_string(value));
  }
  FindCount.state.caption = query.empty() ? std::string() : count;
  if (wasFiltered || !shown_.empty()) window_->RowsFiltered();
}

void ListCommands::Find() { window_->FocusFind(); }

void ListCommands::OpenFirstMatch() {
  for (int n = 1; n <= RowCount(); ++n) {
    if (!RowShown(n)) continue;
    // The row has to be selected first, because DetailAndEdit works on the selected row. When no
    // row is shown, the loop ends and nothing opens.
    RowClick(n);
    window_->ShowSelectedRow(n);
    DetailAndEdit();
    return;
  }
}

bool ListCommands::RowShown(int n) const {
  if (n < 1 || n > RowCount()) return false;
  // shown_ holds one entry per row, so it has to be rebuilt by ApplyFind whenever the number of
  // rows changes while a filter is set.
  return shown_.empty() || shown_[static_cast<size_t>(n - 1)] != 0;
}

// Without a filter the rows are counted directly, since shownCount_ dates from the last ApplyFind.
int ListCommands::ShownCount() const { return shown_.empty() ? RowCount() : shownCount_; }

// ---- the rest ----------------------------------------------------------------------------------

bool ListCommands::RunCommand(std::string_view name) {
  static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
      {"open", "mnuOpen"},
      {"save", "mnuSave"},
      {"saveas", "mnuSaveAs"},
      {"saveexit", "mnuSaveExit"},
      {"cancelexit", "mnuCancelExit"},
      {"undo", "mnuUndo"},
      {"redo", "mnuRedo"},
      {"cut", "mnuCut"},
      {"copy", "mnuCopy"},
      {"paste", "mnuPaste"},
      {"duplicate", "mnuDuplicate"},
      {"delete", "mnuDelete"},
      {"selectall", "mnuSelectAll"},
      {"find", "mnuFind"},
      {"help", "mnuHelpItem"},
      {"info", "mnuInfo"},
      {"import", "mnuImport"},
      {"export", "mnuExport"},
      {"compare", "mnuCompare"},
      {"print", "mnuPrint"},
      {"exportpdf", "mnuExportPdf"}};
  for (const auto& [command, control] : kNames) {
    // Names are matched exactly, in lower case as listed. The recent files have no command name.
    if (command != name) continue;
    ButtonControl* b = FindButton(control);
    // As the menu: a disabled item does nothing.
    if (b && b->state.enabled && b->onClick) b->onClick();
    // True says that the name is known, not that the command ran: a disabled item gives true as
    // well.
    return true;
  }
  return false;
}

// Before any rows are shown the table counts as unmodified, so closing then asks nothing.
bool ListCommands::Modified() const { return rowsShown_ && state_.history.Modified(state_.table); }

bool ListCommands::RowModified(int n) const {
  return state_.history.SlotChanged(state_.table, n - 1);
}

void ListCommands::SetClipboard(ClipboardService* clipboard) {
  // Null goes back to the clipboard of this object, so clipboard_ is never null and Copy and Paste
  // use it unchecked. A clipboard passed in stays the caller's and must outlive its use here.
  clipboard_ = clipboard ? clipboard : &ownClipboard_;
}

void ListCommands::CloseBox() {
  // Cancel, or a Yes whose save fails, keeps the window open and the program running.
  if (!ConfirmDiscard(ToolFileName.text())) return;
  WindowClosed();
}

}  // namespace pelkano
