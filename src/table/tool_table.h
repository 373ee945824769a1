#pragma once
// The in-memory tool table: one record per magazine slot (slot s is magazine number s + 1), the
// batch arbor and the values shared beside it. It is the only copy of the tool data; reading a
// file clears and refills it in place. Array members are 0-based: stage i of the file is [i - 1].

#include <array>
#include <cstdint>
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

inline constexpr uint8_t kLimitKindMask = 63;
inline constexpr uint8_t kLimitFourValues = 64;
inline constexpr uint8_t kLimitFileOutput = 128;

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
  std::array<std::array<float, kFeedValues>, kFeedAreas> optFeed{};   // optFeedA .. optFeedD
  std::array<std::array<float, kFeedVolumes>, kFeedAreas> optVol{};   // optVolA .. optVolD
  std::string name;  // UTF-8
  int16_t pen = 0;
  int16_t shiftOn = 0;
  float shift = 0;
  uint8_t limitFlags = 0;
  std::array<float, kLimitValues> limitValue{};

  bool operator==(const ToolRecord&) const = default;
};

class ToolTable {
 public:
  // Sizes the table to count slots with every field zero or empty (kind 0, as allocated);
  // start-up then marks every slot empty.
  void AllocToolTable(int16_t count);
  void ClearToolSlot(int slot);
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
  // The encoding the last file was read in; the writer writes it back the same way.
  TextEncoding fileEncoding;
};

}  // namespace pelkano
