// TypeInto, the user's typing key by key that pelkano-tool edit and the form tests share.

#include "editor/typing.h"

#include <gtest/gtest.h>

#include <string>

#include "editor/side_dialogs_fixture.h"

namespace pelkano::test {
namespace {

// The box holds its text selected: the first key that passes replaces it, a refused key leaves
// the selection for the next, and Backspace takes one whole character, however many bytes.
TEST_F(SideDialogTest, TypingReplacesTheSelectionAndBackspaceTakesOneCharacter) {
  ToolRecord r = Tool(kKindFla, {10, 0, 0, 0, 0, 0, 20, 0});
  r.name = "Old";
  slot(0) = r;
  struct Case {
    const char* box;
    const char* keys;
    const char* shown;
    int beeps;
  } cases[] = {
      {"Para(0)", "12", "12", 0},
      {"Para(0)", "x5", "5", 1},   // refused first: the selection stays to be replaced
      {"Para(0)", "xy", "10", 2},  // nothing passes: the text stays
      {"Para(0)", "\b", "", 0},    // Backspace on the selection empties the box
      {"Para(0)", "a\b12\b3", "13", 1},
      {"ToolName", "Fr\xC3\xA4\b\xC3\xB6", "Fr\xC3\xB6", 0},
      {"ToolName", "\xE2\x82\xAC\b", "", 0},
      {"ToolName", "123456789012345678901234", "12345678901234567890", 0},  // kToolNameMax
      {"Pen", "3", "0", 0},  // disabled: takes nothing
  };
  for (const auto& c : cases) {
    Open(0);
    const int beeps = platform_.beeper.beeps;
    pelkano::TypeInto(form(), c.box, c.keys);
    EXPECT_EQ(form().FindText(c.box)->text(), c.shown) << c.box << " " << c.keys;
    EXPECT_EQ(platform_.beeper.beeps - beeps, c.beeps) << c.box << " " << c.keys;
  }
  // The side dialogs' boxes take the same keys the same way.
  feed().Show();
  feed().UserClick("Check1(0)");
  pelkano::TypeInto(feed(), "FA(0)", "7x.5\b\b8");
  EXPECT_EQ(area(0).F[0].text(), "78");
}

}  // namespace
}  // namespace pelkano::test
