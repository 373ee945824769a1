/*
 * Checks the tool search from the typed text to the rows shown: ParseFind turns text into a
 * FindQuery, Matches tries it on one ToolRecord, and FilterRows tries it on a whole ToolTable. The
 * matching tests are tables of text, record and expected answer run through ExpectCases. Texts
 * that cannot be read have a table of their own, as such a query is invalid and must match
 * nothing. The last two tests call AppendCaseFolded directly, without a query.
 */
#include "app/tool_find.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelkano {
namespace {

ToolRecord Tool(int16_t kind, float diameter = 0, std::string name = {}) {
  ToolRecord r;
  r.kind = kind;
  r.diameter = diameter;
  r.name = std::move(name);
  return r;
}

// A cleared slot keeps nothing, but a name left behind must not make it findable either.
ToolRecord EmptySlot(std::string name = {}) { return Tool(kKindEmpty, 0, std::move(name)); }

struct Case {
  const char* text;
  ToolRecord record;
  bool match;
};

// valid() is checked apart from the match, because a query that could not be read matches nothing
// and would pass a row expecting false for the wrong reason.
void ExpectCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    const FindQuery q = ParseFind(c.text);
    EXPECT_TRUE(q.valid()) << c.text;
    EXPECT_EQ(Matches(q, c.record), c.match)
        << "\"" << c.text << "\" on kind " << c.record.kind << " d " << c.record.diameter
        << " name \"" << c.record.name << "\"";
  }
}

TEST(ToolFind, NoTermsMatchEveryRow) {
  for (const char* text : {"", " ", " \t  "}) {
    const FindQuery q = ParseFind(text);
    EXPECT_TRUE(q.empty()) << '"' << text << '"';
    EXPECT_TRUE(Matches(q, EmptySlot()));
    EXPECT_TRUE(Matches(q, Tool(kKindFla, 6, "x")));
  }
  // empty() means that no term was typed, not that nothing usable was: d:x cannot be read, yet the
  // query must not behave like a blank one, which matches every row.
  EXPECT_FALSE(ParseFind(" a ").empty());
  EXPECT_FALSE(ParseFind("d:x").empty());
}

// A single value acts as a range with equal ends, and both ends belong to the range: d:6-10 takes
// 6 and 10 but not 5.99 or 10.01. There is no tolerance, so 6.0001f fails d:6. The typed number
// has to be rounded to float before the comparison, since 0.1 as a double differs from 0.1f.
TEST(ToolFind, RangesCompareTheStoredFloats) {
  ToolRecord tap = Tool(kKindTap);
  tap.radius = 1.5f;
  tap.cutLength = 25;
  // Its diameter equals the cutLength of tap, so a term that reads the wrong field gives a wrong
  // answer.
  ToolRecord wide = Tool(kKindBul, 25);
  wide.radius = 2;
  ExpectCases({
      {"d:6", Tool(kKindFla, 6), true},
      {"d:6", Tool(kKindFla, 6.0001f), false},
      {"d:6", Tool(kKindFla, 5.9999f), false},
      {"d:6.0", Tool(kKindFla, 6), true},
      {"d:6.", Tool(kKindFla, 6), true},
      {"D:6", Tool(kKindFla, 6), true},
      // 0.1 has no exact float: the stored value is the float nearest to it, not the double.
      {"d:0.1", Tool(kKindFla, 0.1f), true},
      {"d:.1", Tool(kKindFla, 0.1f), true},
      {"d:0.3", Tool(kKindFla, 0.3f), true},
      {"d:0.1-0.1", Tool(kKindFla, 0.1f), true},
      {"d:123.456", Tool(kKindFla, 123.456f), true},
      {"d:6-10", Tool(kKindFla, 6), true},
      {"d:6-10", Tool(kKindFla, 10), true},
      {"d:6-10", Tool(kKindFla, 8.25f), true},
      {"d:6-10", Tool(kKindFla, 5.99f), false},
      {"d:6-10", Tool(kKindFla, 10.01f), false},
      {"d:0.5-1", Tool(kKindFla, 0.75f), true},
      {"d:0.5-1", Tool(kKindFla, 1.25f), false},
      {"d:6-6", Tool(kKindFla, 6), true},
      {"d:0", Tool(kKindFla, 0), true},
      {"r:1.5", tap, true},
      {"R:1-2", tap, true},
      {"r:1.5", Tool(kKindTap, 1.5f), false},
      {"l:25", tap, true},
      {"L:20-30", tap, true},
      {"l:25", wide, false},
      {"d:25", wide, true},
      {"r:2", wide, true},
      {"d:25 r:2 l:0", wide, true},
      {"d:25 r:3", wide, false},
  });
}

