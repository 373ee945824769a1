#include "table/tool_table.h"

#include <gtest/gtest.h>

namespace pelkano {
namespace {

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
  r.limitFlags = 194;
  r.limitValue.fill(9);
  return r;
}

TEST(ToolTable, AllocSizesEverySlotWithZeros) {
  ToolTable t;
  t.AllocToolTable(250);
  ASSERT_EQ(t.magazineMax(), 250);
  ToolRecord zero;
  zero.kind = 0;
  for (const auto& r : t.records) EXPECT_EQ(r, zero);
  EXPECT_TRUE(t.IsSlot(249));
  EXPECT_FALSE(t.IsSlot(250));
  EXPECT_FALSE(t.IsSlot(-1));
  t.AllocToolTable(32767);
  EXPECT_EQ(t.magazineMax(), 32767);
}

TEST(ToolTable, ClearSlotEmptiesEveryField) {
  ToolTable t;
  t.AllocToolTable(3);
  t.records[1] = FullRecord();
  t.records[2] = FullRecord();
  t.ClearToolSlot(1);
  EXPECT_EQ(t.records[1], ToolRecord{});
  EXPECT_EQ(t.records[1].kind, kKindEmpty);
  EXPECT_EQ(t.records[2], FullRecord());
  t.ClearToolSlot(3);  // no such slot: nothing happens
  t.ClearToolSlot(-1);
}

TEST(ToolTable, ClearTableEmptiesSlotsAndTheWholeBatchArbor) {
  ToolTable t;
  t.AllocToolTable(2);
  t.records[0] = FullRecord();
  t.batchArborKind = 3;
  t.batchArborD.fill(10);
  t.batchArborH.fill(11);
  t.batchArborFlag.fill(1);
  t.ClearToolTable();
  for (const auto& r : t.records) EXPECT_EQ(r, ToolRecord{});
  EXPECT_EQ(t.batchArborKind, 0);
  EXPECT_EQ(t.batchArborD[10], 0);  // the eleventh diameter too
  for (float d : t.batchArborD) EXPECT_EQ(d, 0);
  for (float h : t.batchArborH) EXPECT_EQ(h, 0);
  for (uint8_t f : t.batchArborFlag) EXPECT_EQ(f, 0);
}

}  // namespace
}  // namespace pelkano
