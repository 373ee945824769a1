#pragma once
// The values the tool view draws. ViewInput is a plain snapshot of the editor controls the
// drawing reads (texts and list indexes, the holder edit buffer, the batch arbor), so nothing
// here knows a widget; CollectViewParams turns it into ViewParams. Nothing fails: a field that
// holds no number draws as 0.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "table/tool_table.h"

namespace pelkano {

// The editor controls, as texts and list indexes. The defaults are those of a new tool.
struct ViewInput {
  // Para(0) .. Para(7): D, R, E, F, alpha, beta, L, W.
  std::array<std::string, 8> para{"10", "5", "0", "0", "0", "0", "20", "0"};

  std::string length = "50";  // Length
  std::string shD = "10";     // ShD
  std::string shN = "50";     // ShN
  std::string shT = "0";      // ShT
  std::string shNb = "0";     // ShNb
  std::string shTb = "0";     // ShTb
  std::string shift = "0";    // Shift
  std::string magNo = "1";    // MagNo
  int tool = kKindBal;        // index of Tool (the kind code)
  int lenDef = 0;             // index of LenDef
  int arbor = 0;              // index of Arbor
  int viewScale = 0;          // index of ViewScale: 0 fit, 1 fixed

  // The holder edit buffer; entry i is stage i + 1.
  std::array<float, kArborDiameters> editArborD{};
  std::array<float, kArborStages> editArborH{};
  std::array<uint8_t, kArborStages> editArborFlag{};
  // The batch arbor, 0-based as in the tool table.
  int16_t batchArborKind = 0;
  std::array<float, kArborDiameters> batchArborD{};
  std::array<float, kArborStages> batchArborH{};
  std::array<uint8_t, kArborStages> batchArborFlag{};
};

// What the editor should do with its batch-arbor label after a drawing.
enum class ArborLabel { Keep, Show, Hide };

struct ViewParams {
  float D = 0;
  float R = 0;
  float F = 0;
  float alpha = 0;  // radians; for the T-T kind a length
  float beta = 0;   // radians
  float L = 0;      // raised to R
  float W = 0;
  int16_t lengthKind = 0;
  float projLength = 0;
  float shankDiameter = 0;
  float shankN = 0;  // lengthKind 3: radians
  float shankT = 0;
  float shankNb = 0;  // lengthKind 3: radians
  float shankTb = 0;
  float shift = 0;
  bool drawHolder = false;
  int16_t holderKind = 0;  // 0, 1 stepped, 2 inclined, 3 per-stage flagged
  std::array<float, kArborDiameters> stageD{};
  std::array<float, kArborStages> stageH{};
  std::array<uint8_t, kArborStages> stageFlag{};
  float defaultProjLength = 0;
  ArborLabel arborLabel = ArborLabel::Keep;
};

// "0" for a text that is exactly "-" or ".", the text itself otherwise.
std::string NumText(std::string_view text);
// The number a field draws as: NumText, then the general number conversion; 0 for a text that
// is not a number and for a value a 32-bit float cannot hold.
float FieldValue(std::string_view text);
// The magazine number as the drawing reads it, a 16-bit integer (0 when not a number).
int16_t MagazineNumber(std::string_view text);

ViewParams CollectViewParams(const ViewInput& input);

}  // namespace pelkano
