/*
 * Reads Fusion tool libraries from JSON built in the tests, and sends tables out and back through
 * the Fusion export. Library, Entry, Seg and WithHolder nest JSON text from the outside in, and
 * One reads a library that must hold a single tool. Sizes may be in inches and are expected in mm.
 * Holder segments become arbor stages and shaft segments the shank; where the record cannot follow
 * the source, the nearest form is stored and the change reported. Zipped libraries go through
 * ReadFusionTools, which must also refuse archives that unpack too large.
 */
#include <gtest/gtest.h>

#include <string>

#include "exchange/cam_formats.h"
#include "exchange/cam_test_support.h"

namespace pelkano::exchange {
namespace {

using test::Mentions;

// Entries is pasted into the data array as it stands, so several entries need their own commas
// between them.
std::string Library(std::string_view entries) {
  return R"({"version": 2, "data": [)" + std::string(entries) + "]}";
}

// Geometry is the inside of an object, while more goes after its closing brace and therefore has
// to start with a comma when it is not empty.
std::string Entry(std::string_view type, std::string_view geometry, std::string_view more = "",
                  std::string_view unit = "millimeters") {
  return R"({"type": ")" + std::string(type) + R"(", "unit": ")" + std::string(unit) +
         R"(", "description": "T", "geometry": {)" + std::string(geometry) + "}" +
         std::string(more) + "}";
}

// Failures here are recorded but do not stop the calling test, so an empty tool is returned when
// the list is empty, rather than reading past its end.
SourceTool One(const std::string& json) {
  const SourceTools s = ReadFusionJson(json);
  EXPECT_FALSE(s.error) << *s.error;
  EXPECT_EQ(s.tools.size(), 1u);
  return s.tools.empty() ? SourceTool{} : s.tools[0];
}

