#pragma once
// Values that cannot make a real tool, though the file takes them and the simulation may rely
// on them: the editor marks their boxes and `pelkano-tool check` lists them, neither refuses
// them. The rules read a tool as the file keeps it (the record a store writes), so the editor and
// the file agree; nothing here fails.

#include <string>
#include <vector>

#include "table/table_history.h"
#include "table/tool_table.h"
#include "texts/messages.h"

namespace pelkano {

enum class DoubtKind {
  RadiusBeyondHalfDiameter,     // R > D / 2 (CUT, BUL, RAD): Para(1)
  CornerCentreOutside,          // D / 2 - R below 0: E (Para(3)) of CUT, F (Para(2)) of BUL
  NeckShorterThanCutting,       // one taper: the neck ShN shorter than the cutting length
  FirstStageNarrowerThanShank,  // the holder's first stage narrower than the shank
  StageNotKept,                 // a stage the file will not keep (toolfile/stages.h)
};

struct Doubt {
  DoubtKind kind = DoubtKind::RadiusBeyondHalfDiameter;
  int stage = -1;  // the stage doubts: the stage, 0-based
  bool operator==(const Doubt&) const = default;
};

// The doubts about a tool, in the order of the boxes; none for an empty slot.
std::vector<Doubt> ToolDoubts(const ToolRecord& tool);
// The doubts about a batch holder: the stages it will not keep.
std::vector<Doubt> BatchArborDoubts(const BatchArbor& arbor);

// The stages of a tool's own holder the file will not keep; none without a holder.
std::vector<int> LostHolderStages(const ToolRecord& tool);
std::vector<int> LostHolderStages(const BatchArbor& arbor);

// What a doubt says, in the language file's words (MSG167 to MSG171) or the built-in English.
std::string DoubtText(const Doubt& doubt, const MessageTables* texts);

}  // namespace pelkano
