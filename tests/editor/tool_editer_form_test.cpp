/*
 * Drives the tool editor dialog as a user and as the program would, and checks its boxes, the
 * records in the tool table, and the calls recorded for the window, messages, beeper and list. A
 * test usually fills a slot, opens it, edits, then saves or cancels; the answer to a message is
 * set up before the action that raises it. Slots count from 0 and magazine numbers from 1, so slot
 * 3 is magazine 4, while number 0 selects the batch arbor. The last group joins the form to the
 * list commands, so file reads, row clicks and undo steps run with it.
 */
#include "editor/tool_editer_form.h"

#include <gtest/gtest.h>

#include "app/list_commands.h"
#include "common/strings.h"
#include "editor/editor_fixture.h"
#include "support/temp_dir.h"

namespace pelkano::test {
namespace {

using Texts = std::vector<std::string>;
using Flags = std::vector<bool>;

// ---- the dialog as it loads ------------------------------------------------------------------

TEST_F(EditorTest, TheDialogLoadsItsCaptionsListsAndTips) {
  EXPECT_EQ(form().window.caption, "T0");
  // The list has one entry per tool kind, and the tests compare its index directly with the kKind
  // constants, so both the count and the order of the entries matter.
  EXPECT_EQ(form().Tool.entries().size(), 10u);
  EXPECT_EQ(form().Tool.entries().back(), "k9");
  EXPECT_EQ(form().Arbor.entries(), (Texts{"NoDef", "Stepped", "Inclined", "PerStage"}));
  EXPECT_EQ(form().LenDef.entries(), (Texts{"NoDef", "L1", "L2", "L3"}));
  EXPECT_EQ(form().ViewScale.index(), 0);
  // A record has eleven holder diameters and the dialog shows four rows at a time, so the topmost
  // row can move down by at most 11 - 4 = 7.
  EXPECT_EQ(form().VS1.maximum(), 7);
  EXPECT_EQ(form().Label[11].state.caption, "T89");
  EXPECT_EQ(form().Label[11].foreground, kLabelGrey);
  EXPECT_EQ(form().Para[0].state.toolTip, "T79");
  // The tip carries the highest pen number, the same 15 that the pen test further down accepts as
  // the last valid value.
  EXPECT_EQ(form().Pen.state.toolTip, "T86 15");
  EXPECT_EQ(form().ArbFlgB[2].state.caption, "T30");
  EXPECT_EQ(form().ArbLab[2].state.caption, "S2h-");
  EXPECT_FALSE(form().keepLD.state.visible);
}

// The list index doubles as the tool kind, so a lacking text must leave a blank entry and not
// shorten the list; a shorter list could not select the last kind.
TEST_F(EditorTest, WithoutTheLastKindTextTheListStillHasTenEntries) {
  // The tables are emptied before a second form is built, because a form picks up its captions and
  // list entries while it is being constructed.
  state_.texts = MessageTables();
  ToolEditerForm bare(state_, platform_.platform());
  EXPECT_EQ(bare.Tool.entries().size(), 10u);
  EXPECT_EQ(bare.Tool.entries().back(), "");
}

// ---- the load --------------------------------------------------------------------------------

TEST_F(EditorTest, AnEmptySlotLoadsTheDefaultsOfANewTool) {
  // The eight numbers follow the order of the Para boxes: D, R, E, F, alpha, beta, L and width.
  // Each is set to something other than the default, so a value left over from this tool would
  // show after the empty slot is loaded.
  slot(0) = Tool(kKindCut, {12, 2, 1, 4, 3, 7, 30, 6});
  slot(0).name = "old";
  slot(0).lengthKind = 1;
  slot(0).projLength = 80;
  slot(0).shiftOn = 1;
  slot(0).shift = 4;
  slot(0).pen = 3;
  Open(0);
  // Slot 3 was never filled. Its load has to write each box itself, since the boxes still hold the
  // values of the tool in slot 0.
  Open(3);
  EXPECT_EQ(form().Tool.index(), kKindBal);
  EXPECT_EQ(Paras(), (Texts{"10", "5", "0", "5", "0", "0", "20", "0"}));  // F derived: R
  EXPECT_EQ(ParasEnabled(), (Flags{true, false, false, false, false, false, true, false}));
  EXPECT_EQ(form().ToolName.text(), "");
  EXPECT_EQ(form().LenDef.index(), 0);
  EXPECT_EQ(form().Arbor.index(), 0);
  EXPECT_EQ(form().Length.text(), "50");
  EXPECT_FALSE(form().Length.state.enabled);
  EXPECT_FALSE(form().Check1.checked());
  EXPECT_FALSE(form().Shift.state.enabled);
  EXPECT_EQ(form().Shift.text(), "0");
  EXPECT_FALSE(form().Check2.checked());
  EXPECT_EQ(form().Pen.text(), "0");
  EXPECT_EQ(slot(3).kind, kKindEmpty);  // the table is not touched
  EXPECT_GT(Drawn(), 0u);
  // The same after a tool whose switches were off already, and after the batch arbor.
  for (const char* before : {"1", "0"}) {
    // With shift and pen already off, loading the defaults changes neither switch, so the boxes
    // must be disabled by the load itself and not merely as a reaction to a switch changing.
    slot(0).shiftOn = 0;
    slot(0).pen = 0;
    Open(0);
    // Writing "1" repeats the number already shown and changes nothing, while "0" enters the batch
    // arbor mode, which disables the tool fields in its own way. The load of slot 3 must end in
    // the same state after either.
    form().SetMagazineNumber(before);
    Open(3);
    EXPECT_FALSE(form().Shift.state.enabled) << before;
    EXPECT_FALSE(form().Pen.state.enabled) << before;
    EXPECT_EQ(ParasEnabled(), (Flags{true, false, false, false, false, false, true, false}));
    EXPECT_FALSE(form().Length.state.enabled) << before;
  }
}

// What a box shows depends on the kind: some parameters come straight from the record, some are
// computed from others, and those the kind has no use for read 0 whatever the record holds.
TEST_F(EditorTest, ALoadShowsTheRecordAndZeroesWhatItsKindDoesNotUse) {
  struct Case {
    const char* what;
    ToolRecord record;
    Texts paras;
  };
  // Worked values: BAL with D 6 gives R and F as 6 / 2 = 3, although the record says 9. TAP with R
  // 5 and beta 10 degrees gives D as 2 * 5 / cos(10) = 10.15427. BUL with D 10 and R 2 gives E as
  // 10 / 2 - 2 = 3 and F as R, 2.
  const Case cases[] = {
      {"BAL: D and L, the rest derived or 0",
       Tool(kKindBal, {6, 9, 9, 9, 9, 9, 20, 9}),
       {"6", "3", "0", "3", "0", "0", "20", "0"}},
      // Every box comes from the record: a RAD's hidden L is its own, not the previous tool's.
      {"RAD keeps its own L",
       Tool(kKindRad, {8, 2, 0, 0, 0, 0, 7, 3}),
       {"8", "2", "0", "0", "0", "0", "7", "3"}},
      {"TAP: D from R and beta",
       Tool(kKindTap, {0, 5, 0, 0, 0, 10, 30, 1}),
       {"10.15427", "5", "0", "5", "0", "10", "30", "1"}},
      {"BUL: E and F from D and R",
       Tool(kKindBul, {10, 2, 0, 0, 0, 0, 25, 0}),
       {"10", "2", "3", "2", "0", "0", "25", "0"}},
      {"FLA",
       Tool(kKindFla, {10, 5, 1, 2, 3, 4, 25, 6}),
       {"10", "0", "0", "0", "0", "0", "25", "0"}},
  };
  slot(0) = Tool(kKindCut, {12, 2, 1, 4, 3, 7, 30, 6});
  for (const Case& c : cases) {
    Open(0);  // a tool with every field set comes first
    slot(1) = c.record;
    Open(1);
    EXPECT_EQ(Paras(), c.paras) << c.what;
    EXPECT_EQ(form().Tool.index(), c.record.kind) << c.what;
  }
}

// Checks that the length form decides which shank boxes are open and which stored numbers they
// show. The form's number is also the index in LenDef and the text kept in the hidden keepLD box.
TEST_F(EditorTest, TheLengthBoxesFollowTheRecordsForm) {
  struct Case {
    int16_t lengthKind;
    Texts boxes;  // Length, ShD, ShN, ShT, ShNb, ShTb
    Flags enabled;
  };
  // Forms 0 and 1 use no shank data, so the boxes show 10 and 60, equal to the tool's diameter and
  // projection length, instead of the stored 16 and 35. Form 2 shows the first taper's values, and
  // form 3 adds the second pair, 45 and 17.5.
  const Case cases[] = {
      {0, {"60", "10", "60", "0", "0", "0"}, {false, false, false, false, false, false}},
      {1, {"60", "10", "60", "0", "0", "0"}, {true, false, false, false, false, false}},
      {2, {"60", "16", "35", "3", "0", "0"}, {true, true, true, true, false, false}},
      {3, {"60", "16", "35", "3", "45", "17.5"}, {true, true, true, true, true, true}},
  };
  for (const Case& c : cases) {
    // The record carries the same shank numbers in each case; only the form changes, so
    // differences between the boxes come from the form alone.
    ToolRecord r = Tool(kKindFla, {10, 0, 0, 0, 0, 0, 20, 0});
    r.lengthKind = c.lengthKind;
    r.projLength = 60;
    r.shankDiameter = 16;
    r.shankN = 35;
    r.shankT = 3;
    r.shankNb = 45;
    r.shankTb = 17.5f;
    slot(2) = r;
    Open(2);
    ToolEditerForm& f = form();
    EXPECT_EQ((Texts{f.Length.text(), f.ShD.text(), f.ShN.text(), f.ShT.text(), f.ShNb.text(),
                     f.ShTb.text()}),
              c.boxes)
        << c.lengthKind;
    EXPECT_EQ((Flags{f.Length.state.enabled, f.ShD.state.enabled, f.ShN.state.enabled,
                     f.ShT.state.enabled, f.ShNb.state.enabled, f.ShTb.state.enabled}),
              c.enabled)
        << c.lengthKind;
    EXPECT_EQ(f.LenDef.index(), c.lengthKind);
    EXPECT_EQ(f.keepLD.text(), std::to_string(c.lengthKind));
    // In form 3 ShN holds an angle where form 2 holds a length, so its label changes with the
    // form.
    EXPECT_EQ(f.Label[25].state.caption, c.lengthKind == 3 ? "T90" : "T25");
    EXPECT_EQ(f.Label[12].foreground, c.lengthKind == 3 ? kBlack : kLabelGrey);
  }
}

// The same rows serve two sources: a tool with its own holder shows its stages and lets them be
// edited, while a tool without one shows the batch arbor's stages read-only.
TEST_F(EditorTest, TheHolderRowsShowTheToolsOwnStagesOrTheBatchArbor) {
  state_.table.batchArborKind = 1;
  state_.table.batchArborD[0] = 40;
  state_.table.batchArborH[0] = 60;
  ToolRecord own = Tool(kKindFla, {10, 0, 0, 0, 0, 0, 20, 0});
  own.lengthKind = 1;
  own.projLength = 50;
  own.arborKind = 3;
  own.arborD[0] = 32;
  own.arborH[0] = 45;
  own.arborFlag[0] = 7;  // any flag but 0 reads as set
  // Index 10 is the eleventh diameter. There are only ten heights and ten flags, so the last stage
  // has no partner in those two arrays.
  own.arborD[10] = 63;
  slot(0) = own;
  ToolRecord without = own;
  // Keeps the stage numbers but clears the holder kind, so the batch arbor's 40 must appear in
  // place of the 32 still in this record.
  without.arborKind = 0;
  slot(1) = without;

  Open(0);
  EXPECT_EQ(form().ArbD[0].text(), "32");
  EXPECT_EQ(form().ArbH[0].text(), "45");
  EXPECT_TRUE(form().ArbFlgB[0].state.visible);
  EXPECT_EQ(form().ArbFlgB[0].state.caption, "Taper");
  EXPECT_TRUE(form().ArbD[0].state.enabled);
  // Row i shows the stage at index scroll + i, so after scrolling to 7 the row with index 3 shows
  // index 7 + 3 = 10.
  form().UserScroll(7);  // stages 8 to 11: the eleventh has a diameter and no height
  EXPECT_EQ(form().ArbD[3].text(), "63");
  EXPECT_EQ(form().ArbH[3].text(), "0");
  EXPECT_FALSE(form().ArbH[3].state.enabled);
  EXPECT_FALSE(form().ArbFlgB[3].state.visible);
  EXPECT_EQ(form().ArbLab[3].state.caption, "S11h-");

  Open(1);
  // A load returns the scroll position to the top; otherwise the first row would show stage 8 of
  // the next tool and the check of ArbD[0] would read the wrong stage.
  EXPECT_EQ(form().VS1.value(), 0);
  EXPECT_EQ(form().ArbD[0].text(), "40");  // the batch arbor, shown
  EXPECT_FALSE(form().ArbD[0].state.enabled);
  EXPECT_TRUE(form().drawArbLab.state.visible);
}

// A holder needs a projection length, so a record with a holder but length form 0 is shown with
// form 1. The correction must be silent when a load causes it, hidden or shown, and beep only when
// the user asks for the forbidden choice.
TEST_F(EditorTest, AToolWithAHolderAndNoLengthShowsProjectionOnlyWithoutABeep) {
  ToolRecord r = Tool(kKindFla, {10, 0, 0, 0, 0, 0, 20, 0});
  r.arborKind = 1;
  r.projLength = 50;
  slot(0) = r;
  state_.table.curSlot = 0;
  form().LoadMagazine(1);  // the hidden editor, as the list's preview loads it
  EXPECT_EQ(form().LenDef.index(), 1);
  Open(0);
  EXPECT_EQ(form().LenDef.index(), 1);
  EXPECT_EQ(platform_.beeper.beeps, 0);
  // The user's own choice of no length is refused with a beep.
  form().UserPick("LenDef", 0);
  EXPECT_EQ(form().LenDef.index(), 1);
  EXPECT_EQ(platform_.beeper.beeps, 1);
}

// The record is found through curSlot, not through the number passed to LoadMagazine: each call
// here passes 1, whose slot holds a CUT tool, yet the defaults of a new tool appear.
TEST_F(EditorTest, ASlotOutsideTheTableLoadsTheDefaults) {
  slot(0) = Tool(kKindCut, {12, 2, 1, 4, 3, 7, 30, 6});
  Open(0);
  // The bad values cover a negative slot, the first one past the ten slots, and one far beyond.
  for (const int16_t bad : {int16_t{-1}, int16_t{10}, int16_t{500}}) {
    state_.table.curSlot = bad;
    form().LoadMagazine(1);
    EXPECT_EQ(form().Tool.index(), kKindBal) << bad;
    EXPECT_EQ(form().Para[0].text(), "10") << bad;
  }
}

// LoadMagazine reads the table even when the number stays the same, which discards what was typed.
// SetMagazineNumber reacts only to a changed number, so writing the current one keeps the typed
// 16.
TEST_F(EditorTest, ReloadingTheSameNumberReadsTheTableAgain) {
  slot(4) = Tool(kKindFla, {10, 0, 0, 0, 0, 0, 25, 0});
  Open(4);
  Type("Para(0)", "16");
  EXPECT_EQ(form().Para[0].text(), "16");
  form().LoadMagazine(5);
  EXPECT_EQ(form().Para[0].text(), "10");
  // A program write of the number shown is no change and loads nothing.
  Type("Para(0)", "16");
  form().SetMagazineNumber("5");
  EXPECT_EQ(form().Para[0].text(), "16");
}

// An angle of 90 or more can be in a stored record. Loading must not interrupt with a message, so
// the rule is enforced when the user saves: the message appears, the focus goes to the box, and
// both the record and the open dialog stay as they were.
TEST_F(EditorTest, ALoadedAngleOfNinetyIsShownQuietlyAndRefusedBySave) {
  slot(0) = Tool(kKindCut, {10, 2, 0, 0, 95, 0, 20, 0});
  state_.table.curSlot = 0;
  form().LoadMagazine(1);  // hidden
  Open(0);                 // shown
  EXPECT_EQ(form().Para[4].text(), "95");
  EXPECT_TRUE(platform_.messages.shown.empty());
  platform_.messages.ExpectOk();
  form().UserClick("OKB");
  EXPECT_EQ(platform_.messages.texts(), Texts{"M19"});
  EXPECT_EQ(window_.focus, Texts{"Para(4)"});
  EXPECT_EQ(slot(0).bottomAngle, 95);  // nothing stored
  EXPECT_TRUE(list_.stored.empty());
  EXPECT_EQ(window_.hides, 0);
}

// The save's own check, for angles no typing refused: a load, or the program's own write.
TEST_F(EditorTest, TheSaveRefusesAnAngleOfNinetyExceptTheSecondTapersShoulder) {
  struct Case {
    const char* box;
    int16_t lengthKind;
    bool written;  // by the program after the load; otherwise loaded from the record
    bool stored;
  };
  const Case cases[] = {
      {"Para(4)", 3, false, false},
      {"Para(5)", 3, false, false},
      {"Para(4)", 1, true, false},
      {"Para(5)", 1, true, false},
      {"ShN", 3, false, false},
      {"ShN", 3, true, false},
      {"ShNb", 3, false, true},
      {"ShNb", 3, true, true},
      // In the one-taper form ShN is a length.
      {"ShN", 2, false, true},
  };
  for (const Case& c : cases) {
    const std::string box = c.box;
    ToolRecord r = Tool(kKindCut, {10, 2, 0, 0, 10, 20, 30, 0});
    r.lengthKind = c.lengthKind;
    r.projLength = 60;
    r.shankDiameter = 16;
    r.shankN = 30;
    r.shankT = 10;
    r.shankNb = 45;
    r.shankTb = 10;
    // A loaded case puts 90 in the record before the load. A written case loads an ordinary angle
    // and sets the box afterwards, so the save meets the value by both routes.
    if (!c.written) {
      if (box == "Para(4)") r.bottomAngle = 90;
      if (box == "Para(5)") r.sideAngle = 90;
      if (box == "ShN") r.shankN = 90;
      if (box == "ShNb") r.shankNb = 90;
    }
    slot(0) = r;
    Open(0);
    if (c.written) form().FindText(box)->SetText("90");
    // Confirms that neither route already rejected or changed the 90; without this, a refusal or a
    // stored value would say nothing about the save's own check.
    ASSERT_EQ(form().FindText(box)->text(), "90") << box;
    // The recorders keep adding across the loop, so both are emptied after the load and hold only
    // what this save causes.
    platform_.messages.shown.clear();
    window_.focus.clear();
    if (!c.stored) platform_.messages.ExpectOk();
    form().UserClick("keepB");
    if (c.stored) {
      EXPECT_TRUE(platform_.messages.shown.empty()) << box << " " << c.lengthKind;
      // ShN and ShNb are the only boxes with cases that are stored, so the choice between these
      // two fields covers them.
      EXPECT_EQ(box == "ShN" ? slot(0).shankN : slot(0).shankNb, 90) << box << " " << c.lengthKind;
    } else {
      EXPECT_EQ(platform_.messages.texts(), Texts{"M19"}) << box << " " << c.lengthKind;
      EXPECT_EQ(window_.focus, Texts{box}) << box << " " << c.lengthKind;
      EXPECT_EQ(slot(0), r) << box << " " << c.lengthKind;  // nothing stored
    }
  }
}

// ---- the kind switch -------------------------------------------------------------------------

TEST_F(EditorTest, TheKindSwitchEnablesTheKindsBoxesAndZeroesTheRest) {
  struct Case {
    int kind;
    Texts paras;  // after the switch and its redraw
    Flags enabled;
  };
  // Starting from D 10 and R 5, BUL derives E as 10 / 2 - 5 = 0 and F as 5. RAD disables the L box
  // but keeps its 20, whereas parameters a kind does not use at all become 0.
  const Case cases[] = {
      {kKindBul,
       {"10", "5", "0", "5", "0", "0", "20", "0"},
       {true, true, false, false, false, false, true, false}},
      {kKindBal,
       {"10", "5", "0", "5", "0", "0", "20", "0"},
       {true, false, false, false, false, false, true, false}},
      {kKindFla,
       {"10", "0", "0", "0", "0", "0", "20", "0"},
       {true, false, false, false, false, false, true, false}},
      {kKindVer,
       {"10", "0", "0", "0", "0", "0", "20", "6"},
       {true, false, false, false, false, false, true, true}},
      {kKindRad,
       {"10", "5", "0", "0", "0", "0", "20", "6"},
       {true, true, false, false, false, false, false, true}},
  };
  slot(0) = Tool(kKindCut, {10, 5, 1, 2, 3, 4, 20, 6});
  for (const Case& c : cases) {
    // Reopening the slot restores the full CUT tool, so each kind starts from the same numbers and
    // not from what the previous switch zeroed.
    Open(0);
    EXPECT_EQ(Paras(), (Texts{"10", "5", "1", "0", "3", "4", "20", "6"}));  // F = D/2 - R
    form().UserPick("Tool", c.kind);
    EXPECT_EQ(Paras(), c.paras) << c.kind;
    EXPECT_EQ(ParasEnabled(), c.enabled) << c.kind;
  }
}

// Some kinds fill in a value on the switch when the current one is 0, and some replace captions
// and tips. Those replacements must be undone when a later kind uses the ordinary texts.
TEST_F(EditorTest, KindStepsOfOvalAndTaperThrowTools) {
  Open(0);
  Type("Para(7)", "0");
  // With D 10 and a width of 0, the switch sets the width to 10 / 2 = 5 and R to 2.5, half of that
  // width.
  form().UserPick("Tool", kKindOva);
  EXPECT_EQ(form().Para[7].text(), "5");
  EXPECT_EQ(form().Para[1].text(), "2.5");
  EXPECT_EQ(form().Label[5].state.caption, "T5-2");
  // The width follows the diameter while typing; R stays.
  Type("Para(0)", "12");
  EXPECT_EQ(form().Para[7].text(), "6");
  EXPECT_EQ(form().Para[1].text(), "2.5");

  // A cutting length of 0 survives the switch to FLA and is replaced by 10 only when the T-T kind
  // is chosen.
  Type("Para(6)", "0");
  form().UserPick("Tool", kKindFla);
  form().UserPick("Tool", kKindTt);
  EXPECT_EQ(form().Para[6].text(), "10");
  // The width FLA cleared comes back; only a width of 0 becomes 10.
  EXPECT_EQ(form().Para[7].text(), "6");
  EXPECT_TRUE(form().txtT_ThrowComment.state.visible);
  EXPECT_EQ(form().Label[8].state.caption, "T8-2");
  EXPECT_EQ(form().Para[4].state.toolTip, "T82-2");
  form().UserPick("Tool", kKindVer);
  EXPECT_FALSE(form().txtT_ThrowComment.state.visible);
  EXPECT_EQ(form().Label[15].state.caption, "T15");
  EXPECT_EQ(form().Para[7].state.toolTip, "T85");
  form().UserPick("Tool", kKindBal);
  EXPECT_EQ(form().Label[15].state.caption, "T15-4");
  EXPECT_EQ(form().Para[1].state.toolTip, "");
}

// Choosing this kind clears and locks holder, length form, shift and feed. The cleared settings
// are remembered for the rest of the edit, so trying the kind by mistake loses nothing.
TEST_F(EditorTest, TheScribingToolHasNoHolderLengthShiftOrFeed) {
  ToolRecord r = Tool(kKindFla, {10, 0, 0, 0, 0, 0, 20, 0});
  r.arborKind = 1;
  r.lengthKind = 1;
  r.projLength = 50;
  r.shiftOn = 1;
  r.shift = 3;
  slot(0) = r;
  Open(0);
  form().UserPick("Tool", kKindKeg);
  EXPECT_EQ(form().Arbor.index(), 0);
  EXPECT_EQ(form().LenDef.index(), 0);
  EXPECT_EQ(form().keepLD.text(), "0");
  EXPECT_FALSE(form().Arbor.state.enabled);
  EXPECT_FALSE(form().LenDef.state.enabled);
  EXPECT_FALSE(form().Check1.checked());
  EXPECT_FALSE(form().Check1.state.enabled);
  EXPECT_EQ(form().Shift.text(), "0");
  EXPECT_FALSE(form().Command1.state.enabled);
  // Holder and length form are both cleared here, and a holder without a length form is normally
  // refused with a beep. The program's own clearing must not trigger that refusal.
  EXPECT_EQ(platform_.beeper.beeps, 0);
  form().UserPick("Tool", kKindBal);
  EXPECT_TRUE(form().Arbor.state.enabled);
  EXPECT_TRUE(form().LenDef.state.enabled);
  EXPECT_TRUE(form().Check1.state.enabled);
  EXPECT_TRUE(form().Command1.state.enabled);
  // What the scribing tool took away within this edit comes back.
  EXPECT_EQ(form().Arbor.index(), 1);
  EXPECT_EQ(form().LenDef.index(), 1);
  EXPECT_TRUE(form().Check1.checked());
  EXPECT_EQ(form().Shift.text(), "3");
  EXPECT_EQ(platform_.beeper.beeps, 0);
}

// ---- the redraw's derived fields -----------------------------------------------------------

TEST_F(EditorTest, TheRedrawDerivesFieldsForCuttingTools) {
  slot(0) = Tool(kKindCut, {10, 2, 0, 0, 5, 0, 20, 4});
  Open(0);
  // F is derived as D / 2 - R = 10 / 2 - 2 = 3, and the box is closed because a typed value would
  // be overwritten by the next redraw.
  EXPECT_EQ(form().Para[3].text(), "3");
  EXPECT_FALSE(form().Para[3].state.enabled);
  EXPECT_FALSE(form().Para[7].state.enabled);  // no side angle: no tip width
  Type("Para(5)", "3");
  EXPECT_TRUE(form().Para[7].state.enabled);
  // A negative R changes the rules: F is no longer derived and becomes editable, while both angles
  // are set to 0 and alpha is closed.
  Type("Para(1)", "-3");
  EXPECT_EQ(form().Para[3].text(), "3");
  EXPECT_TRUE(form().Para[3].state.enabled);
  EXPECT_EQ(form().Para[4].text(), "0");
  EXPECT_EQ(form().Para[5].text(), "0");
  EXPECT_FALSE(form().Para[4].state.enabled);
  // Half-typed numbers draw as 0 and derive nothing odd.
  Type("Para(1)", "-");
  EXPECT_EQ(form().Para[1].text(), "-");
  Type("Para(0)", ".");
  EXPECT_EQ(form().Para[0].text(), ".");
  EXPECT_TRUE(platform_.messages.shown.empty());
}

// Each of these three flags alone must stop the redraw, whether it is started by a change in a box
// or called directly. Without that, a load that fills many boxes would draw half-filled tools.
TEST_F(EditorTest, TheRedrawDoesNothingWhileAFlagHoldsIt) {
  slot(0) = Tool(kKindFla, {10, 0, 0, 0, 0, 0, 20, 0});
  Open(0);
  // The drawing must contain something at first, otherwise an unchanged count of 0 would prove
  // nothing.
  const size_t before = Drawn();
  ASSERT_GT(before, 0u);
  for (bool AppFlags::*flag :
       {&AppFlags::startingUp, &AppFlags::redrawing, &AppFlags::fillingFields}) {
    const ScopedFlag hold(state_.flags.*flag);
    // Appending a digit makes each write a real change, 10 to 101 to 1011, since a write that
    // leaves the text alone might not reach the redraw at all.
    form().Para[0].SetText(form().Para[0].text() + "1");
    form().RedrawTool(RedrawTarget::Editor);
    EXPECT_EQ(Drawn(), before);
  }
}

// Loading an empty slot fills the editor with the defaults of a new tool, but the list's preview
// must not draw them, because the slot holds no tool.
TEST_F(EditorTest, TheListsPreviewOfAnEmptySlotIsBlank) {
  slot(0) = Tool(kKindFla, {10, 0, 0, 0, 0, 0, 20, 0});
  RecordingCanvas preview(200, 200);
  const auto click = [&](int s) {
    state_.table.curSlot = static_cast<int16_t>(s);
    // The flag is held for both the load and the drawing, so the hidden editor loads its boxes
    // without redrawing its own view. The counter compared below checks this.
    const ScopedFlag fromList(state_.flags.redrawFromList);
    form().LoadMagazine(s + 1);
    form().DrawPreview(preview);
  };
  click(0);
  EXPECT_GT(preview.list().primitives.size(), 0u);
  const int editorRedraws = window_.redraws;
  click(1);
  EXPECT_TRUE(preview.list().primitives.empty());
  EXPECT_EQ(window_.redraws, editorRedraws);  // the hidden editor's own view is left alone
  // The batch arbor's preview draws whatever slot was selected before.
  state_.table.batchArborKind = 1;
  state_.table.batchArborD[0] = 40;
  state_.table.batchArborH[0] = 60;
  {
    const ScopedFlag fromList(state_.flags.redrawFromList);
    // The slot selected last is the empty one. The preview must depend on the batch arbor mode
    // here and not stay blank because of that slot.
    form().SetMagazineNumber("0");
    form().DrawPreview(preview);
  }
  EXPECT_GT(preview.list().primitives.size(), 0u);
}

// ---- keys, pastes and leaving a box ----------------------------------------------------------

TEST_F(EditorTest, TheKeyFilterPassesOnlyWhatABoxTakes) {
  struct Case {
    const char* control;
    int kind;
    const char* key;
    bool passes;
  };
  const Case cases[] = {
      {"Para(0)", kKindBal, "5", true},     {"Para(0)", kKindBal, ".", true},
      {"Para(0)", kKindBal, "\b", true},    {"Para(0)", kKindBal, "a", false},
      {"Para(0)", kKindBal, "\x16", false}, {"Para(0)", kKindBal, " ", false},
      {"Para(0)", kKindBal, "/", false},    {"Para(0)", kKindBal, "\xc3\xa9", false},
      {"Para(0)", kKindCut, "-", false},    {"Para(1)", kKindCut, "-", true},
      {"Para(1)", kKindBul, "-", true},     {"Para(1)", kKindOva, "-", false},
      {"Shift", kKindBal, "-", true},       {"Pen", kKindBal, "-", false},
      {"Pen", kKindBal, ".", false},        {"Pen", kKindBal, "7", true},
      {"ToolName", kKindBal, "x", true},    {"ToolName", kKindBal, "\"", false},
      {"ToolName", kKindBal, "\n", false},  {"ToolName", kKindBal, "\xc3\xa9", true},
  };
  for (const Case& c : cases) {
    slot(0) = Tool(static_cast<int16_t>(c.kind), {10, 2, 0, 0, 0, 0, 20, 0});
    // Pen and shift are switched on so that their boxes are enabled and the result depends on the
    // key alone.
    slot(0).pen = 1;
    slot(0).shiftOn = 1;
    Open(0);
    // The beeper counts through the whole loop, so each case compares with the count just before
    // its key: one more for a refused key, the same for an accepted one.
    const int beeps = platform_.beeper.beeps;
    EXPECT_EQ(form().AcceptKey(c.control, c.key), c.passes) << c.control << " " << c.key;
    EXPECT_EQ(platform_.beeper.beeps, beeps + (c.passes ? 0 : 1)) << c.control << " " << c.key;
  }
  // The magazine number is the program's: no key reaches it, and no edit either.
  EXPECT_FALSE(form().AcceptKey("MagNo", "1"));
  const std::string shown = form().MagNo.text();
  form().UserEdit("MagNo", "5");
  EXPECT_EQ(form().MagNo.text(), shown);
}

// A paste is accepted or refused as one piece. The text "1a2b" is not reduced to "12", and it
// beeps once even when several characters are wrong.
TEST_F(EditorTest, APasteIsCheckedWholeWithOneBeep) {
  Open(0);
  EXPECT_TRUE(form().AcceptPaste("Para(0)", "12.5"));
  EXPECT_EQ(platform_.beeper.beeps, 0);
  EXPECT_FALSE(form().AcceptPaste("Para(0)", "1a2b"));
  EXPECT_FALSE(form().AcceptPaste("ToolName", "a\"b"));
  EXPECT_EQ(platform_.beeper.beeps, 2);
  // The name takes at most twenty characters, however they arrive.
  form().UserEdit("ToolName", "\xc3\xa9" + std::string(30, 'x'));
  EXPECT_EQ(form().ToolName.text(), "\xc3\xa9" + std::string(19, 'x'));
}

// Offers tells a menu which actions to enable. Paste depends on the clipboard, which must be
// nonempty and acceptable as a whole; a box that cannot be edited still offers selecting and
// copying.
TEST_F(EditorTest, ABoxOffersSelectAllAlwaysAndOnlyThePastesItTakes) {
  struct Case {
    const char* control;
    BoxAction action;
    const char* clipboard;
    bool offered;
  };
  const Case cases[] = {
      {"ToolName", BoxAction::SelectAll, "", true},
      {"ToolName", BoxAction::Paste, "END MILL", true},
      {"ToolName", BoxAction::Paste, "a\"b", false},
      {"ToolName", BoxAction::Paste, "", false},
      {"ToolName", BoxAction::Cut, "", true},
      {"Para(0)", BoxAction::SelectAll, "", true},
      {"Para(0)", BoxAction::Paste, "12.5", true},
      {"Para(0)", BoxAction::Paste, "1a", false},
      {"Para(0)", BoxAction::Paste, "-3", false},
      {"Shift", BoxAction::Paste, "-3", true},
      {"Pen", BoxAction::Paste, "2.5", false},
      {"Para(0)", BoxAction::Undo, "", true},
      {"Para(0)", BoxAction::Delete, "", true},
      // The magazine number is the program's: it is read, never written.
      {"MagNo", BoxAction::SelectAll, "", true},
      {"MagNo", BoxAction::Copy, "", true},
      {"MagNo", BoxAction::Paste, "3", false},
      {"MagNo", BoxAction::Cut, "", false},
      {"MagNo", BoxAction::Delete, "", false},
      {"MagNo", BoxAction::Undo, "", false},
      {"NoSuchBox", BoxAction::SelectAll, "", false},
  };
  slot(0) = Tool(kKindBal, {10, 5, 0, 0, 0, 0, 20, 0});
  slot(0).shiftOn = 1;
  slot(0).pen = 1;
  Open(0);
  for (const Case& c : cases) {
    EXPECT_EQ(form().Offers(c.control, c.action, c.clipboard), c.offered)
        << c.control << " " << static_cast<int>(c.action) << " " << c.clipboard;
  }
  // A disabled box offers nothing, not even select-all.
  form().UserClick("Check1");
  ASSERT_FALSE(form().Shift.state.enabled);
  EXPECT_FALSE(form().Offers("Shift", BoxAction::SelectAll, ""));
  // Asking is quiet.
  EXPECT_EQ(platform_.beeper.beeps, 0);
}

// Which parameter boxes are open differs by kind, so the expected box is searched for and not
// fixed. Each kind must have at least one such box, or the dialog would open without a place to
// type.
TEST_F(EditorTest, TheEditorOpensWithTheFocusInTheFirstParameterBoxItTakes) {
  for (int kind = 0; kind < kKindCount; ++kind) {
    slot(0) = Tool(static_cast<int16_t>(kind), {10, 2, 1, 1, 5, 5, 20, 1});
    state_.table.curSlot = 0;
    form().LoadMagazine(1);
    // Cleared after the load so that the recorded focus comes from showing the editor alone.
    window_.focus.clear();
    form().ShowEditor();
    std::string first;
    for (const TextControl& p : form().Para) {
      if (p.state.enabled && p.state.visible) {
        first = p.state.name;
        break;
      }
    }
    EXPECT_FALSE(first.empty()) << kind;
    EXPECT_EQ(window_.focus, Texts{first}) << kind;
    EXPECT_EQ(form().focused(), first) << kind;
  }
}

// Enter acts like leaving the box: its check runs first, then the focus moves to the next control
// or returns to the same one. It must not act as the OK button, so record, list and dialog remain
// as they were.
TEST_F(EditorTest, EnterMovesOnAfterTheBoxsCheckAndNeverStores) {
  struct Case {
    const char* box;
    const char* text;  // typed before Enter; null leaves the box as loaded
    const char* next;  // "" when the box refuses and keeps the focus
  };
  // The refused cases are an emptied number box and a pen above the highest one. Para(7) is the
  // last parameter, so from there Enter goes on to the length form list.
  const Case cases[] = {
      {"ToolName", "X", "Tool"}, {"Para(0)", "12", "Para(1)"}, {"Para(7)", nullptr, "LenDef"},
      {"Shift", "1", "Check2"},  {"Para(0)", "\b", ""},        {"Pen", "99", ""},
  };
  for (const Case& c : cases) {
    slot(0) = Tool(kKindCut, {10, 2, 1, 1, 5, 5, 20, 1});
    slot(0).shiftOn = 1;
    slot(0).pen = 1;
    const ToolRecord stored = slot(0);
    Open(0);
    if (c.text) Type(c.box, c.text);
    const bool refused = *c.next == '\0';
    if (refused) platform_.messages.ExpectOk();
    const int beeps = platform_.beeper.beeps;
    // The false result means that no character is to be entered, not that the key was wrong, so
    // there is no beep.
    EXPECT_FALSE(form().AcceptKey(c.box, "\r")) << c.box;
    EXPECT_EQ(platform_.beeper.beeps, beeps) << c.box;
    EXPECT_EQ(window_.focus, Texts{refused ? c.box : c.next}) << c.box;
    EXPECT_EQ(slot(0), stored) << c.box;
    EXPECT_TRUE(form().visible()) << c.box;
    EXPECT_TRUE(list_.stored.empty()) << c.box;
  }
}

// Leaving by Escape or Cancel must skip the box's check; otherwise a user with an empty number box
// would first have to type a number just to throw the edit away.
TEST_F(EditorTest, EscapeAndCancelThrowAnEmptyBoxAwayWithoutItsCheck) {
  for (const bool escape : {true, false}) {
    slot(0) = Tool(kKindBal, {10, 5, 0, 0, 0, 0, 20, 0});
    Open(0);
    Type("Para(0)", "\b");
    platform_.messages.Answer(MsgResult::Yes);  // the edit may go
    const int beeps = platform_.beeper.beeps;
    if (escape) {
      EXPECT_FALSE(form().AcceptKey("Para(0)", "\x1b"));
    } else {
      // DiscardsEdits tells the caller that a click on this button makes the check on leaving a
      // box pointless. OK and keep store the boxes, so for them it is false and the check still
      // applies.
      EXPECT_TRUE(form().DiscardsEdits("CanB"));
      form().UserClick("CanB");
    }
    EXPECT_EQ(platform_.beeper.beeps, beeps);
    EXPECT_FALSE(form().visible()) << escape;
    // After the edit is dropped, the hidden form holds the stored 10 again and not the emptied
    // box.
    EXPECT_EQ(form().Para[0].text(), "10") << escape;
    EXPECT_FLOAT_EQ(slot(0).diameter, 10);
  }
  // Only the question whether the edit may go, never "not a number".
  EXPECT_EQ(platform_.messages.shown.size(), 2u);
  for (const std::string& text : platform_.messages.texts()) EXPECT_NE(text, "M1");
  EXPECT_FALSE(form().DiscardsEdits("OKB"));
  EXPECT_FALSE(form().DiscardsEdits("keepB"));
}

// The limit is the same for text that is typed and text that arrives at once. Text within the
// limit is kept whole, hence the smaller of the two lengths as the expected result.
TEST_F(EditorTest, ABoxKeepsNoMoreCharactersThanItsValueCanNeed) {
  struct Case {
    const char* box;
    std::string typed;
    size_t limit;  // characters
  };
  const std::string digits(200, '1');
  std::string accented;
  // Thirty letters make sixty bytes, so a limit counted in bytes would keep half as many letters
  // as it should, or could cut one in the middle.
  for (int i = 0; i < 30; ++i) accented += "\xc3\xa9";
  const Case cases[] = {
      {"Para(0)", digits, kNumberBoxLength},
      {"Length", digits, kNumberBoxLength},
      {"Shift", "-" + digits, kNumberBoxLength},
      {"ArbD(0)", digits, kNumberBoxLength},
      // The smallest float written out in full fits.
      {"Para(6)", "0." + std::string(44, '0') + "14", kNumberBoxLength},
      {"ToolName", std::string(30, 'x'), kToolNameMax},
      {"ToolName", accented, kToolNameMax},
  };
  for (const Case& c : cases) {
    slot(0) = Tool(kKindCut, {10, 2, 1, 1, 5, 5, 20, 1});
    // Length form, holder and shift are set so that the Length, ArbD(0) and Shift boxes are open
    // for typing.
    slot(0).lengthKind = 1;
    slot(0).projLength = 50;
    slot(0).arborKind = 1;
    slot(0).shiftOn = 1;
    Open(0);
    const size_t length = Utf8Length(c.typed);
    Type(c.box, c.typed);
    EXPECT_EQ(Utf8Length(form().FindText(c.box)->text()), std::min(length, c.limit)) << c.box;
    // Text that arrives at once is cut the same way.
    form().UserEdit(c.box, c.typed + c.typed);
    EXPECT_EQ(Utf8Length(form().FindText(c.box)->text()), std::min(2 * length, c.limit)) << c.box;
  }
}

TEST_F(EditorTest, AnAngleOfNinetyTypedIsRefusedAtOnce) {
  slot(0) = Tool(kKindCut, {10, 2, 0, 0, 0, 0, 20, 0});
  Open(0);
  Type("Para(4)", "9");
  const int redraws = window_.redraws;
  platform_.messages.ExpectOk();
  Type("Para(4)", "90");
  EXPECT_EQ(platform_.messages.texts(), Texts{"M19"});
  EXPECT_EQ(form().Para[4].text(), "");
  EXPECT_EQ(window_.focus, Texts{"Para(4)"});
  Type("Para(4)", "89.9");
  EXPECT_GT(window_.redraws, redraws);
  // T-T reads alpha as a length, but keeps the rule.
  form().UserPick("Tool", kKindTt);
  platform_.messages.ExpectOk();
  Type("Para(4)", "95");
  EXPECT_EQ(form().Para[4].text(), "");
}

// The refusal is not remembered: the second attempt to leave asks again and sets the focus again,
// and the box lets go once it holds a number.
TEST_F(EditorTest, LeavingABoxThatHoldsNoNumberIsRefusedEachTime) {
  Open(0);
  Type("Para(0)", "\b");
  EXPECT_EQ(form().Para[0].text(), "");
  platform_.messages.ExpectOk(2);
  EXPECT_FALSE(form().Leave("Para(0)"));
  EXPECT_FALSE(form().Leave("Para(0)"));
  EXPECT_EQ(platform_.messages.texts(), (Texts{"M1", "M1"}));
  EXPECT_EQ(window_.focus, (Texts{"Para(0)", "Para(0)"}));
  Type("Para(0)", "8");
  EXPECT_TRUE(form().Leave("Para(0)"));
  // A hidden dialog has nobody to ask.
  Type("Para(0)", "-");
  // The box still holds a lone minus sign at this point, so only the closed dialog explains why
  // leaving succeeds.
  form().CloseDialogs();
  EXPECT_TRUE(form().Leave("Para(0)"));
}

// Valid pens run from 1 to 15. The range is checked on leaving the box and not during typing, as a
// number on its way to a valid value may be out of range or empty.
TEST_F(EditorTest, ThePenMustLieWithinThePensTheSimulationHas) {
  slot(0) = Tool(kKindFla, {10, 0, 0, 0, 0, 0, 20, 0});
  slot(0).pen = 2;
  Open(0);
  for (const char* bad : {"16", "0", "\b"}) {
    Type("Pen", bad);
    platform_.messages.ExpectOk();
    EXPECT_FALSE(form().Leave("Pen")) << bad;
  }
  EXPECT_EQ(platform_.messages.texts(), (Texts{"M17a 15 M17b", "M17a 15 M17b", "M17a 15 M17b"}));
  Type("Pen", "15");
  EXPECT_TRUE(form().Leave("Pen"));
}

// The two switches treat their numbers differently. Switching the shift off sets its text to 0,
// and switching it on again does not bring back the 4; switching the pen off keeps the 3 on
// display, but the save stores 0.
TEST_F(EditorTest, TheShiftAndPenSwitches) {
  slot(0) = Tool(kKindFla, {10, 0, 0, 0, 0, 0, 20, 0});
  slot(0).shiftOn = 1;
  slot(0).shift = 4;
  slot(0).pen = 3;
  Open(0);
  EXPECT_TRUE(form().Check1.checked());
  EXPECT_EQ(form().Shift.text(), "4");
  form().UserClick("Check1");
  EXPECT_EQ(form().Shift.text(), "0");
  EXPECT_FALSE(form().Shift.state.enabled);
  EXPECT_EQ(form().Shift.state.background, Background::ButtonFace);
  form().UserClick("Check1");
  EXPECT_TRUE(form().Shift.state.enabled);
  EXPECT_EQ(form().Shift.text(), "0");
  form().UserClick("Check2");
  EXPECT_FALSE(form().Pen.state.enabled);
  EXPECT_EQ(form().Pen.text(), "3");
  form().UserClick("keepB");
  EXPECT_EQ(slot(0).pen, 0);
  // The shift is stored as switched on with a value of 0: the switch and the number are separate
  // fields.
  EXPECT_EQ(slot(0).shiftOn, 1);
  EXPECT_EQ(slot(0).shift, 0);
}

// ---- storing -----------------------------------------------------------------------------

TEST_F(EditorTest, SaveStoresTheBoxesByTheMapping) {
  ToolRecord r = Tool(kKindFla, {10, 0, 0, 0, 0, 0, 20, 0});
  r.arborKind = 2;
  r.lengthKind = 1;
  r.projLength = 50;
  r.arborD[0] = 30;
  r.arborD[10] = 63;
  r.arborH[0] = 40;
  // Feed and limit values have no box in this dialog. They are set so that the save can be seen to
  // keep them, which it could not do if it built the record from the boxes alone.
  r.optFeedOn[1] = 1;
  r.optFeed[1][0] = 900;
  r.limitFlags = 194;
  r.limitValue[2] = 7;
  slot(0) = r;
  Open(0);
  Type("Para(0)", "12");
  // The first twenty characters are three spaces, the sixteen of "a tool name that", and one more
  // space. Trimming then leaves exactly those sixteen.
  form().UserEdit("ToolName", "   a tool name that is long");
  form().UserClick("Check1");
  Type("Shift", "-2.5");
  // The eleventh diameter without the nine between: the file drops it; stored all the same.
  platform_.messages.Answer(MsgResult::Yes);
  form().UserClick("keepB");
  const ToolRecord& s = slot(0);
  EXPECT_EQ(s.diameter, 12);
  EXPECT_EQ(s.name, "a tool name that");  // twenty characters, then trimmed
  EXPECT_EQ(s.shiftOn, 1);
  EXPECT_EQ(s.shift, -2.5f);
  EXPECT_EQ(s.arborD[10], 63);
  EXPECT_EQ(s.arborH[0], 40);
  // What the side dialogs own passes through.
  EXPECT_EQ(s.optFeed[1][0], 900);
  EXPECT_EQ(s.limitFlags, 194);
  EXPECT_EQ(s.limitValue[2], 7);
  EXPECT_EQ(window_.hides, 0);  // keepB does not close
  EXPECT_TRUE(list_.stored.empty());

  // No holder: every stage is stored as 0, the eleventh diameter too.
  form().UserPick("Arbor", 0);
  form().UserClick("keepB");
  EXPECT_EQ(slot(0).arborKind, 0);
  EXPECT_EQ(slot(0).arborD[10], 0);
  EXPECT_EQ(slot(0).arborH[0], 0);
}

// Opening a tool and saving it without an edit must not alter any field. The derived F has to
// agree in the record, 10 / 2 - 1 = 4, because the save would store the derived number and not the
// old one.
TEST_F(EditorTest, ASaveAfterALoadStoresTheRecordAsItWas) {
  ToolRecord r = Tool(kKindCut, {10, 1, 4, 4, 3, 5, 30, 2});  // F is derived as D / 2 - R
  r.name = "Round trip";
  r.lengthKind = 3;
  r.projLength = 60;
  r.shankDiameter = 12;
  r.shankN = 10;
  r.shankT = 8;
  r.shankNb = 15;
  r.shankTb = 9;
  r.arborKind = 3;
  // The stages have no gap, four diameters with three heights, so the save has nothing to ask and
  // the message list stays empty.
  r.arborD = {25, 30, 40, 50, 0, 0, 0, 0, 0, 0, 0};
  r.arborH = {30, 20, 10, 0, 0, 0, 0, 0, 0, 0};
  r.arborFlag = {0, 1, 0, 0, 0, 0, 0, 0, 0, 0};
  r.shiftOn = 1;
  r.shift = -0.25f;
  slot(0) = r;
  Open(0);
  form().UserClick("keepB");
  EXPECT_EQ(slot(0), r);
  EXPECT_TRUE(platform_.messages.shown.empty());
}

// The name box refuses control characters, but a name read from a file may hold a tab: the
// save trims the spaces around the name and keeps the tab.
TEST_F(EditorTest, SaveTrimsOnlySpacesFromALoadedName) {
  ToolRecord r = Tool(kKindFla, {10, 0, 0, 0, 0, 0, 20, 0});
  r.name = "  \tTab name\t  ";
  slot(0) = r;
  Open(0);
  form().UserClick("keepB");
  EXPECT_EQ(slot(0).name, "\tTab name\t");
}

// Two things can stop a save: a box without a usable number, and a magazine number that names no
// slot. In both cases the table must stay untouched.
TEST_F(EditorTest, SaveRefusesABoxWithoutANumberAndNumbersOutsideTheTable) {
  slot(0) = Tool(kKindFla, {10, 0, 0, 0, 0, 0, 20, 0});
  Open(0);
  Type("Para(6)", "-");
  platform_.messages.ExpectOk();
  form().UserClick("keepB");
  EXPECT_EQ(platform_.messages.texts(), Texts{"M1"});
  EXPECT_EQ(window_.focus, Texts{"Para(6)"});
  EXPECT_EQ(slot(0).cutLength, 20);
  // Too large for its single-precision field is no number either.
  form().Para[6].SetText(std::string(40, '9'));
  platform_.messages.ExpectOk();
  EXPECT_FALSE(form().Save());
  // Gives the box a valid number again, so that the refusals below are due to the magazine number.
  // It also leaves a trace: a save into slot 0 would change its 20 to 25.
  Type("Para(6)", "25");
  // A magazine number outside the table is never a slot to write into.
  for (const char* number : {"150", "11", "-1", "x"}) {
    // Removing the handler keeps the number from loading another tool, so Save meets the bad
    // number with the earlier boxes still in place.
    form().MagNo.onChange = nullptr;  // the number alone, without its load
    form().MagNo.SetText(number);
    EXPECT_FALSE(form().Save()) << number;
  }
  for (size_t s = 1; s < state_.table.records.size(); ++s) {
    EXPECT_EQ(state_.table.records[s].kind, kKindEmpty);
  }
  EXPECT_EQ(slot(0).cutLength, 20);
}

// OK is a save followed by a return to the list. The list is told the slot, counted from 0, so
// that it can renew one row and not the whole table.
TEST_F(EditorTest, OkStoresShowsTheListAndRefreshesOnlyThatRow) {
  slot(2) = Tool(kKindFla, {10, 0, 0, 0, 0, 0, 20, 0});
  Open(2);
  Type("Para(6)", "30");
  form().UserClick("OKB");
  EXPECT_EQ(slot(2).cutLength, 30);
  EXPECT_EQ(list_.stored, std::vector<int>{2});
  EXPECT_EQ(list_.shown, 1);
  EXPECT_EQ(window_.hides, 1);
  EXPECT_FALSE(form().visible());
}

// Closing the window must have the same effect as the Cancel button. Each pass edits, agrees to
// lose the edit, and then finds the stored values back in the form, ready for the second pass.
TEST_F(EditorTest, CancelAndTheCloseBoxGiveBackTheStoredTool) {
  ToolRecord r = Tool(kKindFla, {10, 0, 0, 0, 0, 0, 20, 0});
  r.arborKind = 1;
  r.lengthKind = 1;
  r.projLength = 50;
  r.arborD[0] = 30;
  slot(1) = r;
  for (const bool closeBox : {false, true}) {
    Open(1);
    Type("Para(6)", "33");
    Type("ArbD(0)", "44");
    // The typed diameter goes at once into editArborD, the form's working copy of the stages, so
    // cancelling has to restore that copy as well as the visible boxes.
    EXPECT_EQ(form().editArborD[0], 44);
    platform_.messages.Answer(MsgResult::Yes);  // discard the edit
    if (closeBox) {
      form().CloseBox();
    } else {
      form().UserClick("CanB");
    }
    EXPECT_EQ(form().Para[6].text(), "20");
    EXPECT_EQ(form().ArbD[0].text(), "30");
    EXPECT_EQ(form().editArborD[0], 30);
    EXPECT_EQ(slot(1), r);
    EXPECT_FALSE(form().visible());
  }
  EXPECT_EQ(list_.shown, 2);
  EXPECT_TRUE(list_.stored.empty());
  EXPECT_EQ(platform_.messages.shown.size(), 2u);
}

// New picks the lowest empty slot, index 5 here and so number 6, and shows the defaults. The table
// gets the tool only when it is saved, and the slot edited before stays as it was.
TEST_F(EditorTest, NewStartsOnTheFirstEmptySlotThroughTheNormalLoad) {
  for (int s = 0; s < 5; ++s) {
    slot(s) = Tool(kKindCut, {12, 2, 1, 4, 3, 7, 30, 6});
    slot(s).arborKind = 1;
    slot(s).lengthKind = 1;
    slot(s).projLength = 70;
    // Index 6 lies below the four rows visible at first. A leftover there would not be seen in the
    // boxes but would be stored with the new tool.
    slot(s).arborD[6] = 99;
  }
  Open(2);
  form().UserClick("NewB");
  EXPECT_EQ(form().MagNo.text(), "6");
  EXPECT_EQ(state_.table.curSlot, 5);
  EXPECT_EQ(Paras(), (Texts{"10", "5", "0", "5", "0", "0", "20", "0"}));
  EXPECT_EQ(form().Arbor.index(), 0);
  EXPECT_EQ(form().editArborD[6], 0);  // nothing of the slot edited before
  EXPECT_EQ(slot(5).kind, kKindEmpty);
  form().UserClick("keepB");
  EXPECT_EQ(slot(5).kind, kKindBal);
  EXPECT_EQ(slot(5).arborD[6], 0);
  EXPECT_EQ(slot(2).kind, kKindCut);

  // With no slot free, New gives a message and leaves the current number in place.
  for (int s = 0; s < 10; ++s) slot(s).kind = kKindFla;
  platform_.messages.ExpectOk();
  form().UserClick("NewB");
  EXPECT_EQ(platform_.messages.texts(), Texts{"M14"});
  EXPECT_EQ(form().MagNo.text(), "6");
}

// Number 0 turns the dialog into an editor for the batch arbor: only holder data can be changed,
// and saving writes to the batch fields of the table and not to a slot.
TEST_F(EditorTest, TheBatchArborIsEditedWithTheToolFieldsDisabled) {
  state_.table.batchArborKind = 1;
  state_.table.batchArborD[0] = 40;
  state_.table.batchArborH[0] = 60;
  slot(0) = Tool(kKindFla, {10, 0, 0, 0, 0, 0, 20, 0});
  slot(0).name = "kept";
  Open(0);
  form().SetMagazineNumber("0");
  EXPECT_EQ(form().ToolName.text(), "Batch");
  EXPECT_TRUE(form().ToolName.readOnly);
  for (const TextControl* box :
       {&form().Para[0], &form().Length, &form().ShNb, &form().ShTb, &form().Shift, &form().Pen})
    EXPECT_FALSE(box->state.enabled) << box->state.name;
  EXPECT_FALSE(form().Tool.state.enabled);
  EXPECT_FALSE(form().Command1.state.enabled);
  EXPECT_FALSE(form().Command2.state.enabled);
  EXPECT_TRUE(form().ArbD[0].state.enabled);
  EXPECT_EQ(form().ArbD[0].text(), "40");
  form().ShowEditor();
  Type("ArbD(0)", "45");
  form().UserClick("OKB");
  EXPECT_EQ(state_.table.batchArborD[0], 45);
  // The name box showed "Batch" during the save; that text must not reach the tool that was open
  // before.
  EXPECT_EQ(slot(0).name, "kept");
  // The list receives the number less one, so the batch arbor is reported as -1, which is not a
  // slot.
  EXPECT_EQ(list_.stored, std::vector<int>{-1});
  // Leaving the mode makes the name editable again.
  Open(0);
  EXPECT_EQ(form().ToolName.text(), "kept");
  EXPECT_FALSE(form().ToolName.readOnly);
}

}  // namespace
}  // namespace pelkano::test

