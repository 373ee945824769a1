#include "editor/plausibility.h"

#include <cmath>
#include <optional>

#include "app/failure_texts.h"
#include "editor/kind_patterns.h"
#include "editor/length_form.h"
#include "toolfile/stages.h"

namespace pelkano {

namespace {

// Only a box the kind shows can be doubted: a hidden one is no value the user gave.
bool Shown(const ToolRecord& tool, int para) {
  return PatternOn(PatternsOf(tool.kind, tool.radius < 0).display, para);
}

}  // namespace

std::vector<int> LostHolderStages(const ToolRecord& tool) {
  if (tool.arborKind <= 0) return {};
  return LostStages(tool.arborD, tool.arborH);
}

std::vector<int> LostHolderStages(const BatchArbor& arbor) {
  if (arbor.kind <= 0) return {};
  return LostStages(arbor.d, arbor.h);
}

std::vector<Doubt> ToolDoubts(const ToolRecord& tool) {
  std::vector<Doubt> out;
  if (tool.kind < 0 || tool.kind >= kKindCount) return out;
  const double d = tool.diameter;
  const double r = tool.radius;
  const bool cornered = tool.kind == kKindCut || tool.kind == kKindBul || tool.kind == kKindRad;
  // A negative R of CUT is a concave corner, not a radius of the tool's end.
  const double radius = tool.kind == kKindBul ? std::fabs(r) : r;
  if (cornered && Shown(tool, 1) && radius > d / 2)
    out.push_back({DoubtKind::RadiusBeyondHalfDiameter});
  // The centre as the editor derives it into E (CUT) or F (BUL), whatever the file holds there.
  if ((tool.kind == kKindCut && r >= 0) || tool.kind == kKindBul) {
    if (d / 2 - radius < 0) out.push_back({DoubtKind::CornerCentreOutside});
  }
  const std::optional<LengthForm> form = LengthFormOf(tool.lengthKind);
  if (form == LengthForm::OneTaper && tool.kind != kKindTt && Shown(tool, 6) &&
      tool.shankN < tool.cutLength)
    out.push_back({DoubtKind::NeckShorterThanCutting});
  const std::vector<int> lost = LostHolderStages(tool);
  if (tool.arborKind > 0 && form && HasProjection(*form) &&
      WrittenStages(tool.arborD, tool.arborH) > 0) {
    const float shank = HasShank(*form) ? tool.shankDiameter : tool.diameter;
    if (tool.arborD[0] < shank) out.push_back({DoubtKind::FirstStageNarrowerThanShank, 0});
  }
  for (const int s : lost) out.push_back({DoubtKind::StageNotKept, s});
  return out;
}

std::vector<Doubt> BatchArborDoubts(const BatchArbor& arbor) {
  std::vector<Doubt> out;
  for (const int s : LostHolderStages(arbor)) out.push_back({DoubtKind::StageNotKept, s});
  return out;
}

std::string DoubtText(const Doubt& doubt, const MessageTables* texts) {
  switch (doubt.kind) {
    case DoubtKind::RadiusBeyondHalfDiameter: return MsgText(texts, "MSG168");
    case DoubtKind::CornerCentreOutside: return MsgText(texts, "MSG169");
    case DoubtKind::NeckShorterThanCutting: return MsgText(texts, "MSG170");
    case DoubtKind::FirstStageNarrowerThanShank: return MsgText(texts, "MSG171");
    case DoubtKind::StageNotKept:
      return MsgText(texts, "MSG167", {std::to_string(doubt.stage + 1)});
  }
  return {};
}

}  // namespace pelkano
