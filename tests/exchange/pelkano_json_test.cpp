// Pelkano's JSON: a table goes out as the dump and comes back the same, byte for byte once
// written; what is no dump is refused with a reason.
#include <gtest/gtest.h>

#include <string>

#include "exchange/exchange.h"
#include "exchange/pelkano_json.h"
#include "exchange_fixture.h"

namespace pelkano::exchange {
namespace {

using test::EmptyTable;
using test::FileBytes;
using test::ReadBytes;

// The table goes through JSON text and the import into a second table, which is then compared
// twice: record by record, and as the bytes written from it.
TEST(PelkanoJson, TableToJsonToTableByteForByte) {
  const std::string ttl = test::SampleBytes();
  ToolTable table = ReadBytes(ttl);
  // Values only a float's shortest digits keep, and a long name of the table's own.
  table.records[40] = test::Tool(kKindFla, 0.1f, "a name longer than twenty characters");
  table.records[40].optFeed[3][19] = 1e-7f;
  // Negative zero equals zero in a float comparison, so of the two checks at the end the byte
  // comparison is the one that can show a lost sign.
  table.records[40].shift = -0.0f;
  // Taken after the edits to slot 40, since the sample's own bytes no longer describe this table.
  const std::string original = FileBytes(table);

  const std::string json = JsonLine(TableJson(table, 0, {}));
  const SourceTools source = ReadPelkanoJson(json);
  // The message reads error only when the assertion fails, which is when it holds a value.
  ASSERT_FALSE(source.error) << *source.error;
  EXPECT_TRUE(source.warnings.empty());
  // An empty list means that no number had to be changed to fit its float.
  for (const SourceTool& t : source.tools) EXPECT_TRUE(t.approximated.empty());
  const ToolTable back = test::ImportedTable(source);
  EXPECT_EQ(back.records, table.records);
  EXPECT_EQ(FileBytes(back), original);
}

TEST(PelkanoJson, ExportOfSomeSlots) {
  ToolTable table = ReadBytes(test::SampleBytes());
  // The list holds slot indexes from 0, while the dump gives magazine numbers from 1: slots 1 and
  // 11 come back as 2 and 12. The empty slot adds no entry, so three indexes give two tools.
  const int slots[] = {1, 11, 100};  // 100 is empty
  const SourceTools source = ReadPelkanoJson(JsonLine(TableJson(table, 0, slots)));
  ASSERT_EQ(source.tools.size(), 2u);
  EXPECT_EQ(source.tools[0].number, 2);
  EXPECT_EQ(source.tools[1].number, 12);
  EXPECT_EQ(source.tools[1].record, table.records[11]);
}

// A slot needs little more than its kind. Fields it does not give are filled with defaults, and an
// unknown key costs a warning, not the slot.
TEST(PelkanoJson, HandMadeSlotsTakeTheNewToolsDefaults) {
  const SourceTools s = ReadPelkanoJson(
      R"({"slots": [{"magazine": 4, "kind": 3, "diameter": 8, "name": "flat", "flutes": 4},
                    {"kind": 1}]})");
  ASSERT_FALSE(s.error);
  ASSERT_EQ(s.tools.size(), 2u);
  // The text has no key for the table itself, so there are no start magazine or batch arbor values
  // to offer to the plan.
  EXPECT_FALSE(s.hasTableValues);
  const ToolRecord& r = s.tools[0].record;
  EXPECT_EQ(r.kind, kKindFla);
  EXPECT_EQ(r.diameter, 8);
  EXPECT_EQ(r.cutLength, 20);  // as the list's Add tool makes it
  EXPECT_EQ(r.projLength, 50);
  EXPECT_EQ(s.tools[0].number, 4);
  // Without a magazine key the number stays unset instead of becoming 0, which leaves the choice
  // of a place to the plan.
  EXPECT_FALSE(s.tools[1].number);
  EXPECT_EQ(s.warnings, (std::vector<std::string>{"unknown slot key \"flutes\" left out"}));
}

