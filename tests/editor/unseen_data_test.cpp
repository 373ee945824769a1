// What the editor must not lose or change behind the user's back: a comma typed as the decimal
// point, values a kind switch cleared, a name the file cannot hold, a beep from a load, a limit
// left from a deleted tool and float noise in a computed length.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/numbers.h"
#include "editor/side_dialogs_fixture.h"

namespace pelkano::test {
namespace {

using Texts = std::vector<std::string>;

// ---- a comma is the decimal point --------------------------------------------------------------

TEST_F(SideDialogTest, ACommaInANumberBoxIsTheDecimalPointUnlessThereIsOne) {
  struct Case {
    const char* box;
    const char* typed;  // key by key into the emptied box
    const char* shown;
    int beeps;
  };
  const Case cases[] = {
      {"Para(0)", "1,5", "1.5", 0},  {"Para(0)", ",5", ".5", 0},
      {"Para(0)", "1.5,", "1.5", 1},  // a second point
      {"Para(0)", "1,5,", "1.5", 1}, {"Para(6)", "12,25", "12.25", 0},
      {"Shift", "-0,5", "-0.5", 0},  {"Pen", "1,5", "15", 1},  // pen numbers have no point
      {"ToolName", "a,b", "a,b", 0},
  };
  for (const Case& c : cases) {
    Open(0);
    if (std::string(c.box) == "Shift") form().UserClick("Check1");
    if (std::string(c.box) == "Pen") form().UserClick("Check2");
    const int before = platform_.beeper.beeps;
    Type(c.box, c.typed);
    EXPECT_EQ(form().FindText(c.box)->text(), c.shown) << c.box << " " << c.typed;
    EXPECT_EQ(platform_.beeper.beeps - before, c.beeps) << c.box << " " << c.typed;
  }
  // A pasted text with a comma reads the same; beside a point it is refused whole.
  Open(0);
  ASSERT_TRUE(form().AcceptPaste("Para(0)", "2,75"));
  form().UserEdit("Para(0)", "2,75");
  EXPECT_EQ(form().Para[0].text(), "2.75");
  form().UserEdit("Para(0)", "1,000.5");
  EXPECT_EQ(form().Para[0].text(), "2.75");
  EXPECT_EQ(form().NumKey(','), '.');
  form().UserClick("OKB");
  EXPECT_EQ(slot(0).diameter, 2.75f);

  // The side dialogs' boxes take it too.
  slot(1) = Tool(kKindFla, {10, 0, 0, 0, 0, 0, 20, 0});
  slot(1).optFeedOn[0] = 1;
  Open(1);
  feed().Show();
  feed().UserEdit("FA(0)", "");
  TypeInto(feed(), "FA(0)", "2,5");
  EXPECT_EQ(area(0).F[0].text(), "2.5");
  EXPECT_EQ(feed().editFeed[0][0], 2.5f);
  const int before = platform_.beeper.beeps;
  // A comma typed after the text, not over it.
  feed().UserEdit("FA(0)", "2.5,");
  EXPECT_EQ(area(0).F[0].text(), "2.5");
  EXPECT_EQ(platform_.beeper.beeps, before + 1);
}

TEST(InputRules, CommaAsPointTurnsOneCommaIntoThePoint) {
  struct Case {
    const char* text;
    std::optional<std::string> result;
  };
  const Case cases[] = {
      {"1,5", "1.5"},
      {",", "."},
      {"1.5", "1.5"},
      {"1..5", "1..5"},
      {"", ""},
      {"1,5,", std::nullopt},
      {"1.5,", std::nullopt},
      {",1.", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(CommaAsPoint(c.text), c.result) << c.text;
}

// ---- a kind switch gives back what an earlier one cleared ------------------------------------

class KindStepTest : public EditorTest {
 protected:
  void Pick(int kind) { form().UserPick("Tool", kind); }
};

ToolRecord HolderTool() {
  ToolRecord r = Tool(kKindBul, {10, 2, 0, 0, 0, 0, 20, 0});
  r.lengthKind = CodeOf(LengthForm::OneTaper);
  r.projLength = 60;
  r.shankDiameter = 12;
  r.shankN = 35;
  r.shankT = 2;
  r.arborKind = CodeOf(HolderKind::Stepped);
  r.arborD = {20, 30};
  r.arborH = {15, 25};
  r.shiftOn = 1;
  r.shift = 4;
  return r;
}

TEST_F(KindStepTest, AValueAKindSwitchClearedComesBackWhenItsBoxShowsAgain) {
  struct Case {
    const char* what;
    std::vector<int> kinds;
    std::vector<std::pair<const char*, const char*>> typed;  // after the first kind
    Texts paras;
    int arbor, lenDef;
    const char* shN;
    bool shiftOn;
    const char* shift;
  };
  const Case cases[] = {
      {"BUL through FLA keeps R",
       {kKindFla, kKindBul},
       {},
       {"10", "2", "3", "2", "0", "0", "20", "0"},
       1,
       2,
       "35",
       true,
       "4"},
      {"through the scribing tool keeps holder, length form and shift",
       {kKindKeg, kKindFla},
       {},
       {"10", "2", "3", "2", "0", "0", "20", "0"},
       1,
       2,
       "35",
       true,
       "4"},
      {"through BAL, which derives R from D, R comes back for BUL",
       {kKindFla, kKindBal, kKindBul},
       {},
       {"10", "2", "3", "2", "0", "0", "20", "0"},
       1,
       2,
       "35",
       true,
       "4"},
      // TAP and OVA derive D or R from other boxes where they show them.
      {"stepping through the kinds that derive nothing",
       {kKindCut, kKindVer, kKindKeg, kKindRad, kKindFla, kKindBul},
       {},
       {"10", "2", "3", "2", "0", "0", "20", "0"},
       1,
       2,
       "35",
       true,
       "4"},
      {"R typed in another kind stays typed",
       {kKindRad, kKindBul},
       {{"Para(1)", "1,5"}},
       {"10", "1.5", "3.5", "1.5", "0", "0", "20", "0"},
       1,
       2,
       "35",
       true,
       "4"},
      {"a box typed into after the switch keeps the typed value",
       {kKindFla, kKindCut},
       {{"Para(0)", "8"}},
       {"8", "2", "2", "2", "0", "0", "20", "0"},
       1,
       2,
       "35",
       true,
       "4"},
  };
  for (const Case& c : cases) {
    MakeEmptyTable(state_.table, 10);
    slot(0) = HolderTool();
    Open(0);
    for (size_t i = 0; i < c.kinds.size(); ++i) {
      Pick(c.kinds[i]);
      if (i == 0) {
        for (const auto& [box, text] : c.typed) Type(box, text);
      }
    }
    // Back to the tool's own kind, where the case does not end there.
    if (c.kinds.back() != kKindBul) Pick(kKindBul);
    EXPECT_EQ(Paras(), c.paras) << c.what;
    EXPECT_EQ(form().Arbor.index(), c.arbor) << c.what;
    EXPECT_EQ(form().LenDef.index(), c.lenDef) << c.what;
    EXPECT_EQ(form().ShN.text(), c.shN) << c.what;
    EXPECT_EQ(form().ShD.text(), "12") << c.what;
    EXPECT_EQ(form().Check1.checked(), c.shiftOn) << c.what;
    EXPECT_EQ(form().Shift.text(), c.shift) << c.what;
    EXPECT_EQ(form().editArborD[1], 30) << c.what;
    EXPECT_EQ(platform_.beeper.beeps, 0) << c.what;
  }
}

TEST_F(KindStepTest, ACutsConcaveCornerComesBackWithItsBoxes) {
  ToolRecord r = Tool(kKindCut, {10, -2, 3, 0, 0, 0, 20, 0});
  slot(0) = r;
  Open(0);
  const Texts before = Paras();
  const std::vector<bool> enabled = ParasEnabled();
  Pick(kKindFla);
  Pick(kKindCut);
  EXPECT_EQ(Paras(), before);
  EXPECT_EQ(ParasEnabled(), enabled);
  EXPECT_TRUE(form().Para[3].state.enabled);  // F of the concave corner
}

TEST_F(KindStepTest, ANewLoadForgetsWhatTheLastEditCleared) {
  slot(0) = HolderTool();
  slot(1) = Tool(kKindFla, {8, 0, 0, 0, 0, 0, 16, 0});
  Open(0);
  Pick(kKindKeg);
  Open(1);
  Pick(kKindBul);
  EXPECT_EQ(form().Arbor.index(), 0);
  EXPECT_EQ(form().LenDef.index(), 0);
  EXPECT_EQ(form().Para[1].text(), "0");
  EXPECT_FALSE(form().Check1.checked());
  // The store takes what the boxes show: what the switch cleared and nothing gave back is 0.
  Open(0);
  Pick(kKindFla);
  form().UserClick("OKB");
  EXPECT_EQ(slot(0).radius, 0);
  EXPECT_EQ(slot(0).arborKind, CodeOf(HolderKind::Stepped));
}

// ---- a name the file's encoding cannot hold ------------------------------------------------

TEST_F(EditorTest, ANameTheFilesEncodingCannotHoldIsRefusedAtTheStore) {
  struct Case {
    TextEncodingKind encoding;
    const char* name;
    const char* refused;  // the characters named; empty: stored
  };
  const Case cases[] = {
      {TextEncodingKind::Latin1, "\xC3\x98 drill", ""},
      {TextEncodingKind::Latin1, "\xE5\xB7\xA5\xE5\x85\xB7 \xE5\xB7\xA5-A",
       "\xE5\xB7\xA5\xE5\x85\xB7"},
      {TextEncodingKind::CodePage, "\xE5\xB7\xA5\xE5\x85\xB7", ""},
      {TextEncodingKind::CodePage, "\xC3\x98 \xE2\x82\xAC", "\xC3\x98\xE2\x82\xAC"},
      {TextEncodingKind::Utf8, "\xC3\x98 \xE5\xB7\xA5", ""},
  };
  for (const Case& c : cases) {
    MakeEmptyTable(state_.table, 10);
    state_.table.fileEncoding.kind = c.encoding;
    slot(0) = Tool(kKindFla, {10, 0, 0, 0, 0, 0, 20, 0});
    Open(0);
    Type("ToolName", c.name);
    window_.focus.clear();
    const bool refused = *c.refused != '\0';
    if (refused) platform_.messages.ExpectOk();
    for (const char* button : {"keepB", "OKB"}) {
      if (refused && std::string(button) == "OKB") platform_.messages.ExpectOk();
      form().UserClick(button);
    }
    if (!refused) {
      EXPECT_EQ(slot(0).name, c.name);
      continue;
    }
    EXPECT_EQ(slot(0).name, "") << c.name;
    ASSERT_EQ(platform_.messages.shown.size(), 2u) << c.name;
    const std::string& text = platform_.messages.shown.back().text;
    EXPECT_NE(text.find(std::string(": ") + c.refused), std::string::npos) << text;
    EXPECT_EQ(window_.focus, (Texts{"ToolName", "ToolName"}));
    EXPECT_TRUE(form().visible());
    platform_.messages.shown.clear();
  }
}

// ---- a load is never a user's change ---------------------------------------------------------

TEST_F(SideDialogTest, ALoadNeverBeepsNorLeavesTheLastToolsLimit) {
  // A flat end mill with a holder but no length form, as a file may hold it.
  slot(0) = Tool(kKindFla, {10, 0, 0, 0, 0, 0, 20, 0});
  slot(0).arborKind = CodeOf(HolderKind::Stepped);
  slot(0).arborD = {20};
  slot(0).arborH = {10};
  slot(0).limitFlags = 1;
  slot(0).limitValue = {7, 0, 0, 0};
  slot(1) = Tool(kKindBal, {6, 0, 0, 0, 0, 0, 20, 0});
  Open(0);
  form().UserClick("CanB");
  Open(1);
  form().CloseBox();
  EXPECT_EQ(platform_.beeper.beeps, 0);
  EXPECT_EQ(limit().tbLimVal[0].text(), "0");

  // The batch holder after the tool with the limit, even once that tool is gone.
  Open(0);
  EXPECT_EQ(limit().tbLimVal[0].text(), "7");
  form().UserClick("CanB");
  slot(0) = ToolRecord{};
  form().LoadMagazine(0);
  form().ShowEditor();
  EXPECT_EQ(limit().cbLimKind.index(), 0);
  EXPECT_EQ(limit().tbLimVal[0].text(), "0");
  EXPECT_FALSE(limit().tbLimVal[0].state.enabled);
  EXPECT_EQ(platform_.beeper.beeps, 0);
}

// ---- computed lengths carry no float noise -----------------------------------------------------

TEST_F(EditorTest, AComputedLengthIsStoredAsTheNumberItShows) {
  struct Case {
    const char* what;
    std::function<void()> steps;
    const char* box;
    const char* shown;
    float ToolRecord::*field;
  };
  const Case cases[] = {
      {"the neck from the cutting length and the projection",
       [this] {
         Type("Para(6)", "17.7");
         Type("Length", "117");
         form().UserPick("LenDef", CodeOf(LengthForm::OneTaper));
       },
       "ShN", "67.35", &ToolRecord::shankN},
      {"the projection from the two taper lengths",
       [this] {
         form().UserPick("LenDef", CodeOf(LengthForm::TwoTapers));
         Type("Length", "1");
         Type("ShT", "17.7");
         Type("ShTb", "49.65");
         form().Leave("ShTb");
       },
       "Length", "67.35", &ToolRecord::projLength},
      {"a bull nose's corner centre",
       [this] {
         form().UserPick("Tool", kKindBul);
         Type("Para(0)", "5.3");
         Type("Para(1)", "2.1");
       },
       "Para(2)", "0.55", &ToolRecord::cornerWidth},
      {"a corner cutter's corner centre",
       [this] {
         form().UserPick("Tool", kKindCut);
         Type("Para(0)", "5.3");
         Type("Para(1)", "2.6");
       },
       "Para(3)", "0.05", &ToolRecord::cornerHeight},
  };
  for (const Case& c : cases) {
    MakeEmptyTable(state_.table, 10);
    slot(0) = Tool(kKindFla, {10, 0, 0, 0, 0, 0, 20, 0});
    slot(0).lengthKind = CodeOf(LengthForm::Projection);
    slot(0).projLength = 50;
    Open(0);
    c.steps();
    EXPECT_EQ(form().FindText(c.box)->text(), c.shown) << c.what;
    form().UserClick("OKB");
    EXPECT_EQ(FormatSingle(slot(0).*c.field), c.shown) << c.what;
  }
}

}  // namespace
}  // namespace pelkano::test