// A kind code has to be the whole term: bal selects the kind and does not find the name Ball end,
// while ball is a name search. T-T holds a hyphen but is no range, as no field letter and colon
// stand in front.
TEST(ToolFind, StateAndKindTerms) {
  ToolRecord tt = Tool(kKindTt, 10);
  ExpectCases({
      {"empty", EmptySlot(), true},
      {"EMPTY", EmptySlot(), true},
      {"empty", Tool(kKindCut), false},
      {"used", Tool(kKindCut), true},
      {"Used", Tool(kKindRad), true},
      {"used", EmptySlot(), false},
      {"BAL", Tool(kKindBal), true},
      {"bal", Tool(kKindBal), true},
      {"BAL", Tool(kKindFla), false},
      {"T-T", tt, true},
      {"t-t", tt, true},
      // Kind 0 is a cutting tool; an empty slot is not, even though it is all zeros.
      {"CUT", Tool(kKindCut), true},
      {"CUT", EmptySlot(), false},
      {"d:0", EmptySlot(), false},
      {"l:0-100", EmptySlot(), false},
      {"OVA", Tool(kKindOva), true},
      {"KEG", Tool(kKindOva), false},
      // A kind code is a kind, not a part of a name.
      {"bal", Tool(kKindFla, 6, "Ball end"), false},
      {"ball", Tool(kKindFla, 6, "Ball end"), true},
  });
}

// Not every colon makes a range: x:5 is plain text and is found inside box:50. The name of an
// empty slot is not searched.
TEST(ToolFind, NamesMatchAPartInAnyCase) {
  ExpectCases({
      {"end", Tool(kKindFla, 6, "Flat END mill"), true},
      {"FLAT", Tool(kKindFla, 6, "Flat END mill"), true},
      {"mil", Tool(kKindFla, 6, "Flat END mill"), true},
      {"drill", Tool(kKindFla, 6, "Flat END mill"), false},
      {"x:5", Tool(kKindFla, 6, "box:50"), true},
      {"6mm", Tool(kKindFla, 6, "6MM"), true},
      {"end", EmptySlot("end"), false},
      {"a", Tool(kKindFla, 6, ""), false},
  });
}

TEST(ToolFind, CaseFoldsEveryScript) {
  // Folding can change the number of bytes: U+023A takes two in UTF-8 and its small letter U+2C65
  // takes three, so lengths taken before folding do not hold after it. The literals with \xFF are
  // split because a hex escape reads on through following hex digits, and c and C are such digits.
  ExpectCases({
      {"FRÄSER", Tool(kKindFla, 6, "fräser rund"), true},
      {"fräser", Tool(kKindFla, 6, "FRÄSER RUND"), true},
      {"élan", Tool(kKindFla, 6, "ÉLAN Ø6"), true},
      {"ø6", Tool(kKindFla, 6, "ÉLAN Ø6"), true},
      {"ŁÓDŹ", Tool(kKindFla, 6, "łódź"), true},
      // Letters that fold into ASCII or into a longer sequence, and one beyond the basic plane.
      {"k", Tool(kKindFla, 6, "\u212A"), true},
      {"\u2C65", Tool(kKindFla, 6, "\u023A"), true},
      {"\U00010428", Tool(kKindFla, 6, "\U00010400"), true},
      {"straße", Tool(kKindFla, 6, "STRAẞE"), true},
      // Case only: an accent still counts.
      {"elan", Tool(kKindFla, 6, "ÉLAN"), false},
      {"ФРЕЗА", Tool(kKindFla, 6, "фреза концевая"), true},
      {"Концевая", Tool(kKindFla, 6, "ФРЕЗА КОНЦЕВАЯ"), true},
      {"ёлка", Tool(kKindFla, 6, "ЁЛКА"), true},
      {"ΚΟΠΤΗΣ", Tool(kKindFla, 6, "κόπτης"), false},
      {"ΚΌΠΤΗΣ", Tool(kKindFla, 6, "κόπτης"), true},
      // The final sigma is the same letter as the ordinary one.
      {"κοπτης", Tool(kKindFla, 6, "ΚΟΠΤΗΣ 6"), true},
      {"ΚΟΠΤΗΣ", Tool(kKindFla, 6, "κοπτης"), true},
      {"エンドミル", Tool(kKindFla, 6, "エンドミル6MM"), true},
      {"ミル6mm", Tool(kKindFla, 6, "エンドミル6MM"), true},
      {"ドリル", Tool(kKindFla, 6, "エンドミル6MM"), false},
      {"超硬", Tool(kKindBal, 6, "超硬ボール R3"), true},
      {"ボール r3", Tool(kKindBal, 6, "超硬ボール R3"), true},
      // Bytes that are no UTF-8 are matched as they are.
      {"b\xFF"
       "c",
       Tool(kKindFla, 6,
            "AB\xFF"
            "CD"),
       true},
      {"\xC3", Tool(kKindFla, 6, "\xC3"), true},
  });
}

