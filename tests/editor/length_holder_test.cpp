// The length form and the holder section of the editor form.

#include <gtest/gtest.h>

#include "editor/editor_fixture.h"

namespace pelkano::test {
namespace {

using Texts = std::vector<std::string>;
using Flags = std::vector<bool>;

// Reads and writes the six length boxes as one row. Boxes(), Enabled() and Set() use the same
// order, and the tables below rely on it.
class LengthTest : public EditorTest {
 protected:
  // Length, ShD, ShN, ShT, ShNb, ShTb as shown.
  Texts Boxes() {
    ToolEditerForm& f = form();
    return {f.Length.text(), f.ShD.text(),  f.ShN.text(),
            f.ShT.text(),    f.ShNb.text(), f.ShTb.text()};
  }
  Flags Enabled() {
    ToolEditerForm& f = form();
    return {f.Length.state.enabled, f.ShD.state.enabled,  f.ShN.state.enabled,
            f.ShT.state.enabled,    f.ShNb.state.enabled, f.ShTb.state.enabled};
  }
  // Writes the six boxes as the program does (disabled ones too).
  void Set(const Texts& boxes) {
    ToolEditerForm& f = form();
    TextControl* all[] = {&f.Length, &f.ShD, &f.ShN, &f.ShT, &f.ShNb, &f.ShTb};
    for (size_t i = 0; i < boxes.size(); ++i) {
      if (!boxes[i].empty()) all[i]->SetText(boxes[i]);
    }
  }
};

TEST_F(LengthTest, TheFormSwitchConvertsTheBoxesBetweenForms) {
  struct Case {
    const char* what;
    int16_t recordKind;  // lengthKind of the stored record
    float recordProj;
    int from;
    Texts before;  // Length, ShD, ShN, ShT, ShNb, ShTb; "" leaves a box as loaded
    int to;
    Texts after;
  };
  // A projection of 80 gives two tapers of 80 / 4 = 20; without a stored projection the default
  // 120 gives 30. In the first case the default 50 also lands in ShN, because a form without a
  // taper copies the length into the neck.
  const Case cases[] = {
      {"none to projection, no stored projection",
       0,
       0,
       0,
       {},
       1,
       {"50", "10", "50", "0", "0", "0"}},
      {"projection to one taper", 1, 50, 1, {"", "16"}, 2, {"50", "16", "35", "3", "0", "0"}},
      {"one taper to two",
       1,
       50,
       2,
       {"50", "16", "35", "3"},
       3,
       {"50", "16", "0", "17.5", "45", "17.5"}},
      {"two tapers back to one",
       1,
       50,
       3,
       {"50", "16", "0", "17.5", "45", "17.5"},
       2,
       {"50", "16", "35", "3", "45", "17.5"}},
      {"a steep angle b makes no taper",
       1,
       50,
       3,
       {"50", "16", "0", "17.5", "89.7", "17.5"},
       2,
       {"50", "16", "35", "0", "89.7", "17.5"}},
      // tan 0: no height can be computed, and nothing that is not a number is written.
      {"angle b of 0",
       1,
       50,
       3,
       {"50", "16", "0", "17.5", "0", "17.5"},
       2,
       {"50", "16", "35", "0", "0", "17.5"}},
      {"no step from D to the shank",
       1,
       50,
       2,
       {"50", "10", "35", "3"},
       3,
       {"50", "10", "0", "17.5", "12", "17.5"}},
      {"a step without a taper height",
       1,
       50,
       2,
       {"50", "16", "35", "0"},
       3,
       {"50", "16", "0", "17.5", "90", "17.5"}},
      {"none to two tapers", 0, 80, 0, {"80"}, 3, {"80", "10", "0", "20", "12", "20"}},
      {"projection to two tapers, no stored projection",
       0,
       0,
       1,
       {},
       3,
       {"120", "10", "0", "30", "12", "30"}},
      {"to projection keeps what the boxes hold",
       2,
       50,
       2,
       {},
       1,
       {"50", "16", "35", "3", "0", "0"}},
      {"a shank diameter that is no number is left alone",
       1,
       50,
       1,
       {"", "-"},
       2,
       {"50", "-", "35", "0", "0", "0"}},
  };
  for (const Case& c : cases) {
    ToolRecord r = Tool(kKindFla, {10, 0, 0, 0, 0, 0, 20, 0});
    r.lengthKind = c.recordKind;
    r.projLength = c.recordProj;
    r.shankDiameter = 16;
    r.shankN = 35;
    r.shankT = 3;
    slot(0) = r;
    Open(0);
    // The starting form as a user reaches it; the boxes are then set as the case says.
    if (form().LenDef.index() != c.from) form().UserPick("LenDef", c.from);
    // keepLD holds the code of the chosen form as text. If the start were not reached, the
    // conversion would begin from another form and the expected row would mean nothing.
    ASSERT_EQ(form().keepLD.text(), std::to_string(c.from)) << c.what;
    // The boxes are filled before the switch, as the conversion works on what they show: ShD "10"
    // gives no step although the record holds 16.
    Set(c.before);
    form().UserPick("LenDef", c.to);
    EXPECT_EQ(Boxes(), c.after) << c.what;
    EXPECT_EQ(form().keepLD.text(), std::to_string(c.to)) << c.what;
    EXPECT_EQ(platform_.beeper.beeps, 0) << c.what;
  }
}

TEST_F(LengthTest, StoredValuesOfAFormComeBackEachTimeItIsChosen) {
  ToolRecord r = Tool(kKindFla, {10, 0, 0, 0, 0, 0, 20, 0});
  r.lengthKind = 2;
  r.projLength = 60;
  r.shankDiameter = 16;
  r.shankN = 35;
  r.shankT = 3;
  slot(0) = r;
  Open(0);
  // 35 halves into two tapers of 17.5 and adds up again, and a height of 3 on a step of 3 is 45
  // degrees and back. The second round shows that nothing drifts when the switch is repeated.
  for (int round = 0; round < 2; ++round) {
    form().UserPick("LenDef", 3);
    EXPECT_EQ(Boxes(), (Texts{"60", "16", "0", "17.5", "45", "17.5"})) << round;
    form().UserPick("LenDef", 2);
    EXPECT_EQ(Boxes(), (Texts{"60", "16", "35", "3", "45", "17.5"})) << round;
  }
  // The captions follow the form because the boxes change their meaning with it: ShN is a length
  // under one taper and an angle under two.
  EXPECT_EQ(form().Label[27].state.caption, "T27");
  form().UserPick("LenDef", 3);
  EXPECT_EQ(form().Label[27].state.caption, "T88");
  EXPECT_EQ(form().Label[25].state.caption, "T90");
  EXPECT_EQ(form().Label[11].foreground, kBlack);
  EXPECT_EQ(Enabled(), (Flags{true, true, true, true, true, true}));
}

TEST_F(LengthTest, TheLengthCopiesIntoTheNeckWithoutATaper) {
  ToolRecord r = Tool(kKindFla, {10, 0, 0, 0, 0, 0, 20, 0});
  r.lengthKind = 1;
  r.projLength = 50;
  slot(0) = r;
  Open(0);
  Type("Length", "65");
  EXPECT_EQ(form().ShN.text(), "65");
  EXPECT_EQ(form().ShT.text(), "0");
  // With one taper the neck is a length of its own, so typing 70 into Length no longer overwrites
  // it.
  form().UserPick("LenDef", 2);
  Type("Length", "70");
  EXPECT_NE(form().ShN.text(), "70");
}

TEST_F(LengthTest, TheLimitRulesOnLeavingALengthBox) {
  struct Case {
    const char* what;
    int form;
    Texts before;  // Length, ShD, ShN, ShT, ShNb, ShTb
    const char* box;
    bool accepted;
    Texts after;
  };
  // The box being left wins and the other one gives way. Leaving ShTb with 20 + 15 = 35 raises a
  // projection of 30 to 35, while leaving Length with 25 lowers a neck of 40 to 25. With two
  // tapers ShN is an angle, so 45 is not compared with a projection of 30.
  const Case cases[] = {
      {"first taper above the projection",
       3,
       {"30", "16", "0", "20", "12", "15"},
       "ShTb",
       true,
       {"35", "16", "0", "20", "12", "15"}},
      {"neck above the projection",
       2,
       {"30", "16", "40", "3"},
       "ShN",
       true,
       {"40", "16", "40", "3", "0", "0"}},
      {"projection below the neck",
       2,
       {"25", "16", "40", "3"},
       "Length",
       true,
       {"25", "16", "25", "3", "0", "0"}},
      {"angle a of 90",
       3,
       {"50", "16", "90", "20", "12", "15"},
       "ShN",
       false,
       {"50", "16", "90", "20", "12", "15"}},
      {"angle b of 90",
       3,
       {"50", "16", "0", "20", "90", "15"},
       "ShNb",
       true,
       {"50", "16", "0", "20", "90", "15"}},
      {"angle b above 90",
       3,
       {"50", "16", "0", "20", "90.5", "15"},
       "ShNb",
       false,
       {"50", "16", "0", "20", "90.5", "15"}},
      {"angle a is no height",
       3,
       {"30", "16", "45", "10", "12", "10"},
       "Length",
       true,
       {"30", "16", "45", "10", "12", "10"}},
      {"no number", 2, {"50", "16", "", "3"}, "ShT", true, {"50", "16", "35", "3", "0", "0"}},
  };
  // Focus moves are gathered over all cases. The two expected at the end belong to the refused
  // angles, so an accepted box moves no focus.
  Texts focus;
  for (const Case& c : cases) {
    ToolRecord r = Tool(kKindFla, {10, 0, 0, 0, 0, 0, 20, 0});
    r.lengthKind = static_cast<int16_t>(c.form);
    r.projLength = 50;
    r.shankDiameter = 16;
    r.shankN = 35;
    r.shankT = 3;
    slot(0) = r;
    Open(0);
    Set(c.before);
    if (!c.accepted) platform_.messages.ExpectOk();
    EXPECT_EQ(form().Leave(c.box), c.accepted) << c.what;
    EXPECT_EQ(Boxes(), c.after) << c.what;
    focus.insert(focus.end(), window_.focus.begin(), window_.focus.end());
  }
  EXPECT_EQ(platform_.messages.texts(), (Texts{"M19", "M19"}));
  EXPECT_EQ(focus, (Texts{"ShN", "ShNb"}));
}

TEST_F(LengthTest, AnAngleOfNinetyDrawsNothingWhileTyped) {
  ToolRecord r = Tool(kKindFla, {10, 0, 0, 0, 0, 0, 20, 0});
  r.lengthKind = 3;
  r.projLength = 50;
  slot(0) = r;
  Open(0);
  Type("ShN", "4");
  const int redraws = window_.redraws;
  Type("ShN", "95");
  // The text becomes "9" and then "95". The second is not below 90, so the drawing is left as it
  // is; the complaint waits until the box is left.
  EXPECT_EQ(window_.redraws, redraws + 1);  // for "9" only
  EXPECT_EQ(form().ShN.text(), "95");
  EXPECT_TRUE(platform_.messages.shown.empty());
}

TEST_F(LengthTest, InBatchHolderModeEveryFormLeavesTheBoxesDisabled) {
  state_.table.batchArborKind = 1;
  Open(0);
  // Magazine number "0" switches the form to the batch holder, which is kept in the table and not
  // in a tool, so no length form may enable the tool's boxes.
  form().SetMagazineNumber("0");
  for (int k = 0; k < 4; ++k) {
    form().LenDef.SetIndex(k);
    EXPECT_EQ(Enabled(), (Flags{false, false, false, false, false, false})) << k;
  }
  EXPECT_EQ(platform_.beeper.beeps, 0);
}

// ---- the holder ----------------------------------------------------------------------------

class HolderTest : public EditorTest {
 protected:
  void SetUp() override {
    ToolRecord r = Tool(kKindFla, {10, 0, 0, 0, 0, 0, 20, 0});
    r.lengthKind = 1;
    r.projLength = 50;
    r.arborKind = 1;
    // Stage i has diameter 30 + i and height 10 + i, so a number in a row tells which stage it
    // came from: 33 and 13 belong to index 3, shown as S4h.
    for (size_t i = 0; i < 10; ++i) {
      r.arborD[i] = static_cast<float>(30 + i);
      r.arborH[i] = static_cast<float>(10 + i);
    }
    r.arborD[10] = 63;
    slot(0) = r;
    Open(0);
  }
  Texts Row(int j) {
    const auto u = static_cast<size_t>(j);
    return {form().ArbLab[u].state.caption, form().ArbD[u].text(), form().ArbH[u].text()};
  }
};

TEST_F(HolderTest, TheRowsShowTheStagesFromTheScrollValue) {
  EXPECT_EQ(Row(0), (Texts{"S1h-", "30", "10"}));
  EXPECT_EQ(Row(3), (Texts{"S4h-", "33", "13"}));
  // Row j shows the stage with index scroll value + j. At 3 the box ArbD(1) writes index 4 and
  // ArbH(2) index 5; at 7 the last row reaches index 10.
  form().UserScroll(3);
  EXPECT_EQ(Row(0), (Texts{"S4h-", "33", "13"}));
  Type("ArbD(1)", "-5");  // the second row's diameter takes a minus sign
  EXPECT_EQ(form().editArborD[4], -5);
  Type("ArbH(2)", "7");
  EXPECT_EQ(form().editArborH[5], 7);
  form().UserScroll(3);  // the value shown: nothing happens
  form().UserScroll(7);
  EXPECT_EQ(Row(3), (Texts{"S11h-", "63", "0"}));
  EXPECT_FALSE(form().ArbH[3].state.enabled);
  Type("ArbH(3)", "5");  // disabled: takes nothing
  EXPECT_EQ(form().ArbH[3].text(), "0");
  form().UserScroll(0);
  EXPECT_EQ(Row(1), (Texts{"S2h-", "31", "11"}));
}

TEST_F(HolderTest, TheFocusFollowsItsStageWhenTheRowsScroll) {
  struct Case {
    const char* focused;
    int from, to;
    const char* after;  // "" when the stage scrolled out of view
  };
  // The new row is the old row + from - to: ArbD(3) from 0 to 2 is 3 + 0 - 2 = 1. A result outside
  // 0 to 3, such as -1 for ArbD(1) from 0 to 2, has no box.
  const Case cases[] = {
      {"ArbD(3)", 0, 2, "ArbD(1)"}, {"ArbH(0)", 3, 1, "ArbH(2)"}, {"ArbH(1)", 0, 1, "ArbH(0)"},
      {"ArbD(1)", 0, 2, ""},        {"ArbD(0)", 0, 7, ""},        {"ArbH(2)", 3, 0, ""},
  };
  for (const Case& c : cases) {
    form().UserScroll(c.from);
    form().UserFocus(c.focused);
    // Scrolling to the start and setting the focus may leave entries of their own, so the records
    // are cleared before the scroll under test.
    window_.focus.clear();
    window_.follows = 0;
    form().UserScroll(c.to);
    // One entry is expected even when the stage is out of view: the focus is then taken away with
    // an empty name, so typing cannot reach a different stage through the old row.
    EXPECT_EQ(window_.focus, (Texts{c.after})) << c.focused << " " << c.from << "->" << c.to;
    EXPECT_EQ(window_.follows, 1) << c.focused;
    EXPECT_EQ(form().focused(), c.after);
  }
  // Typing after the scroll goes into the stage that had the focus.
  form().UserScroll(4);
  form().UserFocus("ArbH(0)");  // stage 5
  form().UserScroll(1);
  ASSERT_EQ(form().focused(), "ArbH(3)");
  Type(form().focused(), "5");
  EXPECT_EQ(form().editArborH[4], 5);
  // Index 1 sits in the first row after the scroll. It would have taken the 5 had the focus stayed
  // on ArbH(0).
  EXPECT_EQ(form().editArborH[1], 11);
  // A focus outside the rows stays where it is.
  form().UserFocus("Para(0)");
  window_.focus.clear();
  form().UserScroll(3);
  EXPECT_TRUE(window_.focus.empty());
  EXPECT_EQ(form().focused(), "Para(0)");
}

TEST_F(HolderTest, HolderKindNoneDisablesTheRowsAndKeepsTheBuffer) {
  form().UserScroll(2);
  form().UserPick("Arbor", 0);
  for (int j = 0; j < kHolderRows; ++j) {
    EXPECT_FALSE(form().ArbD[static_cast<size_t>(j)].state.enabled);
    EXPECT_FALSE(form().ArbH[static_cast<size_t>(j)].state.enabled);
    EXPECT_EQ(form().ArbD[static_cast<size_t>(j)].state.background, Background::ButtonFace);
  }
  EXPECT_FALSE(form().VS1.state.enabled);
  // The scroll value goes back to 0, so the rows start at the first stage when a holder is chosen
  // again. The buffer is untouched, hence 30 and 10 return.
  EXPECT_EQ(form().VS1.value(), 0);
  form().UserPick("Arbor", 2);
  EXPECT_EQ(Row(0), (Texts{"S1h-", "30", "10"}));
  EXPECT_TRUE(form().VS1.state.enabled);
}

TEST_F(HolderTest, AHolderNeedsAProjection) {
  slot(1) = Tool(kKindFla, {10, 0, 0, 0, 0, 0, 20, 0});
  Open(1);
  EXPECT_EQ(form().LenDef.index(), 0);
  // Choosing a holder while the length form is 0 moves LenDef to 1, and keepLD and the Length box
  // follow as they do after a user's pick.
  form().UserPick("Arbor", 2);
  EXPECT_EQ(form().LenDef.index(), 1);
  EXPECT_EQ(form().keepLD.text(), "1");
  EXPECT_TRUE(form().Length.state.enabled);
}

TEST_F(HolderTest, PerStageFlagsToggleWithTheirCaption) {
  form().UserPick("Arbor", 3);
  for (int j = 0; j < kHolderRows; ++j) {
    EXPECT_TRUE(form().ArbFlgB[static_cast<size_t>(j)].state.visible) << j;
    EXPECT_EQ(form().ArbFlgB[static_cast<size_t>(j)].state.caption, "Step") << j;
  }
  EXPECT_EQ(form().ArbLab[0].state.caption, "S1h");
  const int redraws = window_.redraws;
  form().UserClick("ArbFlgB(1)");
  EXPECT_EQ(form().editArborFlag[1], 1);
  EXPECT_EQ(form().ArbFlgB[1].state.caption, "Taper");
  EXPECT_GT(window_.redraws, redraws);
  form().UserClick("ArbFlgB(1)");
  EXPECT_EQ(form().editArborFlag[1], 0);
  EXPECT_EQ(form().ArbFlgB[1].state.caption, "Step");
  form().UserScroll(7);  // stage 11 has no flag
  EXPECT_TRUE(form().ArbFlgB[2].state.visible);
  EXPECT_FALSE(form().ArbFlgB[3].state.visible);
  form().UserClick("ArbFlgB(3)");
  // Index 9, shown in the row above, is the last stage with a flag. The click on the hidden button
  // must not change it.
  EXPECT_EQ(form().editArborFlag[9], 0);
}

TEST_F(HolderTest, TheStageBoxesTakeOnlyNumbers) {
  EXPECT_FALSE(form().AcceptKey("ArbH(0)", "-"));
  for (const char* box : {"ArbD(0)", "ArbD(2)", "ArbD(3)"})
    EXPECT_FALSE(form().AcceptKey(box, "-"));
  EXPECT_TRUE(form().AcceptKey("ArbD(1)", "-"));
  // One beep for each refused key: one from ArbH(0) and three from the diameters. The accepted
  // minus adds none.
  EXPECT_EQ(platform_.beeper.beeps, 4);
  // Box and buffer part here: the box takes "abc" while the buffer keeps 32. Leaving is therefore
  // refused, with a message and the focus put back on the box.
  form().UserEdit("ArbD(2)", "abc");
  EXPECT_EQ(form().editArborD[2], 32);  // not a number: the buffer keeps its value
  platform_.messages.ExpectOk();
  EXPECT_FALSE(form().Leave("ArbD(2)"));
  EXPECT_EQ(window_.focus, Texts{"ArbD(2)"});
  // Too large for the stage's float is no number either.
  form().UserEdit("ArbD(2)", "1e39");
  EXPECT_EQ(form().editArborD[2], 32);
  platform_.messages.ExpectOk();
  EXPECT_FALSE(form().Leave("ArbD(2)"));
  EXPECT_EQ(platform_.messages.texts(), (Texts{"M1", "M1"}));
}

TEST_F(HolderTest, TheSaveStoresTheBufferAndCancelRestoresIt) {
  form().UserScroll(5);
  // With the scroll value at 5, row 0 is index 5. Its new 77 exceeds the 36 of the next stage,
  // which raises the question answered below.
  Type("ArbD(0)", "77");  // stage 6
  // Wider than stage 7: the file will not keep the stages above; the user stores all the same.
  platform_.messages.Answer(MsgResult::Yes);
  form().UserClick("keepB");
  EXPECT_EQ(slot(0).arborD[5], 77);
  EXPECT_EQ(slot(0).arborD[10], 63);
  Type("ArbD(0)", "88");
  platform_.messages.Answer(MsgResult::Yes);  // discard the edit
  form().UserClick("CanB");
  // Cancel takes the buffer back to the saved 77, not to the 35 the test began with.
  EXPECT_EQ(form().editArborD[5], 77);
  EXPECT_EQ(slot(0).arborD[5], 77);
}

TEST_F(HolderTest, BatchHolderModeInAndOut) {
  state_.table.batchArborKind = 2;
  // The batch holder has to be filled in the table before the number "0" makes the form load it.
  state_.table.batchArborD[0] = 50;
  state_.table.batchArborH[0] = 70;
  form().SetMagazineNumber("0");
  EXPECT_EQ(form().Arbor.index(), 2);
  EXPECT_EQ(Row(0), (Texts{"S1h-", "50", "70"}));
  EXPECT_EQ(form().ToolName.text(), "Batch");
  EXPECT_FALSE(form().AcceptKey("ToolName", "x"));
  // The name box shows a fixed text in this mode: its keys are refused, but without the beep that
  // a refused key gives in the stage boxes.
  EXPECT_EQ(platform_.beeper.beeps, 0);
  Type("ArbH(0)", "75");
  form().UserPick("Arbor", 1);
  form().UserClick("keepB");
  EXPECT_EQ(state_.table.batchArborKind, 1);
  EXPECT_EQ(state_.table.batchArborH[0], 75);
  // The save went to the table; the tool in slot 0 keeps its own height.
  EXPECT_EQ(slot(0).arborH[0], 10);
  // Back to the tool: its own stages and fields.
  form().SetMagazineNumber("1");
  EXPECT_EQ(Row(0), (Texts{"S1h-", "30", "10"}));
  EXPECT_TRUE(form().Para[0].state.enabled);
  EXPECT_TRUE(form().Tool.state.enabled);
  EXPECT_EQ(form().ToolName.text(), "");
  EXPECT_TRUE(form().AcceptKey("ToolName", "x"));
}

}  // namespace
}  // namespace pelkano::test
