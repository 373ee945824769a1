#pragma once
// What the tool definition file keeps of a holder's stages: the writer writes the stages from
// the first on while each is at least as wide as the one below it (the first at least 0.001) and
// has no height below 0, and stops at the first that is not; the reader gives every stage after
// it back as 0. The editor marks and draws by the same rule.

#include <array>
#include <cstddef>
#include <vector>

#include "table/tool_table.h"

namespace pelkano {

// How many stages (diameters) the file keeps, 0 to kArborDiameters.
inline int WrittenStages(const std::array<float, kArborDiameters>& d,
                         const std::array<float, kArborStages>& h) {
  double lowerBound = 0.001;
  int stages = 0;
  for (size_t i = 0; i < kArborDiameters; ++i) {
    if (d[i] < lowerBound) break;
    if (i < kArborStages && h[i] < 0) break;
    ++stages;
    lowerBound = d[i];
  }
  return stages;
}

// The stages (0-based) beyond those kept that hold a diameter or a height other than 0: what a
// save would lose.
inline std::vector<int> LostStages(const std::array<float, kArborDiameters>& d,
                                   const std::array<float, kArborStages>& h) {
  std::vector<int> lost;
  for (int i = WrittenStages(d, h); i < kArborDiameters; ++i) {
    const auto u = static_cast<size_t>(i);
    if (d[u] != 0 || (u < kArborStages && h[u] != 0)) lost.push_back(i);
  }
  return lost;
}

}  // namespace pelkano
