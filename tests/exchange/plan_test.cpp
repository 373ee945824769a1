// Where imported tools go, what the plan says of them, the one history step that applies them,
// the unit conversion's report and the compare of two tables.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "exchange/exchange.h"
#include "exchange_fixture.h"

namespace pelkano::exchange {
namespace {

using test::EmptyTable;
using test::Tool;

// The name is copied to sourceName before the record is moved; the other way round it would be
// read from a moved-from string. The carried list stays empty, which the plan takes as all fields
// given.
SourceTool Source(std::optional<int> number, ToolRecord r) {
  SourceTool t;
  t.number = number;
  t.sourceName = r.name;
  t.record = std::move(r);
  return t;
}

// Ends each line with a newline, so that one string comparison covers the text, the number and the
// order of the lines. No lines give an empty string.
std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

TEST(PlanImport, PlacesByNumberAtAndRenumber) {
  struct Case {
    const char* what;
    std::vector<std::optional<int>> numbers;
    std::vector<int> occupied;  // magazine numbers holding a tool already
    std::optional<int> at;
    bool renumber;
    std::vector<int> magazines;  // where each goes, 0 for skipped
    const char* note;            // a placement note expected among the lines
  };
  // With --at the lowest number moves to the given place and the others keep their distance: 3, 5,
  // 4 at 6 become 6, 8, 7. A second 4 goes to the next empty slot after the last one placed, which
  // is 6 because 5 is occupied, and the third to 7. Renumbering ignores the source's numbers and
  // fills empty slots in order: from 5 with 6 occupied, two tools go to 5 and 7.
  const Case cases[] = {
      {"numbers kept", {3, 1, 7}, {}, {}, false, {3, 1, 7}, ""},
      {"--at keeps the layout", {3, 5, 4}, {}, 6, false, {6, 8, 7}, ""},
      {"the same number twice goes on after the last placed",
       {4, 4, 4},
       {5},
       {},
       false,
       {4, 6, 7},
       "number 4 taken by an earlier tool: placed at 6"},
      {"no number", {2, std::nullopt}, {3}, {}, false, {2, 4}, "no number: placed at 4"},
      {"no number first takes the first empty slot",
       {std::nullopt, 9},
       {1},
       {},
       false,
       {2, 9},
       "no number: placed at 2"},
      {"outside the table",
       {0, 11, 2},
       {},
       {},
       false,
       {0, 0, 2},
       "magazine 11 outside the table (1 to 10)"},
      {"--at beyond the table", {1, 2}, {}, 10, false, {10, 0}, "magazine 11 outside"},
      {"renumber from the first empty slot", {7, 7, 1}, {1, 3}, {}, true, {2, 4, 5}, ""},
      {"renumber from --at", {7, 7}, {6}, 5, true, {5, 7}, ""},
      {"renumber runs out",
       {1, 1, 1},
       {1, 2, 3, 4, 5, 6, 7, 8},
       {},
       true,
       {9, 10, 0},
       "no empty slot left"},
  };
  for (const Case& c : cases) {
    ToolTable table = EmptyTable(10);
    // The tools already there are flat and the imported ones ball, so no import can pass for the
    // tool it meets.
    for (int m : c.occupied) table.records[size_t(m - 1)] = Tool(kKindFla, 99, "there");
    SourceTools source;
    // The diameters 1, 2, 3 keep source tools with the same number from being alike.
    for (size_t i = 0; i < c.numbers.size(); ++i)
      source.tools.push_back(Source(c.numbers[i], Tool(kKindBal, float(i + 1), "t")));
    PlanOptions o;
    o.at = c.at;
    o.renumber = c.renumber;
    const ImportPlan plan = PlanImport(table, source, o);
    ASSERT_EQ(plan.entries.size(), c.numbers.size()) << c.what;
    std::string lines;
    for (size_t i = 0; i < plan.entries.size(); ++i) {
      const PlanEntry& e = plan.entries[i];
      // A skipped tool has slot -1, which the added 1 turns into the 0 of the table of cases.
      EXPECT_EQ(e.slot + 1, c.magazines[i]) << c.what << ", tool " << i;
      EXPECT_EQ(e.status == PlanStatus::Skipped, c.magazines[i] == 0) << c.what << ", tool " << i;
      lines += Joined(PlanLines(plan, source, i));
    }
    // An empty note is found at position 0, so cases without a note pass here whatever the lines
    // say.
    EXPECT_NE(lines.find(c.note), std::string::npos) << c.what << "\n" << lines;
  }
}

TEST(PlanImport, StatusOfEachSlotAndItsLine) {
  ToolTable table = EmptyTable(10);
  table.records[2] = Tool(kKindFla, 6, "a");
  table.records[2].comments = {"# kept with the tool"};
  table.records[3] = Tool(kKindBal, 4, "same");
  table.records[4] = Tool(kKindFla, 10, "other");
  SourceTools source;
  source.tools.push_back(Source(12, Tool(kKindBal, 6, "new ball")));
  // Replaces the 12 given above; the plan goes by this number, as its line "NEW 1" shows.
  source.tools.back().number = 1;
  ToolRecord changed = Tool(kKindFla, 8, "b");
  // The fixture makes the cut length twice the diameter, so D 8 would bring 16. With 12, the value
  // of the D 6 tool in the slot, only the diameter and the name differ.
  changed.cutLength = 12;  // as before
  source.tools.push_back(Source(3, changed));
  source.tools.push_back(Source(4, Tool(kKindBal, 4, "same")));
  source.tools.push_back(Source(5, Tool(kKindBal, 6, "ball")));
  // The skipped tool has number 6, but its line gives the name only, since it goes to no magazine.
  SourceTool skipped = Source(6, Tool(kKindEmpty, 0, "chamfer"));
  skipped.skipped = "not importable: shape chamfer";
  skipped.notCarried = {"flutes 4"};
  source.tools.push_back(skipped);
  source.tools[0].notCarried = {"flutes 2", "vendor Acme"};
  source.tools[0].approximated = {"D 0.2362 in -> 5.99948 mm"};

  struct Expect {
    PlanStatus status;
    bool apply;
    const char* lines;
  };
  // The tool for slot 3 has the kind already there and counts as a change, applied by default. The
  // one for slot 5 would turn FLA into BAL and counts as a conflict, which waits for replace.
  // Lines for what is not carried come before those for approximated values.
  const Expect plain[] = {
      {PlanStatus::New, true,
       "NEW 1 BAL D6 \"new ball\"\n  not carried: flutes 2\n  not carried: vendor Acme\n"
       "  approximated: D 0.2362 in -> 5.99948 mm\n"},
      {PlanStatus::Changed, true, "CHANGED 3 D 6 -> 8, name \"a\" -> \"b\"\n"},
      {PlanStatus::Unchanged, false, "UNCHANGED 4\n"},
      {PlanStatus::Conflict, false,
       "CONFLICT 5 BAL D6 \"ball\": kind FLA -> BAL, D 10 -> 6, cutLength 20 -> 12, "
       "name \"other\" -> \"ball\"\n"},
      {PlanStatus::Skipped, false,
       "SKIPPED \"chamfer\": not importable: shape chamfer\n  not carried: flutes 4\n"},
  };
  for (const bool replace : {false, true}) {
    PlanOptions o;
    o.replace = replace;
    const ImportPlan plan = PlanImport(table, source, o);
    ASSERT_EQ(plan.entries.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
      EXPECT_EQ(plan.entries[i].status, plain[i].status) << i;
      // Replace turns on the conflict and nothing else: the unchanged and the skipped tool stay
      // off, and neither the statuses nor the lines differ between the two passes.
      const bool apply = plain[i].apply || (replace && plain[i].status == PlanStatus::Conflict);
      EXPECT_EQ(plan.entries[i].apply, apply) << i << " replace " << replace;
      EXPECT_EQ(Joined(PlanLines(plan, source, i)), plain[i].lines) << i;
    }
    // Counts the conflicts that will not be applied, so with replace it drops to 0 although the
    // status remains Conflict.
    EXPECT_EQ(plan.RefusedConflicts(), replace ? 0u : 1u);
    // An update keeps the comments that went with the slot's tool.
    EXPECT_EQ(plan.records[1].comments, table.records[2].comments);
  }
}

// Three slots start with the same flat tool and holder. Two get a source tool that lists the
// fields it carries, the third one without such a list.
TEST(PlanImport, AnUpdateChangesOnlyWhatTheSourceGives) {
  ToolTable table = EmptyTable(10);
  table.records[3] = Tool(kKindFla, 10, "flat");
  table.records[3].cutLength = 25;
  table.records[3].arborKind = 1;
  table.records[3].arborD = {20, 30, 40};
  table.records[3].arborH = {15, 25};
  table.records[4] = table.records[3];
  // This slot has a length form and a shank value of its own, to show what an update of the
  // projection length leaves alone.
  table.records[4].lengthKind = CodeOf(LengthForm::OneTaper);
  table.records[4].projLength = 40;
  table.records[4].shankN = 10;
  table.records[5] = table.records[3];
  ToolRecord given = test::Tool(kKindFla, 12, "flat 12");  // cut length 24, no holder
  given.lengthKind = CodeOf(LengthForm::Projection);
  given.projLength = 50;
  given.arborD[1] = 33;
  SourceTools source;
  for (int m : {4, 5}) {
    source.tools.push_back(Source(m, given));
    // The cut length is not listed, so the slot's 25 stays although the given record says 24. Of
    // the holder only arborD[1] changes, from 30 to 33, while its neighbours 20 and 40 stay.
    source.tools.back().carried = {"kind", "diameter", "name", "projLength", "arborD[1]"};
  }
  source.tools.push_back(Source(6, given));  // all fields given
  const ImportPlan plan = PlanImport(table, source, {});
  // lengthKind changes without being in the carried list: a projection length brings its form
  // along when the slot has none.
  EXPECT_EQ(Joined(PlanLines(plan, source, 0)),
            "CHANGED 4 D 10 -> 12, lengthKind 0 -> 1, projLength 0 -> 50, arborD[1] 30 -> 33, "
            "name \"flat\" -> \"flat 12\"\n");
  // A tool with its own length form keeps it.
  EXPECT_EQ(Joined(PlanLines(plan, source, 1)),
            "CHANGED 5 D 10 -> 12, projLength 40 -> 50, arborD[1] 30 -> 33, name \"flat\" -> "
            "\"flat 12\"\n");
  EXPECT_EQ(plan.records[1].shankN, 10);
  // Without a list the given record replaces the slot's completely, so the old holder and the cut
  // length of 25 are gone.
  EXPECT_EQ(plan.records[2], given);
}

TEST(PlanImport, NamesAsTheEditorStoresThem) {
  const TextEncoding cp932;  // the default: the code page
  TextEncoding latin1;
  latin1.kind = TextEncodingKind::Latin1;
  struct Case {
    std::string name;
    const TextEncoding* encoding;
    bool ownFormat;
    std::string stored;
    const char* note;
  };
  // The long name is cut at 20 characters and then trimmed: the twentieth is a space, which leaves
  // the 19 of "Flat end mill 12 mm". A source in the program's own format keeps the full name and
  // only gets a note. Characters are removed before the ends are trimmed, so the space they leave
  // at either end goes too, while the two spaces inside "bad  byte" stay. Trimming alone gives no
  // note.
  const Case cases[] = {
      {"Ball 6", &cp932, false, "Ball 6", nullptr},
      {"  end mill 6  ", &cp932, false, "end mill 6", nullptr},
      {"Flat end mill 12 mm long reach", &cp932, false, "Flat end mill 12 mm",
       "name shortened to 20 characters: \"Flat end mill 12 mm\""},
      {"Flat end mill 12 mm long reach", &cp932, true, "Flat end mill 12 mm long reach",
       "name longer than the editor's 20 characters: kept"},
      {"6\" \"drill\"\tx", &cp932, false, "6 drillx", "name: the quote and control characters"},
      {"\xe3\x83\x9c\xe3\x83\xbc\xe3\x83\xab 6", &cp932, false,
       "\xe3\x83\x9c\xe3\x83\xbc\xe3\x83\xab 6", nullptr},
      {"\xe3\x83\x9c\xe3\x83\xbc\xe3\x83\xab 6", &latin1, false, "6",
       "name: characters that Latin-1 cannot hold left out"},
      {"cutter \xf0\x9f\x94\xa7", &cp932, false, "cutter",
       "name: characters that CP932 cannot hold left out"},
      {"bad \xff byte", &cp932, false, "bad  byte", "name: bytes that are no UTF-8 left out"},
  };
  for (const Case& c : cases) {
    SourceTools source;
    source.ownFormat = c.ownFormat;
    source.tools.push_back(Source(1, Tool(kKindFla, 6, c.name)));
    PlanOptions o;
    // The options hold a pointer, so the encoding has to outlive the call to PlanImport.
    o.encoding = c.encoding;
    const ImportPlan plan = PlanImport(EmptyTable(5), source, o);
    EXPECT_EQ(plan.records[0].name, c.stored) << c.name;
    const std::string lines = Joined(PlanLines(plan, source, 0));
    if (c.note) {
      EXPECT_NE(lines.find(std::string("  note: ") + c.note), std::string::npos) << lines;
    } else {
      // Looks for the bare word, so a name in a case without a note must not contain "note"
      // itself.
      EXPECT_EQ(lines.find("note"), std::string::npos) << lines;
    }
  }
}

// The start magazine and the batch arbor are planned as one entry beside the tools, with a status
// and an apply flag of its own.
TEST(PlanImport, TableValuesTakenWhenTheTableHasNone) {
  SourceTools source;
  source.hasTableValues = true;
  source.iniMagazine = 5;
  source.batchArborKind = 1;
  source.batchArborD[0] = 30;
  source.batchArborH[0] = 40;
  for (const bool holdsOwn : {false, true}) {
    ToolTable table = EmptyTable(10);
    // One value of the table's own is enough to make the whole entry a conflict, though its batch
    // arbor is still unset.
    if (holdsOwn) table.iniMagazine = 2;
    for (const bool replace : {false, true}) {
      PlanOptions o;
      o.replace = replace;
      const ImportPlan plan = PlanImport(table, source, o);
      ASSERT_TRUE(plan.tableValues);
      EXPECT_EQ(plan.tableValues->status, holdsOwn ? PlanStatus::Conflict : PlanStatus::Changed);
      // A table without values takes the source's at once; one that holds its own needs replace.
      EXPECT_EQ(plan.tableValues->apply, !holdsOwn || replace);
      EXPECT_EQ(Joined(TableValuesLines(plan)),
                std::string(holdsOwn ? "CONFLICT table start magazine 2 -> 5"
                                     : "CHANGED table start magazine 0 -> 5") +
                    ", batch arbor kind 0 -> 1, batch arbor D[0] 0 -> 30, batch arbor H[0] 0 -> "
                    "40\n");
    }
  }
  ToolTable same = EmptyTable(3);
  same.iniMagazine = 5;
  same.batchArborKind = 1;
  same.batchArborD[0] = 30;
  same.batchArborH[0] = 40;
  // Values that already agree are neither a change nor a conflict.
  EXPECT_EQ(PlanImport(same, source, {}).tableValues->status, PlanStatus::Unchanged);
}

// The plan holds three tools, of which one is stored: the ball for slot 6. The tool for slot 4 is
// a conflict and off by default, and the one for slot 1 is switched off by hand.
TEST(ApplyImport, OneUndoStepOfTheTickedTools) {
  ToolTable table = EmptyTable(10);
  table.records[4] = Tool(kKindFla, 10, "other");
  const ToolTable before = table;
  SourceTools source;
  source.tools.push_back(Source(7, Tool(kKindBal, 6, "ball")));
  source.tools.push_back(Source(5, Tool(kKindBal, 8, "conflict")));
  source.tools.push_back(Source(2, Tool(kKindFla, 3, "flat")));
  source.hasTableValues = true;
  source.iniMagazine = 3;
  source.batchArborKind = 1;
  source.batchArborD[0] = 30;
  TableHistory history;
  ImportPlan plan = PlanImport(table, source, {});
  plan.entries[2].apply = false;  // unticked in the preview
  const std::vector<int> stored = ApplyImport(table, history, plan, "Import");
  // Slot indexes from 0, so the tool with number 7 is reported as 6.
  EXPECT_EQ(stored, (std::vector<int>{6}));
  EXPECT_EQ(table.records[6], plan.records[0]);
  EXPECT_EQ(table.records[4], before.records[4]);
  EXPECT_EQ(table.records[1].kind, kKindEmpty);
  EXPECT_EQ(table.batchArborKind, 1);
  EXPECT_EQ(table.iniMagazine, 0);  // the list's own, which no history step keeps
  // The tool and the batch arbor share one label, so a single undo has to take back both.
  EXPECT_EQ(history.UndoLabels(), (std::vector<std::string>{"Import"}));
  auto undone = history.Undo(table);
  ASSERT_TRUE(undone);
  // Undo names what it touched: the slot, and by a flag of its own the batch arbor.
  EXPECT_EQ(undone->slots, (std::vector<int>{6}));
  EXPECT_TRUE(undone->batchArbor);
  EXPECT_EQ(table.records, before.records);
  EXPECT_EQ(table.batchArborKind, 0);

  // Nothing ticked is no step.
  TableHistory none;
  for (auto& e : plan.entries) e.apply = false;
  // The table values have their own flag and have to be switched off as well. The undo above set
  // the batch arbor back, so it would otherwise be a change again.
  plan.tableValues->apply = false;
  EXPECT_TRUE(ApplyImport(table, none, plan, "Import").empty());
  EXPECT_FALSE(none.CanUndo());
}

// Converts to millimetres and stores a float, with a report only when the stored number reads
// differently from the one given.
TEST(StoreValue, ReportsWhatTheFloatChanges) {
  struct Case {
    double value;
    Units units;
    float stored;
    const char* report;  // nullptr: none
  };
  // 6.1 has no exact float, yet the float's shortest digits are 6.1 again, so nothing is reported;
  // 0.2501 in likewise gives 6.35254. A third of an inch has no such short form and is reported.
  // 1e39 is beyond the range of a float and becomes the largest finite one instead of infinity.
  // The last value has more digits than 0.1 as a double, but the float holds it exactly.
  const Case cases[] = {
      {6, Units::Millimetre, 6.0f, nullptr},
      {6.1, Units::Millimetre, 6.1f, nullptr},
      {0.25, Units::Inch, 6.35f, nullptr},
      {0.2501, Units::Inch, 6.35254f, nullptr},
      {1.0 / 3, Units::Inch, static_cast<float>(25.4 / 3), "D 0.333333333333333 in -> 8.46666"},
      {3.14159265358979, Units::Millimetre, 3.1415927f, "D 3.14159265358979 -> 3.1415927"},
      {1e39, Units::Millimetre, 3.4028235e38f,
       "D 1000000000000000000000000000000000000000 -> 3.4028235e+38"},
      {double(0.1f), Units::Millimetre, 0.1f, nullptr},  // a float as the dump gives it
  };
  for (const Case& c : cases) {
    SourceTool t;
    EXPECT_EQ(StoreValue(c.value, c.units, "D", t), c.stored) << c.value;
    if (c.report) {
      ASSERT_EQ(t.approximated.size(), 1u) << c.value;
      // Only the start of the report is compared, which leaves the last digits of 8.46666 open.
      EXPECT_EQ(t.approximated[0].rfind(c.report, 0), 0u) << t.approximated[0];
    } else {
      // The first entry is read only when the check fails, and then there is one.
      EXPECT_TRUE(t.approximated.empty()) << c.value << ": " << t.approximated[0];
    }
  }
}

TEST(DiffTables, OneLinePerMagazineThatDiffers) {
  ToolTable a = EmptyTable(20);
  ToolTable b = EmptyTable(20);
  a.records[11] = Tool(kKindFla, 6, "a");
  b.records[11] = Tool(kKindFla, 8, "a");
  // Sets the cut length that D 6 has in table A, so the line for magazine 12 shows the diameter
  // alone.
  b.records[11].cutLength = 12;
  b.records[6] = Tool(kKindBal, 6);
  a.records[2] = Tool(kKindBal, 6);
  a.records[3] = Tool(kKindBal, 6);
  // The two tools in this slot differ in nothing but the comment, which still has to count as a
  // difference.
  a.records[3].comments = {"# a"};
  b.records[3] = Tool(kKindBal, 6);
  a.records[4] = Tool(kKindBal, 5);
  b.records[4] = Tool(kKindBal, 5);
  b.records[4].arborKind = 1;
  b.records[4].arborD[1] = 25;
  b.iniMagazine = 4;
  b.batchArborKind = 2;
  b.batchArborD[0] = 30;
  const std::vector<DiffLine> lines = DiffTables(a, b);
  std::string text;
  // Lines about the table itself have magazine 0 and come first; the others follow by magazine
  // number, not in the order the slots were filled above.
  for (const DiffLine& l : lines) text += std::to_string(l.magazine) + ": " + l.text + "\n";
  EXPECT_EQ(text,
            "0: start magazine: 0 -> 4\n"
            "0: batch arbor: kind 0 -> 2, D[0] 0 -> 30\n"
            "3: only in A\n"
            "4: comments\n"
            "5: arborKind 0 -> 1, arborD[1] 0 -> 25\n"
            "7: only in B\n"
            "12: D 6 -> 8\n");
  // Equal slots give no line, so a table compared with itself gives an empty list.
  EXPECT_TRUE(DiffTables(a, a).empty());
}

}  // namespace
}  // namespace pelkano::exchange
