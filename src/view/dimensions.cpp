#include "view/dimensions.h"

#include <algorithm>
#include <cmath>

#include "common/numbers.h"
#include "geometry/geometry.h"

namespace pelkano {

namespace {

// In text heights: from the outline to the first line or text, between two stacked length
// lines, from a line to its text, and the landing before a text on the right.
constexpr double kGap = 0.6;
constexpr double kPitch = 1.6;
constexpr double kTextClear = 0.25;
constexpr double kLanding = 0.5;
// Between two texts stacked on the right.
constexpr double kStackGap = 0.3;
// Wider than any digit, point, "R" or "ø" of the fonts the view uses, as a share of the height.
constexpr double kCharWidth = 0.62;

const char* const kDiameterSign = "\xC3\xB8";  // ø

size_t CodePoints(std::string_view text) {
  size_t n = 0;
  for (unsigned char c : text) {
    if ((c & 0xC0) != 0x80) ++n;
  }
  return n;
}

struct HolderStage {
  float bottom = 0;
  float top = 0;
  float dBottom = 0;  // the width the stage's diameter is measured at, with its height
  float y = 0;
  float d = 0;
};

// The stages DrawHolder draws, with the height each one's diameter is shown at.
std::vector<HolderStage> DrawnStages(const ViewParams& v) {
  std::vector<HolderStage> stages;
  float previousD = 0;
  float height = v.projLength;
  for (int i = 0; i < kArborStages; ++i) {
    if (v.stageD[i] < previousD) break;
    HolderStage s;
    s.bottom = height;
    height += v.stageH[i];
    s.top = height;
    s.d = v.stageD[i];
    if (v.holderKind == 1 || (v.holderKind == 3 && v.stageFlag[i] == 0)) {
      s.y = (s.bottom + s.top) / 2;
    } else if (v.holderKind == 3) {
      s.y = s.bottom;
    } else {
      s.y = s.top;
    }
    stages.push_back(s);
    previousD = v.stageD[i];
  }
  return stages;
}

// A length on the left: from the tip's side y1 to y2, in model units.
struct LengthItem {
  float y1 = 0;
  float y2 = 0;
};

// A text on the right, pointing at (x, y) in the view; leader for the radius, else a diameter
// measured from the mirrored point.
struct RightItem {
  DimensionKind kind = DimensionKind::Horizontal;
  double x = 0;
  double y = 0;
  std::string text;
};

}  // namespace

std::string DimensionNumber(float value) { return FormatSingle(value); }

double DimensionTextWidth(std::string_view text, double height) {
  return static_cast<double>(CodePoints(text)) * kCharWidth * height;
}

ViewBox DimensionTextBox(const DimensionMark& mark) {
  const double w = DimensionTextWidth(mark.text, mark.textHeight);
  const double h = mark.textHeight;
  if (mark.kind == DimensionKind::Vertical) {
    return {mark.textX - h / 2, mark.textY - w / 2, mark.textX + h / 2, mark.textY + w / 2};
  }
  return {mark.textX - w / 2, mark.textY - h / 2, mark.textX + w / 2, mark.textY + h / 2};
}

std::vector<DimensionMark> LayoutDimensions(const ViewParams& v, int tool, bool hasTool,
                                            const ViewMapping& m, const ViewBox& outline,
                                            double textHeight) {
  std::vector<DimensionMark> marks;
  const double th = textHeight;
  if (!(th > 0) || !std::isfinite(th)) return marks;
  const std::vector<HolderStage> stages =
      v.drawHolder ? DrawnStages(v) : std::vector<HolderStage>{};
  const float holderHeight = stages.empty() ? 0 : stages.back().top - v.projLength;
  const float halfD = v.D / 2;

  // The half width of the drawing at a model height, for where an extension line starts.
  const auto halfWidthAt = [&](float y) {
    float half = 0;
    if (hasTool && y <= v.L) half = std::max(half, halfD);
    if (hasTool && y >= v.L && y <= v.projLength)
      half = std::max(half, (v.lengthKind >= 2 ? v.shankDiameter : v.D) / 2);
    for (const HolderStage& s : stages) {
      if (y >= s.bottom && y <= s.top) half = std::max(half, s.d / 2);
    }
    return std::fabs(half);
  };

  // ---- lengths on the left, each on the innermost level where it meets nothing.
  std::vector<LengthItem> lengths;
  const auto addLength = [&](float y1, float y2) {
    if (!(y2 > y1) || !std::isfinite(y1) || !std::isfinite(y2)) return;
    for (const LengthItem& l : lengths) {
      if (l.y1 == y1 && l.y2 == y2) return;
    }
    lengths.push_back({y1, y2});
  };
  if (hasTool) {
    addLength(0, v.L);
    if (v.lengthKind == 2 && v.shankN < v.projLength) {
      addLength(0, v.shankN);
      if (v.shankT > 0) addLength(v.shankN, v.shankN + v.shankT);
    } else if (v.lengthKind == 3) {
      addLength(0, v.shankT);
      if (v.shankTb > 0) addLength(v.shankT, v.shankT + v.shankTb);
    }
    addLength(0, v.projLength);
  }
  if (holderHeight > 0) {
    addLength(v.projLength, v.projLength + holderHeight);
    if (hasTool) addLength(0, v.projLength + holderHeight);
  }

  std::vector<ViewBox> texts;
  // Per level, the view y ranges taken by its lines and texts.
  std::vector<std::vector<std::pair<double, double>>> levels;
  for (const LengthItem& l : lengths) {
    DimensionMark d;
    d.kind = DimensionKind::Vertical;
    d.text = DimensionNumber(l.y2 - l.y1);
    d.textHeight = th;
    d.x1 = m.X(-halfWidthAt(l.y1));
    d.y1 = m.Y(l.y1);
    d.x2 = m.X(-halfWidthAt(l.y2));
    d.y2 = m.Y(l.y2);
    const double w = DimensionTextWidth(d.text, th);
    const double mid = (d.y1 + d.y2) / 2;
    const double low = std::min({d.y1, d.y2, mid - w / 2}) - kStackGap * th;
    const double high = std::max({d.y1, d.y2, mid + w / 2}) + kStackGap * th;
    size_t level = 0;
    for (;; ++level) {
      if (level == levels.size()) levels.emplace_back();
      bool free = true;
      for (const auto& [a, b] : levels[level]) {
        if (low < b && a < high) free = false;
      }
      if (free) break;
    }
    levels[level].emplace_back(low, high);
    const double lineX = outline.left - kGap * th - static_cast<double>(level) * kPitch * th;
    d.offset = lineX - d.x1;
    d.textX = lineX - (kTextClear + 0.5) * th;
    d.textY = mid;
    texts.push_back(DimensionTextBox(d));
    marks.push_back(std::move(d));
  }

  // ---- diameters of shank and stages and the corner radius, texts on the right.
  std::vector<RightItem> right;
  if (hasTool && v.R > 0) {
    // The corner's centre and the middle of its arc, as the outline draws them.
    bool found = false;
    Vec3 centre;
    double angle = -kPi / 4;
    switch (tool) {
      // The corner circles of the one, the lower corners of the other's head.
      case kKindRad:
      case kKindTt:
        centre = {halfD - v.R, v.R, 0};
        found = v.W >= 0;
        break;
      case kKindVer:
      case kKindOva: break;
      default: {
        const double alpha = v.alpha;
        const double beta = v.beta;
        const Vec3 p{halfD, halfD * std::tan(alpha), 0};
        const Vec3 ds{std::sin(beta), std::cos(beta), 0};
        const Vec3 db{-std::cos(alpha), -std::sin(alpha), 0};
        found = FilletCentre(ds, db, p, v.R, centre) == GeoStatus::Ok;
        angle = ((kThreeHalfPi + alpha) + (kTwoPi - beta)) / 2;
        break;
      }
    }
    if (found) {
      right.push_back({DimensionKind::Leader, m.X(centre.x + v.R * std::cos(angle)),
                       m.Y(centre.y + v.R * std::sin(angle)), "R" + DimensionNumber(v.R)});
    }
  } else if (hasTool && v.R < 0 && tool != kKindVer && tool != kKindOva && tool != kKindRad &&
             tool != kKindTt) {
    // A concave corner, hollowed out of the flank above the widened bottom: its radius as a
    // setter measures it.
    const double r = std::fabs(v.R);
    const double angle = 3 * kPi / 4;
    right.push_back({DimensionKind::Leader, m.X(halfD + r * std::cos(angle)),
                     m.Y(v.F + v.R + r * std::sin(angle)), "R" + DimensionNumber(std::fabs(v.R))});
  }
  if (hasTool && v.shankDiameter > 0 && v.lengthKind >= 2) {
    const float start = v.lengthKind == 2 ? v.shankN + v.shankT : v.shankT + v.shankTb;
    if (start < v.projLength) {
      right.push_back({DimensionKind::Horizontal, m.X(v.shankDiameter / 2.0),
                       m.Y((std::max(start, v.L) + v.projLength) / 2.0),
                       kDiameterSign + DimensionNumber(v.shankDiameter)});
    }
  }
  for (const HolderStage& s : stages) {
    if (s.d > 0 && s.top > s.bottom) {
      right.push_back({DimensionKind::Horizontal, m.X(s.d / 2.0), m.Y(s.y),
                       kDiameterSign + DimensionNumber(s.d)});
    }
  }
  std::stable_sort(right.begin(), right.end(),
                   [](const RightItem& a, const RightItem& b) { return a.y < b.y; });
  const double textLeft = outline.right + (kGap + kLanding) * th;
  double previousTop = -HUGE_VAL;
  for (const RightItem& r : right) {
    DimensionMark d;
    d.kind = r.kind;
    d.text = r.text;
    d.textHeight = th;
    const double w = DimensionTextWidth(d.text, th);
    d.textY = std::max(r.y, previousTop + (kStackGap + 0.5) * th);
    d.textX = textLeft + w / 2;
    previousTop = d.textY + th / 2;
    if (r.kind == DimensionKind::Leader) {
      d.x1 = r.x;
      d.y1 = r.y;
      d.x2 = outline.right + kGap * th;
      d.y2 = d.textY;
    } else {
      d.x1 = m.MirrorX(r.x);
      d.y1 = r.y;
      d.x2 = r.x;
      d.y2 = r.y;
    }
    texts.push_back(DimensionTextBox(d));
    marks.push_back(std::move(d));
  }

  // ---- D below the tip, lowered past any text it would meet.
  if (hasTool && v.D > 0) {
    DimensionMark d;
    d.kind = DimensionKind::Horizontal;
    d.text = kDiameterSign + DimensionNumber(v.D);
    d.textHeight = th;
    const double y = m.Y(std::clamp(v.R, 0.0f, std::max(v.L, 0.0f)));
    d.x1 = m.X(-halfD);
    d.y1 = y;
    d.x2 = m.X(halfD);
    d.y2 = y;
    double lineY = outline.bottom - kGap * th;
    for (int attempt = 0; attempt < 16; ++attempt) {
      d.offset = lineY - y;
      d.textX = (d.x1 + d.x2) / 2;
      d.textY = lineY - (kTextClear + 0.5) * th;
      const ViewBox box = DimensionTextBox(d);
      if (std::none_of(texts.begin(), texts.end(),
                       [&](const ViewBox& t) { return t.Overlaps(box); })) {
        break;
      }
      lineY -= kPitch * th;
    }
    texts.push_back(DimensionTextBox(d));
    marks.push_back(std::move(d));
  }
  return marks;
}

}  // namespace pelkano