// ---- with the list window ------------------------------------------------------------------

namespace pelkano::test {
namespace {

// Stands in for the list's window by counting or recording the calls that the tests look at and
// ignoring the rest. Changed rows are recorded as slots from 0, whereas the shown row is a
// magazine number from 1.
struct QuietListWindow : ListWindow {
  void FormChanged() override {}
  void RowsRebuilt() override { ++rebuilds; }
  void RowChanged(int slot) override { changedRows.push_back(slot); }
  void ShowSelectedRow(int n) override { shownRow = n; }
  void FocusStartMagazine() override {}
  void HideForEditor() override { ++hides; }
  void ShowAfterEditor() override { ++showsAgain; }
  void Unload() override {}
  void EndProgram() override {}
  int rebuilds = 0;
  std::vector<int> changedRows;
  int shownRow = 0;
  int hides = 0;
  int showsAgain = 0;
};

// Extends the editor fixture with the list commands themselves, so a click on a row, the editor
// and the table work on one shared state.
class EditorWithListTest : public EditorTest {
 protected:
  // Connects both directions: the commands get the form and the preview canvas, and the form gets
  // the commands to report to when it stores or closes. Members are built in the order of their
  // declaration, so listWindow_ exists before commands_ takes it.
  EditorWithListTest() : commands_(state_, platform_.platform(), listWindow_) {
    commands_.SetEditor(form_.get());
    commands_.SetPreview(&preview_);
    form_->SetListLink(&commands_);
  }
  // Goes through a file on disk and the file name box, the way a user's read does, so the table is
  // filled by the parser and not by the test.
  void Read(const std::string& name, const std::string& text) {
    commands_.ToolFileName.SetText(dir_.Write(name, text));
    commands_.Read();
  }

