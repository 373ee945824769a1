#pragma once
// What the tool kind decides in the editor, as data: which of the eight parameter boxes
// Para(0)..Para(7) (D, R, E, F, alpha, beta, L, W) a kind shows enabled, which keep their text
// when the kind is chosen (the others are set to "0", so an unused parameter reaches the record
// as 0), and the caption and tool-tip keys ([FRMEDITOR]) that differ between kinds. Nothing here
// fails: a list index that is no kind gives the row of the ball end mill, as an unselected list.

#include <array>
#include <string_view>

namespace pelkano {

inline constexpr int kParaCount = 8;

// An 8-character pattern of "0" and "1"; character i belongs to Para(i).
struct KindPattern {
  std::string_view display;
  std::string_view keep;
};

// The patterns of list index kind; the cutting tool (CUT) shows F only with a negative radius.
KindPattern PatternsOf(int kind, bool radiusNegative = false);
// True when character i of pattern is a digit other than 0.
bool PatternOn(std::string_view pattern, int i);
// The scribing tool (KEG) has no holder, length, shift or feed.
bool IsScribingKind(int kind);

// Keys of the texts that change with the kind. An empty key is no tool tip.
struct KindCaptionKeys {
  std::string_view label5;   // caption of R
  std::string_view label8;   // caption of alpha
  std::string_view label10;  // caption of L
  std::string_view label15;  // caption of W
  std::string_view tipPara1;
  std::string_view tipPara4;
  std::string_view tipPara6;
  std::string_view tipPara7;
  bool throwComment = false;  // txtT_ThrowComment shown (T-T only)
};
const KindCaptionKeys& CaptionKeysOf(int kind);

}  // namespace pelkano
