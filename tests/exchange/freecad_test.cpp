/*
 * Reads FreeCAD tool bits, libraries and holders from JSON built in the tests, and sends tool
 * tables out and back through the FreeCAD export. Bit makes the text of one bit; ReadFreeCadBit
 * takes such text directly, and ReadFreeCadPath takes a bit, a library or a folder on disk, so
 * those tests lay out a small tree in a temporary folder first. A tool that cannot be mapped stays
 * in the result with a skipped reason, so positions still match the source. Values that changed
 * are expected in approximated, and values without a field in notCarried.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "exchange/cam_formats.h"
#include "exchange/cam_test_support.h"
#include "support/temp_dir.h"

namespace pelkano::exchange {
namespace {

using test::Mentions;

// Params is pasted as it stands between the braces of "parameter", so it must be valid JSON
// members without a comma at the end. The text ends with the brace of the whole object, and the
// holder test relies on that to append one more member.
std::string Bit(std::string_view shape, std::string_view params, std::string_view name = "bit") {
  return R"({"version": 2, "name": ")" + std::string(name) + R"(", "shape": ")" +
         std::string(shape) + R"(", "parameter": {)" + std::string(params) +
         R"(}, "attribute": {}})";
}

// One bit and the record it must become, in mm and degrees. In the cases below, lengthKind is 0
// without a Length, 1 with a projection length, and 2 when a wider shank comes on top of it.
struct BitCase {
  const char* what;
  std::string json;
  int16_t kind;
  float d, r, l, alpha;
  int16_t lengthKind;
  float projection, shankDiameter;
};

TEST(FreeCadBit, MapsEachShapeToItsKind) {
  // The values are worked out from the source. A quarter inch is 0.25 * 25.4 = 6.35 mm. A bull
  // nose of D 10 with a flat radius of 3 has a corner radius of 10 / 2 - 3 = 2. A bottom angle is
  // measured from the flat, so a drill point of 118 gives (180 - 118) / 2 = 31, and a cutting edge
  // angle of 60 gives 90 - 30 = 60. "1,5 mm" has a decimal comma and reads as 1.5.
  const BitCase cases[] = {
      {"end mill in mm",
       Bit("endmill.fcstd", R"("Diameter": "6.0000 mm", "CuttingEdgeHeight": "20.0000 mm",
           "Length": "50.0000 mm", "ShankDiameter": "6.0000 mm")"),
       kKindFla, 6, 0, 20, 0, 1, 50, 0},
      {"ball end in inches, R = D/2",
       Bit("ballend.fcstd", R"("Diameter": "0.2500 in", "CuttingEdgeHeight": "1 inch")"), kKindBal,
       6.35f, 3.175f, 25.4f, 0, 0, 0, 0},
      {"bull nose by its flat radius",
       Bit("bullnose.fcstd", R"("Diameter": "10 mm", "FlatRadius": "3 mm", "Length": "40 mm")"),
       kKindBul, 10, 2, 0, 0, 1, 40, 0},
      {"bull nose by its corner radius, plain numbers in mm",
       Bit("bullnose.fcstd", R"("Diameter": 12, "CornerRadius": "1,5 mm")"), kKindBul, 12, 1.5f, 0,
       0, 0, 0, 0},
      {"drill: CUT with the flank of its point angle",
       Bit("drill.fcstd", R"("Diameter": "8 mm", "TipAngle": "118.00 °", "Length": "80 mm")"),
       kKindCut, 8, 0, 0, 31, 1, 80, 0},
      {"v-bit by shape-type, angle in deg",
       R"({"name": "v", "shape-type": "VBit", "parameter": {"Diameter": "12 mm",
           "CuttingEdgeAngle": "60 deg"}})",
       kKindCut, 12, 0, 0, 60, 0, 0, 0},
      {"chamfer from a shape path",
       Bit("Shape/chamfer.fcstd", R"("Diameter": "10 mm", "CuttingEdgeAngle": "90")"), kKindCut, 10,
       0, 0, 45, 0, 0, 0},
      {"a wider shank: a step at the cutting length",
       Bit("endmill.fcstd", R"("Diameter": "3 mm", "CuttingEdgeHeight": "8 mm",
           "Length": "40 mm", "ShankDiameter": "6 mm")"),
       kKindFla, 3, 0, 8, 0, 2, 40, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const SourceTools s = ReadFreeCadBit(c.json);
    ASSERT_FALSE(s.error) << *s.error;
    ASSERT_EQ(s.tools.size(), 1u);
    const SourceTool& t = s.tools[0];
    ASSERT_FALSE(t.skipped) << *t.skipped;
    // A bit has no magazine number of its own; that comes from a library entry.
    EXPECT_FALSE(t.number);
    EXPECT_EQ(t.record.kind, c.kind);
    EXPECT_FLOAT_EQ(t.record.diameter, c.d);
    EXPECT_FLOAT_EQ(t.record.radius, c.r);
    EXPECT_FLOAT_EQ(t.record.cutLength, c.l);
    EXPECT_FLOAT_EQ(t.record.bottomAngle, c.alpha);
    EXPECT_EQ(t.record.lengthKind, c.lengthKind);
    EXPECT_FLOAT_EQ(t.record.projLength, c.projection);
    EXPECT_FLOAT_EQ(t.record.shankDiameter, c.shankDiameter);
    // The step to the wider shank starts where the cutting length ends and has no taper, so shankN
    // equals the cutting length and shankT is 0.
    if (c.lengthKind == 2) {
      EXPECT_FLOAT_EQ(t.record.shankN, c.l);
      EXPECT_FLOAT_EQ(t.record.shankT, 0);
    }
  }
}

TEST(FreeCadBit, RefusesWhatItCannotMap) {
  // The reasons are searched for as parts of the message. The last two cases give a value with a
  // unit of the wrong sort: a length where an angle belongs, and an angle where a length belongs.
  const struct {
    std::string json;
    const char* reason;
  } cases[] = {
      {Bit("probe.fcstd", R"("Diameter": "2 mm")"), "not importable: shape probe.fcstd"},
      {Bit("slittingsaw.fcstd", R"("Diameter": "50 mm")"), "not importable: shape slittingsaw"},
      {Bit("endmill.fcstd", R"("Length": "50 mm")"), "not importable: no Diameter"},
      {Bit("endmill.fcstd", R"("Diameter": "6 furlongs")"), "Diameter 6 furlongs is no length"},
      {Bit("drill.fcstd", R"("Diameter": "6 mm", "TipAngle": "118 mm")"),
       "TipAngle 118 mm is no angle"},
      {Bit("endmill.fcstd", R"("Diameter": "12 deg")"), "is no length"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    const SourceTools s = ReadFreeCadBit(c.json);
    // The JSON is readable, so the source has no error; the reason belongs to the tool.
    ASSERT_FALSE(s.error);
    ASSERT_EQ(s.tools.size(), 1u);
    ASSERT_TRUE(s.tools[0].skipped);
    EXPECT_NE(s.tools[0].skipped->find(c.reason), std::string::npos) << *s.tools[0].skipped;
  }
}

TEST(FreeCadBit, ListsWhatTheRecordCannotHold) {
  const SourceTools s = ReadFreeCadBit(
      R"({"version": 2, "name": "E6", "id": "4f1c", "shape": "endmill.fcstd",
          "parameter": {"Diameter": "6 mm", "Flutes": 3, "Material": "HSS",
                        "SpindleSpeed": "18000"},
          "attribute": {"Vendor": "Acme", "Chipload": "0.02 mm"}})");
  ASSERT_EQ(s.tools.size(), 1u);
  // Entries come from the parameters, the attributes and the top level of the bit alike, written
  // as name and value whether the JSON holds a number or a string.
  const auto& nc = s.tools[0].notCarried;
  for (const char* part : {"Flutes 3", "Material HSS", "SpindleSpeed 18000", "Vendor Acme",
                           "Chipload 0.02 mm", "id 4f1c"})
    EXPECT_TRUE(Mentions(nc, part)) << part << "\n" << test::Joined(nc);
  // The diameter has a field in the record, so it must not be listed as left behind.
  EXPECT_FALSE(Mentions(nc, "Diameter"));
  EXPECT_EQ(s.tools[0].record.name, "E6");
}

TEST(FreeCadBit, ReportsValuesTheFloatsChange) {
  // 0.2501 in is 6.35254 mm, short enough for a float to give back. 0.1 has no exact float either,
  // but that kind of rounding is not worth a report.
  const SourceTools exact = ReadFreeCadBit(
      Bit("endmill.fcstd", R"("Diameter": "0.2501 in", "CuttingEdgeHeight": "0.1 mm")"));
  ASSERT_EQ(exact.tools.size(), 1u);
  EXPECT_TRUE(exact.tools[0].approximated.empty()) << test::Joined(exact.tools[0].approximated);
  EXPECT_FLOAT_EQ(exact.tools[0].record.diameter, 6.35254f);

  // 0.123456 * 25.4 is 3.1357824, one digit more than the record keeps, so the change is reported
  // in the unit of the source. The plain number is taken as mm and reported so.
  const SourceTools changed = ReadFreeCadBit(
      Bit("endmill.fcstd", R"("Diameter": "0.123456 in", "CuttingEdgeHeight": "1.23456789")"));
  ASSERT_EQ(changed.tools.size(), 1u);
  const auto& a = changed.tools[0].approximated;
  EXPECT_TRUE(Mentions(a, "D 0.123456 in -> 3.135782")) << test::Joined(a);
  EXPECT_TRUE(Mentions(a, "L 1.23456789 mm -> 1.234568")) << test::Joined(a);
}

TEST(FreeCadBit, RefusesHostileSources) {
  // 100000 nested arrays would exhaust the stack of a parser that recurses without a limit. The
  // reader has to give an error instead.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  for (const std::string& bytes :
       {deep, std::string("{\"shape\": \"endmill\", \"parameter\": "), std::string("[1, 2]"),
        std::string(), std::string("\xff\xfe{}")}) {
    const SourceTools s = ReadFreeCadBit(bytes);
    EXPECT_TRUE(s.error);
    EXPECT_TRUE(s.tools.empty());
  }
}

TEST(FreeCadLibrary, FindsBitsBesideItOrInTheBitFolder) {
  // The library lies in Tools/Library and two of the bits in the sibling folder Tools/Bit, while
  // near.fctb lies beside the library itself.
  test::TempDir dir;
  std::filesystem::create_directories(dir.File("Tools/Bit"));
  std::filesystem::create_directories(dir.File("Tools/Library"));
  dir.Write("Tools/Bit/e6.fctb", Bit("endmill.fcstd", R"("Diameter": "6 mm")", "E6"));
  dir.Write("Tools/Bit/b4.fctb", Bit("ballend.fcstd", R"("Diameter": "4 mm")", "B4"));
  dir.Write("Tools/Library/near.fctb", Bit("drill.fcstd", R"("Diameter": "5 mm")", "D5"));
  // A bare name is looked for beside the library and in the bit folder, and a relative path is
  // followed from the library. Number 3 is used twice on purpose, one entry has no number, and
  // gone.fctb does not exist.
  dir.Write("Tools/Library/shop.fctl",
            R"({"version": 1, "tools": [{"nr": 3, "path": "e6.fctb"},
                {"nr": 3, "path": "../Bit/b4.fctb"}, {"nr": 7, "path": "near.fctb"},
                {"path": "b4.fctb"}, {"nr": 9, "path": "gone.fctb"}]})");
  const SourceTools s = ReadFreeCadPath(dir.File("Tools/Library/shop.fctl"));
  ASSERT_FALSE(s.error) << *s.error;
  ASSERT_EQ(s.tools.size(), 5u);
  const struct {
    std::optional<int> number;
    const char* name;
    int16_t kind;
  } expected[] = {{3, "E6", kKindFla},
                  {3, "B4", kKindBal},
                  {7, "D5", kKindCut},
                  {std::nullopt, "B4", kKindBal}};
  // Both tools with number 3 come through unchanged; the reader does not settle the clash. The
  // fifth entry is the missing file and is checked after the loop.
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(s.tools[i].number, expected[i].number);
    EXPECT_EQ(s.tools[i].record.name, expected[i].name);
    EXPECT_EQ(s.tools[i].record.kind, expected[i].kind);
    EXPECT_FALSE(s.tools[i].skipped);
  }
  // The missing bit keeps its place and its number 9, so the reason can be matched to the library
  // entry.
  ASSERT_TRUE(s.tools[4].skipped);
  EXPECT_NE(s.tools[4].skipped->find("gone.fctb"), std::string::npos);
  EXPECT_EQ(s.tools[4].number, 9);
}

TEST(FreeCadLibrary, ReadsAFolderOfBitsInNameOrder) {
  test::TempDir dir;
  dir.Write("b.fctb", Bit("ballend.fcstd", R"("Diameter": "4 mm")", "second"));
  // The second file written comes first by name, and its extension in capitals must be recognised
  // too.
  dir.Write("a.FCTB", Bit("endmill.fcstd", R"("Diameter": "6 mm")", "first"));
  dir.Write("notes.txt", "not a bit");
  dir.Write("c.fctb", "{broken");
  const SourceTools s = ReadFreeCadPath(dir.path());
  ASSERT_FALSE(s.error);
  ASSERT_EQ(s.tools.size(), 3u);
  EXPECT_EQ(s.tools[0].record.name, "first");
  EXPECT_EQ(s.tools[1].record.name, "second");
  // One broken bit does not refuse the folder; it becomes a skipped tool that names its file.
  ASSERT_TRUE(s.tools[2].skipped);
  EXPECT_NE(s.tools[2].skipped->find("c.fctb"), std::string::npos);

  // A folder without bits is an error, not an empty success, and so is a path that does not exist.
  test::TempDir empty;
  EXPECT_TRUE(ReadFreeCadPath(empty.path()).error);
  EXPECT_TRUE(ReadFreeCadPath(empty.File("missing.fctb")).error);
}

TEST(FreeCadHolder, ProfileBecomesAStepStageByStage) {
  test::TempDir dir;
  std::filesystem::create_directories(dir.File("Bit"));
  std::filesystem::create_directories(dir.File("ToolHolder"));
  // Profile points are radius and height. From 10 wide up to 20, then 15 wide up to 40, this gives
  // a stage of D 20 and height 20 and one of D 30 and height 20.
  dir.Write("ToolHolder/er.fcholder",
            R"({"version": 1, "units": "mm", "name": "ER20",
                "profile": [[0, 0], [10, 0], [10, 20], [15, 20], [15, 40], [0, 40]]})");
  dir.Write("ToolHolder/narrow.fcholder",
            R"({"units": "mm", "profile": [[0, 0], [20, 0], [20, 10], [12, 10], [12, 30],
                [14, 35], [0, 35]]})");
  // The height falls from 20 to 10 between the third and fourth points, which no stack of stages
  // can show.
  dir.Write("ToolHolder/down.fcholder",
            R"({"profile": [[0, 0], [10, 0], [10, 20], [12, 10], [0, 10]]})");
  const char* params = R"("Diameter": "6 mm", "Length": "50 mm", "Stickout": "30 mm")";
  // Cuts the closing brace off the bit, adds the holder member and closes the object again. The
  // holder may be named with or without its extension.
  const auto bitWith = [&](const char* holder) {
    const std::string b = Bit("endmill.fcstd", params);
    return b.substr(0, b.size() - 1) + R"(, "holder": ")" + holder + "\"}";
  };
  dir.Write("Bit/a.fctb", bitWith("er"));
  dir.Write("Bit/b.fctb", bitWith("narrow.fcholder"));
  dir.Write("Bit/c.fctb", bitWith("down"));
  dir.Write("Bit/d.fctb", bitWith("nowhere"));
  const SourceTools s = ReadFreeCadPath(dir.File("Bit"));
  ASSERT_EQ(s.tools.size(), 4u);

  const ToolRecord& a = s.tools[0].record;
  EXPECT_EQ(a.arborKind, CodeOf(HolderKind::Stepped));
  // Stickout sets the projection length when it is there, so the overall Length of 50 has no field
  // left and is listed as not carried.
  EXPECT_FLOAT_EQ(a.projLength, 30);
  EXPECT_TRUE(Mentions(s.tools[0].notCarried, "Length 50 mm"));
  EXPECT_TRUE(Mentions(s.tools[0].notCarried, "holder name ER20"));
  // The 0 in third place shows that the profile ended after two stages.
  EXPECT_EQ((std::vector<float>{a.arborD[0], a.arborH[0], a.arborD[1], a.arborH[1], a.arborD[2]}),
            (std::vector<float>{20, 20, 30, 20, 0}));
  EXPECT_TRUE(s.tools[0].approximated.empty()) << test::Joined(s.tools[0].approximated);

  const SourceTool& b = s.tools[1];
  // The radii 20 and 12 give D 40, then 24, and the last stage widens from 24 to 28 over a height
  // of 5. A stage may not be narrower than the one below, so the upper two are widened to 40 and
  // both changes reported.
  EXPECT_EQ((std::vector<float>{b.record.arborD[0], b.record.arborH[0], b.record.arborD[1],
                                b.record.arborH[1], b.record.arborD[2], b.record.arborH[2]}),
            (std::vector<float>{40, 10, 40, 20, 40, 5}));
  EXPECT_TRUE(Mentions(b.approximated, "holder stage 2 D 24 mm narrower than 40 mm below"))
      << test::Joined(b.approximated);
  EXPECT_TRUE(Mentions(b.approximated, "holder stage 3 taper 24 -> 28 mm"));

  // A holder that cannot be used leaves arborKind at 0 but does not cost the tool. A bad profile
  // is reported under approximated, a holder that was not found under notCarried.
  EXPECT_EQ(s.tools[2].record.arborKind, 0);
  EXPECT_TRUE(Mentions(s.tools[2].approximated, "holder down: the profile turns down"));
  EXPECT_EQ(s.tools[3].record.arborKind, 0);
  EXPECT_TRUE(Mentions(s.tools[3].notCarried, "holder nowhere (not found)"));
}

TEST(FreeCadExport, RoundTripKeepsKindSizesNameAndNumber) {
  for (const Units units : {Units::Millimetre, Units::Inch}) {
    SCOPED_TRACE(units == Units::Inch ? "inch" : "mm");
    ToolTable table = test::TableOf(40);
    // Tool in this support header takes diameter, radius, cutting length and name, unlike the one
    // in the exchange fixture.
    table.records[0] = test::Tool(kKindFla, 10, 0, 25, "FLAT 10");
    table.records[0].lengthKind = CodeOf(LengthForm::Projection);
    table.records[0].projLength = 60;
    table.records[4] = test::Tool(kKindBal, 6.35f, 3.175f, 12.7f, "BALL 1/4");
    table.records[11] = test::Tool(kKindBul, 12.3f, 1.1f, 30, "BULL");
    table.records[11].lengthKind = CodeOf(LengthForm::OneTaper);
    table.records[11].projLength = 70;
    // shankN equals the cutting length because a bit holds a wider shank only as a diameter, and
    // the reader puts the step there. Another height would not come back.
    table.records[11].shankN = 30;
    table.records[11].shankDiameter = 16;
    table.records[19] = test::Tool(kKindCut, 8.5f, 0, 40, "DRILL 8.5");
    table.records[19].bottomAngle = 31;
    // The slash and colon cannot be relied on in a file name, so the name has to come back from
    // inside the bit.
    table.records[20] = test::Tool(kKindFla, 3, 0, 8, "a/b: c");
    table.records[30] = test::Tool(kKindTap, 2, 1, 10, "TAPER");
    // Slot 30 is a tap, which the export leaves out, and slot 35 is empty. Both stand last so that
    // the first five slots line up with the five tools read back.
    const std::vector<int> slots = {0, 4, 11, 19, 20, 30, 35};
    ExportOptions o;
    o.format = Format::FreeCad;
    o.units = units;
    const Exported e = ExportFreeCad(table, slots, o);
    EXPECT_TRUE(Mentions(e.lost, "31: kind TAP, not exported")) << test::Joined(e.lost);
    test::TempDir dir;
    test::WriteExport(e, dir.path());
    const SourceTools s = ReadFreeCadPath(dir.File("Library/Pelkano.fctl"));
    ASSERT_FALSE(s.error) << *s.error;
    ASSERT_EQ(s.tools.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
      const int slot = slots[i];
      const ToolRecord& want = table.records[slot];
      const SourceTool& got = s.tools[i];
      SCOPED_TRACE(want.name);
      ASSERT_FALSE(got.skipped) << *got.skipped;
      EXPECT_EQ(got.number, slot + 1);
      EXPECT_EQ(got.record.kind, want.kind);
      // Exact comparison, not FLOAT_EQ: the inch pass too must return the same float after going
      // out in inches and back to mm.
      EXPECT_EQ(got.record.diameter, want.diameter);
      EXPECT_EQ(got.record.radius, want.radius);
      EXPECT_EQ(got.record.cutLength, want.cutLength);
      EXPECT_EQ(got.record.bottomAngle, want.bottomAngle);
      EXPECT_EQ(got.record.name, want.name);
      EXPECT_EQ(got.record.lengthKind, want.lengthKind);
      EXPECT_EQ(got.record.projLength, want.projLength);
      EXPECT_EQ(got.record.shankDiameter, want.shankDiameter);
      EXPECT_TRUE(got.approximated.empty()) << test::Joined(got.approximated);
    }
  }
}

}  // namespace
}  // namespace pelkano::exchange
