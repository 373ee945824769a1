// The editor's hooks to its feed and limit dialogs: the load, the defaults, the save, the
// refused save and the buttons that show and hide them.
#include <gtest/gtest.h>

#include <functional>

#include "editor/side_dialogs_fixture.h"

namespace pelkano::test {
namespace {

using Texts = std::vector<std::string>;

TEST_F(SideDialogTest, TheSaveStoresTheSwitchesAndAllFeedBuffers) {
  slot(0) = FeedTool(100);
  Open(0);
  feed().Show();
  feed().UserClick("Check1(0)");  // A off
  feed().UserClick("Check1(3)");  // D on
  feed().UserScroll("HScFD", 10);
  TypeInto(feed(), "FD(9)", "4000");   // F value 20
  TypeInto(feed(), "FDV(8)", "3900");  // volume 19
  form().UserClick("keepB");
  const ToolRecord& r = slot(0);
  EXPECT_EQ(r.optFeedOn, (std::array<int16_t, 4>{0, 0, 1, 1}));
  EXPECT_EQ(r.optFeed[3][19], 4000);
  EXPECT_EQ(r.optVol[3][18], 3900);
  // Every other entry is the buffer's, of every area, switched on or not.
  ToolRecord expected = FeedTool(100);
  expected.optFeed[3][19] = 4000;
  expected.optVol[3][18] = 3900;
  EXPECT_EQ(r.optFeed, expected.optFeed);
  EXPECT_EQ(r.optVol, expected.optVol);
}

TEST_F(SideDialogTest, ASideBoxWithoutANumberRefusesTheSaveAndIsShown) {
  struct Case {
    const char* what;
    std::function<void()> spoil;
    bool feedDialog;    // the dialog that is shown
    const char* focus;  // and the box that gets the focus
  };
  const Case cases[] = {
      {"a limit box left empty, the dialog hidden by a click into the editor",
       [this] {
         limit().Show();
         limit().UserEdit("tbLimVal(0)", "");
         limit().Deactivated(ActivationTarget::ProgramWindow);
       },
       false, "tbLimVal(0)"},
      {"the first of two limit boxes without a number",
       [this] {
         limit().UserEdit("tbLimVal(3)", "abc");
         limit().UserEdit("tbLimVal(2)", "-");
       },
       false, "tbLimVal(2)"},
      {"a value beyond single precision", [this] { limit().UserEdit("tbLimVal(1)", "1e39"); },
       false, "tbLimVal(1)"},
      {"a feed box while its dialog is open",
       [this] {
         feed().Show();
         feed().UserEdit("FUV(4)", ".");
       },
       true, "FUV(4)"},
  };
  for (const Case& c : cases) {
    ToolRecord r = FeedTool(100);
    r.limitFlags = 65;
    r.limitValue = {1, 2, 3, 4};
    slot(0) = r;
    Open(0);
    c.spoil();
    feedWindow_.focus.clear();
    limitWindow_.focus.clear();
    form().Para[0].SetText("12");  // an edit the refused save must not store
    platform_.messages.ExpectOk();
    form().UserClick("OKB");
    EXPECT_EQ(platform_.messages.texts().back(), "M1") << c.what;
    EXPECT_EQ(slot(0), r) << c.what;
    EXPECT_TRUE(form().visible()) << c.what;
    EXPECT_TRUE(list_.stored.empty()) << c.what;
    RecordingSideWindow& shown = c.feedDialog ? feedWindow_ : limitWindow_;
    EXPECT_EQ(shown.focus, (Texts{c.focus})) << c.what;
    EXPECT_TRUE(c.feedDialog ? feed().visible() : limit().visible()) << c.what;
    feed().Hide();
    limit().Hide();
  }
}

TEST_F(SideDialogTest, BoxesNeitherEnabledNorStoredDoNotRefuseTheSave) {
  ToolRecord r = FeedTool(100);
  r.limitFlags = 1;  // the common value only
  r.limitValue = {1, 2, 3, 4};
  slot(0) = r;
  Open(0);
  limit().tbLimVal[2].SetText("abc");  // disabled while it held no number
  form().UserClick("OKB");
  EXPECT_EQ(list_.stored, (std::vector<int>{0}));
  EXPECT_EQ(slot(0).limitValue, r.limitValue);
  // The batch arbor stores nothing of either dialog and is never refused by them.
  limit().tbLimVal[0].SetText("abc");
  form().LoadMagazine(0);
  form().ShowEditor();
  form().UserClick("OKB");
  EXPECT_EQ(list_.stored, (std::vector<int>{0, -1}));
}

TEST_F(SideDialogTest, CommandButtonsShowTheDialogsAndOkOrCancelHideBoth) {
  for (const char* closer : {"OKB", "CanB"}) {
    Open(0);
    form().UserClick("Command1");
    form().UserClick("Command2");
    EXPECT_TRUE(feed().visible()) << closer;
    EXPECT_TRUE(limit().visible()) << closer;
    EXPECT_GT(feedWindow_.shows, 0);
    EXPECT_GT(limitWindow_.shows, 0);
    form().UserClick(closer);
    EXPECT_FALSE(feed().visible()) << closer;
    EXPECT_FALSE(limit().visible()) << closer;
  }
  // The list window's close takes them along.
  Open(0);
  form().UserClick("Command1");
  form().UserClick("Command2");
  form().CloseDialogs();
  EXPECT_FALSE(feed().visible());
  EXPECT_FALSE(limit().visible());
  // A scribing tool has no feed table to show.
  slot(1) = Tool(kKindKeg, {1, 0, 0, 0, 0, 0, 5, 0});
  Open(1);
  form().UserClick("Command1");
  EXPECT_FALSE(feed().visible());
}

TEST_F(SideDialogTest, TheDefaultsOfANewToolUntickTheSwitchesAndSetNoLimit) {
  ToolRecord r = FeedTool(100);
  r.limitFlags = 194;
  r.limitValue = {1, 2, 3, 4};
  slot(0) = r;
  Open(0);
  form().DataIniSet();
  for (int k = 0; k < kFeedAreas; ++k) {
    EXPECT_FALSE(area(k).Check1.checked()) << k;
    EXPECT_FALSE(area(k).F[0].state.enabled) << k;
    EXPECT_EQ(area(k).F[0].state.background, Background::ButtonFace) << k;
  }
  // Contents and buffers stay.
  EXPECT_EQ(area(0).F[0].text(), "100");
  EXPECT_EQ(feed().editFeed[0][0], 100);
  EXPECT_EQ(limit().cbLimKind.index(), 0);
  EXPECT_FALSE(limit().tbLimVal[0].state.enabled);
}

TEST_F(SideDialogTest, WithoutSideDialogsTheRecordKeepsItsTablesAndLimit) {
  form().SetSideDialogs(nullptr, nullptr);
  ToolRecord r = FeedTool(100);
  r.limitFlags = 194;
  r.limitValue = {1, 2, 3, 4};
  slot(0) = r;
  Open(0);
  form().UserClick("Command1");
  form().UserClick("OKB");
  EXPECT_EQ(slot(0).optFeed, r.optFeed);
  EXPECT_EQ(slot(0).optFeedOn, r.optFeedOn);
  EXPECT_EQ(slot(0).limitFlags, 194);
  EXPECT_FALSE(feed().visible());
}

}  // namespace
}  // namespace pelkano::test
