// The list window's editing commands without a window: clipboard, drag and drop, undo, the
// modified state, save and stay, the unsaved-changes question and the find box.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/file_lock.h"
#include "app/list_commands.h"
#include "app/startup.h"
#include "settings/settings.h"
#include "support/list_test_texts.h"
#include "support/scripted_platform.h"
#include "support/temp_dir.h"

namespace pelkano {
namespace {

using Strings = std::vector<std::string>;
using Rows = std::vector<int>;

// Stands in for the list window: ListCommands reports to it, and it counts the reports instead of
// drawing. Tests read ends to see whether the program was told to finish, and selections to see
// whether the window was told to show the selection again. The empty overrides are there because
// these tests need nothing from those calls.
class SelectionWindow : public ListWindow {
 public:
  void FormChanged() override {}
  void RowsRebuilt() override {}
  void RowChanged(int slot) override { changedRows.push_back(slot); }
  void ShowSelectedRow(int) override {}
  void FocusStartMagazine() override {}
  void HideForEditor() override {}
  void ShowAfterEditor() override {}
  void Unload() override {}
  void EndProgram() override { ++ends; }
  void SelectionChanged() override { ++selections; }
  void RowsFiltered() override { ++filters; }

  std::vector<int> changedRows;
  int ends = 0;
  int selections = 0;
  int filters = 0;
};

// Slots 1, 2, 3 and 5 of ten hold tools; 4 and 6..10 are empty.
constexpr const char* kTools =
    "INI = MAGAZINE01\r\n"
    "MAGAZINE01 = FLA/10,25,\"ten\"\r\n"
    "MAGAZINE02 = BAL/6,20,\"six\"\r\n"
    "MAGAZINE03 = BUL/8,1,30\r\n"
    "MAGAZINE05 = FLA/12,30,\"twelve\"\r\n";

// Each test gets a fresh directory with a ten-slot table already read from a.TTL, so it starts
// from the diameters 10, 6, 8, 0, 12 and five zeros. The history is empty and no message is
// recorded at that point.
class ListEditingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // MSG14 is added with a text of its own, so that a refused Duplicate can be recognised by the
    // message "M14".
    dir_.Write("Pelkano.msg", std::string(test::kListTestMsg) + "[MSG]\r\nMSG14=M14\r\n");
    dir_.Write("Pelkano.INI", "[Files]\r\nAuto Read=0\r\n[Config]\r\nMagazine Max=10\r\n");
    file_ = dir_.Write("a.TTL", kTools);
    // The message and INI files must exist before this runs, and state_ must be filled before
    // ListCommands is loaded on it.
    ASSERT_TRUE(RunStartSequence(state_, dir_.path(), platform_.messages));
    c_ = std::make_unique<ListCommands>(state_, platform_.platform(), window_);
    c_->Load({}, dir_.path());
    c_->SetClipboard(&clipboard_);
    c_->ToolFileName.SetText(file_);
    c_->Read();
    // The expected vectors below list ten slots, so every one of them relies on this size taken
    // from the INI file.
    ASSERT_EQ(state_.magazineMax(), 10);
    // Tests count messages from zero, so whatever the start and the first read may have shown is
    // dropped here.
    platform_.messages.shown.clear();
  }

  // Magazines are numbered from 1 and records from 0, so magazine 5 is records[4]. A magazine of 0
  // would wrap to a huge index.
  int Kind(int magazine) const {
    return state_.table.records[static_cast<size_t>(magazine - 1)].kind;
  }
  float Diameter(int magazine) const {
    return state_.table.records[static_cast<size_t>(magazine - 1)].diameter;
  }
  // The diameters of magazines 1..10, 0 for an empty slot.
  std::vector<float> Diameters() const {
    std::vector<float> d;
    // A slot counts as used when its kind is not negative. Asking the kind first keeps a diameter
    // left over in an emptied record out of the result.
    for (int m = 1; m <= 10; ++m) d.push_back(Kind(m) >= 0 ? Diameter(m) : 0);
    return d;
  }
  // The first row given also becomes the current one, so Select({5, 4, 2}) makes 5 current. An
  // empty list passes 0 for no current row and avoids front() on an empty vector.
  void Select(Rows rows) { c_->UserSelect(rows, rows.empty() ? 0 : rows.front()); }
  Strings Messages() const { return platform_.messages.texts(); }

