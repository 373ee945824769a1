#pragma once
// The in-memory tool table: one record per magazine slot (slot s is magazine number s + 1), the
// batch arbor and the values shared beside it. It is the only copy of the tool data; reading a
// file clears and refills it in place. Array members are 0-based: stage i of the file is [i - 1].

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/text_file.h"

namespace pelkano {

enum ToolKind : int16_t {
  kKindEmpty = -1,
  kKindCut = 0,
  kKindBal = 1,
  kKindTap = 2,
  kKindFla = 3,
  kKindBul = 4,
  kKindVer = 5,
  kKindKeg = 6,
  kKindOva = 7,
  kKindRad = 8,
  kKindTt = 9,
};
inline constexpr int kKindCount = 10;

inline constexpr int kArborDiameters = 11;
inline constexpr int kArborStages = 10;
inline constexpr int kFeedAreas = 4;  // 0 A whole face, 1 V vertical, 2 U up-cut, 3 D down-cut
inline constexpr int kFeedValues = 20;
inline constexpr int kFeedVolumes = 19;
inline constexpr int kLimitValues = 4;

// The length definition of a tool: the record's lengthKind, the index of the editor's LenDef list.
enum class LengthForm : int16_t {
  None = 0,        // no length given
  Projection = 1,  // the projection length only (LENGTH/)
  OneTaper = 2,    // a shank with one taper (LENGTH2/)
  TwoTapers = 3,   // a shank with two tapers given by angles (LENGTH3/)
};

// The holder of a tool: the record's arborKind, the index of the editor's Arbor list.
enum class HolderKind : int16_t {
  None = 0,
  Stepped = 1,   // ARBOR/
  Inclined = 2,  // ARBOR2/
  PerStage = 3,  // ARBOR3/: each stage a step or a taper
};

// The form or the holder a code names; nullopt for -1 (a list that selects nothing) or any
// other code that names none.
constexpr std::optional<LengthForm> LengthFormOf(int code) {
  if (code < 0 || code > static_cast<int>(LengthForm::TwoTapers)) return std::nullopt;
  return static_cast<LengthForm>(code);
}
constexpr std::optional<HolderKind> HolderKindOf(int code) {
  if (code < 0 || code > static_cast<int>(HolderKind::PerStage)) return std::nullopt;
  return static_cast<HolderKind>(code);
}
constexpr int16_t CodeOf(LengthForm form) { return static_cast<int16_t>(form); }
constexpr int16_t CodeOf(HolderKind kind) { return static_cast<int16_t>(kind); }

inline constexpr uint8_t kLimitKindMask = 63;
inline constexpr uint8_t kLimitFourValues = 64;
inline constexpr uint8_t kLimitFileOutput = 128;

// The tool load limit in the record's limitFlags: the kind in the bits of kLimitKindMask, the
// value set in kLimitFourValues, the action in kLimitFileOutput.
enum class LimitKind : uint8_t {
  None = 0,
  PerMovement = 1,  // removal per unit of movement (LIMIT)
  PerTime = 2,      // removal per unit of time (LIMITS)
};
// What the simulation does when the limit is exceeded.
enum class LimitAction : uint8_t {
  StopSimulation = 0,
  OutputToFile = 1,  // P after the keyword
};
// One value for every area, or four, one per machining area.
enum class LimitValues : uint8_t {
  Common = 0,
  PerArea = 1,
};

constexpr uint8_t LimitFlags(LimitKind kind, LimitAction action, LimitValues values) {
  return static_cast<uint8_t>(static_cast<uint8_t>(kind) |
                              (action == LimitAction::OutputToFile ? kLimitFileOutput : 0) |
                              (values == LimitValues::PerArea ? kLimitFourValues : 0));
}
// The kind bits as they stand, and the kind they name; nullopt for a kind of a file's own (3 to
// 63), which is kept unchanged.
constexpr uint8_t LimitKindCode(uint8_t flags) { return flags & kLimitKindMask; }
constexpr std::optional<LimitKind> LimitKindOf(uint8_t flags) {
  const uint8_t code = LimitKindCode(flags);
  if (code > static_cast<uint8_t>(LimitKind::PerTime)) return std::nullopt;
  return static_cast<LimitKind>(code);
}
constexpr LimitAction LimitActionOf(uint8_t flags) {
  return (flags & kLimitFileOutput) != 0 ? LimitAction::OutputToFile : LimitAction::StopSimulation;
}
constexpr LimitValues LimitValuesOf(uint8_t flags) {
  return (flags & kLimitFourValues) != 0 ? LimitValues::PerArea : LimitValues::Common;
}

struct ToolRecord {
  int16_t kind = kKindEmpty;
  float diameter = 0;
  float radius = 0;
  float cornerWidth = 0;
  float cornerHeight = 0;
  float bottomAngle = 0;
  float sideAngle = 0;
  float cutLength = 0;
  float tipWidth = 0;
  int16_t lengthKind = 0;
  float projLength = 0;
  float shankDiameter = 0;
  float shankN = 0;
  float shankT = 0;
  float shankNb = 0;
  float shankTb = 0;
  int16_t arborKind = 0;
  std::array<float, kArborDiameters> arborD{};
  std::array<float, kArborStages> arborH{};
  std::array<uint8_t, kArborStages> arborFlag{};
  std::array<int16_t, kFeedAreas> optFeedOn{};
  std::array<std::array<float, kFeedValues>, kFeedAreas> optFeed{};  // optFeedA .. optFeedD
  std::array<std::array<float, kFeedVolumes>, kFeedAreas> optVol{};  // optVolA .. optVolD
  std::string name;                                                  // UTF-8
  int16_t pen = 0;
  int16_t shiftOn = 0;
  float shift = 0;
  uint8_t limitFlags = 0;
  std::array<float, kLimitValues> limitValue{};
  // The file's comment lines that came before this tool's MAGAZINE line, each as read (UTF-8,
  // without its line end); they go with the tool when it is copied, moved or deleted.
  std::vector<std::string> comments;

  bool operator==(const ToolRecord&) const = default;
};

class ToolTable {
 public:
  // Sizes the table to count slots with every field zero or empty (kind 0, as allocated);
  // start-up then marks every slot empty.
  void AllocToolTable(int16_t count);
  void ClearToolSlot(int slot);  // the slot's comments too
  // Every slot, the batch arbor and the file's comments.
  void ClearToolTable();

  int16_t magazineMax() const { return static_cast<int16_t>(records.size()); }
  bool IsSlot(int slot) const { return slot >= 0 && slot < static_cast<int>(records.size()); }

  std::vector<ToolRecord> records;
  int16_t curSlot = 0;
  int16_t iniMagazine = 0;
  int16_t batchArborKind = 0;
  std::array<float, kArborDiameters> batchArborD{};
  std::array<float, kArborStages> batchArborH{};
  std::array<uint8_t, kArborStages> batchArborFlag{};
  bool foreignFile = false;
  // The file's comment lines that belong to no tool: those before its first MAGAZINE block (the
  // start magazine and the batch arbor come after them) and those after its last tool.
  std::vector<std::string> leadingComments;
  std::vector<std::string> trailingComments;
  // The encoding the last file was read in; the writer writes it back the same way.
  TextEncoding fileEncoding;
};

}  // namespace pelkano