  TempDir dir_;
  QuietListWindow listWindow_;
  RecordingCanvas preview_{200, 200};
  ListCommands commands_;
};

// Both files fill magazine 2, so the number does not change between the reads. A load that waited
// for a new number would leave the FLA tool of the first file in the editor, and OK would then
// store it over the new one.
TEST_F(EditorWithListTest, EveryReadAndEveryOpenLoadsTheTablesTool) {
  Read("a.TTL", "MAGAZINE02 = FLA/10,25\r\n");
  commands_.RowClick(2);
  commands_.DetailAndEdit();
  EXPECT_EQ(form().Tool.index(), kKindFla);
  form().UserClick("CanB");
  Read("b.TTL", "MAGAZINE02 = BAL/6,30\r\n");
  EXPECT_EQ(form().Tool.index(), kKindBal);  // the hidden editor holds the new file's tool
  commands_.RowClick(2);
  commands_.DetailAndEdit();
  EXPECT_EQ(form().Para[0].text(), "6");
  form().UserClick("OKB");
  EXPECT_EQ(slot(1).kind, kKindBal);
  EXPECT_EQ(slot(1).cutLength, 30);
}

// The typed start magazine 7 is not part of the stored tool. Storing must renew just the edited
// row, since the file itself names magazine 1 and the typed number has to survive.
TEST_F(EditorWithListTest, OkRefreshesOnlyItsRowAndKeepsTheStartMagazineTyped) {
  Read("a.TTL", "INI = MAGAZINE01\r\nMAGAZINE01 = FLA/10,25\r\nMAGAZINE03 = BAL/6,30\r\n");
  // Reading the file rebuilds the rows, so the count is taken afterwards and must not grow from
  // here on.
  const int rebuilds = listWindow_.rebuilds;
  commands_.MagIni.SetText("7");
  commands_.RowClick(3);
  commands_.DetailAndEdit();
  EXPECT_EQ(listWindow_.hides, 1);
  Type("Para(6)", "40");
  form().UserClick("OKB");
  EXPECT_EQ(listWindow_.rebuilds, rebuilds);
  // One tool seen through both countings: slot 2 in the changed rows, magazine 3 in the shown row.
  EXPECT_EQ(listWindow_.changedRows, std::vector<int>{2});
  EXPECT_EQ(listWindow_.shownRow, 3);
  EXPECT_EQ(listWindow_.showsAgain, 1);
  EXPECT_EQ(commands_.MagIni.text(), "7");
  EXPECT_EQ(slot(2).cutLength, 40);
}

// An empty row can be opened and shows a complete default tool, but looking at it does not create
// one: the slot stays empty, and the preview blank, until OK.
TEST_F(EditorWithListTest, AnEmptyRowOpensWithTheDefaultsAndStaysEmptyUntilStored) {
  Read("a.TTL", "MAGAZINE01 = FLA/10,25\r\n");
  commands_.RowClick(4);
  EXPECT_TRUE(preview_.list().primitives.empty());
  commands_.DetailAndEdit();
  EXPECT_EQ(form().MagNo.text(), "4");
  EXPECT_EQ(form().Tool.index(), kKindBal);
  EXPECT_EQ(form().Length.text(), "50");
  EXPECT_EQ(slot(3).kind, kKindEmpty);
  form().UserClick("OKB");
  EXPECT_EQ(slot(3).kind, kKindBal);
  EXPECT_EQ(slot(3).diameter, 10);
}

TEST_F(EditorWithListTest, AnEmptyRowAndAnAddedToolAreStoredAsNewTools) {
  Read("a.TTL", "MAGAZINE01 = FLA/10,25\r\n");
  // The defaults of an empty row are no edit.
  commands_.RowClick(4);
  commands_.DetailAndEdit();
  // No answer to a question is prepared, because showing defaults does not count as an edit and
  // Cancel has nothing to ask about.
  form().UserClick("CanB");
  EXPECT_TRUE(platform_.messages.shown.empty());
  commands_.RowClick(4);
  commands_.DetailAndEdit();
  form().UserClick("OKB");
  // Exactly one label shows that the earlier open and cancel left no undo step behind.
  EXPECT_EQ(state_.history.UndoLabels(), Texts{"new tool in magazine 4"});

  // Magazine 1 comes from the file and 4 was just stored, so the first empty one is 2.
  commands_.AddTool();
  ASSERT_EQ(form().MagNo.text(), "2");
  form().UserClick("CanB");
  EXPECT_TRUE(platform_.messages.shown.empty());
  commands_.RowClick(2);
  commands_.DetailAndEdit();
  Type("Para(0)", "8");
  form().UserClick("OKB");
  // Labels come newest first. The front one belongs to the editor's store with diameter 8, the
  // next to Add tool, and the third to magazine 4.
  EXPECT_EQ(state_.history.UndoLabels().front(), "new tool in magazine 2");

  // The list's Add tool is a step of its own, before the editor's store.
  EXPECT_EQ(state_.history.UndoLabels().at(1), "new tool in magazine 2");
  // Three undos take back the editor's store, the added tool and the tool in magazine 4, in that
  // order, leaving both slots empty again.
  for (int i = 0; i < 3; ++i) state_.history.Undo(state_.table);
  EXPECT_EQ(slot(1).kind, kKindEmpty);
  EXPECT_EQ(slot(3).kind, kKindEmpty);
}

// The row stays selected after its tool is gone, so the text and drawing that described the tool
// have to be cleared with it.
TEST_F(EditorWithListTest, DeleteClearsTheParameterTextAndThePreview) {
  Read("a.TTL", "MAGAZINE01 = FLA/10,25\r\nMAGAZINE02 = BAL/6,30\r\n");
  commands_.RowClick(2);
  // Both must hold something before the deletion, or finding them empty afterwards would prove
  // nothing.
  ASSERT_FALSE(preview_.list().primitives.empty());
  ASSERT_FALSE(commands_.Param.text().empty());
  platform_.messages.Answer(MsgResult::Ok);
  commands_.DeleteTool();
  EXPECT_EQ(slot(1).kind, kKindEmpty);
  EXPECT_TRUE(preview_.list().primitives.empty());
  EXPECT_TRUE(commands_.Param.text().empty());
  EXPECT_EQ(listWindow_.changedRows, std::vector<int>{1});
}

}  // namespace
}  // namespace pelkano::test