// Contradictory terms can still be read and simply match nothing: no slot is both empty and used,
// and no tool has two kinds.
TEST(ToolFind, EveryTermMustMatch) {
  const ToolRecord bal8 = Tool(kKindBal, 8, "Ball 8 coated");
  ExpectCases({
      {"d:6-10 BAL", bal8, true},
      {"BAL d:6-10", bal8, true},
      {"d:6-10\tBAL  coated", bal8, true},
      {"d:6-10 BAL", Tool(kKindBal, 12, "Ball 12"), false},
      {"d:6-10 BAL", Tool(kKindFla, 8, "Flat 8"), false},
      {"ball coated", bal8, true},
      {"ball uncoated", bal8, false},
      {"used BAL", bal8, true},
      {"empty BAL", bal8, false},
      {"empty used", bal8, false},
      {"empty used", EmptySlot(), false},
      {"BAL FLA", bal8, false},
      {"d:8 d:6-10", bal8, true},
      {"d:8 d:9", bal8, false},
  });
}

TEST(ToolFind, ATermThatCannotBeReadMakesTheQueryMatchNothing) {
  using Why = FindProblem::Why;
  // term is the piece as typed, capitals included. A hyphen separates two ends, so d:-5 is a range
  // without a start and not a negative number; d:10-5 is refused rather than swapped.
  const struct {
    const char* text;
    const char* term;
    Why why;
  } cases[] = {
      {"d:", "d:", Why::NoValue},
      {"R:", "R:", Why::NoValue},
      {"d:x", "d:x", Why::NotANumber},
      {"d:6,5", "d:6,5", Why::NotANumber},
      {"d:6e1", "d:6e1", Why::NotANumber},
      {"d:1.2.3", "d:1.2.3", Why::NotANumber},
      {"d:.", "d:.", Why::NotANumber},
      {"d:+6", "d:+6", Why::NotANumber},
      {"d:1-2-3", "d:1-2-3", Why::NotANumber},
      {"l:6-x", "l:6-x", Why::NotANumber},
      {"d:5-", "d:5-", Why::OpenRange},
      {"d:-5", "d:-5", Why::OpenRange},
      {"d:-", "d:-", Why::OpenRange},
      {"d:10-5", "d:10-5", Why::ReversedRange},
      {"r:0.2-0.1", "r:0.2-0.1", Why::ReversedRange},
      {"d:1000000000000000000000000000000000000000", "d:1000000000000000000000000000000000000000",
       Why::TooLarge},
      // The first that cannot be read is the one reported, wherever it stands.
      {"BAL d:x r:", "d:x", Why::NotANumber},
      {"  ball\tl:9-1 d:", "l:9-1", Why::ReversedRange},
  };
  const ToolRecord bal = Tool(kKindBal, 6, "ball");
  for (const auto& c : cases) {
    const FindQuery q = ParseFind(c.text);
    EXPECT_FALSE(q.valid()) << c.text;
    // ASSERT, because the next lines dereference the optional.
    ASSERT_TRUE(q.problem().has_value()) << c.text;
    EXPECT_EQ(*q.problem(), (FindProblem{c.term, c.why})) << c.text;
    EXPECT_FALSE(Matches(q, bal)) << c.text;
    EXPECT_FALSE(Matches(q, EmptySlot())) << c.text;
    EXPECT_NE(FindProblemText(*q.problem()).find(c.term), std::string::npos) << c.text;
  }
  // Too small to tell from zero is still a value.
  const FindQuery tiny = ParseFind("d:0.0000000000000000000000000000000000000000000000001");
  // The typed value lies below the smallest positive float, about 1.4e-45, so it becomes 0 and
  // matches a diameter of 0.
  EXPECT_TRUE(tiny.valid());
  EXPECT_TRUE(Matches(tiny, Tool(kKindFla, 0)));
}

