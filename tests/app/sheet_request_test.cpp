// What a tool sheet prints: the magazines named, the paper of a locale.
#include "app/sheet_request.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <optional>
#include <string>
#include <vector>

namespace pelkano {
namespace {

// Ten slots, all used but magazines 4 and 8.
ToolTable Table() {
  ToolTable t;
  t.AllocToolTable(10);
  // Allocation alone does not mark a slot as used or empty, so each kind is set explicitly.
  for (int s = 0; s < 10; ++s) t.records[static_cast<size_t>(s)].kind = kKindFla;
  // Index 3 is magazine 4, and index 7 below is magazine 8.
  t.records[3].kind = kKindEmpty;
  t.records[7].kind = kKindEmpty;
  return t;
}

TEST(SheetRequest, UsedSlotsSkipTheEmptyOnes) {
  EXPECT_EQ(UsedSlots(Table()), (std::vector<int>{0, 1, 2, 4, 5, 6, 8, 9}));
}

// Two kinds of nothing are kept apart: nullopt means the text is malformed, an empty list that it
// is valid but names no used slot. Numbers outside the table are passed over, so "0-1" gives slot
// 0, and a magazine named twice appears once.
TEST(SheetRequest, MagazineSelection) {
  const ToolTable table = Table();
  struct Case {
    const char* text;
    std::optional<std::vector<int>> slots;
  };
  const Case cases[] = {
      {"1-20,25", std::vector<int>{0, 1, 2, 4, 5, 6, 8, 9}},
      {"3", std::vector<int>{2}},
      {"4", std::vector<int>{}},        // an empty slot prints nothing
      {"9,2", std::vector<int>{1, 8}},  // magazine order, whatever the order named
      {"2-3, 2", std::vector<int>{1, 2}},
      {" 5 - 7 ", std::vector<int>{4, 5, 6}},
      {"0-1", std::vector<int>{0}},
      {"11-30", std::vector<int>{}},
      {"", std::nullopt},
      {"3-1", std::nullopt},
      {"1,,2", std::nullopt},
      {"1-", std::nullopt},
      {"-3", std::nullopt},
      {"a", std::nullopt},
      {"1.5", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(MagazineSelection(table, c.text), c.slots) << c.text;
}

// The region after the underscore decides, whatever the encoding or modifier behind it. "fil_PH"
// has a three-letter language, so the region cannot be read from a fixed position. A locale
// without a region gets A4.
TEST(SheetRequest, PaperOfTheLocale) {
  struct Case {
    const char* locale;
    Paper paper;
  };
  const Case cases[] = {
      {"en_US.UTF-8", Paper::Letter},
      {"en_CA", Paper::Letter},
      {"es_MX.UTF-8", Paper::Letter},
      {"en_GB.UTF-8", Paper::A4},
      {"de_DE.UTF-8", Paper::A4},
      {"ja_JP.UTF-8", Paper::A4},
      {"C", Paper::A4},
      {"POSIX", Paper::A4},
      {"", Paper::A4},
      {"fil_PH", Paper::Letter},
      {"en_US@euro", Paper::Letter},
  };
  for (const Case& c : cases) EXPECT_EQ(PaperForLocale(c.locale), c.paper) << c.locale;
  EXPECT_EQ(PaperNamed("a4"), Paper::A4);
  EXPECT_EQ(PaperNamed("Letter"), Paper::Letter);
  EXPECT_EQ(PaperNamed("a3"), std::nullopt);
  // Points are 1/72 inch: 210 mm / 25.4 * 72 is about 595.28. Letter is 8.5 inches wide, exactly
  // 612, so it needs no tolerance.
  EXPECT_NEAR(PaperPoints(Paper::A4).width, 595.28, 0.01);
  EXPECT_NEAR(PaperPoints(Paper::A4).height, 841.89, 0.01);
  EXPECT_EQ(PaperPoints(Paper::Letter).width, 612);
}

TEST(SheetRequest, AFixedMomentDatesTheSheet) {
  ::setenv("SOURCE_DATE_EPOCH", "1769817600", 1);  // 2026-01-31 00:00 UTC
  // The moment is exactly midnight UTC, so a conversion to local time west of it would give the
  // day before.
  EXPECT_EQ(TodayText(), "2026-01-31");
  ::setenv("SOURCE_DATE_EPOCH", "later", 1);  // no number: today
  EXPECT_EQ(TodayText().size(), 10u);
  ::unsetenv("SOURCE_DATE_EPOCH");
}

}  // namespace
}  // namespace pelkano
