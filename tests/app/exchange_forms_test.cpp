// The forms of the import's preview, the export's format and the compare, on plans and lines made
// here: what each row shows, which ticks can be set, what the replace choice does, and the
// options an export takes from its form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/exchange_forms.h"
#include "app/list_commands.h"
#include "support/list_test_texts.h"
#include "support/temp_dir.h"

namespace pelkano {
namespace {

using exchange::PlanStatus;
using Strings = std::vector<std::string>;

// Sets kind, diameter and name only; the other fields keep the defaults of ToolRecord.
ToolRecord Tool(int16_t kind, float d, const char* name) {
  ToolRecord r;
  r.kind = kind;
  r.diameter = d;
  r.name = name;
  return r;
}

// Holds what an ImportForm is built from. A test either calls Make for the five-row plan or fills
// source_ and plan_ itself and builds its own form.
class ImportFormTest : public ::testing::Test {
 protected:
  // The texts are loaded before the kind texts are derived from them, and the table is allocated
  // before a record is written into it. Slot 4 is occupied by "old", which is the place the
  // Conflict entry of Make aims at.
  void SetUp() override {
    state_.texts = test::ListTestTexts();
    state_.kindTexts = LoadStringTables(state_.texts);
    state_.table.AllocToolTable(10);
    state_.table.records[4] = Tool(kKindFla, 12, "old");
  }

  // One source tool and one plan entry per status, in the order New, Changed, Unchanged,
  // Conflict, Skipped.
  ImportForm& Make() {
    // Slots count from 0 and the magazine column from 1, so slot 1 shows as "2". The skipped tool
    // has slot -1, which stands for no place.
    const struct {
      PlanStatus status;
      int slot;
      ToolRecord record;
    } entries[] = {
        {PlanStatus::New, 1, Tool(kKindBal, 6, "ball")},
        {PlanStatus::Changed, 2, Tool(kKindFla, 8, "flat")},
        {PlanStatus::Unchanged, 3, Tool(kKindFla, 10, "same")},
        {PlanStatus::Conflict, 4, Tool(kKindFla, 16, "other")},
        {PlanStatus::Skipped, -1, ToolRecord{}},
    };
    // Source tools, plan entries and plan records are appended in step, so that i is the index of
    // the same tool in all three lists.
    int i = 0;
    for (const auto& e : entries) {
      exchange::SourceTool tool;
      tool.number = e.slot + 1;
      tool.sourceName = "src" + std::to_string(i);
      tool.record = e.record;
      source_.tools.push_back(tool);
      exchange::PlanEntry entry;
      entry.status = e.status;
      entry.sourceIndex = i;
      entry.slot = e.slot;
      // Matches the ticks the form is expected to start with: a conflict or a skipped tool is not
      // applied until something changes that.
      entry.apply = e.status != PlanStatus::Conflict && e.status != PlanStatus::Skipped;
      plan_.entries.push_back(entry);
      plan_.records.push_back(e.record);
      ++i;
    }
    // The notes go in before the form is built. Tool 1 gets a change, things not carried and an
    // approximation, so that its row shows the order of all three kinds of note.
    source_.tools[1].notCarried = {"flutes 4", "vendor Acme"};
    source_.tools[1].approximated = {"D 0.3 in -> 7.62 mm"};
    source_.tools[4].skipped = "not importable: shape dovetail";
    plan_.entries[1].changes = {"D 6 -> 8"};
    plan_.entries[0].placement = {"no number; placed at 2"};
    // The fixture owns the form, and the returned reference lasts as long as form_ holds it. Make
    // is meant for one call per test: a second would append five more tools and entries to the
    // same lists.
    form_ = std::make_unique<ImportForm>(state_, "lib.csv", source_, plan_);
    return *form_;
  }