  // c_ is declared last and so destroyed first, while the state, platform, window and clipboard it
  // was given still exist. Keep it below them.
  test::TempDir dir_;
  std::string file_;
  AppState state_;
  test::ScriptedPlatform platform_;
  SelectionWindow window_;
  MemoryClipboard clipboard_;
  std::unique_ptr<ListCommands> c_;
};

TEST_F(ListEditingTest, CopyPutsTheUsedSelectedSlotsAsFileText) {
  // The rows are given in falling order and include the empty slot 4. The copied text still runs
  // upwards, 2 before 5, and leaves 4 out.
  Select({5, 4, 2});
  c_->Copy();
  // Clipboard lines end in a bare line feed, although the file the tools were read from uses CR
  // LF.
  EXPECT_EQ(clipboard_.Text(),
            "MAGAZINE02 = BAL/6,20,\"six\"\n"
            "MAGAZINE05 = FLA/12,30,\"twelve\"\n");
  EXPECT_EQ(clipboard_.ToolsText(), clipboard_.Text());
  // Empty slots alone: nothing changes.
  clipboard_.SetText("before");
  Select({4, 6});
  c_->Copy();
  EXPECT_EQ(clipboard_.Text(), "before");
  // Copying changes no slot, so it must not leave a step to undo.
  EXPECT_FALSE(state_.history.CanUndo());
}

// The lowest magazine number in the text lands on the clicked row, and the others keep their
// distance from it. Numbers 20 and 22 pasted at row 7 go to 7 and 9, leaving 8 empty.
TEST_F(ListEditingTest, PasteKeepsTheToolsRelativeLayout) {
  const struct {
    const char* what;
    std::string text;
    int row;
    std::vector<float> after;
  } cases[] = {
      {"two tools, a gap between",
       "MAGAZINE20 = FLA/3,9\r\nMAGAZINE22 = FLA/4,9\r\n",
       7,
       {10, 6, 8, 0, 12, 0, 3, 0, 4, 0}},
      {"lowest number first whatever the order",
       "MAGAZINE9 = FLA/4,9\nMAGAZINE8 = FLA/3,9\n",
       9,
       {10, 6, 8, 0, 12, 0, 0, 0, 3, 4}},
      {"a tool without a magazine token", "BAL/2,8,\"typed\"", 4, {10, 6, 8, 2, 12, 0, 0, 0, 0, 0}},
  };
  // Each case first undoes the paste of the one before, so every expected vector is written
  // against the table as it was read.
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    while (state_.history.CanUndo()) c_->Undo();
    clipboard_.SetText(k.text);
    c_->RowClick(k.row);
    c_->Paste();
    EXPECT_EQ(Diameters(), k.after);
    EXPECT_EQ(c_->CurrentRow(), k.row);
    // All target slots in these cases are empty, so nothing would be replaced and no question may
    // appear.
    EXPECT_TRUE(Messages().empty());
  }
}

