#pragma once
// The value lists of the tool definition file's tokens, shared by the reader and the writer so
// that both always agree on the order of the fields.

#include <array>
#include <cstddef>

#include "table/tool_table.h"

namespace pelkano::toolfile {

using FloatField = float ToolRecord::*;

// The three-letter code of each kind, also the keyword written when a kind text is unusable.
inline constexpr std::array<const char*, kKindCount> kKindCodes = {
    "CUT", "BAL", "TAP", "FLA", "BUL", "VER", "KEG", "OVA", "RAD", "T-T"};

// The values after "/" of a kind token; nullptr stands for the pair sideAngle [";" tipWidth].
struct KindLayout {
  std::array<FloatField, 7> fields{};
  size_t count = 0;
};

inline const std::array<KindLayout, kKindCount>& KindLayouts() {
  using R = ToolRecord;
  static const std::array<KindLayout, kKindCount> layouts = {{
      {{&R::diameter, &R::radius, &R::cornerWidth, &R::cornerHeight, &R::bottomAngle, nullptr,
        &R::cutLength},
       7},                                                                            // CUT
      {{&R::diameter, &R::cutLength}, 2},                                             // BAL
      {{&R::radius, nullptr, &R::cutLength}, 3},                                      // TAP
      {{&R::diameter, &R::cutLength}, 2},                                             // FLA
      {{&R::diameter, &R::radius, &R::cutLength}, 3},                                 // BUL
      {{&R::diameter, &R::tipWidth, &R::cutLength}, 3},                               // VER
      {{&R::diameter, &R::cutLength}, 2},                                             // KEG
      {{&R::diameter, &R::radius, &R::tipWidth, &R::cutLength}, 4},                   // OVA
      {{&R::diameter, &R::radius, &R::tipWidth}, 3},                                  // RAD
      {{&R::diameter, &R::cutLength, &R::radius, &R::bottomAngle, &R::tipWidth}, 5},  // T-T
  }};
  return layouts;
}

// The values of "LENGTH/", "LENGTH2/" and "LENGTH3/" (lengthKind 1 to 3, index kind - 1).
struct LengthLayout {
  std::array<FloatField, 6> fields{};
  size_t count = 0;
};

inline const std::array<LengthLayout, 3>& LengthLayouts() {
  using R = ToolRecord;
  static const std::array<LengthLayout, 3> layouts = {{
      {{&R::projLength}, 1},
      {{&R::projLength, &R::shankN, &R::shankT, &R::shankDiameter}, 4},
      {{&R::projLength, &R::shankT, &R::shankTb, &R::shankN, &R::shankNb, &R::shankDiameter}, 6},
  }};
  return layouts;
}

// The area texts of the feed tokens, index = area.
inline constexpr std::array<const char*, kFeedAreas> kFeedAreaTexts = {"F(A)", "F(V)", "F(U)",
                                                                       "F(D)"};

}  // namespace pelkano::toolfile
