/*
 * Drives the feed dialog through the editor form and checks what its boxes show against what its
 * buffers and the tool table hold. Opening a slot copies that tool's feed tables and switches into
 * the dialog's buffers, and the boxes are a window onto those buffers, shifted by each area's
 * scroll bar. Typing changes only the buffers; the table takes them when the editor's OKB is
 * clicked, and the next load discards them otherwise. Box names count from 0 within the window, so
 * the entry behind a box is the scroll value plus the box index.
 */
#include "editor/feed_form.h"

#include <gtest/gtest.h>

#include <functional>

#include "common/numbers.h"
#include "editor/side_dialogs_fixture.h"

namespace pelkano::test {
namespace {

using Texts = std::vector<std::string>;

// Areas 0 to 3 carry the box prefixes FA, FV, FU and FD; a volume box adds a V, so FVV(8) is the
// last volume box of area 1. Nothing has been opened yet, so the switches are off and the rows are
// disabled.
TEST_F(SideDialogTest, TheFeedDialogLoadsCaptionsNamesAndDisabledRows) {
  EXPECT_EQ(feed().window.caption, "F0");
  EXPECT_EQ(feed().Label[1].state.caption, "F1");
  EXPECT_EQ(feed().Label[12].state.caption, "F12");
  EXPECT_EQ(feed().CanB.state.caption, "F13");
  for (int k = 0; k < kFeedAreas; ++k) {
    EXPECT_EQ(area(k).Check1.state.caption, "F14");
    EXPECT_FALSE(area(k).Check1.checked());
    // Ten boxes over twenty F entries leave ten steps: at 10 the last box shows entry 10 + 9 = 19,
    // counted from 0.
    EXPECT_EQ(area(k).HSc.maximum(), 10);
    EXPECT_FALSE(area(k).HSc.state.enabled);
    EXPECT_FALSE(area(k).F[0].state.enabled);
    EXPECT_EQ(area(k).V[8].state.background, Background::ButtonFace);
  }
  EXPECT_EQ(area(2).F[3].state.name, "FU(3)");
  EXPECT_EQ(area(3).V[8].state.name, "FDV(8)");
  EXPECT_EQ(area(1).HSc.state.name, "HScFV");
  // A lookup by name must give the very box the area holds, and null just past the end: F boxes
  // stop at 9 and volume boxes at 8.
  EXPECT_EQ(feed().FindText("FVV(8)"), &area(1).V[8]);
  EXPECT_EQ(feed().FindText("FA(10)"), nullptr);
  EXPECT_EQ(feed().FindText("FAV(9)"), nullptr);
  EXPECT_FALSE(feed().visible());
  // Per area its switch, F boxes and volume boxes; CanB last.
  const Texts order = feed().TabOrder();
  // One switch, ten F boxes and nine volume boxes make 20 stops per area. So index 10 is FA(9), 11
  // is FAV(0), 19 is FAV(8), and 20 begins the next area.
  ASSERT_EQ(order.size(), 4u * 20 + 1);
  EXPECT_EQ((Texts{order[0], order[1], order[10], order[11], order[19], order[20]}),
            (Texts{"Check1(0)", "FA(0)", "FA(9)", "FAV(0)", "FAV(8)", "Check1(1)"}));
  EXPECT_EQ(order.back(), "CanB");
}

TEST_F(SideDialogTest, ALoadShowsTheToolsTablesAndSwitches) {
  // OPT-F(U)/500,1000,800,500,1200 as the reader stores it.
  ToolRecord r = Tool(kKindFla, {10, 0, 0, 0, 0, 0, 20, 0});
  // The text form alternates F values and volumes, each volume standing between two F values. 500,
  // 800 and 1200 therefore go to optFeed, 1000 and 500 to optVol, and there is one volume fewer
  // than F values.
  r.optFeedOn[2] = 1;
  r.optFeed[2][0] = 500;
  r.optFeed[2][1] = 800;
  r.optFeed[2][2] = 1200;
  r.optVol[2][0] = 1000;
  r.optVol[2][1] = 500;
  slot(1) = r;
  Open(1);
  EXPECT_TRUE(area(2).Check1.checked());
  EXPECT_EQ(FBoxes(2), (Texts{"500", "800", "1200", "0", "0", "0", "0", "0", "0", "0"}));
  EXPECT_EQ(VBoxes(2), (Texts{"1000", "500", "0", "0", "0", "0", "0", "0", "0"}));
  EXPECT_TRUE(area(2).F[0].state.enabled);
  EXPECT_TRUE(area(2).HSc.state.enabled);
  // The other areas have their switch at 0 in the record, so they must stay disabled and grey
  // while area 2 is on.
  for (const int k : {0, 1, 3}) {
    EXPECT_FALSE(area(k).Check1.checked()) << k;
    EXPECT_FALSE(area(k).F[0].state.enabled) << k;
    EXPECT_EQ(area(k).V[0].state.background, Background::ButtonFace) << k;
    EXPECT_FALSE(area(k).HSc.state.enabled) << k;
  }
}

TEST_F(SideDialogTest, TheScrollBarMovesTheWindowOverTheTable) {
  slot(0) = FeedTool(100);  // F value i + 1 is 100 + 10 i, volume i + 1 is 105 + 10 i
  Open(0);
  struct Case {
    int scroll;
    int box;
  };
  // The pairs cover both ends of the table. Scroll 3 with box 4 is entry 7, which shows 170 as F
  // value and 175 as volume; scroll 10 with box 9 is the last F entry, 290.
  const Case cases[] = {{0, 0}, {0, 9}, {3, 4}, {10, 0}, {10, 8}, {10, 9}};
  for (const Case& c : cases) {
    feed().UserScroll("HScFA", c.scroll);
    const auto entry = static_cast<float>(c.scroll + c.box);  // 0-based entry shown
    EXPECT_EQ(area(0).F[static_cast<size_t>(c.box)].text(), FormatSingle(100 + 10 * entry))
        << c.scroll << "/" << c.box;
    // Box 9 has an F value but no volume box, so indexing V with it would run past the array.
    if (c.box < kVolumeBoxes) {
      EXPECT_EQ(area(0).V[static_cast<size_t>(c.box)].text(), FormatSingle(105 + 10 * entry))
          << c.scroll << "/" << c.box;
    }
  }
  // Only area A moved, and the scroll bar keeps within 0..10.
  EXPECT_EQ(area(2).F[0].text(), "100");
  feed().UserScroll("HScFA", 11);
  EXPECT_EQ(area(0).HSc.value(), 10);
  // A switched-off area's scroll bar takes nothing.
  feed().UserScroll("HScFV", 4);
  EXPECT_EQ(area(1).HSc.value(), 0);
}

TEST_F(SideDialogTest, TypingStoresIntoTheBufferEntryTheBoxShows) {
  slot(0) = FeedTool(100);
  Open(0);
  feed().Show();
  struct Case {
    const char* scroll;
    int s;
    const char* box;
    const char* text;
    int area;
    bool volume;
    size_t entry;  // 0-based
    float stored;
  };
  // Entry is scroll plus box: FA(3) at scroll 10 is entry 13, and FAV(8) at 10 is entry 18, the
  // last volume. The typed 0 shows that zero is a usable value and not an empty box.
  const Case cases[] = {
      {"HScFA", 10, "FA(3)", "7", 0, false, 13, 7},
      {"HScFA", 10, "FAV(8)", "2.5", 0, true, 18, 2.5f},
      {"HScFU", 2, "FU(0)", "33", 2, false, 2, 33},
      {"HScFU", 0, "FUV(4)", "0", 2, true, 4, 0},
  };
  for (const Case& c : cases) {
    feed().UserScroll(c.scroll, c.s);
    TypeInto(feed(), c.box, c.text);
    // The buffer is read before the box is left, so the value has to arrive while typing and not
    // only on Leave.
    const float got = c.volume ? feed().editVol[static_cast<size_t>(c.area)][c.entry]
                               : feed().editFeed[static_cast<size_t>(c.area)][c.entry];
    EXPECT_EQ(got, c.stored) << c.box;
    EXPECT_TRUE(feed().Leave(c.box)) << c.box;
  }
  // Scrolling away and back shows what was typed.
  feed().UserScroll("HScFA", 0);
  feed().UserScroll("HScFA", 10);
  EXPECT_EQ(area(0).F[3].text(), "7");
  // A switch off keeps the values; on again shows them.
  feed().UserClick("Check1(0)");
  EXPECT_FALSE(area(0).F[3].state.enabled);
  EXPECT_FALSE(area(0).HSc.state.enabled);
  feed().UserClick("Check1(0)");
  EXPECT_TRUE(area(0).F[3].state.enabled);
  EXPECT_EQ(area(0).F[3].text(), "7");
}

// Every tool-mode load refills the buffers and the switches from curSlot, whatever the number
// the editor held before.
TEST_F(SideDialogTest, EveryToolLoadReloadsTheFeedTablesFromTheCurrentSlot) {
  struct Case {
    const char* what;
    std::function<void()> steps;
    const char* fa0;  // what FA(0) shows at the end
    int slot;         // and the slot whose record must still hold its own tables
  };
  // Leaves an edit of slot 0 pending: 999 is in the feed buffer, while the record still has 100.
  const auto edit = [this] {
    Open(0);
    feed().Show();
    TypeInto(feed(), "FA(0)", "999");
  };
  const Case cases[] = {
      {"cancel reloads the same number",
       [&] {
         edit();
         // The answer is queued first because the click on CanB asks about the unsaved edit before
         // it returns.
         platform_.messages.Answer(MsgResult::Yes);  // discard the edit
         form().UserClick("CanB");
       },
       "100", 0},
      {"reopening the same row",
       [&] {
         edit();
         Open(0);
       },
       "100", 0},
      {"cancel, then OK of the reopened tool stores no cancelled edit",
       [&] {
         edit();
         platform_.messages.Answer(MsgResult::Yes);
         form().UserClick("CanB");
         Open(0);
         form().UserClick("OKB");
       },
       "100", 0},
      {"a deleted tool's tables do not come with a tool added at its number",
       [&] {
         Open(3);
         state_.table.ClearToolSlot(3);
         Open(3);
       },
       "0", 3},
      {"a read refills the table in place",
       [&] {
         Open(0);
         // The record changes under an unchanged curSlot and magazine number, so a load that
         // skipped an already shown number would keep 100 instead of showing 7.
         state_.table.records[0] = FeedTool(7);
         form().LoadMagazine(1);
       },
       "7", 0},
      {"the number after the reload trigger",
       [&] {
         edit();
         form().SetMagazineNumber("1001");
         form().SetMagazineNumber("1");
       },
       "100", 0},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh table, because some of them store, clear or replace records.
    MakeEmptyTable(state_.table, 10);
    slot(0) = FeedTool(100);
    slot(3) = FeedTool(300);
    c.steps();
    EXPECT_EQ(area(0).F[0].text(), c.fa0) << c.what;
    // The box and the buffer are checked separately: OKB stores the buffer, so a right text over a
    // stale buffer would still save wrong values.
    EXPECT_EQ(feed().editFeed[0][0], LeadingNumber(c.fa0)) << c.what;
    if (c.fa0 == std::string("0")) {
      EXPECT_FALSE(area(0).Check1.checked()) << c.what;
      // Storing the empty tool must write zeros. A 300 here would mean that the cleared tool's
      // tables had survived in the buffers.
      form().UserClick("OKB");
      EXPECT_EQ(slot(c.slot).optFeed[0][0], 0) << c.what;
      EXPECT_EQ(slot(c.slot).optFeedOn[0], 0) << c.what;
    } else {
      EXPECT_TRUE(area(0).Check1.checked()) << c.what;
      EXPECT_EQ(slot(c.slot).optFeed[0][0], LeadingNumber(c.fa0)) << c.what;
    }
    form().UserClick("CanB");
  }
}

TEST_F(SideDialogTest, MagazineThousandAndOneIsAnOrdinarySlot) {
  MakeEmptyTable(state_.table, 1100);
  slot(999) = FeedTool(100);
  slot(1000) = FeedTool(200);
  // Slot 999 goes first so that the buffers hold 100; seeing 200 afterwards proves that number
  // 1001 loaded slot 1000 of its own.
  Open(999);
  Open(1000);  // magazine number 1001
  EXPECT_EQ(area(0).F[0].text(), "200");
  form().UserClick("OKB");
  EXPECT_EQ(slot(1000).optFeed[0][0], 200);
}

TEST_F(SideDialogTest, TheBatchArborAndSlotsOutsideTheTableLeaveTheSideDialogsAlone) {
  slot(0) = FeedTool(100);
  slot(0).limitFlags = 1;
  slot(0).limitValue = {5, 0, 0, 0};
  Open(0);
  // -1 lies before the first slot, 10 is one past the last, and 32767 is the largest curSlot an
  // int16_t can hold.
  for (const int16_t outside : {int16_t{-1}, int16_t{10}, int16_t{32767}}) {
    state_.table.curSlot = outside;
    // Number 4 would be a valid tool, yet nothing may change: the side dialogs load by curSlot,
    // not by the number passed here.
    form().LoadMagazine(4);
    feed().Reload(outside);
    limit().frmLimitSet();
    EXPECT_EQ(area(0).F[0].text(), "100") << outside;
    EXPECT_EQ(limit().tbLimVal[0].text(), "5") << outside;
  }
  // The batch holder keeps the feed boxes but shows no tool's limit: it has none.
  state_.table.curSlot = 0;
  // Magazine numbers are slot plus one, so 0 belongs to no slot and stands for the batch holder.
  // The limit dialog must clear its 5 even though curSlot points at a tool that has it.
  form().LoadMagazine(0);
  EXPECT_EQ(area(0).F[0].text(), "100");
  EXPECT_EQ(limit().cbLimKind.index(), 0);
  EXPECT_EQ(limit().tbLimVal[0].text(), "0");
}

TEST_F(SideDialogTest, FeedBoxesTakeDigitsAndThePointButNoMinus) {
  slot(0) = FeedTool(100);
  Open(0);
  feed().Show();
  struct Case {
    const char* key;
    bool passes;
  };
  // Backspace has to pass or the user could not correct a value. The last key is a two-byte UTF-8
  // character, refused as one key with one beep.
  const Case keys[] = {{"0", true},  {"9", true},  {".", true}, {"\b", true},  {"-", false},
                       {"e", false}, {"+", false}, {",", true}, {"\r", false}, {"\xc3\xa9", false}};
  for (const Case& c : keys) {
    const int beeps = platform_.beeper.beeps;
    EXPECT_EQ(feed().AcceptKey("FA(0)", c.key), c.passes) << c.key;
    EXPECT_EQ(platform_.beeper.beeps, beeps + (c.passes ? 0 : 1)) << c.key;
  }
  EXPECT_TRUE(feed().AcceptPaste("FAV(2)", "12.5"));
  EXPECT_FALSE(feed().AcceptPaste("FAV(2)", "-5"));
  // 1e39 is beyond the largest float, about 3.4e38, and also contains a letter that the key filter
  // refuses.
  EXPECT_FALSE(feed().AcceptPaste("FAV(2)", "1e39"));
  // A box of a switched-off area takes no key at all.
  EXPECT_FALSE(feed().AcceptKey("FV(0)", "1"));
}

TEST_F(SideDialogTest, LeavingAFeedBoxWithoutAUsableValueIsRefused) {
  slot(0) = FeedTool(100);
  Open(0);
  feed().Show();
  // UserEdit puts text in without the key filter, so even "abc" gets into the box and Leave has to
  // catch it.
  const char* const refused[] = {"abc", "", "-", ".", "1e39", "-5"};
  for (const char* text : refused) {
    feed().UserEdit("FAV(1)", text);
    platform_.messages.ExpectOk();
    feedWindow_.focus.clear();
    EXPECT_FALSE(feed().Leave("FAV(1)")) << text;
    EXPECT_EQ(platform_.messages.shown.back().text, "M1") << text;
    EXPECT_EQ(platform_.messages.shown.back().icon, MsgIcon::Exclamation) << text;
    // The focus is sent back to the refused box exactly once, so the user stays where the value is
    // missing.
    EXPECT_EQ(feedWindow_.focus, (Texts{"FAV(1)"})) << text;
    // The buffer keeps its last value.
    EXPECT_EQ(feed().editVol[0][1], 115) << text;
  }
  feed().UserEdit("FAV(1)", "12.5");
  EXPECT_TRUE(feed().Leave("FAV(1)"));
  EXPECT_EQ(feed().editVol[0][1], 12.5f);
  // A hidden dialog refuses nothing (it was hidden by a click elsewhere).
  feed().UserEdit("FAV(1)", "x");
  feed().Hide();
  EXPECT_TRUE(feed().Leave("FAV(1)"));
}

TEST_F(SideDialogTest, ABoxLeftWithoutAValueShowsItsBufferWhenHiddenOrSwitchedOff) {
  slot(0) = FeedTool(100);
  slot(0).optFeed[2][1] = -5;  // a file may hold a negative value: it loads and shows
  Open(0);
  // The minus is refused only when typed or pasted. A loaded negative value is shown as it is, and
  // the checks below make sure that restoring other boxes does not alter it.
  EXPECT_EQ(area(2).F[1].text(), "-5");
  struct Case {
    const char* what;
    std::function<void()> action;
  };
  const Case cases[] = {
      {"hidden by CanB", [this] { feed().UserClick("CanB"); }},
      {"hidden by Escape", [this] { feed().Hide(); }},
      {"hidden by a click into the editor",
       [this] { feed().Deactivated(ActivationTarget::ProgramWindow); }},
      {"its area switched off", [this] { feed().UserClick("Check1(0)"); }},
  };
  for (const Case& c : cases) {
    feed().Show();
    // Switches area A back on if an earlier case left it off, so the cases do not depend on their
    // order.
    if (!area(0).Check1.checked()) feed().UserClick("Check1(0)");
    feed().UserEdit("FA(2)", "12-");
    feed().UserEdit("FAV(0)", "");
    c.action();
    // The half-typed "12-" gives way to the buffered entry 2, 100 + 10 * 2 = 120, and the emptied
    // volume box to entry 0, 105.
    EXPECT_EQ(area(0).F[2].text(), "120") << c.what;
    EXPECT_EQ(area(0).V[0].text(), "105") << c.what;
    EXPECT_EQ(area(2).F[1].text(), "-5") << c.what;
  }
}

TEST_F(SideDialogTest, OnlyAnotherWindowOfTheProgramHidesTheFeedDialog) {
  struct Case {
    ActivationTarget to;
    bool hides;
  };
  // A message box of the dialog's own must not hide it, or a refused value would close the dialog
  // that the user has to correct.
  const Case cases[] = {{ActivationTarget::ProgramWindow, true},
                        {ActivationTarget::OwnMessageBox, false},
                        {ActivationTarget::OtherApplication, false}};
  Open(0);
  for (const Case& c : cases) {
    form().UserClick("Command1");
    ASSERT_TRUE(feed().visible());
    const int hides = feedWindow_.hides;
    feed().Deactivated(c.to);
    EXPECT_EQ(feed().visible(), !c.hides);
    EXPECT_EQ(feedWindow_.hides, hides + (c.hides ? 1 : 0));
    feed().Hide();
  }
}

TEST_F(SideDialogTest, FValuesTheFileCannotHoldAreGreyWithATip) {
  ToolRecord r = Tool(kKindFla, {10, 0, 0, 0, 0, 0, 20, 0});
  r.optFeedOn[0] = 1;
  r.optFeed[0] = {100, 200, 150, 300};
  r.optVol[0] = {10, 20, 30};
  slot(0) = r;
  Open(0);
  feed().Show();
  using Flags = std::vector<bool>;
  const auto fGrey = [this] { return Flags(area(0).fUnwritten.begin(), area(0).fUnwritten.end()); };
  const auto vGrey = [this] { return Flags(area(0).vUnwritten.begin(), area(0).vUnwritten.end()); };
  // 200 then 150: the file ends after 200 and the volume 10 between the two.
  EXPECT_EQ(fGrey(), (Flags{false, false, true, true, false, false, false, false, false, false}));
  EXPECT_EQ(vGrey(), (Flags{false, true, true, false, false, false, false, false, false}));
  EXPECT_EQ(area(0).F[2].state.toolTip, "Unwritten");
  EXPECT_EQ(area(0).F[1].state.toolTip, "");
  EXPECT_TRUE(platform_.messages.shown.empty());
  // Mended, the run reaches 300; typing a value after the zeros loses that value only.
  TypeInto(feed(), "FA(2)", "250");
  EXPECT_EQ(fGrey(), Flags(10, false));
  EXPECT_EQ(vGrey(), Flags(9, false));
  TypeInto(feed(), "FA(6)", "500");
  EXPECT_EQ(fGrey(), (Flags{false, false, false, false, false, false, true, false, false, false}));
  // Scrolled, the marks follow the entries.
  feed().UserScroll("HScFA", 4);
  // Entry 6 holds the 500, so at scroll 4 its mark moves to box 6 - 4 = 2, and box 6 now shows
  // entry 10, which is unmarked.
  EXPECT_TRUE(area(0).fUnwritten[2]);
  EXPECT_FALSE(area(0).fUnwritten[6]);
}

TEST_F(SideDialogTest, TheFeedRowsNumberTheirEntriesAndKeepTheFocusOnItsEntry) {
  slot(1) = FeedTool(100);
  Open(1);
  feed().Show();
  EXPECT_EQ(area(0).N[0].state.caption, "1");
  EXPECT_EQ(area(0).N[9].state.caption, "10");
  struct Case {
    const char* focused;
    int from, to;
    const char* after;  // "" when the entry scrolled out of view
  };
  // The new box is old box + from - to: FA(9) goes to 9 - 4 = 5, and FU(0) from scroll 6 back to 0
  // goes to box 6. A result below 0, as for FA(1) with 1 - 2, has left the window.
  const Case cases[] = {
      {"FA(9)", 0, 4, "FA(5)"}, {"FAV(2)", 0, 2, "FAV(0)"}, {"FU(0)", 6, 0, "FU(6)"},
      {"FA(1)", 0, 2, ""},      {"FUV(8)", 0, 3, "FUV(5)"}, {"FUV(5)", 0, 10, ""},
      {"FU(3)", 0, 5, "FU(3)"},  // another area's scroll bar moves: the focus stays
  };
  for (const Case& c : cases) {
    const std::string name = c.focused;
    FeedArea& a = name.substr(0, 2) == "FA" ? area(0) : area(2);
    // An expected name equal to the focused one marks the case where a different area scrolls, so
    // area A's bar is moved while the focus is in FU.
    FeedArea& moved = std::string(c.after) == name ? area(0) : a;
    feed().UserScroll(moved.HSc.state.name, c.from);
    // The focus is set after the starting scroll, which would otherwise shift it already.
    feed().UserFocus(name);
    feedWindow_.focus.clear();
    feed().UserScroll(moved.HSc.state.name, c.to);
    EXPECT_EQ(feed().focused(), c.after) << c.focused << " " << c.from << "->" << c.to;
    // An unmoved focus asks nothing of the window. An entry scrolled out of view asks once with an
    // empty name, which takes the focus off the boxes.
    EXPECT_EQ(feedWindow_.focus, name == c.after ? Texts{} : Texts{c.after}) << c.focused;
  }
  feed().UserScroll("HScFA", 3);
  // A row number is scroll + box + 1, so scroll 3 labels the boxes 4 to 13.
  EXPECT_EQ(area(0).N[0].state.caption, "4");
  EXPECT_EQ(area(0).N[9].state.caption, "13");
  // Typing after the scroll goes into the entry that had the focus: FA(9) is entry 10.
  feed().UserScroll("HScFA", 0);
  feed().UserFocus("FA(9)");
  feed().UserScroll("HScFA", 2);
  ASSERT_EQ(feed().focused(), "FA(7)");
  TypeInto(feed(), "FA(7)", "5");
  EXPECT_EQ(feed().editFeed[0][9], 5);
  // Entry 7 was behind FA(7) before the scroll; its untouched 170 shows that typing follows the
  // new offset.
  EXPECT_EQ(feed().editFeed[0][7], 170);
}

}  // namespace
}  // namespace pelkano::test