// A refused paste must be all or nothing. In the first case magazine 1 would fit at 9, but
// magazine 3 would need slot 11 of ten, so neither tool is stored.
TEST_F(ListEditingTest, PasteRefusals) {
  const auto before = Diameters();
  const struct {
    const char* what;
    std::string text;
    int row;
    std::vector<MsgResult> answers;
    std::string message;
  } cases[] = {
      {"beyond the table",
       "MAGAZINE1 = FLA/3,9\nMAGAZINE3 = FLA/4,9\n",
       9,
       {MsgResult::Ok},
       "Magazine numbers run only up to 10: the tools do not fit from magazine 9 on. Nothing was "
       "pasted."},
      {"replacing answered No",
       "MAGAZINE1 = FLA/3,9\nMAGAZINE2 = FLA/4,9\n",
       1,
       {MsgResult::No},
       "2 tools would be replaced. Do you want to continue?"},
      {"no tool", "just words", 4, {MsgResult::Ok}, "The text holds no tool. Nothing was pasted."},
      {"a format error", "MAGAZINE01 = FLA", 4, {MsgResult::Ok}, ""},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    platform_.messages.shown.clear();
    // Answers are queued before the command runs, because the question is put and answered inside
    // Paste.
    for (const MsgResult r : k.answers) platform_.messages.Answer(r);
    clipboard_.SetText(k.text);
    c_->RowClick(k.row);
    c_->Paste();
    EXPECT_EQ(Diameters(), before);
    ASSERT_EQ(Messages().size(), 1u);
    // An empty expected text means that the wording is not compared. The single message is still
    // required by the size check above.
    if (!k.message.empty()) {
      EXPECT_EQ(Messages()[0], k.message);
    }
    // No earlier case may leave a step behind either, since the history is not cleared between
    // cases.
    EXPECT_FALSE(state_.history.CanUndo());
  }
}

TEST_F(ListEditingTest, PasteOverToolsAsksOnceAndYesReplaces) {
  clipboard_.SetText("MAGAZINE1 = FLA/3,9\nMAGAZINE2 = FLA/4,9\n");
  // Magazines 1 and 2 of the text go to 3 and 4. Slot 3 holds a tool and slot 4 is empty, so the
  // question counts one tool, not two.
  c_->RowClick(3);
  platform_.messages.Answer(MsgResult::Yes);
  c_->Paste();
  EXPECT_EQ(Messages(), Strings{"1 tools would be replaced. Do you want to continue?"});
  EXPECT_EQ(Diameters(), (std::vector<float>{10, 6, 3, 4, 12, 0, 0, 0, 0, 0}));
  EXPECT_EQ(c_->SelectedRows(), (Rows{3, 4}));
  // Both slots change in a single step, so one undo takes back the whole paste.
  EXPECT_EQ(state_.history.UndoLabels(), Strings{"paste into magazines 3–4"});
}

TEST_F(ListEditingTest, CutDeleteAndDuplicateAreUndoneExactly) {
  // A copy of the table as read. Comparing whole records with it shows that undo brings back every
  // field, not just the diameters.
  const ToolTable read = state_.table;
  Select({1, 2});
  // No answer is queued here: cutting does not ask, unlike deleting, because the tools remain on
  // the clipboard.
  c_->Cut();
  EXPECT_EQ(Kind(1), kKindEmpty);
  EXPECT_EQ(Kind(2), kKindEmpty);
  EXPECT_NE(clipboard_.Text().find("MAGAZINE01"), std::string::npos);
  c_->Undo();
  EXPECT_EQ(state_.table.records, read.records);
  // Undo selects the rows it restored as well as filling them again.
  EXPECT_EQ(c_->SelectedRows(), (Rows{1, 2}));

  // Several rows: one question naming how many; Cancel deletes nothing.
  Select({1, 3, 5});
  platform_.messages.Answer(MsgResult::Cancel);
  c_->DeleteSelected();
  EXPECT_EQ(state_.table.records, read.records);
  platform_.messages.Answer(MsgResult::Ok);
  c_->DeleteSelected();
  EXPECT_EQ(Messages()[0], "The tools of 3 magazines will be deleted. Do you want to continue?");
  EXPECT_EQ(Diameters(), (std::vector<float>{0, 6, 0, 0, 0, 0, 0, 0, 0, 0}));
  c_->Undo();
  EXPECT_EQ(state_.table.records, read.records);

  // Into the next empty slots after the last selected row.
  Select({1, 2});
  // The search for room starts after row 2, the last one selected, and steps over used slots 3 and
  // 5. Tool 1 therefore goes to 4 and tool 2 to 6.
  c_->Duplicate();
  EXPECT_EQ(Diameters(), (std::vector<float>{10, 6, 8, 10, 12, 6, 0, 0, 0, 0}));
  EXPECT_EQ(c_->SelectedRows(), (Rows{4, 6}));
  c_->Undo();
  c_->Redo();
  EXPECT_EQ(Diameters(), (std::vector<float>{10, 6, 8, 10, 12, 6, 0, 0, 0, 0}));
  // Not enough room after the last row: nothing.
  Select({1, 2, 3, 4, 5, 6});
  platform_.messages.ExpectOk();
  c_->Duplicate();
  EXPECT_EQ(Messages().back(), "M14");
  EXPECT_EQ(Diameters(), (std::vector<float>{10, 6, 8, 10, 12, 6, 0, 0, 0, 0}));
}