TEST(PelkanoJson, SlotsThatDoNotFitAreSkippedWithTheReason) {
  struct Case {
    const char* slot;
    const char* reason;
  };
  // The checks cover the type of a value, its range and the length of a list. A fault within a
  // list names the index from 0, so the tenth value is arborFlag[9]. The last case shows that an
  // entry which is no object costs only itself, not the whole dump.
  const Case cases[] = {
      {R"({"kind": 12})", "not importable: kind 12"},
      {R"({"kind": -1})", "not importable: kind -1"},
      {R"({"kind": 1, "diameter": "6"})", "diameter is no number"},
      {R"({"kind": 1, "pen": 1.5})", "pen 1.5 does not fit the field"},
      {R"({"kind": 1, "lengthKind": 40000})", "lengthKind 40000 does not fit the field"},
      {R"({"kind": 1, "arborFlag": [0,0,0,0,0,0,0,0,0,256]})",
       "arborFlag[9] 256 does not fit the field"},
      {R"({"kind": 1, "arborD": [1, 2]})", "arborD has 2 values, not 11"},
      {R"({"kind": 1, "name": 5})", "name is no text"},
      {R"({"kind": 1, "magazine": 2.5})", "magazine 2.5 is no whole number"},
      {R"(7)", "a slot that is no object"},
  };
  for (const Case& c : cases) {
    const SourceTools s = ReadPelkanoJson(std::string(R"({"slots": [)") + c.slot + "]}");
    ASSERT_FALSE(s.error) << c.slot;
    ASSERT_EQ(s.tools.size(), 1u);
    ASSERT_TRUE(s.tools[0].skipped) << c.slot;
    EXPECT_EQ(*s.tools[0].skipped, c.reason);
    // A refused slot must not keep what was read before the fault: with kind 1 and a diameter
    // given as text, the record is still empty.
    EXPECT_EQ(s.tools[0].record.kind, kKindEmpty);
  }
}

TEST(PelkanoJson, RefusesWhatIsNoDump) {
  struct Case {
    std::string bytes;
    const char* error;
  };
  // An empty error marks text that must be accepted. The last two cases belong together: 100000
  // real brackets exceed the limit of 64 levels, while as many inside a string are plain text and
  // must not count as nesting.
  const Case cases[] = {
      {"", "not JSON"},
      {"{\"slots\": [", "not JSON"},
      {"[1, 2]", "not a Pelkano dump: no list of slots"},
      {R"({"data": []})", "not a Pelkano dump: no list of slots"},
      {R"({"slots": {}})", "not a Pelkano dump: no list of slots"},
      {std::string(100000, '[') + std::string(100000, ']'),
       "not a Pelkano dump: nested deeper than 64 levels"},
      {R"({"slots": [], "x": ")" + std::string(100000, '[') + "\"}", ""},  // brackets in a text
  };
  for (const Case& c : cases) {
    const SourceTools s = ReadPelkanoJson(c.bytes);
    if (*c.error == '\0') {
      EXPECT_FALSE(s.error) << *s.error;
      continue;
    }
    // Only the first 40 bytes go into the message, as one case is 200000 brackets long.
    ASSERT_TRUE(s.error) << c.bytes.substr(0, 40);
    // Tests for a prefix, so details may follow the expected reason, such as after "not JSON".
    EXPECT_EQ(s.error->rfind(c.error, 0), 0u) << *s.error;
  }
}

// Table values are judged one by one: a start magazine of 70000 stays at 0 and a flag list of one
// value is dropped, yet the batch arbor's kind and its 11 diameters are taken. A result other than
// a full read is a warning, not a refusal.
TEST(PelkanoJson, TableValuesThatDoNotFitAreLeftOutWithAWarning) {
  const SourceTools s = ReadPelkanoJson(
      R"({"result": 2, "iniMagazine": 70000, "batchArborKind": 1, "batchArborD": [30,0,0,0,0,0,0,0,0,0,0],
          "batchArborFlag": [1], "slots": []})");
  ASSERT_FALSE(s.error);
  EXPECT_TRUE(s.hasTableValues);
  EXPECT_EQ(s.iniMagazine, 0);
  EXPECT_EQ(s.batchArborKind, 1);
  EXPECT_EQ(s.batchArborD[0], 30);
  EXPECT_EQ(s.warnings,
            (std::vector<std::string>{"the dump says its file was not read to the end (result 2)",
                                      "iniMagazine 70000 does not fit: left out",
                                      "batchArborFlag is no list of 10 numbers: left out"}));
}

}  // namespace
}  // namespace pelkano::exchange
