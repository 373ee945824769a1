/*
 * Drives the tool limit dialog through loads, user picks, typing and the editor's OK, and compares
 * its controls and the stored record with tables of expected results. A test puts a ToolRecord
 * into a slot, and Open brings it into the dialog's lists and boxes. The picks then decide which
 * boxes are enabled, and OKB writes the flags and the values of the enabled boxes back to the
 * slot. The cases of a test share one dialog, so they load or pick their starting state first. The
 * order of picks matters, since a disabled control ignores input.
 */
#include "editor/limit_form.h"

#include <gtest/gtest.h>

#include "editor/side_dialogs_fixture.h"

namespace pelkano::test {
namespace {

using Texts = std::vector<std::string>;
using Flags = std::vector<bool>;

Flags BoxesEnabled(const ToolLimitForm& f) {
  Flags out;
  for (const TextControl& b : f.tbLimVal) out.push_back(b.state.enabled);
  return out;
}

Texts BoxTexts(const ToolLimitForm& f) {
  Texts out;
  for (const TextControl& b : f.tbLimVal) out.push_back(b.text());
  return out;
}

TEST_F(SideDialogTest, TheLimitDialogLoadsCaptionsListsAndKindNone) {
  const ToolLimitForm& f = limit();
  EXPECT_EQ(f.window.caption, "L1");
  EXPECT_EQ(f.lbTitle.state.caption, "L14");
  EXPECT_EQ(f.lb[0].state.caption, "L9");
  EXPECT_EQ(f.lb[3].state.caption, "L12");
  // The array counts from 0 but the control names count from 1, so lb[3] is lb4.
  EXPECT_EQ(f.lb[3].state.name, "lb4");
  EXPECT_EQ(f.CloseB.state.caption, "L13");
  EXPECT_EQ(f.cbLimKind.entries(), (Texts{"None", "PerMove", "PerTime"}));
  EXPECT_EQ(f.cbOutType.entries(), (Texts{"Stop", "File"}));
  EXPECT_EQ(f.cbSetKind.entries(), (Texts{"Common", "PerArea"}));
  EXPECT_EQ((std::vector<int>{f.cbLimKind.index(), f.cbOutType.index(), f.cbSetKind.index()}),
            (std::vector<int>{0, 0, 0}));
  EXPECT_FALSE(f.cbOutType.state.enabled);
  EXPECT_FALSE(f.cbSetKind.state.enabled);
  EXPECT_EQ(BoxesEnabled(f), Flags(4, false));
  // This test opens no tool, so the boxes hold "0.0"; a zero loaded from a record reads "0".
  EXPECT_EQ(BoxTexts(f), Texts(4, "0.0"));
  EXPECT_EQ(f.TabOrder(), (Texts{"cbLimKind", "cbOutType", "cbSetKind", "tbLimVal(0)",
                                 "tbLimVal(1)", "tbLimVal(2)", "tbLimVal(3)", "CloseB"}));
}

TEST_F(SideDialogTest, ALoadFillsEveryLimitControlFromTheRecord) {
  struct Case {
    // The low bits hold the kind, 64 is the per-area setting and 128 the file output. So 194 is
    // 128 + 64 + 2, which gives the list indexes 2, 1 and 1.
    uint8_t flags;
    std::vector<int> lists;  // cbLimKind, cbOutType, cbSetKind
    // One value serves cbOutType and cbSetKind, which are enabled together, when the kind shown is
    // not none.
    bool outEnabled;
    Flags boxes;
  };
  const Case cases[] = {
      {194, {2, 1, 1}, true, {true, true, true, true}},
      {1, {1, 0, 0}, true, {true, false, false, false}},
      {129, {1, 1, 0}, true, {true, false, false, false}},
      {66, {2, 0, 1}, true, {true, true, true, true}},
      {0, {0, 0, 0}, false, {false, false, false, false}},
      // Flag bits without a kind still show; the controls stay disabled.
      {192, {0, 1, 1}, false, {false, false, false, false}},
      // A kind the lists cannot show reads as none.
      {5, {0, 0, 0}, false, {false, false, false, false}},
  };
  // A tool with a per-area limit comes first: nothing of it may stay.
  ToolRecord before = Tool(kKindFla, {10, 0, 0, 0, 0, 0, 20, 0});
  before.limitFlags = 194;
  // These differ from the values of the cases, so a box left over from this tool would read 11 to
  // 14.
  before.limitValue = {11, 12, 13, 14};
  for (const Case& c : cases) {
    // Loaded again for each case, so that each one starts with all lists and boxes enabled,
    // whatever the case before left behind.
    slot(0) = before;
    Open(0);
    ToolRecord r = Tool(kKindFla, {10, 0, 0, 0, 0, 0, 20, 0});
    r.limitFlags = c.flags;
    r.limitValue = {1.5f, 2, 3, 4};
    slot(1) = r;
    Open(1);
    const ToolLimitForm& f = limit();
    // A uint8_t would be streamed into the failure message as a character; an int prints as a
    // number.
    const int flags = c.flags;
    EXPECT_EQ((std::vector<int>{f.cbLimKind.index(), f.cbOutType.index(), f.cbSetKind.index()}),
              c.lists)
        << flags;
    EXPECT_EQ(f.cbOutType.state.enabled, c.outEnabled) << flags;
    EXPECT_EQ(f.cbSetKind.state.enabled, c.outEnabled) << flags;
    EXPECT_EQ(BoxesEnabled(f), c.boxes) << flags;
    // The values show in disabled boxes too: flags 0 still gives 1.5, 2, 3 and 4.
    EXPECT_EQ(BoxTexts(f), (Texts{"1.5", "2", "3", "4"})) << flags;
  }
}

TEST_F(SideDialogTest, TheLimitEnablingRulesFollowKindAndSetting) {
  struct Case {
    int kind;
    int set;
    bool lists;
    // A kind of 1 or 2 enables the first box. The other three also need setting 1, which has no
    // effect with kind 0.
    Flags boxes;
  };
  const Case cases[] = {
      {0, 0, false, {false, false, false, false}}, {0, 1, false, {false, false, false, false}},
      {1, 0, true, {true, false, false, false}},   {1, 1, true, {true, true, true, true}},
      {2, 0, true, {true, false, false, false}},   {2, 1, true, {true, true, true, true}},
  };
  Open(0);
  limit().Show();
  for (const Case& c : cases) {
    // The setting is chosen while it can be, then the kind.
    limit().UserPick("cbLimKind", 1);
    limit().UserPick("cbSetKind", c.set);
    limit().UserPick("cbLimKind", c.kind);
    // The message joins two digits, so 21 means kind 2 with setting 1.
    EXPECT_EQ(limit().cbOutType.state.enabled, c.lists) << c.kind << c.set;
    EXPECT_EQ(limit().cbSetKind.state.enabled, c.lists) << c.kind << c.set;
    EXPECT_EQ(BoxesEnabled(limit()), c.boxes) << c.kind << c.set;
    if (!c.lists) {
      // A disabled list takes no choice.
      limit().UserPick("cbSetKind", 1 - c.set);
      // The pick tried the other entry, so an accepted one would show here as a changed index.
      EXPECT_EQ(limit().cbSetKind.index(), c.set);
    }
  }
}

// The limit as the editor's OK stores it, for every combination of the three lists.
TEST_F(SideDialogTest, TheSaveStoresTheLimitByTheListsAndTheEnabledBoxes) {
  struct Case {
    int kind;
    int out;
    int set;
    // Kind 0 stores 0 whatever the other two lists show. Otherwise the byte is the kind plus 128
    // for file and 64 for per-area: 1, 1, 1 gives 1 + 128 + 64 = 193.
    uint8_t flags;
    // Each box gets 1 to 4 typed into it, but only those enabled at the OK are stored. Kind 1 with
    // setting 0 therefore leaves 1, 9, 9, 9.
    std::array<float, 4> values;  // the record held 9 in each before
  };
  const Case cases[] = {
      {0, 0, 0, 0, {9, 9, 9, 9}},   {0, 1, 0, 0, {9, 9, 9, 9}},   {0, 0, 1, 0, {9, 9, 9, 9}},
      {0, 1, 1, 0, {9, 9, 9, 9}},   {1, 0, 0, 1, {1, 9, 9, 9}},   {1, 1, 0, 129, {1, 9, 9, 9}},
      {1, 0, 1, 65, {1, 2, 3, 4}},  {1, 1, 1, 193, {1, 2, 3, 4}}, {2, 0, 0, 2, {1, 9, 9, 9}},
      {2, 1, 0, 130, {1, 9, 9, 9}}, {2, 0, 1, 66, {1, 2, 3, 4}},  {2, 1, 1, 194, {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    ToolRecord r = Tool(kKindFla, {10, 0, 0, 0, 0, 0, 20, 0});
    r.limitFlags = 0;
    r.limitValue = {9, 9, 9, 9};
    slot(2) = r;
    Open(2);
    limit().Show();
    // Kind 1 and the per-area setting enable everything, so the picks and keys below get through.
    // The case's own setting comes before its kind, because kind 0 would disable cbSetKind.
    limit().UserPick("cbLimKind", 1);
    limit().UserPick("cbOutType", c.out);
    limit().UserPick("cbSetKind", 1);
    for (int i = 0; i < 4; ++i)
      TypeInto(limit(), "tbLimVal(" + std::to_string(i) + ")", std::to_string(i + 1));
    limit().UserPick("cbSetKind", c.set);
    limit().UserPick("cbLimKind", c.kind);
    form().UserClick("OKB");
    const int expected = c.flags;
    EXPECT_EQ(slot(2).limitFlags, expected) << c.kind << c.out << c.set;
    EXPECT_EQ(slot(2).limitValue, c.values) << c.kind << c.out << c.set;
    EXPECT_FALSE(limit().visible());
  }
}

// Opens two tools in a row and switches the second to per-area. Its boxes 2 to 4 are disabled
// after the load, yet they must already hold 6, 7 and 8 and not the first tool's 2, 3 and 4,
// because the switch enables them and OK then stores them.
TEST_F(SideDialogTest, TheCommonSettingNeverStoresAnotherToolsValues) {
  ToolRecord a = Tool(kKindFla, {10, 0, 0, 0, 0, 0, 20, 0});
  a.limitFlags = 65;
  a.limitValue = {1, 2, 3, 4};
  ToolRecord b = a;
  b.limitFlags = 1;
  b.limitValue = {5, 6, 7, 8};
  slot(0) = a;
  slot(1) = b;
  Open(0);
  Open(1);  // as a list preview or an edit would
  EXPECT_EQ(BoxTexts(limit()), (Texts{"5", "6", "7", "8"}));
  limit().Show();
  limit().UserPick("cbSetKind", 1);
  form().UserClick("OKB");
  EXPECT_EQ(slot(1).limitFlags, 65);
  EXPECT_EQ(slot(1).limitValue, (std::array<float, 4>{5, 6, 7, 8}));
}

TEST_F(SideDialogTest, ALimitKindTheListsCannotShowIsKeptUntilTheUserPicksOne) {
  ToolRecord r = Tool(kKindFla, {10, 0, 0, 0, 0, 0, 20, 0});
  // Kind 3 lies past the last entry of cbLimKind, index 2, so the list shows none.
  r.limitFlags = 128 + 3;
  r.limitValue = {4, 0, 0, 0};
  slot(0) = r;
  Open(0);
  form().UserClick("OKB");
  // Nobody picked a kind, so the store keeps the loaded 3 and its 128 although the list reads
  // none.
  EXPECT_EQ(slot(0).limitFlags, 131);
  Open(0);
  limit().Show();
  // The list already stands at index 0, so it is the act of picking, not a changed index, that
  // drops the kept kind.
  limit().UserPick("cbLimKind", 0);  // none, chosen on purpose
  form().UserClick("OKB");
  EXPECT_EQ(slot(0).limitFlags, 0);
  // With kind none the box is disabled, so OK leaves the old value.
  EXPECT_EQ(slot(0).limitValue[0], 4);
  // The defaults of a new tool forget it as well.
  slot(0) = r;
  Open(0);
  form().DataIniSet();
  form().UserClick("OKB");
  EXPECT_EQ(slot(0).limitFlags, 0);
}

TEST_F(SideDialogTest, LimitBoxesRefuseWhatIsNoUsableValue) {
  ToolRecord r = Tool(kKindFla, {10, 0, 0, 0, 0, 0, 20, 0});
  r.limitFlags = 1;
  r.limitValue = {4, 0, 0, 0};
  slot(0) = r;
  Open(0);
  limit().Show();
  const int beeps = platform_.beeper.beeps;
  EXPECT_FALSE(limit().AcceptKey("tbLimVal(0)", "-"));
  EXPECT_FALSE(limit().AcceptKey("tbLimVal(0)", "a"));
  EXPECT_TRUE(limit().AcceptKey("tbLimVal(0)", "."));
  EXPECT_FALSE(limit().AcceptKey("tbLimVal(1)", "1"));  // disabled with the common setting
  // The two beeps are for "-" and "a". The accepted "." is silent, and so is the key that the
  // disabled box refuses.
  EXPECT_EQ(platform_.beeper.beeps, beeps + 2);
  // UserEdit sets the whole text, so "-" gets in here although the key was refused. 1e39 is beyond
  // the largest float, about 3.4e38, and -2 is a number but below 0.
  for (const char* text : {"abc", "", "-", "1e39", "-2"}) {
    limit().UserEdit("tbLimVal(0)", text);
    platform_.messages.ExpectOk();
    // Cleared so that the check below sees just where this refusal sends the focus: back to the
    // same box.
    limitWindow_.focus.clear();
    EXPECT_FALSE(limit().Leave("tbLimVal(0)")) << text;
    EXPECT_EQ(platform_.messages.texts().back(), "M1") << text;
    EXPECT_EQ(limitWindow_.focus, (Texts{"tbLimVal(0)"})) << text;
  }
  limit().UserEdit("tbLimVal(0)", "2.5");
  EXPECT_TRUE(limit().Leave("tbLimVal(0)"));
}

TEST_F(SideDialogTest, CloseBAndAnotherProgramWindowHideTheLimitDialog) {
  Open(0);
  struct Case {
    const char* what;
    std::function<void(ToolLimitForm&)> action;
    bool hides;
  };
  const Case cases[] = {
      {"CloseB", [](ToolLimitForm& f) { f.UserClick("CloseB"); }, true},
      {"the editor", [](ToolLimitForm& f) { f.Deactivated(ActivationTarget::ProgramWindow); },
       true},
      {"its message box", [](ToolLimitForm& f) { f.Deactivated(ActivationTarget::OwnMessageBox); },
       false},
      {"another program",
       [](ToolLimitForm& f) { f.Deactivated(ActivationTarget::OtherApplication); }, false},
  };
  for (const Case& c : cases) {
    form().UserClick("Command2");
    ASSERT_TRUE(limit().visible()) << c.what;
    limit().UserEdit("tbLimVal(0)", "x");  // disabled: takes nothing
    c.action(limit());
    EXPECT_EQ(limit().visible(), !c.hides) << c.what;
    EXPECT_EQ(limit().tbLimVal[0].text(), "0") << c.what;
    // Two cases leave the dialog open, so it is hidden here and the next Command2 has to show it
    // again.
    limit().Hide();
  }
}

}  // namespace
}  // namespace pelkano::test