// The first selected row goes to the drop row and the rest follow. A question is needed when a
// tool that is not itself being moved would be lost. Moving 1 and 2 onto row 2 frees slot 2 by the
// move itself, but overwrites tool 3, so it asks. A single tool dropped on a used slot swaps with
// it, so nothing is lost and nothing is asked.
TEST_F(ListEditingTest, DroppedRowsMoveSwapOrCopy) {
  const struct {
    const char* what;
    Rows selected;
    int drop;
    bool copy;
    std::vector<MsgResult> answers;
    std::vector<float> after;
    std::string label;
  } cases[] = {
      {"move into empty slots",
       {1, 2},
       7,
       false,
       {},
       {0, 0, 8, 0, 12, 0, 10, 6, 0, 0},
       "move to magazines 7–8"},
      {"move onto itself shifted by one",
       {1, 2},
       2,
       false,
       {MsgResult::Yes},
       {0, 10, 6, 0, 12, 0, 0, 0, 0, 0},
       "move to magazines 2–3"},
      {"one tool on a used slot swaps",
       {1},
       5,
       false,
       {},
       {12, 6, 8, 0, 10, 0, 0, 0, 0, 0},
       "swap of magazines 1 and 5"},
      {"copy with Ctrl",
       {2, 3},
       9,
       true,
       {},
       {10, 6, 8, 0, 12, 0, 0, 0, 6, 8},
       "copy to magazines 9–10"},
      {"several onto used slots, No",
       {2, 3},
       4,
       false,
       {MsgResult::No},
       {10, 6, 8, 0, 12, 0, 0, 0, 0, 0},
       ""},
  };
  const ToolTable read = state_.table;
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    for (const MsgResult r : k.answers) platform_.messages.Answer(r);
    Select(k.selected);
    c_->DropRows(k.drop, k.copy);
    EXPECT_EQ(Diameters(), k.after);
    // An empty label marks a case that changes nothing. Undoing there would have no step of its
    // own to take back, so it is skipped.
    if (!k.label.empty()) {
      EXPECT_EQ(state_.history.UndoLabels().front(), k.label);
      c_->Undo();
    }
    EXPECT_EQ(state_.table.records, read.records);
  }
  // Beyond the table: refused, nothing moved.
  Select({2, 3});
  platform_.messages.ExpectOk();
  c_->DropRows(10, false);
  EXPECT_EQ(state_.table.records, read.records);
}

