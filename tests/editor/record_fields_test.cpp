// The table of boxes and record fields that the editor's load and save share.

#include "editor/record_fields.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace pelkano {
namespace {

class RecordFieldsTest : public ::testing::Test {
 protected:
  RecordFieldsTest() {
    for (TextControl* box : {&a_, &b_, &c_}) {
      // Each box adds its name on a change, so writes_ tells which boxes a load wrote and in what
      // order.
      box->onChange = [this, box] { writes_.push_back(box->state.name); };
    }
  }
  TextControl a_{"a"}, b_{"b"}, c_{"c"};
  CheckControl on_{"on"};
  std::vector<std::string> writes_;
  // b_ stands before a_, so a write order of b, a can come only from the table. c_ has the switch
  // on_, which decides whether a save takes its value.
  const std::array<BoxField, 3> fields_ = {{
      {&b_, &ToolRecord::shankN, FieldGroup::Shank},
      {&a_, &ToolRecord::shankT, FieldGroup::Shank},
      {&c_, &ToolRecord::shift, FieldGroup::Shift, &on_},
  }};
};

TEST_F(RecordFieldsTest, ALoadWritesOneGroupInTheOrderOfTheTable) {
  ToolRecord r;
  r.shankN = 12.5f;
  r.shankT = 0.1f;
  r.shift = -3;
  LoadFields(fields_, FieldGroup::Shank, r);
  EXPECT_EQ(writes_, (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(b_.text(), "12.5");
  EXPECT_EQ(a_.text(), "0.1");
  EXPECT_EQ(c_.text(), "");
  // No entry belongs to this group, so nothing is written.
  LoadFields(fields_, FieldGroup::Dimensions, r);
  EXPECT_EQ(writes_.size(), 2u);
  LoadFields(fields_, FieldGroup::Shift, r);
  // on_ is not checked here, yet the box is filled: the switch matters to the save.
  EXPECT_EQ(c_.text(), "-3");
}

TEST_F(RecordFieldsTest, ASaveStoresEveryBoxAndZeroWhereTheBoxOrItsSwitchSaysNothing) {
  a_.SetText("-");
  b_.SetText("1e39");  // beyond a float: no number
  c_.SetText("2.5");
  ToolRecord r;
  // Starting from 7 shows that a 0 was written and the field not skipped.
  r.shankN = 7;
  r.shankT = 7;
  StoreFields(fields_, r);
  EXPECT_EQ(r.shankN, 0);
  EXPECT_EQ(r.shankT, 0);
  EXPECT_EQ(r.shift, 0);  // the switch is off
  on_.SetChecked(true);
  a_.SetText("4");
  StoreFields(fields_, r);
  EXPECT_EQ(r.shankT, 4);
  EXPECT_EQ(r.shift, 2.5f);
}

// Spaces are trimmed after the cut too: "abcd  efgh" cut at 6 leaves "abcd  " and then "abcd".
// Tabs stay, and a two-byte character counts as one.
TEST(RecordFields, TheStoredNameAndPen) {
  EXPECT_EQ(StoredName("  a name  ", 20), "a name");
  EXPECT_EQ(StoredName("\t a name \t", 20), "\t a name \t");
  EXPECT_EQ(StoredName("abcdefgh  ", 5), "abcde");
  EXPECT_EQ(StoredName("abcd  efgh", 6), "abcd");
  EXPECT_EQ(StoredName("\xc3\xa9\xc3\xa9\xc3\xa9", 2), "\xc3\xa9\xc3\xa9");
  EXPECT_EQ(StoredName("   ", 20), "");
  EXPECT_EQ(StoredPen("5"), 5);
  EXPECT_EQ(StoredPen("2.5"), 2);  // ties to even
  EXPECT_EQ(StoredPen(""), 0);
  // Larger numbers stop at the top of a signed 16-bit integer.
  EXPECT_EQ(StoredPen("99999"), 32767);
}

}  // namespace
}  // namespace pelkano
