// Values that cannot make a real tool are marked, never refused; holder stages the file will
// not keep are marked grey, drawn as the file keeps them, and a store asks once before it
// loses them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/editor_fixture.h"
#include "editor/plausibility.h"

namespace pelkano::test {
namespace {

using Texts = std::vector<std::string>;
using K = DoubtKind;

// Fixes the projection at 60, so a case varies the length form, the neck shankN and the shank
// diameter. The record goes in and out by value, which lets calls nest with WithHolder.
ToolRecord WithLength(ToolRecord r, LengthForm form, float shankN, float shankD) {
  r.lengthKind = CodeOf(form);
  r.projLength = 60;
  r.shankN = shankN;
  r.shankDiameter = shankD;
  return r;
}

// Gives stage i the diameter d[i] and the height 10, so the diameters alone decide which stages
// are kept. Entries from d.size() on stay as r had them.
ToolRecord WithHolder(ToolRecord r, std::vector<float> d) {
  r.arborKind = CodeOf(HolderKind::Stepped);
  for (size_t i = 0; i < d.size(); ++i) {
    r.arborD[i] = d[i];
    r.arborH[i] = 10;
  }
  return r;
}

// The first value of a tool is D and the second R. With D 1 and R 2, R exceeds D / 2 = 0.5 and the
// corner centre lies at 0.5 - 2 = -1.5, so both doubts arise. Equality raises none: R 5 with D 10
// passes, and so does a neck of 20 with a cutting length of 20.
TEST(Plausibility, ToolDoubtsFollowTheKindAndTheFilesStageRule) {
  struct Case {
    const char* what;
    ToolRecord tool;
    // The vectors are compared whole, so the order of the doubts counts. A stage index starts at
    // 0, while the question put to the user counts stages from 1.
    std::vector<Doubt> doubts;
  };
  // Tool and shank are both 10 wide, so a first stage of 8 is narrower than either.
  const ToolRecord projected =
      WithLength(Tool(kKindFla, {10, 0, 0, 0, 0, 0, 20, 0}), LengthForm::Projection, 60, 10);
  // The kind decides which rules apply: R -6 is marked on BUL but not on CUT, and R 6 with D 10 on
  // RAD but not on OVA. For holders, 30, 20, 40 loses index 1 because 20 is below 30, and index 2
  // because it follows a lost stage, although 40 is wider than both.
  const Case cases[] = {
      {"CUT with R beyond D / 2", Tool(kKindCut, {1, 2, 0, -1.5f, 0, 0, 20, 0}),
       {{K::RadiusBeyondHalfDiameter}, {K::CornerCentreOutside}}},
      {"CUT with R of D / 2", Tool(kKindCut, {10, 5, 0, 0, 0, 0, 20, 0}), {}},
      {"CUT's concave corner", Tool(kKindCut, {10, -6, 0, 6, 0, 0, 20, 0}), {}},
      {"BUL's concave corner beyond D / 2", Tool(kKindBul, {10, -6, 0, 0, 0, 0, 20, 0}),
       {{K::RadiusBeyondHalfDiameter}, {K::CornerCentreOutside}}},
      {"RAD", Tool(kKindRad, {10, 6, 0, 0, 0, 0, 0, 3}), {{K::RadiusBeyondHalfDiameter}}},
      {"OVA's half-axis is no corner radius", Tool(kKindOva, {10, 6, 0, 0, 0, 0, 20, 5}), {}},
      {"a ball's radius is derived", Tool(kKindBal, {10, 9, 0, 0, 0, 0, 20, 0}), {}},
      {"a neck shorter than the cutting length",
       WithLength(Tool(kKindBal, {6, 3, 0, 3, 0, 0, 20, 0}), LengthForm::OneTaper, 10, 6),
       {{K::NeckShorterThanCutting}}},
      {"a neck as long as the cutting length",
       WithLength(Tool(kKindBal, {6, 3, 0, 3, 0, 0, 20, 0}), LengthForm::OneTaper, 20, 6), {}},
      {"two tapers have no neck",
       WithLength(Tool(kKindBal, {6, 3, 0, 3, 0, 0, 20, 0}), LengthForm::TwoTapers, 0, 6), {}},
      {"T-T's L is no cutting length",
       WithLength(Tool(kKindTt, {6, 1, 0, 0, 2, 0, 20, 10}), LengthForm::OneTaper, 5, 6), {}},
      {"a first stage narrower than the shank",
       WithHolder(WithLength(Tool(kKindFla, {10, 0, 0, 0, 0, 0, 20, 0}), LengthForm::OneTaper,
                             30, 12),
                  {11, 30}),
       {{K::FirstStageNarrowerThanShank, 0}}},
      {"a first stage narrower than the tool itself", WithHolder(projected, {8, 30}),
       {{K::FirstStageNarrowerThanShank, 0}}},
      {"stages after a narrower one", WithHolder(projected, {30, 20, 40}),
       {{K::StageNotKept, 1}, {K::StageNotKept, 2}}},
      {"no holder keeps no stages", [&] {
         // WithHolder sets a stepped kind, so the kind is cleared after it. The falling diameters
         // stay in the record and must count for nothing.
         ToolRecord r = WithHolder(projected, {30, 20});
         r.arborKind = 0;
         return r;
       }(),
       {}},
      {"an empty slot", ToolRecord{}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ToolDoubts(c.tool), c.doubts) << c.what;

  // An inclined batch holder follows the same rule: 30 after 40 loses index 1.
  BatchArbor batch{CodeOf(HolderKind::Inclined), {40, 30}, {10, 10}, {}};
  EXPECT_EQ(BatchArborDoubts(batch), (std::vector<Doubt>{{K::StageNotKept, 1}}));
  batch.kind = 0;
  EXPECT_TRUE(BatchArborDoubts(batch).empty());
}

// ---- the editor ------------------------------------------------------------------------------

class DoubtTest : public EditorTest {
 protected:
  // Takes the expected wording from DoubtText, so the tests fix which doubt marks which box and
  // not how it is worded. Kinds that concern no stage use the default -1.
  static std::string Text(DoubtKind kind, int stage = -1) {
    return DoubtText({kind, stage}, nullptr);
  }
  // The boxes that carry a mark, as name=warning.
  Texts Marked() {
    // The result follows the order of NumericBoxes, so expected lists must name their boxes in
    // that order.
    Texts out;
    for (TextControl* box : form().NumericBoxes()) {
      if (!box->warning.empty()) out.push_back(box->state.name + "=" + box->warning);
    }
    return out;
  }
  // Makes a new table each time, so a second call in one test carries over no stages or edits. The
  // first stages used here are wider than the shank of 10 and raise no doubt themselves.
  void OpenHolder(std::vector<float> d) {
    ToolRecord r = WithHolder(
        WithLength(Tool(kKindFla, {10, 0, 0, 0, 0, 0, 20, 0}), LengthForm::Projection, 60, 10),
        std::move(d));
    MakeEmptyTable(state_.table, 10);
    slot(0) = r;
    Open(0);
  }
};

TEST_F(DoubtTest, TheEditorMarksTheBoxOfEachDoubtAndStoresAllTheSame) {
  struct Case {
    const char* what;
    ToolRecord tool;
    // Typed in this order after the load, with the marks read after the last entry. R 0.5 with D 1
    // equals D / 2, so that case loses both marks it was loaded with; a neck of 12 is below the
    // cutting length of 20, and a first stage of 9 below the shank of 10.
    std::vector<std::pair<const char*, const char*>> typed;
    Texts marked;
  };
  const Case cases[] = {
      {"R beyond D / 2 and the centre outside",
       Tool(kKindCut, {10, 1, 0, 0, 0, 0, 20, 0}),
       {{"Para(0)", "1"}, {"Para(1)", "2"}},
       {"Para(1)=" + Text(K::RadiusBeyondHalfDiameter), "Para(3)=" + Text(K::CornerCentreOutside)}},
      {"the bull nose's centre is F",
       Tool(kKindBul, {10, 1, 0, 0, 0, 0, 20, 0}),
       {{"Para(1)", "7"}},
       {"Para(1)=" + Text(K::RadiusBeyondHalfDiameter), "Para(2)=" + Text(K::CornerCentreOutside)}},
      {"typed back to a real tool",
       Tool(kKindCut, {1, 2, 0, 0, 0, 0, 20, 0}),
       {{"Para(1)", "0.5"}},
       {}},
      {"the neck",
       WithLength(Tool(kKindFla, {10, 0, 0, 0, 0, 0, 20, 0}), LengthForm::OneTaper, 30, 10),
       {{"ShN", "12"}},
       {"ShN=" + Text(K::NeckShorterThanCutting)}},
      {"the first stage",
       WithHolder(
           WithLength(Tool(kKindFla, {10, 0, 0, 0, 0, 0, 20, 0}), LengthForm::Projection, 60, 10),
           {20, 30}),
       {{"ArbD(0)", "9"}},
       {"ArbD(0)=" + Text(K::FirstStageNarrowerThanShank, 0)}},
  };
  for (const Case& c : cases) {
    // The OK of the case before has stored its edits, so each case gets a new table.
    MakeEmptyTable(state_.table, 10);
    slot(0) = c.tool;
    Open(0);
    for (const auto& [box, text] : c.typed) Type(box, text);
    EXPECT_EQ(Marked(), c.marked) << c.what;
    // Never a refusal: OK stores and closes without a word.
    form().UserClick("OKB");
    EXPECT_FALSE(form().visible()) << c.what;
    EXPECT_EQ(platform_.messages.shown.size(), 0u) << c.what;
  }
  // The CUT of the issue: E shows where the centre lies.
  slot(0) = Tool(kKindCut, {1, 2, 0, 0, 0, 0, 20, 0});
  Open(0);
  // The record holds 0 in this place; the box shows the derived D / 2 - R = 0.5 - 2.
  EXPECT_EQ(form().Para[3].text(), "-1.5");
  EXPECT_EQ(Marked().size(), 2u);
}

TEST_F(DoubtTest, AStageTheFileWillNotKeepIsGreyWithItsReasonAndNotDrawn) {
  OpenHolder({30, 40, 50});
  // Read before the edit, to check later that the ordinary tip returns once the stage is no longer
  // marked.
  const std::string tip2 = form().ArbD[1].state.toolTip;
  Type("ArbD(1)", "20");  // stage 2 now narrower than stage 1: stages 2 and 3 go
  // The flags go by visible row, and unscrolled row i shows stage index i. The third stage's 50 is
  // wider than 30 but goes with the one before it.
  EXPECT_EQ(form().stageLost, (std::array<bool, kHolderRows>{false, true, true, false}));
  EXPECT_EQ(form().ArbD[1].state.toolTip, Text(K::StageNotKept, 1));
  EXPECT_EQ(form().ArbH[2].state.toolTip, Text(K::StageNotKept, 2));
  EXPECT_EQ(Marked(),
            (Texts{"ArbD(1)=" + Text(K::StageNotKept, 1), "ArbD(2)=" + Text(K::StageNotKept, 2)}));
  // The rows scroll: the marks go with their stages.
  form().UserScroll(1);
  // Row 0 now shows the second stage, so the two lost stages sit in rows 0 and 1.
  EXPECT_EQ(form().stageLost, (std::array<bool, kHolderRows>{true, true, false, false}));
  form().UserScroll(0);

  // Drawn as the file keeps it: the same as the holder without the stages it drops.
  const DisplayList drawn = view_.list();
  // The earlier drawing was copied into drawn first, since this call opens another holder in the
  // same view.
  OpenHolder({30});
  EXPECT_EQ(view_.list(), drawn);
  EXPECT_EQ(form().ArbD[1].state.toolTip, tip2);
  EXPECT_EQ(form().stageLost, (std::array<bool, kHolderRows>{}));

  // A height below 0 ends the holder as well.
  OpenHolder({30, 40, 50});
  Type("ArbH(1)", "\b");
  // The diameters 30, 40, 50 still rise, so the height alone loses the second stage, and the third
  // follows it.
  form().UserEdit("ArbH(1)", "-1");
  EXPECT_EQ(form().stageLost, (std::array<bool, kHolderRows>{false, true, true, false}));
}

TEST_F(DoubtTest, AStoreThatLosesStagesAsksOnceNamingThem) {
  OpenHolder({30, 40, 50, 60, 70, 80, 90});
  // Scrolled by 5, row 0 shows stage 6, so ArbD(0) below edits arborD[5], loaded as 80.
  form().UserScroll(5);
  Type("ArbD(0)", "65");  // stage 6 below stage 5's 70: stages 6 and 7 go
  form().UserScroll(0);
  // No: nothing stored, back to the first stage lost, scrolled into the rows.
  platform_.messages.Answer(MsgResult::No);
  window_.focus.clear();
  form().UserClick("OKB");
  ASSERT_EQ(platform_.messages.shown.size(), 1u);
  const ShownMessage& asked = platform_.messages.shown[0];
  EXPECT_NE(asked.text.find("stages 6, 7:"), std::string::npos) << asked.text;
  EXPECT_EQ(asked.icon, MsgIcon::Question);
  EXPECT_EQ(asked.buttons, MsgButtons::YesNo);
  EXPECT_TRUE(form().visible());
  EXPECT_EQ(slot(0).arborD[5], 80);
  // The rows stood at 0 before the OK, so 5 proves the scroll to stage 6, which then lies in row 0
  // and takes the focus.
  EXPECT_EQ(form().VS1.value(), 5);
  EXPECT_EQ(window_.focus, Texts{"ArbD(0)"});
  // Yes: stored as the boxes hold it; the same loss let go once is not asked about again.
  platform_.messages.Answer(MsgResult::Yes);
  // keepB asks and stores as OKB does, and the Yes given here also covers the OKB after it.
  form().UserClick("keepB");
  EXPECT_EQ(slot(0).arborD[5], 65);
  form().UserClick("OKB");
  // One question for the No and one for the Yes; the last OK added none.
  EXPECT_EQ(platform_.messages.shown.size(), 2u);
  EXPECT_FALSE(form().visible());

  // The batch holder asks the same.
  state_.table.batchArborKind = CodeOf(HolderKind::Stepped);
  state_.table.batchArborD = {40, 50};
  state_.table.batchArborH = {10, 10};
  // The load fills the boxes from the table, so the batch values are set before it.
  form().LoadMagazine(0);
  form().ShowEditor();
  Type("ArbD(1)", "30");
  EXPECT_EQ(form().stageLost, (std::array<bool, kHolderRows>{false, true, false, false}));
  platform_.messages.Answer(MsgResult::No);
  form().UserClick("keepB");
  EXPECT_EQ(state_.table.batchArborD[1], 50);
  platform_.messages.Answer(MsgResult::Yes);
  // A No lets nothing go, so the same loss is asked about again, which makes four questions in
  // all.
  form().UserClick("keepB");
  EXPECT_EQ(state_.table.batchArborD[1], 30);
  EXPECT_EQ(platform_.messages.shown.size(), 4u);
}

}  // namespace
}  // namespace pelkano::test
