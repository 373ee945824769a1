// The editor's stores as steps of the table's history, and the question New and Cancel ask
// before they throw an edit away.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/side_dialogs_fixture.h"

namespace pelkano::test {
namespace {

using Texts = std::vector<std::string>;

// The English wording, used when the language file has no MSG85; the last test of the file loads
// one and expects that instead.
constexpr const char* kDiscard = "Discard the changes to this tool?";

// Adds to the side dialog fixture a known tool, a full reset and a snapshot of what is shown.
// Slots count from 0 and magazines from 1, so slot(2) is the tool that labels call magazine 3.
class StoreTest : public SideDialogTest {
 protected:
  // Magazine 3: a flat end mill whose every field is one the editor's load shows as it is, so
  // that a store without an edit writes the same tool.
  static ToolRecord Mill() {
    // The values follow the order of the Para boxes: the 20 is what Para(6) shows and what is
    // stored as cutLength.
    ToolRecord r = Tool(kKindFla, {10, 0, 0, 0, 0, 0, 20, 0});
    r.lengthKind = 1;
    r.projLength = 50;
    r.shankDiameter = 10;
    r.shankN = 50;
    r.name = "mill";
    return r;
  }
  // The mill is written straight into the table, not through the editor, so it leaves no step in
  // the history and CanUndo() is false until a store changes something. Open comes last because it
  // loads the slot as it then is.
  void Reset() {
    MakeEmptyTable(state_.table, 10);
    state_.history.Clear();
    slot(2) = Mill();
    Open(2);
  }
  // What the editor and its side dialogs show.
  Texts Shown() {
    // A snapshot as plain texts, so that two states can be compared whole. Of the side dialogs it
    // takes the switch and first F value of area A and the kind of limit; a test that edits other
    // boxes there would have to extend it.
    Texts out = {form().MagNo.text(), form().ToolName.text()};
    for (const TextControl* box : form().NumericBoxes())
      out.push_back(box->state.name + "=" + box->text());
    for (const ListControl* list : {&form().Tool, &form().LenDef, &form().Arbor})
      out.push_back(list->state.name + "=" + std::to_string(list->index()));
    out.push_back(area(0).Check1.checked() ? "A on" : "A off");
    out.push_back(area(0).F[0].text());
    out.push_back("limit=" + std::to_string(limit().cbLimKind.index()));
    return out;
  }
  // The question was the last message shown, with its buttons.
  void ExpectQuestion(const std::string& what) {
    // back() on an empty list is undefined, hence the ASSERT. It leaves this helper only; the
    // calling test goes on.
    ASSERT_FALSE(platform_.messages.shown.empty()) << what;
    const ShownMessage& m = platform_.messages.shown.back();
    EXPECT_EQ(m.text, kDiscard) << what;
    EXPECT_EQ(m.icon, MsgIcon::Question) << what;
    EXPECT_EQ(m.buttons, MsgButtons::YesNo) << what;
    EXPECT_EQ(m.title, kProgramTitle) << what;
  }
};

// One edit made after the tool is loaded, and whether leaving it must bring up the question.
struct DiscardCase {
  const char* what;
  std::function<void()> edit;
  bool asks;
};

TEST_F(StoreTest, NewAndCancelAskOnlyWhenAStoreWouldKeepAnEdit) {
  const DiscardCase cases[] = {
      {"nothing edited", [] {}, false},
      {"a parameter box", [this] { Type("Para(6)", "33"); }, true},
      {"a parameter typed back to its value",
       [this] {
         // The contents are compared, not a flag set by typing: 33 and then 20 again leaves
         // nothing to ask about.
         Type("Para(6)", "33");
         Type("Para(6)", "20");
       },
       false},
      {"the name", [this] { Type("ToolName", "drill"); }, true},
      {"the kind list", [this] { form().UserPick("Tool", kKindBul); }, true},
      {"the holder", [this] { form().UserPick("Arbor", CodeOf(HolderKind::Stepped)); }, true},
      {"the length form", [this] { form().UserPick("LenDef", CodeOf(LengthForm::OneTaper)); },
       true},
      {"the pen switch", [this] { form().UserClick("Check2"); }, true},
      {"the feed dialog",
       [this] {
         form().UserClick("Command1");
         feed().UserClick("Check1(0)");
       },
       true},
      {"the limit dialog",
       [this] {
         form().UserClick("Command2");
         limit().UserPick("cbLimKind", 1);
       },
       true},
      {"a box emptied", [this] { form().UserEdit("Para(6)", ""); }, true},
      {"a box holding no number", [this] { form().UserEdit("Length", "."); }, true},
  };
  for (const char* button : {"CanB", "NewB"}) {
    for (const DiscardCase& c : cases) {
      const std::string what = std::string(button) + ", " + c.what;
      Reset();
      c.edit();
      // Counted after the edit, so that messages the edit itself might cause do not enter the
      // comparison.
      const size_t messages = platform_.messages.shown.size();
      if (c.asks) {
        // No: the editor stays as it was, nothing stored.
        const Texts before = Shown();
        const int hides = window_.hides;
        platform_.messages.Answer(MsgResult::No);
        form().UserClick(button);
        ASSERT_EQ(platform_.messages.shown.size(), messages + 1) << what;
        ExpectQuestion(what);
        EXPECT_TRUE(form().visible()) << what;
        EXPECT_EQ(window_.hides, hides) << what;
        EXPECT_EQ(Shown(), before) << what;
        EXPECT_EQ(state_.table.curSlot, 2) << what;
        // Queued for the click below, the second one on the same button. An asking case thus shows
        // two messages, the first answered with No, and a silent case none.
        platform_.messages.Answer(MsgResult::Yes);
      }
      form().UserClick(button);
      EXPECT_EQ(platform_.messages.shown.size(), messages + (c.asks ? 2 : 0)) << what;
      // Throwing the edit away must leave neither the slot nor the history touched, whichever
      // button did it.
      EXPECT_EQ(slot(2), Mill()) << what;
      EXPECT_FALSE(state_.history.CanUndo()) << what;
      // One side has to be a std::string: comparing two char pointers would compare addresses, not
      // the text.
      if (button == std::string("CanB")) {
        EXPECT_FALSE(form().visible()) << what;
        EXPECT_EQ(form().Para[6].text(), "20") << what;
        EXPECT_EQ(form().ToolName.text(), "mill") << what;
      } else {
        // New moves on to slot 0, as only slot 2 is filled. It merely opens the slot with
        // defaults; the record stays empty until a store.
        EXPECT_EQ(form().MagNo.text(), "1") << what;  // the first empty slot
        EXPECT_EQ(slot(0).kind, kKindEmpty) << what;
      }
    }
  }
}

TEST_F(StoreTest, AnEmptySlotIsComparedWithTheDefaultsItOpensWith) {
  const DiscardCase cases[] = {
      {"nothing edited", [] {}, false},
      {"the name", [this] { Type("ToolName", "n"); }, true},
      {"a default typed over with itself", [this] { Type("Para(0)", "10"); }, false},
      {"the feed dialog", [this] { feed().UserClick("Check1(1)"); }, true},
  };
  for (const char* button : {"CanB", "NewB"}) {
    for (const DiscardCase& c : cases) {
      const std::string what = std::string(button) + ", " + c.what;
      MakeEmptyTable(state_.table, 10);
      slot(0) = Mill();
      // Slot 5 is empty, so the editor shows defaults. Compared with the empty record they would
      // all look like edits; the first and third case demand that they do not.
      Open(5);
      c.edit();
      if (c.asks) platform_.messages.Answer(MsgResult::Yes);
      const size_t messages = platform_.messages.shown.size();
      form().UserClick(button);
      EXPECT_EQ(platform_.messages.shown.size(), messages + (c.asks ? 1 : 0)) << what;
      if (c.asks) ExpectQuestion(what);
      EXPECT_EQ(slot(5).kind, kKindEmpty) << what;
    }
  }
}

TEST_F(StoreTest, WhatTheLoadRewritesIsNoEdit) {
  // A ball end mill as a file gives it: no radius, no shank. The load shows the radius from the
  // diameter and the shank from the projection, which a store would write.
  MakeEmptyTable(state_.table, 10);
  const ToolRecord ball = Tool(kKindBal, {6, 0, 0, 0, 0, 0, 30, 0});
  slot(2) = ball;
  Open(2);
  // The box shows 3, half of the diameter 6, while the record holds radius 0. Cancel must still
  // ask nothing, so the comparison is with what the load showed, not with the record.
  ASSERT_EQ(form().Para[1].text(), "3");
  form().UserClick("CanB");
  EXPECT_TRUE(platform_.messages.shown.empty());
  EXPECT_EQ(slot(2), ball);

  Open(2);
  Type("Para(6)", "31");
  platform_.messages.Answer(MsgResult::Yes);
  form().UserClick("CanB");
  EXPECT_EQ(platform_.messages.texts(), Texts{kDiscard});

  // After a store the boxes are compared with what it stored.
  Open(2);
  Type("Para(6)", "31");
  // keepB stores and leaves the editor open. The 31 is then the new reference, and the Cancel that
  // follows adds no message to the one already shown.
  form().UserClick("keepB");
  form().UserClick("CanB");
  EXPECT_EQ(platform_.messages.shown.size(), 1u);
  EXPECT_EQ(slot(2).cutLength, 31);
}

TEST_F(StoreTest, TheBatchHolderAsksWhenItsStagesOrKindChanged) {
  const DiscardCase cases[] = {
      {"nothing edited", [] {}, false},
      {"a stage", [this] { Type("ArbD(0)", "45"); }, true},
      {"the holder kind", [this] { form().UserPick("Arbor", CodeOf(HolderKind::Inclined)); }, true},
  };
  for (const DiscardCase& c : cases) {
    MakeEmptyTable(state_.table, 10);
    state_.table.batchArborKind = CodeOf(HolderKind::Stepped);
    state_.table.batchArborD[0] = 40;
    const BatchArbor arbor = BatchArborOf(state_.table);
    // Number 0 stands for the batch holder, which belongs to the table and to no slot.
    form().LoadMagazine(0);
    form().ShowEditor();
    c.edit();
    if (c.asks) platform_.messages.Answer(MsgResult::Yes);
    const size_t messages = platform_.messages.shown.size();
    form().UserClick("CanB");
    EXPECT_EQ(platform_.messages.shown.size(), messages + (c.asks ? 1 : 0)) << c.what;
    EXPECT_EQ(BatchArborOf(state_.table), arbor) << c.what;
    EXPECT_EQ(form().ArbD[0].text(), "40") << c.what;
  }
}

TEST_F(StoreTest, AStoreIsOneStepThatUndoGivesBackExactly) {
  for (const char* store : {"keepB", "OKB"}) {
    Reset();
    Type("Para(6)", "33");
    Type("ToolName", "long");
    form().UserClick("Command2");
    limit().UserPick("cbLimKind", 1);
    form().UserClick(store);
    // The parameter, the name and the limit were changed in three places, one of them a side
    // dialog, yet the store makes a single step.
    EXPECT_EQ(state_.history.UndoLabels(), Texts{"edit of magazine 3"}) << store;
    const ToolRecord stored = slot(2);
    EXPECT_EQ(stored.cutLength, 33) << store;
    EXPECT_EQ(stored.name, "long") << store;
    EXPECT_NE(stored.limitFlags, 0) << store;

    const std::optional<TableHistory::Applied> undone = state_.history.Undo(state_.table);
    ASSERT_TRUE(undone) << store;
    EXPECT_EQ(undone->slots, std::vector<int>{2}) << store;
    EXPECT_FALSE(undone->batchArbor) << store;
    EXPECT_EQ(undone->label, "edit of magazine 3") << store;
    EXPECT_EQ(slot(2), Mill()) << store;
    // Undoing the one step brings the table back to its unmodified state, not just the slot to its
    // old values.
    EXPECT_FALSE(state_.history.Modified(state_.table)) << store;
    state_.history.Redo(state_.table);
    EXPECT_EQ(slot(2), stored) << store;
  }
}

TEST_F(StoreTest, AStoreThatChangesNothingIsNoStep) {
  Reset();
  form().UserClick("keepB");
  EXPECT_FALSE(state_.history.CanUndo());
  Type("Para(0)", "12");
  form().UserClick("keepB");
  // The first store has written the 12, so this one and the OKB find the record equal and add no
  // step.
  form().UserClick("keepB");
  form().UserClick("OKB");
  EXPECT_EQ(state_.history.UndoLabels(), Texts{"edit of magazine 3"});
}

TEST_F(StoreTest, AStoreIntoAnEmptySlotIsANewTool) {
  Reset();
  form().UserClick("NewB");
  ASSERT_EQ(form().MagNo.text(), "1");
  // Stores the defaults as they stand. The slot was empty before, so the step is labelled as a new
  // tool, not as an edit.
  form().UserClick("keepB");
  EXPECT_EQ(slot(0).kind, kKindBal);
  Type("Para(0)", "8");
  form().UserClick("OKB");
  // Newest first: the second store edits the tool the first one made.
  EXPECT_EQ(state_.history.UndoLabels(), (Texts{"edit of magazine 1", "new tool in magazine 1"}));
  state_.history.Undo(state_.table);
  // The first undo takes back only the 8 and leaves the default diameter of 10; the second empties
  // the slot down to a default record.
  EXPECT_EQ(slot(0).diameter, 10);
  state_.history.Undo(state_.table);
  EXPECT_EQ(slot(0), ToolRecord{});
  EXPECT_FALSE(state_.history.Modified(state_.table));
}

TEST_F(StoreTest, TheBatchHolderIsAStepOfItsOwn) {
  Reset();
  state_.table.batchArborKind = CodeOf(HolderKind::Stepped);
  state_.table.batchArborD[0] = 40;
  // Taken after the direct writes above, which bypass the history: this is the state the undo has
  // to restore.
  const BatchArbor before = BatchArborOf(state_.table);
  form().SetMagazineNumber("0");
  Type("ArbD(0)", "45");
  form().UserClick("keepB");
  EXPECT_EQ(state_.table.batchArborD[0], 45);
  EXPECT_EQ(state_.history.UndoLabels(), Texts{"the batch holder"});
  form().UserClick("keepB");
  EXPECT_EQ(state_.history.UndoLabels().size(), 1u);
  const std::optional<TableHistory::Applied> undone = state_.history.Undo(state_.table);
  ASSERT_TRUE(undone);
  // Undo reports what it touched: the batch holder and no slot, the reverse of an undone tool
  // edit.
  EXPECT_TRUE(undone->batchArbor);
  EXPECT_TRUE(undone->slots.empty());
  EXPECT_EQ(BatchArborOf(state_.table), before);
  EXPECT_EQ(slot(2), Mill());
}

TEST_F(StoreTest, TheLabelsAndTheQuestionAreInTheLanguageFilesWords) {
  state_.texts.Load(DecodeLines(kSideDialogTestMsg +
                                "[MSG]\r\nMSG85=Q85\r\nMSG90=E%1\r\nMSG91=N%1\r\nMSG100=B\r\n"));
  Reset();
  state_.table.batchArborKind = CodeOf(HolderKind::Stepped);
  Type("Para(6)", "33");
  form().UserClick("keepB");
  form().UserClick("NewB");
  form().UserClick("keepB");
  form().SetMagazineNumber("0");
  Type("ArbD(0)", "45");
  form().UserClick("keepB");
  // Newest first, with %1 replaced by the magazine number: the batch holder, the new tool in
  // magazine 1, the edit of magazine 3.
  EXPECT_EQ(state_.history.UndoLabels(), (Texts{"B", "N1", "E3"}));
  Type("ArbD(0)", "46");
  platform_.messages.Answer(MsgResult::No);
  form().UserClick("CanB");
  // The only message of the whole test: each NewB and change of magazine before it came right
  // after a store and so had nothing to ask.
  EXPECT_EQ(platform_.messages.texts(), Texts{"Q85"});
}

}  // namespace
}  // namespace pelkano::test