TEST_F(ListEditingTest, ModifiedStateFollowsSaveAndUndo) {
  EXPECT_FALSE(c_->Modified());
  Select({1});
  platform_.messages.Answer(MsgResult::Ok);
  c_->DeleteSelected();
  EXPECT_TRUE(c_->Modified());
  EXPECT_TRUE(c_->RowModified(1));
  EXPECT_FALSE(c_->RowModified(2));
  EXPECT_EQ(c_->window.caption,
            "a.TTL[*] - Pelkano  ver_" + std::string(kVersion) + "    Tool List");

  // The modified state is measured against the table last read or saved, not by whether an edit
  // ever happened. Undoing back to that point clears it, and redo sets it again.
  c_->Undo();
  EXPECT_FALSE(c_->Modified());
  c_->Redo();
  EXPECT_TRUE(c_->Modified());

  // Save and stay: written, the window stays, nothing counts as changed; no backup of our own
  // file and no question about our own write at the next save.
  c_->Save();
  EXPECT_EQ(window_.ends, 0);
  EXPECT_FALSE(c_->Modified());
  EXPECT_EQ(dir_.Read("a.TTL").find("MAGAZINE01 ="), std::string::npos);
  // Saving keeps the history. The undo that follows goes back past the saved point, so the table
  // differs from the file again and counts as modified.
  EXPECT_TRUE(state_.history.CanUndo());
  c_->Undo();
  EXPECT_TRUE(c_->Modified());
  c_->Save();
  EXPECT_NE(dir_.Read("a.TTL").find("MAGAZINE01 = FLA/10,25,\"ten\""), std::string::npos);
  // The first save kept the file from elsewhere; the second made no other backup.
  EXPECT_FALSE(dir_.Read("a_org1.TTL").empty());
  EXPECT_TRUE(dir_.Read("a_org2.TTL").empty());
  // The one message is the question about deleting. Neither save asked anything.
  EXPECT_TRUE(Messages().size() == 1u);
  EXPECT_EQ(Settings(dir_.File("Pelkano.INI")).Peek("Files", "Recent1"), file_);
}

TEST_F(ListEditingTest, UnsavedChangesAreAskedAboutBeforeTheyAreLost) {
  const std::string other = dir_.Write("b.TTL", "MAGAZINE04 = BAL/2,5\r\n");
  // Leaves one unsaved change behind. The Ok is used up by the delete question, so an answer
  // queued afterwards goes to the question about saving.
  const auto edit = [this] {
    Select({2});
    platform_.messages.Answer(MsgResult::Ok);
    c_->DeleteSelected();
  };
  // Cancel: the table and the name box stay.
  edit();
  platform_.messages.Answer(MsgResult::Cancel);
  c_->ToolFileName.SetText(other);
  c_->Read();
  EXPECT_EQ(Kind(4), kKindEmpty);
  // The box already named the other file when Cancel was given. It must go back, or it would name
  // a file that the table did not come from.
  EXPECT_EQ(c_->ToolFileName.text(), file_);
  EXPECT_EQ(Messages().back(), "The tool table has been changed. Do you want to save the changes?");
  // The close box answered Cancel leaves the program running.
  platform_.messages.Answer(MsgResult::Cancel);
  c_->CloseBox();
  EXPECT_EQ(window_.ends, 0);
  // Yes saves into the file the table came from, then reads the other one.
  platform_.messages.Answer(MsgResult::Yes);
  c_->ToolFileName.SetText(other);
  c_->Read();
  EXPECT_EQ(Kind(4), kKindBal);
  // The name box held b.TTL when Yes was answered, yet the change was written to a.TTL.
  EXPECT_EQ(dir_.Read("a.TTL").find("MAGAZINE02 ="), std::string::npos);
  // The old steps belong to the table that was replaced, so a read empties the history.
  EXPECT_FALSE(state_.history.CanUndo());
  // Without changes nothing is asked; No goes on without saving.
  const size_t shown = Messages().size();
  c_->ToolFileName.SetText(file_);
  c_->Read();
  EXPECT_EQ(Messages().size(), shown);
  Select({1});
  platform_.messages.Answer(MsgResult::Ok);
  c_->DeleteSelected();
  platform_.messages.Answer(MsgResult::No);
  c_->CloseBox();
  EXPECT_EQ(window_.ends, 1);
  EXPECT_NE(dir_.Read("a.TTL").find("MAGAZINE01 ="), std::string::npos);
}