TEST(ToolFind, ProblemTextsDiffer) {
  using Why = FindProblem::Why;
  const Why all[] = {Why::NoValue, Why::NotANumber, Why::OpenRange, Why::ReversedRange,
                     Why::TooLarge};
  std::vector<std::string> texts;
  for (Why why : all) {
    const std::string text = FindProblemText({"d:?", why});
    for (const std::string& other : texts) EXPECT_NE(text, other);
    texts.push_back(text);
  }
}

TEST(ToolFind, FilterRowsMarksEverySlot) {
  ToolTable table;
  table.records = {Tool(kKindBal, 6, "Ball 6"), EmptySlot(), Tool(kKindFla, 8, "Flat 8"),
                   Tool(kKindBal, 12, "Ball 12"), EmptySlot()};
  struct {
    const char* text;
    std::vector<uint8_t> shown;
  } cases[] = {
      {"", {1, 1, 1, 1, 1}},     {"empty", {0, 1, 0, 0, 1}},  {"used", {1, 0, 1, 1, 0}},
      {"ball", {1, 0, 0, 1, 0}}, {"d:6-10", {1, 0, 1, 0, 0}}, {"d:6-10 BAL", {1, 0, 0, 0, 0}},
      {"d:x", {0, 0, 0, 0, 0}},
  };
  // Left over from a longer table: every slot is written again.
  std::vector<uint8_t> shown(9, 1);
  for (const auto& c : cases) {
    int expected = 0;
    // The marks are 0 or 1, so their sum is the count FilterRows must return: ball gives 1+0+0+1+0
    // = 2.
    for (uint8_t s : c.shown) expected += s;
    EXPECT_EQ(FilterRows(ParseFind(c.text), table, shown), expected) << c.text;
    // Compares the size too, so the first case must cut the vector from nine entries to five.
    EXPECT_EQ(shown, c.shown) << c.text;
  }
}

TEST(ToolFind, CaseFoldingChangesOnlyTheAsciiCapitals) {
  // Every ASCII byte, at every offset of the eight-byte steps and of the rest after them.
  std::string all;
  for (int c = 0; c < 128; ++c) all.push_back(static_cast<char>(c));
  // Dropping up to seven leading bytes shifts the text through all eight positions of a step. The
  // letter in the middle is not ASCII, so folding has to handle it and then go on correctly with
  // the second run of ASCII.
  for (size_t skip = 0; skip < 8; ++skip) {
    const std::string text = all.substr(skip) + "Ä" + all;
    std::string expected;
    for (char c : text) {
      expected.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    expected.replace(expected.find("Ä"), std::string("Ä").size(), "ä");
    std::string out;
    AppendCaseFolded(text, out);
    EXPECT_EQ(out, expected) << skip;
  }
}

TEST(ToolFind, CaseFoldingGivesOneCaseAsUtf8) {
  std::string out = "kept ";
  // The result is added behind what out already holds. Capital and final sigma both become the
  // ordinary small one, wherever they stand in the word.
  AppendCaseFolded("ÀÉÎ ΣΑΣ ДОМ ς ABC", out);
  EXPECT_EQ(out, "kept àéî σασ дом σ abc");
}

}  // namespace
}  // namespace pelkano
