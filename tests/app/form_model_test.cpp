// The table of a window's controls and the plain user's inputs every window starts from.
#include "app/form_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelkano {
namespace {

TEST(ControlNames, SplitIntoBaseAndIndex) {
  struct Case {
    const char* name;
    bool valid;
    const char* base;
    int index;
  };
  // An index takes one or two digits: 12 passes and 123 does not, nor do empty parentheses, a
  // sign, a letter, or text after the closing parenthesis.
  const std::vector<Case> cases = {
      {"MagNo", true, "MagNo", -1},
      {"Para(3)", true, "Para", 3},
      {"FAV(8)", true, "FAV", 8},
      {"Check1(0)", true, "Check1", 0},
      {"ArbD(12)", true, "ArbD", 12},
      {"Para(123)", false, "", 0},
      {"Para()", false, "", 0},
      {"Para(x)", false, "", 0},
      {"Para(3", false, "", 0},
      {"(3)", false, "", 0},
      {"", false, "", 0},
      {"Para)", false, "", 0},
      {"Para(-1)", false, "", 0},
      {"Para(3)x", false, "", 0},
  };
  for (const Case& c : cases) {
    const std::optional<ControlName> n = ParseControlName(c.name);
    ASSERT_EQ(n.has_value(), c.valid) << c.name;
    // For a rejected name, the base and index in its row are fillers that are not compared.
    if (!n) continue;
    EXPECT_EQ(n->base, c.base) << c.name;
    EXPECT_EQ(n->index, c.index) << c.name;
    // An index of -1 marks a name without parentheses, so only indexed names make the trip back:
    // "Para(3)" splits into "Para" and 3, and joining them must spell "Para(3)" again.
    if (n->index >= 0) {
      EXPECT_EQ(IndexedName(n->base, n->index), c.name);
    }
  }
}

// The table is given the addresses of the members and the handlers capture this, so a form has to
// stay where it was built; a copy would still point into the first one.
class SampleForm : public FormModel {
 public:
  SampleForm() {
    Add(&name);
    // The boxes are declared without names. They are found afterwards as Box(0) to Box(2), in the
    // place of this call within the table's order.
    AddArray(boxes, "Box");
    Add(&kind);
    Add(&flag);
    Add(&ok);
    Add(&bar);
    title.state.name = "Title";
    Add(&title);
    kind.AddItem("a");
    kind.AddItem("b");
    kind.onClick = [this] { ++kindClicks; };
    ok.onClick = [this] { ++okClicks; };
    bar.SetMaximum(5);
  }
  TextControl name{"Name"};
  std::array<TextControl, 3> boxes;
  ListControl kind{"Kind"};
  CheckControl flag{"Flag"};
  ButtonControl ok{"OK"};
  ScrollControl bar{"Bar"};
  LabelControl title;
  int kindClicks = 0;
  int okClicks = 0;
  int changes = 0;

 protected:
  void Changed() override { ++changes; }
};

TEST(FormModelTable, FindsEachControlByNameAndKind) {
  SampleForm f;
  EXPECT_EQ(f.FindText("Name"), &f.name);
  EXPECT_EQ(f.FindText("Box(2)"), &f.boxes[2]);
  EXPECT_EQ(f.FindText("Box(3)"), nullptr);
  EXPECT_EQ(f.FindText("Box(02)"), nullptr);  // a name is found as it is spelt
  EXPECT_EQ(f.FindList("Kind"), &f.kind);
  EXPECT_EQ(f.FindText("Kind"), nullptr);  // a list is no text box
  EXPECT_EQ(f.FindCheck("Flag"), &f.flag);
  EXPECT_EQ(f.FindButton("OK"), &f.ok);
  EXPECT_EQ(f.FindScroll("Bar"), &f.bar);
  EXPECT_EQ(f.FindLabel("Title"), &f.title);
  EXPECT_EQ(f.Find("Nothing"), nullptr);
  ASSERT_NE(f.Find("Kind"), nullptr);
  EXPECT_EQ(f.Find("Kind")->kind(), ControlKind::List);
  EXPECT_EQ(f.Find("Title")->kind(), ControlKind::Label);

  const std::vector<const FormControl*> boxes = f.Array("Box");
  ASSERT_EQ(boxes.size(), 3U);
  for (size_t i = 0; i < boxes.size(); ++i) EXPECT_EQ(boxes[i]->as<TextControl>(), &f.boxes[i]);
  // A control without an index is no array of one: asking for it as an array gives nothing.
  EXPECT_TRUE(f.Array("Name").empty());
  // One name, three boxes, and one each of list, check, button, scroll bar and label make nine;
  // entry 1 is Box(0) because the table keeps the order of adding.
  ASSERT_EQ(f.controls().size(), 9U);
  EXPECT_EQ(f.controls()[1].name(), "Box(0)");
}

TEST(FormModelInput, PlainInputsReachOnlyEnabledControls) {
  SampleForm f;
  f.UserEdit("Name", "abc");
  EXPECT_EQ(f.name.text(), "abc");
  f.name.readOnly = true;
  EXPECT_FALSE(f.AcceptKey("Name", "x"));
  EXPECT_FALSE(f.AcceptPaste("Name", "x"));
  // A read-only box drops the edit itself, not just the questions about keys and pastes, so "abc"
  // stays.
  f.UserEdit("Name", "typed");
  EXPECT_EQ(f.name.text(), "abc");
  // Disabling one element leaves its neighbours in the array alone.
  f.boxes[0].Use(false);
  EXPECT_FALSE(f.AcceptKey("Box(0)", "1"));
  EXPECT_TRUE(f.AcceptKey("Box(1)", "1"));
  // The list is still enabled here; it refuses the key because it takes no typed text.
  EXPECT_FALSE(f.AcceptKey("Kind", "1"));

  f.UserPick("Kind", 1);
  f.UserPick("Kind", 1);  // the entry shown runs its handling again
  EXPECT_EQ(f.kind.index(), 1);
  EXPECT_EQ(f.kindClicks, 2);
  f.kind.Use(false);
  f.UserPick("Kind", 0);
  EXPECT_EQ(f.kind.index(), 1);

  f.UserClick("Flag");
  EXPECT_TRUE(f.flag.checked());
  f.UserClick("OK");
  f.ok.state.enabled = false;
  f.UserClick("OK");
  EXPECT_EQ(f.okClicks, 1);

  // The value is held to the maximum of 5 that the constructor set.
  f.UserScroll("Bar", 9);
  EXPECT_EQ(f.bar.value(), 5);
  EXPECT_TRUE(f.Leave("Name"));
  f.UserClick("Nothing");  // no control, no effect but the window's refresh
  EXPECT_GT(f.changes, 0);
}

}  // namespace
}  // namespace pelkano