// Terms are separated by spaces and a row must meet all of them. The range d:6-10 includes both
// ends, so diameters 10, 6 and 8 match and 12 does not; adding FLA leaves row 1. TWE finds
// "twelve" whatever the case. A malformed term such as d:x shows no row, and the box turns invalid
// and explains itself in a tool tip.
TEST_F(ListEditingTest, TheFindBoxShowsTheRowsThatMatchEveryTerm) {
  const struct {
    const char* text;
    Rows shown;
  } cases[] = {
      {"", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}, {"d:6-10", {1, 2, 3}}, {"d:6-10 FLA", {1}},
      {"empty", {4, 6, 7, 8, 9, 10}},        {"TWE", {5}},          {"d:x", {}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.text);
    c_->UserEdit("FindBox", k.text);
    Rows shown;
    for (int n = 1; n <= 10; ++n) {
      if (c_->RowShown(n)) shown.push_back(n);
    }
    EXPECT_EQ(shown, k.shown);
    EXPECT_EQ(c_->ShownCount(), static_cast<int>(k.shown.size()));
    const bool invalid = std::string(k.text) == "d:x";
    EXPECT_EQ(c_->FindBox.state.background == Background::Invalid, invalid);
    EXPECT_EQ(c_->FindBox.state.toolTip.empty(), !invalid);
  }
  c_->UserEdit("FindBox", "d:6-10");
  EXPECT_EQ(c_->FindCount.state.caption, "3 of 10");
  // A change of the table applies the terms again.
  Select({1});
  platform_.messages.Answer(MsgResult::Ok);
  c_->DeleteSelected();
  // The emptied slot no longer has a diameter in the range, so row 1 disappears without the box
  // being edited again.
  EXPECT_FALSE(c_->RowShown(1));
  EXPECT_EQ(c_->FindCount.state.caption, "2 of 10");
}

TEST_F(ListEditingTest, ComingBackToTheWindowKeepsTheSelection) {
  c_->UserSelect({1, 2, 5}, 2);
  // Counted after the selection was made, so that a larger number later can come from Activated
  // alone.
  const int selections = window_.selections;
  c_->Activated();
  EXPECT_EQ(c_->SelectedRows(), (Rows{1, 2, 5}));
  // The current row is the second of the three selected. A restore that simply took the first row
  // would show up here.
  EXPECT_EQ(c_->CurrentRow(), 2);
  EXPECT_GT(window_.selections, selections);
}

TEST_F(ListEditingTest, MenuItemsFollowTheSelectionAndTheHistory) {
  Select({4});
  // Slot 4 is empty and offers nothing to copy. A selection needs at least one used slot to enable
  // the item.
  EXPECT_FALSE(c_->mnuCopy.state.enabled);
  EXPECT_FALSE(c_->mnuUndo.state.enabled);
  EXPECT_EQ(c_->mnuUndo.state.caption, "&Undo");
  Select({2});
  EXPECT_TRUE(c_->mnuCopy.state.enabled);
  EXPECT_TRUE(c_->RunCommand("cut"));
  EXPECT_TRUE(c_->mnuUndo.state.enabled);
  EXPECT_EQ(c_->mnuUndo.state.caption, "Undo cut of magazines 2");
  EXPECT_TRUE(c_->RunCommand("undo"));
  EXPECT_EQ(c_->mnuRedo.state.caption, "Redo cut of magazines 2");
  // The return value tells whether the name is a known command.
  EXPECT_FALSE(c_->RunCommand("nonsense"));
  // The recent file read is offered in the File menu.
  EXPECT_TRUE(c_->mnuRecent[0].state.visible);
  EXPECT_EQ(c_->mnuRecent[0].state.caption, "&1 " + file_);
  EXPECT_FALSE(c_->mnuRecent[1].state.visible);
}