  // What the boxes show, row by row. Compare with Applied, which reads the plan the form hands
  // out; the tests check both because a box and its effect could drift apart.
  std::vector<bool> Ticks() const {
    std::vector<bool> t;
    for (size_t i = 0; i < form_->RowCount(); ++i) t.push_back(form_->Tick(i).checked());
    return t;
  }
  std::vector<bool> Applied() const {
    std::vector<bool> t;
    for (const exchange::PlanEntry& e : form_->TickedPlan().entries) t.push_back(e.apply);
    return t;
  }

  AppState state_;
  exchange::SourceTools source_;
  exchange::ImportPlan plan_;
  // Declared last and so destroyed first, while the state, source and plan it was built from still
  // exist.
  std::unique_ptr<ImportForm> form_;
};

TEST_F(ImportFormTest, RowsShowStatusPlaceToolAndWhatDoesNotComeAlong) {
  ImportForm& f = Make();
  ASSERT_EQ(f.RowCount(), 5u);
  EXPECT_EQ(f.window.caption, "Import of lib.csv");
  const struct {
    size_t row;
    const char* status;
    const char* magazine;
    const char* kind;
    const char* name;
    Strings notes;
  } cases[] = {
      {0, "New", "2", "BAL", "ball", {"no number; placed at 2"}},
      {1,
       "Changed",
       "3",
       "FLA",
       "flat",
       {"D 6 -> 8", "not carried: flutes 4, vendor Acme", "approximated: D 0.3 in -> 7.62 mm"}},
      {2, "Unchanged", "4", "FLA", "same", {}},
      {3, "Conflict", "5", "FLA", "other", {}},
      // A tool left out has no place; the source's name says which it was.
      {4, "Skipped", "", "", "src4", {"not importable: shape dovetail"}},
  };
  for (const auto& c : cases) {
    const ImportRowText& r = f.Row(c.row);
    EXPECT_EQ(r.status, c.status) << c.row;
    EXPECT_EQ(r.magazine, c.magazine) << c.row;
    // Only the three-letter code at the start is compared, which leaves the rest of the kind's
    // wording free. The skipped row's empty text passes too, as substr(0, 3) of an empty string is
    // empty.
    EXPECT_EQ(r.kind.substr(0, 3), c.kind) << c.row;
    EXPECT_EQ(r.name, c.name) << c.row;
    EXPECT_EQ(r.notes, c.notes) << c.row;
  }
  // Looks for the digit alone, so the test does not depend on how the diameter is formatted.
  EXPECT_EQ(f.Row(1).diameter.find('8') != std::string::npos, true) << f.Row(1).diameter;
  EXPECT_EQ(f.Summary.state.caption, "1 new, 1 changed, 1 unchanged, 1 conflicts, 1 skipped");
}

// One form goes through the whole sequence, so each click builds on the state left by those before
// it.
TEST_F(ImportFormTest, ConflictsComeInOnlyWithReplace) {
  ImportForm& f = Make();
  EXPECT_EQ(Ticks(), (std::vector<bool>{true, true, true, false, false}));
  EXPECT_FALSE(f.Tick(3).state.enabled);
  EXPECT_FALSE(f.Tick(4).state.enabled);
  EXPECT_TRUE(f.Replace.state.enabled);
  // A click on a tick that cannot be set does nothing.
  f.UserClick("Tick(3)");
  EXPECT_EQ(Applied(), (std::vector<bool>{true, true, true, false, false}));

  f.UserClick("Replace");
  EXPECT_EQ(Ticks(), (std::vector<bool>{true, true, true, true, false}));
  EXPECT_TRUE(f.Tick(3).state.enabled);
  EXPECT_EQ(Applied(), (std::vector<bool>{true, true, true, true, false}));
  // The user may still leave one conflict as it is.
  f.UserClick("Tick(3)");
  EXPECT_EQ(Applied(), (std::vector<bool>{true, true, true, false, false}));
  // Ticks the conflict again, so that its box is set when Replace is taken back and the next
  // checks prove that the box is overruled.
  f.UserClick("Tick(3)");
  // Replace taken back: no conflict goes in, whatever its box said.
  f.UserClick("Replace");
  EXPECT_EQ(Ticks(), (std::vector<bool>{true, true, true, false, false}));
  EXPECT_EQ(Applied(), (std::vector<bool>{true, true, true, false, false}));
  // A skipped tool never goes in.
  f.UserClick("Tick(4)");
  EXPECT_FALSE(f.TickedPlan().entries[4].apply);
}

TEST_F(ImportFormTest, UntickedToolsStayOutAndTheButtonsReachTheCommands) {
  ImportForm& f = Make();
  f.UserClick("Tick(0)");
  f.UserClick("Tick(2)");
  // Only the Changed tool is left: rows 0 and 2 were unticked by hand, and rows 3 and 4 never had
  // a tick.
  EXPECT_EQ(Applied(), (std::vector<bool>{false, true, false, false, false}));
  // The plan's slots and records are kept as planned.
  EXPECT_EQ(f.TickedPlan().entries[1].slot, 2);
  EXPECT_EQ(f.TickedPlan().records[1].diameter, 8);
  int ok = 0;
  int cancel = 0;
  f.onOk = [&ok] { ++ok; };
  f.onCancel = [&cancel] { ++cancel; };
  f.UserClick("OK");
  f.UserClick("Cancel");
  f.CloseBox();
  EXPECT_EQ(ok, 1);
  // Closing the window counts as Cancel, hence two calls from one click and one CloseBox.
  EXPECT_EQ(cancel, 2);
}

TEST_F(ImportFormTest, WithoutConflictsReplaceIsOfNoUse) {
  exchange::SourceTool tool;
  tool.record = Tool(kKindFla, 3, "three");
  source_.tools = {tool};
  source_.warnings = {"unknown column colour", "unknown column flutes"};
  // The single entry keeps its default status, which the form must not take for a conflict.
  plan_.entries = {exchange::PlanEntry{}};
  plan_.entries[0].slot = 0;
  plan_.records = {tool.record};
  ImportForm f(state_, "x.csv", source_, plan_);
  EXPECT_FALSE(f.Replace.state.enabled);
  EXPECT_TRUE(f.Warnings.state.visible);
  EXPECT_EQ(f.Warnings.state.caption, "unknown column colour\nunknown column flutes");
}

TEST(ExportForm, TheLinuxCncChoicesBelongToItsFormatAlone) {
  const MessageTables texts = test::ListTestTexts();
  ExportForm f(texts);
  ASSERT_EQ(f.Format.entries().size(), kExportFormats.size());
  EXPECT_EQ(f.Format.index(), 0);
  const struct {
    int index;
    exchange::Format format;
    bool choices;
  } cases[] = {
      {0, exchange::Format::Json, false},    {1, exchange::Format::Csv, false},
      {2, exchange::Format::LinuxCnc, true}, {3, exchange::Format::FreeCad, false},
      {4, exchange::Format::Fusion, false},
  };
  f.UserClick("NoZ");
  // NoZ is clicked while disabled as well. Had that click counted, the later one under LinuxCNC
  // would clear the box again and the withZ check there would fail.
  f.UserClick("Inch");  // disabled for JSON: nothing
  EXPECT_FALSE(f.Inch.checked());
  for (const auto& c : cases) {
    f.UserPick("Format", c.index);
    EXPECT_EQ(f.format(), c.format) << c.index;
    EXPECT_EQ(f.NoZ.state.enabled, c.choices) << c.index;
    EXPECT_EQ(f.Inch.state.enabled, c.choices) << c.index;
    if (c.choices) {
      f.UserClick("NoZ");
      f.UserClick("Inch");
      EXPECT_FALSE(f.options().withZ);
      EXPECT_EQ(f.options().units, exchange::Units::Inch);
      // Leaves both boxes checked and moves to another format, to show that options() goes by the
      // format and not by the boxes alone. The loop then picks its next format from here.
      f.UserPick("Format", 4);
      // Checked but of another format: the defaults.
      EXPECT_TRUE(f.options().withZ);
      EXPECT_EQ(f.options().units, exchange::Units::Millimetre);
    }
  }
}

TEST(CompareForm, SaysHowManyDifferAndNamesTheTableItself) {
  const MessageTables texts = test::ListTestTexts();
  // The first number of a difference is its magazine; 0 marks a difference of the table itself and
  // shows as "Table".
  CompareForm f(texts, "b.TTL", {{0, "start magazine 1 -> 2"}, {12, "D 6 -> 8"}});
  EXPECT_EQ(f.window.caption, "Compare with b.TTL");
  EXPECT_EQ(f.Summary.state.caption, "2 differences");
  EXPECT_EQ(f.MagazineText(0), "Table");
  EXPECT_EQ(f.MagazineText(1), "12");
  CompareForm equal(texts, "b.TTL", {});
  EXPECT_EQ(equal.Summary.state.caption, "The two tables are equal.");
  int closed = 0;
  equal.onClose = [&closed] { ++closed; };
  equal.CloseBox();
  EXPECT_EQ(closed, 1);
}

TEST(ExchangeTexts, TheShippedFilesWordEveryTextAndTheEnglishOneIsTheProgramsOwn) {
  // An empty table makes ImportText and CompareText fall back to their built-in wording, the
  // reference for the English file.
  const MessageTables none;
  MessageTables english;
  MessageTables japanese;
  ASSERT_EQ(LoadMsgFile(test::DataDir() + "Pelkano.msg", english), 0);
  ASSERT_EQ(LoadMsgFile(test::DataDir() + "Pelkano_ja.msg", japanese), 0);
  // Counts the texts compared, since keys without a built-in text are skipped and a loop that
  // skipped them all would otherwise pass.
  int seen = 0;
  for (int n = 0; n < 100; ++n) {
    const std::string key = "Text" + std::to_string(n);
    for (const auto text : {&ImportText, &CompareText}) {
      const std::string builtIn = text(none, key);
      if (builtIn.empty()) continue;
      ++seen;
      SCOPED_TRACE(key);
      EXPECT_EQ(text(english, key), builtIn);
      // The Japanese file is asked directly, because going through ImportText or CompareText would
      // hide a lacking entry behind the built-in text.
      EXPECT_FALSE(japanese.GetMsg(text == &ImportText ? "frmImport" : "frmCompare", key).empty());
    }
  }
  EXPECT_GT(seen, 0);
  for (const char* key : {"Text70", "Text71", "Text72"})
    EXPECT_EQ(english.GetMsg("frmList", key), EnglishListText(key)) << key;
}

TEST(ExchangeTexts, TheTextFileComesFirstAndMarksAreFilledWhole) {
  MessageTables texts;
  texts.Load(DecodeLines("[FRMIMPORT]\r\nText9=Go\r\n[FRMCOMPARE]\r\nText3=Shut\r\n"));
  EXPECT_EQ(ImportText(texts, "Text9"), "Go");
  // Text10 is not in the loaded lines, so the built-in wording answers; Text99 has none either and
  // gives an empty text.
  EXPECT_EQ(ImportText(texts, "Text10"), "Cancel");
  EXPECT_EQ(CompareText(texts, "Text3"), "Shut");
  EXPECT_EQ(CompareText(texts, "Text99"), "");
  // Twelve values are needed to show that %12 is read as one mark, giving "l", and not as %1
  // followed by a 2, which would give "a2".
  EXPECT_EQ(
      FillIn("%1 and %12 of %2", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"}),
      "a and l of b");
  // A value holding a mark is not filled again; a mark without a value stays.
  EXPECT_EQ(FillIn("%1 %2", {"%2", "x"}), "%2 x");
  // The two cases catch opposite mistakes: replacing mark by mark upwards would turn the first
  // into "x x", and downwards would turn this one into "a a".
  EXPECT_EQ(FillIn("%1 %2", {"a", "%1"}), "a %1");
  // Marks count from 1, so %0 has no value; %3 lies beyond the single value given, and a percent
  // sign without a number is plain text.
  EXPECT_EQ(FillIn("%0 %3 100%", {"a"}), "%0 %3 100%");
}

}  // namespace
}  // namespace pelkano
