/*
 * Checks the undo history of a tool table. Edits go through a scoped Change, which is told of a
 * slot before the slot is written and becomes a step at Commit or at the end of its scope. The
 * tests then walk the steps back and forth with Undo and Redo, passing the table each time, and
 * compare records and slot lists with what they expect.
 */
#include "table/table_history.h"

#include <gtest/gtest.h>

namespace pelkano {
namespace {

// AllocToolTable leaves kind 0 in the slots. ClearToolTable then turns them into the empty
// ToolRecord{}, which the tests expect in an unused slot.
ToolTable TableOf(int slots) {
  ToolTable t;
  t.AllocToolTable(static_cast<int16_t>(slots));
  t.ClearToolTable();
  return t;
}

ToolRecord Tool(float d, std::string name = {}) {
  ToolRecord r;
  r.kind = kKindFla;
  r.diameter = d;
  r.cutLength = 2 * d;
  r.name = std::move(name);
  return r;
}

// Makes one step of all the listed slots. Touch comes before the write, while the slot still holds
// the record that undo must bring back; the step is closed when change goes out of scope.
void Set(TableHistory& h, ToolTable& t, std::initializer_list<std::pair<int, ToolRecord>> slots,
         const std::string& label) {
  TableHistory::Change change(h, t, label);
  for (const auto& [slot, record] : slots) {
    change.Touch(slot);
    t.records[static_cast<size_t>(slot)] = record;
  }
}

TEST(TableHistory, UndoAndRedoRestoreEveryChangedSlotExactly) {
  ToolTable t = TableOf(20);
  t.records[3] = Tool(6, "six");
  const ToolTable read = t;
  TableHistory h;
  // Slot 4 is in both steps, going from empty to 10 and back to empty, so each undo has to restore
  // the value from just before its own step.
  Set(h, t, {{3, Tool(8, "eight")}, {4, Tool(10)}}, "paste");
  Set(h, t, {{4, ToolRecord{}}}, "delete");
  const ToolTable edited = t;

  auto undone = h.Undo(t);
  ASSERT_TRUE(undone);
  EXPECT_EQ(undone->label, "delete");
  EXPECT_EQ(undone->slots, std::vector<int>({4}));
  EXPECT_EQ(t.records[4], Tool(10));
  undone = h.Undo(t);
  ASSERT_TRUE(undone);
  EXPECT_EQ(undone->slots, std::vector<int>({3, 4}));
  EXPECT_EQ(t.records, read.records);
  EXPECT_FALSE(h.Undo(t));

  // Both label lists start with the step that would be taken next: paste is redone first, while
  // delete, the newest step, is undone first.
  EXPECT_EQ(h.RedoLabels(), std::vector<std::string>({"paste", "delete"}));
  ASSERT_TRUE(h.Redo(t));
  ASSERT_TRUE(h.Redo(t));
  EXPECT_EQ(t.records, edited.records);
  EXPECT_FALSE(h.Redo(t));
  EXPECT_EQ(h.UndoLabels(), std::vector<std::string>({"delete", "paste"}));
}

TEST(TableHistory, ANewChangeAfterUndoClearsRedo) {
  ToolTable t = TableOf(5);
  TableHistory h;
  Set(h, t, {{0, Tool(1)}}, "a");
  h.Undo(t);
  ASSERT_TRUE(h.CanRedo());
  Set(h, t, {{1, Tool(2)}}, "b");
  EXPECT_FALSE(h.CanRedo());
  EXPECT_EQ(h.UndoLabels(), std::vector<std::string>({"b"}));
}

TEST(TableHistory, AChangeThatChangesNothingIsNoStep) {
  ToolTable t = TableOf(5);
  t.records[2] = Tool(4);
  TableHistory h;
  {
    TableHistory::Change change(h, t, "same");
    change.Touch(2);
    change.Touch(7);  // beyond the table: ignored
    t.records[2] = Tool(4);
    // Slot 2 was written, but with an equal record, so Commit finds no difference and returns
    // false. Touching alone makes no step.
    EXPECT_FALSE(change.Commit());
  }
  EXPECT_FALSE(h.CanUndo());
  EXPECT_FALSE(h.Modified(t));
}

TEST(TableHistory, OnlyTheChangedSlotsOfAChangeAreKept) {
  ToolTable t = TableOf(100);
  TableHistory h;
  {
    TableHistory::Change change(h, t, "touch all");
    for (int s = 0; s < 100; ++s) change.Touch(s);
    t.records[50] = Tool(3);
  }
  // Keeping all 100 touched slots would take at least 100 records. Less than three shows that the
  // 99 unwritten ones were dropped when the change closed.
  const size_t oneSlot = h.MemoryBytes();
  EXPECT_LT(oneSlot, 3 * sizeof(ToolRecord));
  ASSERT_TRUE(h.Undo(t));
  EXPECT_EQ(t.records[50], ToolRecord{});
}

TEST(TableHistory, TheBatchArborIsAStepOfItsOwn) {
  ToolTable t = TableOf(3);
  TableHistory h;
  {
    TableHistory::Change change(h, t, "holder");
    // The batch arbor belongs to no slot, so it has a touch call and a flag of its own, and the
    // slot list of the undone step stays empty.
    change.TouchBatchArbor();
    t.batchArborKind = 1;
    t.batchArborD[0] = 20;
    t.batchArborH[0] = 5;
  }
  EXPECT_TRUE(h.Modified(t));
  EXPECT_TRUE(h.BatchArborChanged(t));
  const auto undone = h.Undo(t);
  ASSERT_TRUE(undone);
  EXPECT_TRUE(undone->batchArbor);
  EXPECT_TRUE(undone->slots.empty());
  EXPECT_EQ(BatchArborOf(t), BatchArbor{});
  EXPECT_FALSE(h.Modified(t));
  h.Redo(t);
  EXPECT_EQ(t.batchArborD[0], 20);
}

TEST(TableHistory, ModifiedFollowsTheSavedStateThroughUndoAndRedo) {
  ToolTable t = TableOf(10);
  TableHistory h;
  EXPECT_FALSE(h.Modified(t));
  Set(h, t, {{1, Tool(1)}}, "one");
  Set(h, t, {{2, Tool(2)}}, "two");
  EXPECT_TRUE(h.Modified(t));
  EXPECT_EQ(h.ChangedSlots(t), std::vector<int>({1, 2}));

  // The state at this call becomes the one to compare with. Undoing "two" then makes slot 2
  // differ, while slot 1 still holds what was saved.
  h.MarkSaved();
  EXPECT_FALSE(h.Modified(t));
  EXPECT_TRUE(h.ChangedSlots(t).empty());

  // Undo past the save changes the table from what is on disk; redo comes back to it.
  h.Undo(t);
  EXPECT_TRUE(h.Modified(t));
  EXPECT_EQ(h.ChangedSlots(t), std::vector<int>({2}));
  EXPECT_TRUE(h.SlotChanged(t, 2));
  EXPECT_FALSE(h.SlotChanged(t, 1));
  h.Redo(t);
  EXPECT_FALSE(h.Modified(t));

  // A slot changed and changed back counts as unchanged.
  Set(h, t, {{5, Tool(5)}}, "five");
  // Modified compares contents and does not count steps: these two cancel out, so it is false
  // although both can still be undone.
  Set(h, t, {{5, ToolRecord{}}}, "five back");
  EXPECT_FALSE(h.Modified(t));
  EXPECT_TRUE(h.CanUndo());

  h.Clear();
  EXPECT_FALSE(h.CanUndo());
  EXPECT_FALSE(h.CanRedo());
}

}  // namespace
}  // namespace pelkano
