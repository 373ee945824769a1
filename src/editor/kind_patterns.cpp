/*
 * Looks up constant tables by the list index of a tool kind; nothing here keeps state, so the
 * calls may come in any order. PatternsOf and CaptionKeysOf test the index with IsKind and
 * otherwise use the row of kKindBal, so an index of -1 never reads outside an array. PatternOn
 * then reads a single character of a pattern PatternsOf gave.
 */
#include "editor/kind_patterns.h"

#include "table/tool_table.h"

namespace pelkano {

namespace {

// Rows are found by position, so they must stay in the order of the kind codes, as must those of
// kCaptions. Read from the left, the CUT display pattern turns on boxes 0, 1, 4, 5 and 6.
constexpr std::array<KindPattern, kKindCount> kPatterns = {{
    {"11001110", "11111111"},  // CUT (R >= 0; R < 0 below)
    {"10000010", "11010010"},  // BAL
    {"01000110", "11010111"},  // TAP
    {"10000010", "10000010"},  // FLA
    {"11000010", "11110010"},  // BUL
    {"10000011", "10000011"},  // VER
    {"10000010", "10000010"},  // KEG
    {"11000010", "11000011"},  // OVA
    {"11000001", "11000011"},  // RAD
    {"11001011", "11001011"},  // T-T
}};
// Differs from the CUT row in character 3 alone; the keep pattern is the same for both signs of R.
constexpr std::string_view kCutNegativeRadius = "11011110";

constexpr KindCaptionKeys kPlain{"Text5",  "Text8",  "Text10",   "Text15-4", "",
                                 "Text82", "Text84", "Text85-2", false};
constexpr KindCaptionKeys kWithRadiusTip{"Text5",  "Text8",  "Text10",   "Text15-4", "Text92",
                                         "Text82", "Text84", "Text85-2", false};
constexpr std::array<KindCaptionKeys, kKindCount> kCaptions = {{
    kWithRadiusTip,                                                                   // CUT
    kPlain,                                                                           // BAL
    kPlain,                                                                           // TAP
    kPlain,                                                                           // FLA
    kWithRadiusTip,                                                                   // BUL
    {"Text5", "Text8", "Text10", "Text15", "", "Text82", "Text84", "Text85", false},  // VER
    kPlain,                                                                           // KEG
    {"Text5-2", "Text8", "Text10", "Text15-2", "Text92-2", "Text82", "Text84", "Text85-2",
     false},  // OVA
    {"Text5", "Text8", "Text10", "Text15-3", "Text92", "Text82", "Text84", "Text85-3",
     false},  // RAD
    {"Text5-3", "Text8-2", "Text10-2", "Text15-5", "Text92-3", "Text82-2", "Text84-2", "Text85-4",
     true},  // T-T
}};

bool IsKind(int kind) { return kind >= 0 && kind < kKindCount; }

}  // namespace

KindPattern PatternsOf(int kind, bool radiusNegative) {
  if (!IsKind(kind)) return kPatterns[kKindBal];
  KindPattern p = kPatterns[static_cast<size_t>(kind)];
  // Changes the local copy, so the shared table keeps the row for R >= 0.
  if (kind == kKindCut && radiusNegative) p.display = kCutNegativeRadius;
  return p;
}

// An index outside the pattern counts as off: with 8 characters, both -1 and 8 give false.
bool PatternOn(std::string_view pattern, int i) {
  if (i < 0 || static_cast<size_t>(i) >= pattern.size()) return false;
  const char c = pattern[static_cast<size_t>(i)];
  return c >= '1' && c <= '9';
}

bool IsScribingKind(int kind) { return kind == kKindKeg; }

const KindCaptionKeys& CaptionKeysOf(int kind) {
  return kCaptions[static_cast<size_t>(IsKind(kind) ? kind : kKindBal)];
}

}  // namespace pelkano
