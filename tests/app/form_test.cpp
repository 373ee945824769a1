// The write semantics every editor handler relies on: a handler runs once per real change, at
// once, also when another handler makes the change.
#include "app/form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_state.h"

namespace pelkano {
namespace {

TEST(FormControls, HandlersRunOnlyWhenTheValueChanges) {
  int changes = 0;
  TextControl box("Para(0)", "10");
  // The box already holds "10" when the handler is attached, so writing "10" is no change. The
  // first "12" and the empty text are the two that count.
  box.onChange = [&] { ++changes; };
  box.SetText("10");
  box.SetText("12");
  box.SetText("12");
  box.SetText("");
  EXPECT_EQ(changes, 2);

  int clicks = 0;
  ListControl list("Tool");
  list.onClick = [&] { ++clicks; };
  list.AddItem("BAL");
  list.AddItem("FLA");
  EXPECT_EQ(list.index(), -1);  // filling selects nothing
  list.SetIndex(1);
  list.SetIndex(1);
  // The three clicks are -1 to 1, 1 to -1 through the index out of range, and -1 to 0. The
  // repeated 1 and the -1 on an empty selection change nothing.
  list.SetIndex(5);  // beyond the entries: none
  EXPECT_EQ(list.index(), -1);
  list.SetIndex(-1);
  list.SetIndex(0);
  // Clearing drops the selection from 0 to -1 without running the handler, which is why the count
  // stays at 3.
  list.Clear();
  EXPECT_EQ(list.index(), -1);
  EXPECT_EQ(clicks, 3);

  int toggles = 0;
  CheckControl check("Check1");
  check.onClick = [&] { ++toggles; };
  check.SetChecked(false);
  check.SetChecked(true);
  check.SetChecked(true);
  EXPECT_EQ(toggles, 1);

  int pressed = 0;
  ButtonControl ok("OKB");
  ok.onClick = [&] { ++pressed; };
  ok.Click();
  ok.state.enabled = false;
  ok.Click();
  EXPECT_EQ(pressed, 1);
}

TEST(FormControls, AHandlerThatWritesAnotherControlRunsItsHandlerInsideAndSeesTheFlags) {
  bool filling = false;
  std::vector<std::string> trace;
  TextControl d("Para(0)", "10");
  TextControl w("Para(7)", "0");
  d.onChange = [&] {
    trace.push_back("D " + d.text());
    // The flag is up until the handler returns, so the nested write to the second box finds it
    // set. The later direct write of "3" finds it down again and traces "W typed".
    const ScopedFlag guard(filling);
    w.SetText(d.text());
    trace.push_back("D done");
  };
  w.onChange = [&] { trace.push_back(std::string("W ") + (filling ? "filling" : "typed")); };
  d.SetText("8");
  w.SetText("3");
  EXPECT_EQ(trace, (std::vector<std::string>{"D 8", "W filling", "D done", "W typed"}));
  EXPECT_FALSE(filling);
}

TEST(FormControls, UseSetsTheLookOfEnabledAndDisabled) {
  TextControl box("Shift");
  box.Use(false);
  EXPECT_FALSE(box.state.enabled);
  EXPECT_EQ(box.state.background, Background::ButtonFace);
  box.Use(true);
  EXPECT_TRUE(box.state.enabled);
  EXPECT_EQ(box.state.background, Background::White);
}

}  // namespace
}  // namespace pelkano