TEST_F(ListEditingTest, CommentsGoWithTheirToolsThroughCopyPasteMoveAndSave) {
  // Comment lines belong to what follows them: the first to the INI line, the second to magazine
  // 1. Lines after the last tool stay at the end of the file.
  dir_.Write("c.TTL",
             "# the shop's magazine\r\nINI = MAGAZINE01\r\n# spare cutter\r\n"
             "MAGAZINE01 = FLA/10,25\r\nMAGAZINE02 = BAL/6,20\r\n# last words\r\n");
  c_->ToolFileName.SetText(dir_.File("c.TTL"));
  c_->Read();
  Select({1});
  c_->Copy();
  EXPECT_EQ(clipboard_.Text(), "# spare cutter\nMAGAZINE01 = FLA/10,25\n");
  c_->RowClick(6);
  c_->Paste();
  // Moved onto the second tool: the two swap, each with its own lines.
  Select({1});
  // Magazine 2 is used, so this is a swap. The comment moves to 2 with its tool, while the pasted
  // copy in 6 keeps its own.
  c_->DropRows(2, false);
  c_->Save();
  const std::string saved = dir_.Read("c.TTL");
  EXPECT_NE(saved.find("# the shop's magazine\r\nINI = MAGAZINE01\r\n"), std::string::npos);
  EXPECT_NE(saved.find("MAGAZINE01 = BAL/6,20\r\n# spare cutter\r\nMAGAZINE02 = FLA/10,25"),
            std::string::npos);
  EXPECT_NE(saved.find("# spare cutter\r\nMAGAZINE06 = FLA/10,25\r\n# last words\r\n"),
            std::string::npos);
  // Deleted with its tool.
  Select({6});
  c_->Cut();
  c_->Save();
  const std::string after = dir_.Read("c.TTL");
  EXPECT_EQ(after.find("MAGAZINE06"), std::string::npos);
  // The first and last find agree, so the comment stands no more than once: the copy that belonged
  // to magazine 6 went with it.
  EXPECT_EQ(after.find("# spare cutter"), after.rfind("# spare cutter"));
}

TEST(ListTexts, TheShippedFilesWordEveryMenuItem) {
  MessageTables english;
  MessageTables japanese;
  ASSERT_EQ(LoadMsgFile(test::DataDir() + "Pelkano.msg", english), 0);
  ASSERT_EQ(LoadMsgFile(test::DataDir() + "Pelkano_ja.msg", japanese), 0);
  // The English file must match the built-in text word for word, while the Japanese one is just
  // required to have a text for each key.
  for (int i = 40; i <= 62; ++i) {
    const std::string key = "Text" + std::to_string(i);
    SCOPED_TRACE(key);
    EXPECT_FALSE(EnglishListText(key).empty());
    EXPECT_EQ(english.GetMsg("frmList", key), EnglishListText(key));
    EXPECT_FALSE(japanese.GetMsg("frmList", key).empty());
  }
}

TEST_F(ListEditingTest, AFileOpenInAnotherCopySaysSo) {
  // A live process of another copy: this test's parent stands for it.
  const std::string lock = LockPathOf(file_);
  {
    // The mark is a process number on the first line and a host name on the second. The block
    // closes the stream, so the text is on disk before Read looks at it.
    std::ofstream out(lock);
    // The zeroed buffer and the length of one less keep the name terminated even if gethostname
    // cuts it short.
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    out << getppid() << "\n" << host << "\n";
  }
  platform_.messages.ExpectOk();
  c_->Read();
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find("is open in another Pelkano"), std::string::npos);
  // Our own mark replaces the other one's.
  EXPECT_EQ(test::ReadAll(lock).substr(0, std::to_string(getpid()).size()),
            std::to_string(getpid()));

  // A mark left by a process that has ended is stale: nothing is said.
  const pid_t child = fork();
  // _exit ends the child at once, without running the test program's exit handlers or flushing its
  // buffers a second time.
  if (child == 0) _exit(0);
  // Waiting removes the child from the process table. Until then its number would still look like
  // a living process.
  waitpid(child, nullptr, 0);
  {
    std::ofstream out(lock);
    out << child << "\n\n";
  }
  platform_.messages.shown.clear();
  c_->Read();
  EXPECT_TRUE(Messages().empty());
  c_->CancelAndExit();
  // Leaving the program takes its own mark away, so the next copy finds no text in the lock.
  EXPECT_TRUE(test::ReadAll(lock).empty());
}

}  // namespace
}  // namespace pelkano