TEST(FusionLibrary, MapsEachTypeToItsKind) {
  // Angles are turned into the angle from the flat: a point angle SIG of 118 gives (180 - 118) / 2
  // = 31, and a taper angle TA of 30, measured from the axis, gives 90 - 30 = 60. In inches, DC
  // 0.25 is 6.35 mm, LCF 0.75 is 19.05 mm and LB 1.5 is 38.1 mm. LB gives the projection length,
  // and OAL takes its place where LB is absent.
  const struct {
    const char* what;
    std::string entry;
    int16_t kind;
    float d, r, l, alpha, projection;
  } cases[] = {
      {"flat", Entry("flat end mill", R"("DC": 10, "LCF": 22, "LB": 40, "SFDM": 10)"), kKindFla, 10,
       0, 22, 0, 40},
      {"ball, R = D/2", Entry("ball end mill", R"("DC": 6, "LCF": 12, "RE": 3)"), kKindBal, 6, 3,
       12, 0, 0},
      {"bull nose, R from RE", Entry("bull nose end mill", R"("DC": 12, "RE": 1.5, "LB": 50)"),
       kKindBul, 12, 1.5f, 0, 0, 50},
      {"drill, alpha from SIG", Entry("drill", R"("DC": 8.5, "SIG": 118, "LCF": 40)"), kKindCut,
       8.5f, 0, 40, 31, 0},
      {"chamfer mill, alpha from TA",
       Entry("chamfer mill", R"("DC": 12, "TA": 30, "tip-diameter": 1)"), kKindCut, 12, 0, 0, 60,
       0},
      {"inches", Entry("flat end mill", R"("DC": 0.25, "LCF": 0.75, "LB": 1.5)", "", "inches"),
       kKindFla, 6.35f, 0, 19.05f, 0, 38.1f},
      {"projection from OAL without LB", Entry("flat end mill", R"("DC": 4, "OAL": 50)"), kKindFla,
       4, 0, 0, 0, 50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const SourceTool t = One(Library(c.entry));
    ASSERT_FALSE(t.skipped) << *t.skipped;
    EXPECT_EQ(t.record.kind, c.kind);
    EXPECT_FLOAT_EQ(t.record.diameter, c.d);
    EXPECT_FLOAT_EQ(t.record.radius, c.r);
    EXPECT_FLOAT_EQ(t.record.cutLength, c.l);
    EXPECT_FLOAT_EQ(t.record.bottomAngle, c.alpha);
    EXPECT_FLOAT_EQ(t.record.projLength, c.projection);
    // The length form follows from the projection: 1 where there is one, 0 where the source gives
    // none.
    EXPECT_EQ(t.record.lengthKind, c.projection > 0 ? 1 : 0);
  }
}

TEST(FusionLibrary, LeavesOutWhatItCannotMap) {
  // Five entries that cannot be tools, among them a bare 7, are followed by two holders that stand
  // alone.
  const SourceTools s = ReadFusionJson(
      Library(Entry("probe", R"("DC": 2)") + "," + Entry("flat end mill", R"("LCF": 2)") + "," +
              Entry("flat end mill", R"("DC": "ten")") + "," +
              Entry("flat end mill", R"("DC": 2)", "", "furlongs") + R"(, 7,
      {"type": "holder", "segments": [{"height": 10, "lower-diameter": 30, "upper-diameter": 30}]},
      {"type": "holder"})"));
  ASSERT_FALSE(s.error);
  const char* reasons[] = {"not importable: shape probe", "not importable: no DC",
                           "not importable: DC ten", "not importable: unit furlongs",
                           "an entry that is no object"};
  // The reasons are in the order of the entries. The two holders make no tools, not even skipped
  // ones, and are counted together in one warning.
  ASSERT_EQ(s.tools.size(), std::size(reasons));
  for (size_t i = 0; i < s.tools.size(); ++i) {
    ASSERT_TRUE(s.tools[i].skipped) << i;
    EXPECT_NE(s.tools[i].skipped->find(reasons[i]), std::string::npos) << *s.tools[i].skipped;
  }
  EXPECT_TRUE(Mentions(s.warnings, "2 holder entries without a tool"));
}

TEST(FusionLibrary, TakesNumbersAsTheyStandAndListsWhatIsNotCarried) {
  const SourceTools s = ReadFusionJson(
      Library(Entry("flat end mill", R"("DC": 6, "NOF": 4, "CSP": false, "HAND": true)",
                    R"(, "post-process": {"number": 5, "comment": "rough", "length-offset": 5},
               "BMC": "carbide", "vendor": "Acme", "guid": "a1b2", "product-link": "http://x",
               "start-values": {"presets": [{"name": "Al", "tool-coolant": "flood"},
                                            {"name": "Steel", "tool-coolant": "mist"}]})") +
              "," + Entry("flat end mill", R"("DC": 8)", R"(, "post-process": {"number": 5})") +
              "," + Entry("flat end mill", R"("DC": 9)", R"(, "post-process": {"number": 2.5})")));
  ASSERT_EQ(s.tools.size(), 3u);
  // Two tools may carry the same number, since the reader takes it as it stands. 2.5 is no whole
  // number, so that tool is read without one.
  EXPECT_EQ(s.tools[0].number, 5);
  EXPECT_EQ(s.tools[1].number, 5);
  EXPECT_FALSE(s.tools[2].number);
  const auto& nc = s.tools[0].notCarried;
  // The presets are counted rather than listed, but the coolant of each of the two is named.
  // Values from the post-process block carry its name in front, to keep them apart from those of
  // the tool.
  for (const char* part :
       {"NOF 4", "HAND true", "material carbide", "vendor Acme", "GUID a1b2",
        "product link http://x", "feeds and speeds presets 2", "coolant flood", "coolant mist",
        "post-process comment rough", "post-process length-offset 5"})
    EXPECT_TRUE(Mentions(nc, part)) << part << "\n" << test::Joined(nc);
  // A flag that is false says nothing worth reporting, while HAND true is listed. DC went into the
  // record.
  EXPECT_FALSE(Mentions(nc, "CSP"));
  EXPECT_FALSE(Mentions(nc, "DC"));
}

// The tool has LB 40 because a holder is taken only with a projection length. The unit given here
// is that of the holder; the tool around it stays in mm.
std::string WithHolder(std::string_view segments, std::string_view unit = "millimeters") {
  return Library(Entry("flat end mill", R"("DC": 10, "LCF": 20, "LB": 40, "SFDM": 10)",
                       R"(, "holder": {"description": "ER32", "unit": ")" + std::string(unit) +
                           R"(", "segments": [)" + std::string(segments) + "]}"));
}

// Takes diameters, not radii as a FreeCAD holder profile does. The numbers are written with six
// decimals, enough for the sizes used here.
std::string Seg(double h, double lower, double upper) {
  return "{\"height\": " + std::to_string(h) + ", \"lower-diameter\": " + std::to_string(lower) +
         ", \"upper-diameter\": " + std::to_string(upper) + "}";
}

TEST(FusionHolder, SegmentsBecomeStagesBottomUp) {
  // Here d and h are the expected stages from the tool side upwards. A taper from 20 to 30 becomes
  // a step of 30, as wide as its widest end. A stage of 30 above one of 40 is widened to 40, since
  // stages may not narrow upwards. A segment of height 0 makes no stage.
  const struct {
    const char* what;
    std::string segments;
    std::vector<float> d, h;
    std::vector<const char*> reported;
  } cases[] = {
      {"cylinders",
       Seg(10, 20, 20) + "," + Seg(15, 32, 32) + "," + Seg(5, 50, 50),
       {20, 32, 50},
       {10, 15, 5},
       {}},
      {"a taper is a step as wide as its top",
       Seg(8, 20, 30) + "," + Seg(12, 30, 30),
       {30, 30},
       {8, 12},
       {"holder stage 1 taper 20 -> 30 mm: a step of 30 mm"}},
      {"a narrower stage is widened and reported",
       Seg(10, 40, 40) + "," + Seg(5, 30, 30) + "," + Seg(10, 50, 50),
       {40, 40, 50},
       {10, 5, 10},
       {"holder stage 2 D 30 mm narrower than 40 mm below"}},
      {"zero heights carry nothing", Seg(0, 20, 20) + "," + Seg(10, 25, 25), {25}, {10}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const SourceTool t = One(WithHolder(c.segments));
    EXPECT_EQ(t.record.arborKind, CodeOf(HolderKind::Stepped));
    // The loop runs over the full arrays, so stages beyond the expected ones must be 0.
    for (size_t i = 0; i < kArborStages; ++i) {
      EXPECT_EQ(t.record.arborD[i], i < c.d.size() ? c.d[i] : 0) << i;
      EXPECT_EQ(t.record.arborH[i], i < c.h.size() ? c.h[i] : 0) << i;
    }
    for (const char* r : c.reported) EXPECT_TRUE(Mentions(t.approximated, r)) << r;
    if (c.reported.empty()) {
      EXPECT_TRUE(t.approximated.empty()) << test::Joined(t.approximated);
    }
    // The record has no field for the name of a holder, so it is listed even when the stages fit.
    EXPECT_TRUE(Mentions(t.notCarried, "holder ER32"));
  }
}

TEST(FusionHolder, MoreThanTenStagesAreJoinedAndReported) {
  std::string segs;
  // Fourteen segments of height 2 with diameters from 20 to 33, so that neither equal neighbours
  // nor narrowing stages play a part.
  for (int i = 0; i < 14; ++i) segs += (i ? "," : "") + Seg(2, 20 + i, 20 + i);
  const SourceTool t = One(WithHolder(segs));
  for (int i = 0; i < 9; ++i) EXPECT_EQ(t.record.arborD[i], 20 + i);
  // Nine stages stay as they are and the tenth takes the last five segments: it is as wide as the
  // widest, 33, and 5 * 2 = 10 high, so the total height is kept.
  EXPECT_EQ(t.record.arborD[9], 33);
  EXPECT_EQ(t.record.arborH[9], 10);
  EXPECT_TRUE(Mentions(t.approximated, "holder stages 11 to 14 joined into stage 10"));

  // Neighbours of one diameter join first, so no stage has to be lumped.
  segs.clear();
  // Integer division gives pairs of one diameter, 20, 20, 21, 21 and so on up to 25. The twelve
  // segments join into six stages of height 2, which fit without a loss.
  for (int i = 0; i < 12; ++i) segs += (i ? "," : "") + Seg(1, 20 + i / 2, 20 + i / 2);
  const SourceTool same = One(WithHolder(segs));
  EXPECT_EQ(same.record.arborD[5], 25);
  EXPECT_EQ(same.record.arborH[5], 2);
  EXPECT_TRUE(same.approximated.empty()) << test::Joined(same.approximated);
}

TEST(FusionHolder, InchesAndAHolderWithoutProjection) {
  // Height 1 in is 25.4 mm and D 1.5 in is 38.1 mm, converted by the holder's own unit.
  const SourceTool inch = One(WithHolder(Seg(1, 1.5, 1.5), "inches"));
  EXPECT_FLOAT_EQ(inch.record.arborD[0], 38.1f);
  EXPECT_FLOAT_EQ(inch.record.arborH[0], 25.4f);
  EXPECT_TRUE(inch.approximated.empty()) << test::Joined(inch.approximated);

  // Neither LB nor OAL is given, so there is no projection length to place the holder by. It is
  // dropped and reported.
  const SourceTool none = One(Library(Entry(
      "flat end mill", R"("DC": 10)", R"(, "holder": {"segments": [)" + Seg(10, 20, 20) + "]}")));
  EXPECT_EQ(none.record.arborKind, 0);
  EXPECT_TRUE(Mentions(none.approximated, "holder: no projection length"));
}

TEST(FusionShank, ShaftSegmentsBecomeTheShankWhereTheyFit) {
  // The shaft goes in as a member of its own beside the geometry; an empty argument makes a shaft
  // with no segments.
  const auto entry = [](std::string_view geometry, std::string_view shaft) {
    return Library(
        Entry("flat end mill", geometry,
              R"(, "shaft": {"type": "shaft", "segments": [)" + std::string(shaft) + "]}"));
  };
  // The geometry most cases share: D 6, cutting length 10, projection 50 and a shank of 10, which
  // is wider than D and so needs at least a step.
  const std::string g = R"("DC": 6, "LCF": 10, "LB": 50, "SFDM": 10)";
  // Segments start at the cutting length, or at the shoulder length if given. A neck of 5 above a
  // cutting length of 10 puts the taper at 15, and a shoulder of 12 puts it at 12. With two tapers
  // the 15 stands in shankT, and both tapers gain 1 mm of radius over 1 mm of height, which is 45
  // degrees. A neck thinner than D, or segments reaching 10 + 45 + 10 = 65 against a projection of
  // 50, fall back to a plain step at 10 and are reported.
  const struct {
    const char* what;
    std::string json;
    int16_t form;
    float n, t, nb, tb, sd;
    const char* reported;
  } cases[] = {
      {"no shaft, shank as wide as D", entry(R"("DC": 6, "LCF": 10, "LB": 50, "SFDM": 6)", ""), 1,
       0, 0, 0, 0, 0, nullptr},
      {"no shaft, a wider shank: a step", entry(g, ""), 2, 10, 0, 0, 0, 10, nullptr},
      {"neck then one taper", entry(g, Seg(5, 6, 6) + "," + Seg(4, 6, 10)), 2, 15, 4, 0, 0, 10,
       nullptr},
      {"one taper from the shoulder",
       entry(R"("DC": 6, "LCF": 10, "shoulder-length": 12, "LB": 50, "SFDM": 10)",
             Seg(4, 6, 10) + "," + Seg(20, 10, 10)),
       2, 12, 4, 0, 0, 10, nullptr},
      {"two tapers", entry(g, Seg(5, 6, 6) + "," + Seg(1, 6, 8) + "," + Seg(1, 8, 10)), 3, 45, 15,
       45, 1, 10, nullptr},
      {"a reduced neck does not fit", entry(g, Seg(5, 5, 5) + "," + Seg(4, 5, 10)), 2, 10, 0, 0, 0,
       10, "shank of 2 segments: does not fit"},
      {"longer than the projection", entry(g, Seg(45, 6, 6) + "," + Seg(10, 6, 10)), 2, 10, 0, 0, 0,
       10, "does not fit"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const SourceTool t = One(c.json);
    const ToolRecord& r = t.record;
    EXPECT_EQ(r.lengthKind, c.form);
    EXPECT_FLOAT_EQ(r.shankN, c.n);
    EXPECT_FLOAT_EQ(r.shankT, c.t);
    EXPECT_NEAR(r.shankNb, c.nb, 1e-4);
    EXPECT_FLOAT_EQ(r.shankTb, c.tb);
    EXPECT_FLOAT_EQ(r.shankDiameter, c.sd);
    // Where no report is expected, the shank must have been taken over without any approximation.
    if (c.reported)
      EXPECT_TRUE(Mentions(t.approximated, c.reported)) << test::Joined(t.approximated);
    else
      EXPECT_TRUE(t.approximated.empty()) << test::Joined(t.approximated);
  }
}

TEST(FusionTools, ReadsTheZippedLibraryAndRefusesBombs) {
  const std::string json = Library(Entry("ball end mill", R"("DC": 6)"));
  const SourceTools s = ReadFusionTools(test::ZipOf("tools.json", json));
  ASSERT_FALSE(s.error) << *s.error;
  ASSERT_EQ(s.tools.size(), 1u);
  EXPECT_EQ(s.tools[0].record.kind, kKindBal);

  // Far beyond the cap, and a small one packed at a ratio no library has.
  std::string huge = json;
  // Spaces before the last brace leave the JSON valid, so the size alone is what refuses this
  // file.
  huge.insert(huge.size() - 1, 70u * 1024 * 1024, ' ');
  std::string dense = json;
  // At 4 MB this one stays well below the size limit, so it reaches the check of the packing
  // ratio, which a run of equal bytes exceeds.
  dense.insert(dense.size() - 1, 4u * 1024 * 1024, ' ');
  // The reasons tell several failures apart: a zip that unpacks too large or too densely, a good
  // zip without a library in it, bytes that only begin like a zip, and bytes that are no zip, such
  // as the bare JSON.
  const struct {
    std::string bytes;
    const char* reason;
  } refused[] = {
      {test::ZipOf("tools.json", huge), "unpacks to more than 64 MB"},
      {test::ZipOf("tools.json", dense), "packed more than 200 to 1"},
      {test::ZipOf("readme.txt", "x"), "not a Fusion tool library: not JSON"},
      {std::string("PK\x03\x04 broken"), "not a Fusion tool library (.tools)"},
      {json, "not a zip archive"},
      {std::string(), "not a zip archive"},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.reason);
    const SourceTools t = ReadFusionTools(r.bytes);
    ASSERT_TRUE(t.error);
    EXPECT_NE(t.error->find(r.reason), std::string::npos) << *t.error;
    EXPECT_TRUE(t.tools.empty());
  }
}

TEST(FusionLibrary, RefusesHostileSources) {
  // Deep nesting must end in an error and not in a stack overflow. The others are broken JSON,
  // data that is no list, an object without data, and no bytes.
  for (const std::string& bytes :
       {std::string(200000, '[') + std::string(200000, ']'), std::string("{\"data\": [{]}"),
        std::string("{\"data\": 3}"), std::string("{}"), std::string()}) {
    const SourceTools s = ReadFusionJson(bytes);
    EXPECT_TRUE(s.error);
    EXPECT_TRUE(s.tools.empty());
  }
}

TEST(FusionExport, RoundTripKeepsKindSizesNameAndHolderStages) {
  for (const Units units : {Units::Millimetre, Units::Inch}) {
    SCOPED_TRACE(units == Units::Inch ? "inch" : "mm");
    ToolTable table = test::TableOf(20);
    table.records[0] = test::Tool(kKindFla, 10, 0, 25, "FLAT 10");
    table.records[2] = test::Tool(kKindBal, 6.35f, 3.175f, 12.7f, "BALL 1/4");
    table.records[2].lengthKind = CodeOf(LengthForm::Projection);
    table.records[2].projLength = 45.5f;
    table.records[2].arborKind = CodeOf(HolderKind::Stepped);
    // The remaining stages are filled with 0. The two neighbours of D 32 must come back as two
    // stages, since equal neighbours are joined only when there are too many stages.
    table.records[2].arborD = {20, 32, 32, 50.8f};
    table.records[2].arborH = {12.5f, 10, 7, 30};
    table.records[7] = test::Tool(kKindBul, 12.3f, 1.1f, 30, "BULL");
    table.records[7].lengthKind = CodeOf(LengthForm::OneTaper);
    table.records[7].projLength = 70;
    // The taper starts at 35, above the cutting length of 30. Shaft segments can hold that, so the
    // export has to write the neck of 5 before the taper of 4.
    table.records[7].shankN = 35;
    table.records[7].shankT = 4;
    table.records[7].shankDiameter = 16;
    table.records[7].pen = 3;
    table.records[9] = test::Tool(kKindCut, 8.5f, 0, 40, "DRILL 8.5");
    table.records[9].bottomAngle = 31;
    table.records[12] = test::Tool(kKindVer, 8, 0, 10, "VERT");
    // Slot 12 has a kind the export leaves out and slot 15 is empty. They stand last so that
    // slots[i] matches the i-th tool read back.
    const std::vector<int> slots = {0, 2, 7, 9, 12, 15};
    ExportOptions o;
    o.format = Format::Fusion;
    o.units = units;
    const Exported e = ExportFusion(table, slots, o);
    ASSERT_EQ(e.files.size(), 1u);
    EXPECT_TRUE(Mentions(e.lost, "13: kind VER, not exported")) << test::Joined(e.lost);
    // The pen has no place in the library, so it is reported as lost for magazine 8, but the tool
    // itself still goes out.
    EXPECT_TRUE(Mentions(e.lost, "8: pen"));
    const SourceTools s = ReadFusionJson(e.files[0].bytes);
    ASSERT_FALSE(s.error) << *s.error;
    ASSERT_EQ(s.tools.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
      const ToolRecord& want = table.records[slots[i]];
      const SourceTool& got = s.tools[i];
      SCOPED_TRACE(want.name);
      ASSERT_FALSE(got.skipped) << *got.skipped;
      EXPECT_EQ(got.number, slots[i] + 1);
      EXPECT_EQ(got.record.kind, want.kind);
      // These comparisons are exact on purpose: the inch pass must give back the same floats as
      // the mm pass.
      EXPECT_EQ(got.record.diameter, want.diameter);
      EXPECT_EQ(got.record.radius, want.radius);
      EXPECT_EQ(got.record.cutLength, want.cutLength);
      EXPECT_EQ(got.record.bottomAngle, want.bottomAngle);
      EXPECT_EQ(got.record.name, want.name);
      EXPECT_EQ(got.record.lengthKind, want.lengthKind);
      EXPECT_EQ(got.record.projLength, want.projLength);
      EXPECT_EQ(got.record.shankN, want.shankN);
      EXPECT_EQ(got.record.shankT, want.shankT);
      EXPECT_EQ(got.record.shankDiameter, want.shankDiameter);
      EXPECT_EQ(got.record.arborKind, want.arborKind);
      EXPECT_EQ(got.record.arborD, want.arborD);
      EXPECT_EQ(got.record.arborH, want.arborH);
      EXPECT_TRUE(got.approximated.empty()) << test::Joined(got.approximated);
    }
  }
}

TEST(FusionExport, InclinedHolderGoesOutAsTapers) {
  ToolTable table = test::TableOf(2);
  table.records[0] = test::Tool(kKindFla, 10, 0, 20, "F");
  table.records[0].lengthKind = CodeOf(LengthForm::Projection);
  table.records[0].projLength = 40;
  table.records[0].arborKind = CodeOf(HolderKind::Inclined);
  table.records[0].arborD = {20, 30};
  table.records[0].arborH = {10, 5};
  const Exported e = ExportFusion(table, std::vector<int>{0}, {});
  const SourceTools s = ReadFusionJson(e.files[0].bytes);
  ASSERT_EQ(s.tools.size(), 1u);
  // The first taper runs from 10 to 20 mm and the second starts where the first ends, so the
  // export kept the slope. The reader then makes each a step as wide as its top and says so, which
  // means an inclined holder does not come back as it went out.
  EXPECT_TRUE(Mentions(s.tools[0].approximated, "holder stage 1 taper 10 -> 20 mm"))
      << test::Joined(s.tools[0].approximated);
  EXPECT_TRUE(Mentions(s.tools[0].approximated, "holder stage 2 taper 20 -> 30 mm"));
  // The second stage is stored at 30, the wide end of its taper.
  EXPECT_EQ(s.tools[0].record.arborD[1], 30);
}

}  // namespace
}  // namespace pelkano::exchange
