// The layout of the tool sheets: pages, header, one scale per page, the summary, the texts.
#include "editor/sheet_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/list_test_texts.h"

namespace pelkano {
namespace {

// count flat end mills of D 10, L 25 and projection 60 in the first slots, the rest empty.
ToolTable Flats(int count, int slots = 0) {
  ToolTable t;
  // The table gets at least count slots, because the second loop indexes records up to count - 1.
  // With the default slots = 0 it is exactly count long; Flats(10, 20) gives ten tools and ten
  // empty slots behind them.
  t.AllocToolTable(static_cast<int16_t>(std::max(count, slots)));
  // The kind is set in every record before the tools are filled in, so the slots from count on are
  // empty whatever the allocation leaves in them.
  for (ToolRecord& r : t.records) r.kind = kKindEmpty;
  for (int s = 0; s < count; ++s) {
    ToolRecord& r = t.records[static_cast<size_t>(s)];
    r.kind = kKindFla;
    r.diameter = 10;
    r.cutLength = 25;
    r.lengthKind = CodeOf(LengthForm::Projection);
    r.projLength = 60;
    r.name = "Flat " + std::to_string(s + 1);
  }
  return t;
}

class SheetLayout : public ::testing::Test {
 protected:
  // The order matters: the kind texts are built from texts_, so the message file has to be loaded
  // first.
  void SetUp() override {
    texts_.Load(DecodeLines(test::kListTestMsg));
    kinds_ = LoadStringTables(texts_);
  }
  // Asks for a sheet of all used slots under a fixed file name and date. Machine and paper keep
  // the request's defaults; a test that needs others, or its own choice of slots, builds its
  // SheetRequest itself.
  SheetDocument Document(const ToolTable& table, int perPage = kSheetPerPageDefault,
                         bool dimensions = true) const {
    SheetRequest request;
    request.slots = UsedSlots(table);
    request.fileName = "Atc.ttl";
    request.date = "2026-01-31";
    request.perPage = perPage;
    request.dimensions = dimensions;
    return SheetDocument(table, texts_, kinds_, std::move(request));
  }
  MessageTables texts_;
  KindTexts kinds_;
};

std::vector<std::string> TextsOf(const SheetPage& page) {
  std::vector<std::string> texts;
  for (const SheetText& t : page.texts) texts.push_back(t.text);
  return texts;
}

// Matches a whole text, not a part of it, so leading blanks count: the indented line "  D 10.0" is
// not found as "D 10.0".
bool Has(const SheetPage& page, const std::string& text) {
  const std::vector<std::string> texts = TextsOf(page);
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// rfind with start position 0 can match only at the very beginning, which makes it a test for the
// prefix. The result counts text entries, so a heading placed twice on a page gives 2.
size_t CountStarting(const SheetPage& page, const std::string& prefix) {
  size_t n = 0;
  for (const SheetText& t : page.texts) n += t.text.rfind(prefix, 0) == 0 ? 1 : 0;
  return n;
}

// Tool pages are the tools divided by the tools per page, rounded up, after the latter is limited
// to 1 to 12. The summary comes on top and takes a page even without tools. For 1000 tools at 6
// per page, 166 full pages and one of four make 167.
TEST_F(SheetLayout, PageCounts) {
  struct Case {
    int tools;
    int perPage;
    int toolPages;
    int pages;
  };
  const Case cases[] = {
      {0, 6, 0, 1},
      {1, 6, 1, 2},
      {6, 6, 1, 2},
      {7, 6, 2, 3},
      {12, 12, 1, 2},
      {13, 12, 2, 3},
      {5, 1, 5, 6},
      {5, 0, 5, 6},              // below 1: one per page
      {5, 40, 1, 2},             // above 12: twelve
      {1000, 6, 167, 167 + 15},  // the summary runs over pages too
  };
  for (const Case& c : cases) {
    const SheetDocument doc = Document(Flats(c.tools), c.perPage);
    EXPECT_EQ(doc.toolPages(), c.toolPages) << c.tools << " / " << c.perPage;
    EXPECT_EQ(doc.pageCount(), c.pages) << c.tools << " / " << c.perPage;
    // The last page belongs to the summary in each case. For 1000 tools that is its fifteenth
    // page, so the heading is expected on a continued summary page too, and once.
    EXPECT_EQ(CountStarting(doc.Page(doc.pageCount() - 1), "Tools of this sheet"), 1u);
  }
}

TEST_F(SheetLayout, EverySlotOnceInMagazineOrder) {
  ToolTable table = Flats(10, 20);
  table.records[3].kind = kKindEmpty;
  SheetRequest request;
  // Slots count from 0. Slot 12 lies within the table of 20 but is empty as well, since Flats
  // fills 0 to 9. That leaves 0, 2 and 9, shown as magazines 1, 3 and 10.
  request.slots = {12, 0, 3, 9, 2, 40};  // the empty slot 3 and the slot 40 beyond the table
  // The document gets its slots in ascending order here, so the test does not settle what an
  // unsorted request would give.
  std::sort(request.slots.begin(), request.slots.end());
  const SheetDocument doc(table, texts_, kinds_, request);
  ASSERT_EQ(doc.toolCount(), 3);
  EXPECT_EQ(doc.SummaryRow(0).number, "1");
  EXPECT_EQ(doc.SummaryRow(1).number, "3");
  EXPECT_EQ(doc.SummaryRow(2).number, "10");
  const SheetPage page = doc.Page(0);
  EXPECT_TRUE(Has(page, "1  Flat 1"));
  EXPECT_TRUE(Has(page, "10  Flat 10"));
  // Slot 3 still carries the name "Flat 4", as only its kind was reset. The kind alone decides
  // that a slot is empty.
  EXPECT_FALSE(Has(page, "4  Flat 4"));
}

TEST_F(SheetLayout, ToolsAsTheEditorHoldsThemReplaceTheirRecords) {
  ToolTable table = Flats(3);
  // A copy, so the changes below reach the document only through request.edited. The last check of
  // the test relies on the table still holding "Flat 2".
  ToolRecord edited = table.records[1];
  edited.name = "edited";
  edited.diameter = 16;
  ToolRecord fresh;  // a new tool in the empty slot 5 of a larger table
  fresh.kind = kKindBal;
  fresh.diameter = 8;
  table.records.resize(6);
  table.records[4].kind = kKindEmpty;
  SheetRequest request;
  request.slots = {1, 4};
  // Keyed by slot from 0, so 4 is magazine 5. The table's own record there is empty, yet two tools
  // are counted: the replacement has to take effect before empty slots are dropped.
  request.edited = {{1, edited}, {4, fresh}};
  const SheetDocument doc(table, texts_, kinds_, request);
  ASSERT_EQ(doc.toolCount(), 2);
  EXPECT_EQ(doc.SummaryRow(0).name, "edited");
  EXPECT_EQ(doc.SummaryRow(0).d, "16");
  EXPECT_EQ(doc.SummaryRow(1).kind, "BAL");
  EXPECT_EQ(table.records[1].name, "Flat 2");
}

TEST_F(SheetLayout, HeaderOnEveryPage) {
  ToolTable table = Flats(7);
  SheetRequest request;
  request.slots = UsedSlots(table);
  request.fileName = "Atc.ttl";
  request.date = "2026-01-31";
  // Built before the machine is set. The request changes afterwards, and the pages of this
  // document must still show no machine line, so it may not follow later changes to the caller's
  // request.
  const SheetDocument plain(table, texts_, kinds_, request);
  request.machine = "DMU 50";
  const SheetDocument named(table, texts_, kinds_, request);
  ASSERT_EQ(named.pageCount(), 3);
  for (int i = 0; i < named.pageCount(); ++i) {
    const SheetPage page = named.Page(i);
    EXPECT_TRUE(Has(page, "Atc.ttl"));
    EXPECT_TRUE(Has(page, "2026-01-31"));
    EXPECT_TRUE(Has(page, "Page " + std::to_string(i + 1) + " of 3"));
    EXPECT_TRUE(Has(page, "Machine: DMU 50"));
    EXPECT_EQ(CountStarting(plain.Page(i), "Machine"), 0u);
  }
  // Pages run from 0 to pageCount() - 1, here 0 to 2. An index on either side gives a page without
  // texts instead of a failure.
  EXPECT_TRUE(named.Page(3).texts.empty());
  EXPECT_TRUE(named.Page(-1).texts.empty());
}

// The drawn extent of a list's lines, as the page shows it: inside the drawing's box.
void ExpectInsideItsBox(const SheetDrawing& d) {
  const DisplayList& l = d.list;
  for (const Primitive& p : l.primitives) {
    if (p.op != PrimitiveOp::Line) continue;
    for (double x : {p.x1, p.x2}) {
      EXPECT_GE(x, l.left);
      EXPECT_LE(x, l.right);
    }
    for (double y : {p.y1, p.y2}) {
      EXPECT_GE(y, l.bottom);
      EXPECT_LE(y, l.top);
    }
  }
  // The list is measured in drawing units and the box in page units; kSheetDrawingUnit converts
  // between them. If the two sizes disagreed, the drawing would be stretched or would leave its
  // box.
  EXPECT_NEAR(l.width * kSheetDrawingUnit, d.width, 1e-9);
  EXPECT_NEAR(l.height * kSheetDrawingUnit, d.height, 1e-9);
}

double ScaleOf(const SheetDrawing& d) { return d.scale; }

// The height of the outline's lines, in millimetres on the paper.
double LineHeightOnPaper(const SheetDrawing& d) {
  // The limits start the wrong way round so that the first line replaces both. A list without
  // lines would give a huge negative height, which fails the comparison made with it.
  double low = 1e300, high = -1e300;
  for (const Primitive& p : d.list.primitives) {
    if (p.op != PrimitiveOp::Line) continue;
    low = std::min({low, p.y1, p.y2});
    high = std::max({high, p.y1, p.y2});
  }
  // Page units are 72 to the inch, so the factor 25.4 / 72 gives millimetres: about 170.08 units
  // are 60 mm.
  return (high - low) * kSheetDrawingUnit * 25.4 / 72;
}

TEST_F(SheetLayout, OneScalePerPageAndALongToolDrawnSmaller) {
  for (bool dimensions : {false, true}) {
    ToolTable table = Flats(6);
    table.records[4].projLength = 1500;  // far longer than the others
    table.records[2].diameter = 20;
    const SheetDocument doc = Document(table, 6, dimensions);
    const SheetPage page = doc.Page(0);
    ASSERT_EQ(page.drawings.size(), 6u);
    for (const SheetDrawing& d : page.drawings) ExpectInsideItsBox(d);
    const double scale = ScaleOf(page.drawings[0]);
    // Index 4, the long tool, is left out because it has a scale of its own. The tolerance is
    // relative to the scale, so it stays equally strict on a strongly reduced page.
    for (size_t i : {1u, 2u, 3u, 5u}) EXPECT_NEAR(ScaleOf(page.drawings[i]), scale, 1e-9 * scale);
    EXPECT_LT(ScaleOf(page.drawings[4]), scale / 2);
    // The prefix fits full size and reductions; an enlargement would read "2:1", the way ScaleText
    // writes it.
    EXPECT_EQ(CountStarting(page, "Scale 1:"), 6u);
    size_t smaller = 0;
    for (const SheetText& t : page.texts) {
      if (t.text.find("drawn smaller") != std::string::npos) {
        ++smaller;
        EXPECT_TRUE(t.bold);
      }
    }
    EXPECT_EQ(smaller, 1u) << dimensions;
    // The scale is the one printed: 60 of projection drawn as 60 times the scale.
    if (!dimensions) {
      // At a scale of 0.5 the lines would have to span 30 mm. Both ends count: a line drawn beyond
      // the projection would fail this as surely as a tool drawn too short.
      EXPECT_NEAR(LineHeightOnPaper(page.drawings[0]), 60 * scale, 0.01);
    }
  }
}

TEST_F(SheetLayout, DimensionsOnlyWhenAsked) {
  const auto dimensions = [&](bool on) {
    size_t n = 0;
    for (const Primitive& p : Document(Flats(1), 6, on).Page(0).drawings.at(0).list.primitives)
      n += p.op == PrimitiveOp::Dimension ? 1 : 0;
    return n;
  };
  EXPECT_EQ(dimensions(false), 0u);
  EXPECT_GT(dimensions(true), 2u);
}

struct Box {
  double x, y, w, h;
};

// Two boxes overlap when their ranges cross in both x and y. The margin e lets neighbours share an
// edge: with a from 0 to 10 and b starting at 10, 10 + e < 10 is false.
bool Overlap(const Box& a, const Box& b) {
  const double e = 1e-6;
  return a.x + e < b.x + b.w && b.x + e < a.x + a.w && a.y + e < b.y + b.h && b.y + e < a.y + a.h;
}

TEST_F(SheetLayout, NothingOverlapsAndAllStaysOnThePaper) {
  ToolTable table = Flats(12);
  // A tool with a long parameter text and a holder of ten stages.
  ToolRecord& r = table.records[1];
  r.kind = kKindCut;
  r.lengthKind = CodeOf(LengthForm::TwoTapers);
  r.arborKind = CodeOf(HolderKind::PerStage);
  for (int s = 0; s < kArborStages; ++s) {
    r.arborD[static_cast<size_t>(s)] = 20.0f + s;
    r.arborH[static_cast<size_t>(s)] = 5;
  }
  r.limitFlags = LimitFlags(LimitKind::PerTime, LimitAction::OutputToFile, LimitValues::PerArea);
  for (Paper paper : {Paper::A4, Paper::Letter}) {
    for (int perPage = kSheetPerPageMin; perPage <= kSheetPerPageMax; ++perPage) {
      SheetRequest request;
      request.slots = UsedSlots(table);
      request.fileName = "Atc.ttl";
      request.machine = "M";
      request.paper = paper;
      request.perPage = perPage;
      const SheetDocument doc(table, texts_, kinds_, request);
      // The first tool page and the last page of the summary stand for the rest. From two tools
      // per page on, page 0 also holds the tool with the long text and the holder stages.
      for (int index : {0, doc.pageCount() - 1}) {
        const SheetPage page = doc.Page(index);
        std::vector<Box> boxes;
        // Texts go in before drawings, and the failure message depends on it: an index below
        // texts.size() names a text, a higher one a drawing.
        for (const SheetText& t : page.texts) boxes.push_back({t.x, t.y, t.width, t.height});
        for (const SheetDrawing& d : page.drawings) boxes.push_back({d.x, d.y, d.width, d.height});
        for (size_t i = 0; i < boxes.size(); ++i) {
          const Box& b = boxes[i];
          EXPECT_GE(b.x, 0);
          EXPECT_GE(b.y, 0);
          EXPECT_LE(b.x + b.w, page.width);
          EXPECT_LE(b.y + b.h, page.height);
          // Starting at i + 1 compares each pair once and keeps a box from being compared with
          // itself.
          for (size_t j = i + 1; j < boxes.size(); ++j) {
            EXPECT_FALSE(Overlap(b, boxes[j]))
                << perPage << " per page, page " << index << ": "
                << (i < page.texts.size() ? page.texts[i].text : "drawing") << " / "
                << (j < page.texts.size() ? page.texts[j].text : "drawing");
          }
        }
      }
    }
  }
}

TEST_F(SheetLayout, TheBlockShowsTheToolsValues) {
  ToolTable table = Flats(1);
  ToolRecord& r = table.records[0];
  r.pen = 7;
  r.shiftOn = 1;
  r.shift = 1.5f;
  // One area switched on out of four is enough for the line about optimised feeds.
  r.optFeedOn[2] = 1;
  r.arborKind = CodeOf(HolderKind::Stepped);
  r.arborD[0] = 25;
  r.arborH[0] = 18;
  r.arborD[1] = 32;
  r.arborH[1] = 14;
  const SheetPage page = Document(table).Page(0);
  EXPECT_TRUE(Has(page, "1  Flat 1"));
  EXPECT_TRUE(Has(page, "FLA"));
  EXPECT_TRUE(Has(page, "  D 10.0"));
  EXPECT_TRUE(Has(page, "  Pen 7   Shift 1.5"));
  EXPECT_TRUE(Has(page, "  Optimised feeds on"));
  EXPECT_TRUE(Has(page, "  No load limit"));
  EXPECT_TRUE(Has(page, "  Holder: Stepped"));
  // The stage table puts each number in a text of its own: stage 1 with 25 and 18, stage 2 with 32
  // and 14.
  for (const char* cell : {"1", "25", "18", "2", "32", "14", "Checked", "Initials"})
    EXPECT_TRUE(Has(page, cell)) << cell;
  // The parameter text as the list shows it, line by line.
  EXPECT_EQ(CountStarting(page, "a40 "), 1u);
  EXPECT_EQ(CountStarting(page, "a42 "), 1u);
}

TEST_F(SheetLayout, SummaryRows) {
  ToolTable table = Flats(4);
  table.batchArborKind = CodeOf(HolderKind::Stepped);
  table.batchArborH[0] = 30;
  table.batchArborH[1] = 10;
  // A holder of the tool's own takes the place of the batch holder in the gauge length: 60 + 12 =
  // 72, without the batch holder's 40.
  table.records[1].arborKind = CodeOf(HolderKind::Stepped);
  table.records[1].arborH[0] = 12;
  // The record still has its projection of 60, but without a length form both the projection and
  // the gauge length show as "-".
  table.records[2].lengthKind = CodeOf(LengthForm::None);
  table.records[3].kind = kKindBal;
  table.records[3].diameter = 6;
  table.records[3].radius = 0;
  const SheetDocument doc = Document(table);
  struct Case {
    size_t tool;
    SheetSummaryRow row;
  };
  const Case cases[] = {
      // In the batch holder: 60 + 30 + 10.
      {0, {"1", "FLA", "10", "0", "25", "60", "100", "Flat 1"}},
      {1, {"2", "FLA", "10", "0", "25", "60", "72", "Flat 2"}},
      {2, {"3", "FLA", "10", "0", "25", "-", "-", "Flat 3"}},
      // A ball's radius is half its diameter, whatever the record holds.
      {3, {"4", "BAL", "6", "3", "25", "60", "100", "Flat 4"}},
  };
  for (const Case& c : cases) {
    const SheetSummaryRow row = doc.SummaryRow(c.tool);
    const std::vector<std::string> got = {row.number, row.kind,       row.d,     row.r,
                                          row.l,      row.projection, row.gauge, row.name};
    const std::vector<std::string> want = {c.row.number, c.row.kind,       c.row.d,     c.row.r,
                                           c.row.l,      c.row.projection, c.row.gauge, c.row.name};
    EXPECT_EQ(got, want) << c.tool;
  }
  const SheetPage summary = doc.Page(doc.pageCount() - 1);
  EXPECT_TRUE(Has(summary, "Flat 4"));
  EXPECT_TRUE(Has(summary, "Gauge length"));
}

TEST_F(SheetLayout, SheetTextsFromTheFileElseEnglish) {
  MessageTables texts;
  // Only text 4 is given, so text 5 of the same section has to fall back to English by itself. A
  // number without an English text gives an empty string.
  texts.Load(DecodeLines("[SHEET]\r\nText4=Geprüft\r\n"));
  EXPECT_EQ(SheetWord(texts, 4), "Geprüft");
  EXPECT_EQ(SheetWord(texts, 5), "Initials");
  EXPECT_EQ(SheetWord(MessageTables(), 0), "Page %1 of %2");
  EXPECT_EQ(SheetWord(texts, 999), "");
}

TEST(SheetScale, NiceScalesAndTheirTexts) {
  struct Case {
    double scale;
    double nice;
    const char* text;
  };
  const Case cases[] = {
      {1, 1, "1:1"},      {0.99, 0.5, "1:2"}, {0.5, 0.5, "1:2"},   {0.4999999999, 0.5, "1:2"},
      {0.45, 0.2, "1:5"}, {0.2, 0.2, "1:5"},  {0.15, 0.1, "1:10"}, {0.03, 0.02, "1:50"},
      {2.5, 2, "2:1"},    {7, 5, "5:1"},      {12, 10, "10:1"},
  };
  for (const Case& c : cases) {
    // The scale goes down to the next step of 1, 2 or 5 times a power of ten, not to the nearest:
    // 0.45 becomes 0.2 although 0.5 is closer, so a drawing never outgrows the room computed for
    // it. A value short of a step by rounding error alone, such as 0.4999999999, still counts as
    // that step.
    EXPECT_DOUBLE_EQ(NiceScale(c.scale), c.nice) << c.scale;
    EXPECT_EQ(ScaleText(NiceScale(c.scale)), c.text) << c.scale;
  }
  // A scale of zero or below has no step to go down to and gives 0.
  EXPECT_EQ(NiceScale(0), 0);
  EXPECT_EQ(NiceScale(-1), 0);
}

}  // namespace
}  // namespace pelkano
