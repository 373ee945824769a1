/*
 * Checks that allocating a tool table, emptying a slot and emptying the whole table leave no old
 * values behind, and that the flag byte of the load limit can be packed and taken apart again. The
 * clearing tests fill slots with FullRecord first and compare whole records afterwards, so a field
 * that was passed over shows up as a difference.
 */
#include "table/tool_table.h"

#include <gtest/gtest.h>

namespace pelkano {
namespace {

// A field added to ToolRecord has to be set here too, or the clearing tests cannot notice when its
// old value stays.
ToolRecord FullRecord() {
  ToolRecord r;
  r.kind = kKindCut;
  r.diameter = r.radius = r.cornerWidth = r.cornerHeight = 1;
  r.bottomAngle = r.sideAngle = r.cutLength = r.tipWidth = 2;
  r.lengthKind = 3;
  r.projLength = r.shankDiameter = r.shankN = r.shankT = r.shankNb = r.shankTb = 3;
  r.arborKind = 3;
  r.arborD.fill(4);
  r.arborH.fill(5);
  r.arborFlag.fill(1);
  r.optFeedOn.fill(1);
  for (auto& a : r.optFeed) a.fill(6);
  for (auto& a : r.optVol) a.fill(7);
  r.name = "tool";
  r.pen = 3;
  r.shiftOn = 1;
  r.shift = 8;
  // 128 + 64 + 2, so each of the three parts of the flag byte is set.
  r.limitFlags = 194;
  r.limitValue.fill(9);
  r.comments = {"# a comment"};
  return r;
}

TEST(ToolTable, AllocSizesEverySlotWithZeros) {
  ToolTable t;
  t.AllocToolTable(250);
  ASSERT_EQ(t.magazineMax(), 250);
  // A default record has kKindEmpty as its kind, but a newly allocated slot has 0, so the expected
  // record needs this change.
  ToolRecord zero;
  zero.kind = 0;
  for (const auto& r : t.records) EXPECT_EQ(r, zero);
  EXPECT_TRUE(t.IsSlot(249));
  EXPECT_FALSE(t.IsSlot(250));
  EXPECT_FALSE(t.IsSlot(-1));
  // The largest count an int16_t can hold; allocating again replaces the earlier size.
  t.AllocToolTable(32767);
  EXPECT_EQ(t.magazineMax(), 32767);
}

TEST(ToolTable, ClearSlotEmptiesEveryField) {
  ToolTable t;
  t.AllocToolTable(3);
  t.records[1] = FullRecord();
  // The neighbour is filled as well, to show that clearing slot 1 stays within slot 1.
  t.records[2] = FullRecord();
  t.ClearToolSlot(1);
  EXPECT_EQ(t.records[1], ToolRecord{});
  EXPECT_EQ(t.records[1].kind, kKindEmpty);
  EXPECT_EQ(t.records[2], FullRecord());
  t.ClearToolSlot(3);  // no such slot: nothing happens
  t.ClearToolSlot(-1);
}

TEST(ToolTable, ClearTableEmptiesSlotsTheWholeBatchArborAndTheFilesComments) {
  ToolTable t;
  t.AllocToolTable(2);
  t.records[0] = FullRecord();
  t.batchArborKind = 3;
  t.batchArborD.fill(10);
  t.batchArborH.fill(11);
  t.batchArborFlag.fill(1);
  t.leadingComments = {"# before"};
  t.trailingComments = {"# after"};
  t.ClearToolTable();
  for (const auto& r : t.records) EXPECT_EQ(r, ToolRecord{});
  EXPECT_EQ(t.batchArborKind, 0);
  EXPECT_EQ(t.batchArborD[10], 0);  // the eleventh diameter too
  for (float d : t.batchArborD) EXPECT_EQ(d, 0);
  for (float h : t.batchArborH) EXPECT_EQ(h, 0);
  for (uint8_t f : t.batchArborFlag) EXPECT_EQ(f, 0);
  EXPECT_TRUE(t.leadingComments.empty());
  EXPECT_TRUE(t.trailingComments.empty());
}

// The flag bits of the load limit as the file's LIMIT, LIMITS, LIMITP and LIMITSP give them.
TEST(ToolTable, TheLimitFlagsHoldKindActionAndValueSet) {
  struct Case {
    LimitKind kind;
    LimitAction action;
    LimitValues values;
    uint8_t flags;
  };
  using K = LimitKind;
  using A = LimitAction;
  using V = LimitValues;
  // The kind takes the low six bits, 64 stands for values per area and 128 for output to a file.
  // Per movement with output to a file is 1 + 128 = 129.
  const Case cases[] = {
      {K::None, A::StopSimulation, V::Common, 0},
      {K::PerMovement, A::StopSimulation, V::Common, 1},
      {K::PerTime, A::StopSimulation, V::Common, 2},
      {K::PerMovement, A::OutputToFile, V::Common, 129},
      {K::PerTime, A::OutputToFile, V::PerArea, 194},
      {K::PerMovement, A::StopSimulation, V::PerArea, 65},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LimitFlags(c.kind, c.action, c.values), c.flags);
    // Each part must come out right whatever the other two hold, so the byte is split again in
    // every case.
    EXPECT_EQ(LimitKindOf(c.flags), c.kind) << int{c.flags};
    EXPECT_EQ(LimitActionOf(c.flags), c.action) << int{c.flags};
    EXPECT_EQ(LimitValuesOf(c.flags), c.values) << int{c.flags};
  }
  // A kind of a file's own is no kind the program names; its bits are still there.
  EXPECT_EQ(LimitKindOf(3), std::nullopt);
  // 63 is the largest code that fits the six kind bits, and bit 128 beside it must not turn it
  // into a named kind.
  EXPECT_EQ(LimitKindOf(128 | 63), std::nullopt);
  // LimitKindCode gives the bare number even where LimitKindOf has no name for it: 128 + 64 + 5
  // gives 5.
  EXPECT_EQ(LimitKindCode(128 | 64 | 5), 5);
  EXPECT_EQ(LimitActionOf(128 | 5), LimitAction::OutputToFile);
}

}  // namespace
}  // namespace pelkano
