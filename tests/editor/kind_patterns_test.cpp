// What each kind enables and keeps, checked against what a user sees when switching kinds.
#include "editor/kind_patterns.h"

#include <gtest/gtest.h>

#include <string>

#include "table/tool_table.h"

namespace pelkano {
namespace {

// The letters of the boxes a pattern turns on, in box order (D R E F a b L W).
std::string Letters(std::string_view pattern) {
  static constexpr const char* kLetters = "DREFabLW";
  std::string out;
  for (int i = 0; i < kParaCount; ++i) {
    if (PatternOn(pattern, i)) out += kLetters[i];
  }
  return out;
}

TEST(KindPatterns, EnabledAndKeptBoxesPerKind) {
  const struct {
    int kind;
    bool radiusNegative;
    const char* enabled;
    const char* kept;  // the others become "0"
  } cases[] = {
      {kKindCut, false, "DRabL", "DREFabLW"},
      {kKindCut, true, "DRFabL", "DREFabLW"},  // a negative radius shows F
      {kKindBal, false, "DL", "DRFL"},         // R and F are derived by the drawing
      {kKindTap, false, "RbL", "DRFbLW"},
      {kKindFla, false, "DL", "DL"},
      {kKindBul, false, "DRL", "DREFL"},
      {kKindVer, false, "DLW", "DLW"},
      {kKindKeg, false, "DL", "DL"},
      {kKindOva, false, "DRL", "DRLW"},
      {kKindRad, false, "DRW", "DRLW"},
      {kKindTt, false, "DRaLW", "DRaLW"},
      {-1, false, "DL", "DRFL"},  // no entry selected: as a ball end mill
      {10, true, "DL", "DRFL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const KindPattern p = PatternsOf(c.kind, c.radiusNegative);
    EXPECT_EQ(Letters(p.display), c.enabled);
    EXPECT_EQ(Letters(p.keep), c.kept);
    // Every enabled box keeps what the user typed.
    for (int i = 0; i < kParaCount; ++i) {
      if (PatternOn(p.display, i)) {
        EXPECT_TRUE(PatternOn(p.keep, i)) << i;
      }
    }
  }
  EXPECT_TRUE(IsScribingKind(kKindKeg));
  EXPECT_FALSE(IsScribingKind(kKindFla));
}

TEST(KindPatterns, TheWidthCaptionIsOwnedByVerOvaRadAndTt) {
  for (int kind = -1; kind <= kKindCount; ++kind) {
    SCOPED_TRACE(kind);
    const KindCaptionKeys& k = CaptionKeysOf(kind);
    const bool own = kind == kKindOva || kind == kKindRad || kind == kKindTt || kind == kKindVer;
    if (!own) {
      EXPECT_EQ(k.label15, "Text15-4");
      EXPECT_EQ(k.tipPara7, "Text85-2");
    }
    EXPECT_EQ(k.throwComment, kind == kKindTt);
    // Only T-T reads alpha as a length and says so.
    EXPECT_EQ(k.label8 == "Text8-2", kind == kKindTt);
  }
  EXPECT_EQ(CaptionKeysOf(kKindVer).label15, "Text15");
  EXPECT_EQ(CaptionKeysOf(kKindVer).tipPara7, "Text85");
  EXPECT_EQ(CaptionKeysOf(kKindBal).tipPara1, "");
  EXPECT_EQ(CaptionKeysOf(kKindCut).tipPara1, "Text92");
}

}  // namespace
}  // namespace pelkano
