// The list window's editing commands: save and stay, the recent files, the clipboard, drag and
// drop, undo, the selection and the find box.
#include <algorithm>
#include <string>
#include <utility>

#include "app/failure_texts.h"
#include "app/list_commands.h"

namespace pelkano {

namespace {

// The texts of the window's newer keys, for a text definition file that lacks them.
constexpr std::pair<std::string_view, std::string_view> kEnglishList[] = {
    {"Text40", "&File"},          {"Text41", "&Edit"},
    {"Text42", "&Help"},          {"Text43", "&Open..."},
    {"Text44", "&Save"},          {"Text45", "Save &as..."},
    {"Text46", "Save and e&xit"}, {"Text47", "&Cancel and exit"},
    {"Text48", "&Undo"},          {"Text49", "&Redo"},
    {"Text50", "Cu&t"},           {"Text51", "&Copy"},
    {"Text52", "&Paste"},         {"Text53", "&Duplicate"},
    {"Text54", "&Delete"},        {"Text55", "Select &all"},
    {"Text56", "&Find"},          {"Text57", "&Help"},
    {"Text58", "&Information"},   {"Text59", "Find"},
    {"Text60", "%1 of %2"},       {"Text61", "Undo %1"},
    {"Text62", "Redo %1"},
};

}  // namespace

const std::vector<ListMenu>& ListMenus() {
  static const std::vector<ListMenu> menus = {
      {"mnuFile",
       {"mnuOpen", "mnuSave", "mnuSaveAs", "", "mnuRecent(0)", "mnuRecent(1)", "mnuRecent(2)",
        "mnuRecent(3)", "mnuRecent(4)", "mnuRecent(5)", "mnuRecent(6)", "mnuRecent(7)", "",
        "mnuSaveExit", "mnuCancelExit"}},
      {"mnuEdit",
       {"mnuUndo", "mnuRedo", "", "mnuCut", "mnuCopy", "mnuPaste", "mnuDuplicate", "mnuDelete", "",
        "mnuSelectAll", "mnuFind"}},
      {"mnuHelp", {"mnuHelpItem", "mnuInfo"}},
  };
  return menus;
}

std::string ListCommands::ListText(std::string_view key) const {
  std::string text = state_.GetMsg("frmList", key);
  if (!text.empty()) return text;
  for (const auto& [k, english] : kEnglishList) {
    if (k == key) return std::string(english);
  }
  return text;
}

void ListCommands::AddMenuControls() {
  const std::array<const char*, 3> titles = {"mnuFile", "mnuEdit", "mnuHelp"};
  for (size_t i = 0; i < titles.size(); ++i) {
    MenuTitle[i].state.name = titles[i];
    MenuTitle[i].state.caption = ListText("Text" + std::to_string(40 + i));
    Add(&MenuTitle[i]);
  }
  const auto item = [this](ButtonControl& b, int text, std::function<void()> run) {
    b.state.caption = ListText("Text" + std::to_string(text));
    b.onClick = std::move(run);
    Add(&b);
  };
  item(mnuOpen, 43, [this] { Browse(); });
  item(mnuSave, 44, [this] { Save(); });
  item(mnuSaveAs, 45, [this] { SaveAs(); });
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
  item(mnuInfo, 58, [this] {
    if (openInfo_) openInfo_();
  });
  FindBox.state.caption = ListText("Text59");
  Add(&FindBox);
  FindCount.state.name = "FindCount";
  Add(&FindCount);
}

// ---- to be filled in ----------------------------------------------------------------------------

void ListCommands::UserSelect(std::vector<int> rows, int current) {
  (void)rows;
  RowClick(current);
}
void ListCommands::Save() {}
void ListCommands::SaveAs() {}
void ListCommands::OpenRecent(int) {}
void ListCommands::Copy() {}
void ListCommands::Cut() {}
void ListCommands::Paste() {}
void ListCommands::DeleteSelected() { DeleteTool(); }
void ListCommands::Duplicate() {}
void ListCommands::Undo() {}
void ListCommands::Redo() {}
void ListCommands::SelectAll() {}
void ListCommands::Find() { window_->FocusFind(); }
void ListCommands::DropRows(int, bool) {}
void ListCommands::DropText(int, const std::string&) {}
void ListCommands::OpenFirstMatch() {}
bool ListCommands::RunCommand(std::string_view) { return false; }
bool ListCommands::Modified() const { return state_.history.Modified(state_.table); }
bool ListCommands::RowModified(int n) const {
  return state_.history.SlotChanged(state_.table, n - 1);
}
bool ListCommands::RowShown(int n) const {
  return shown_.empty() || (n >= 1 && static_cast<size_t>(n) <= shown_.size() && shown_[n - 1]);
}
int ListCommands::ShownCount() const { return shown_.empty() ? RowCount() : shownCount_; }
void ListCommands::SetClipboard(ClipboardService* clipboard) {
  clipboard_ = clipboard ? clipboard : &ownClipboard_;
}
void ListCommands::UserEdit(const std::string& control, std::string text) {
  FormModel::UserEdit(control, std::move(text));
}
void ListCommands::CloseBox() { WindowClosed(); }

}  // namespace pelkano
