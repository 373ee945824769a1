/*
 * Turns the editor's texts and indexes into the numbers the drawing uses. CollectViewParams reads
 * the texts through FieldValue, takes the holder from the edit buffer or the batch arbor, then
 * settles projection length and shank by the kind of length. The default projection length must be
 * worked out before that last step, which may raise the entered length to it.
 */
#include "view/view_params.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "common/numbers.h"

namespace pelkano {

namespace {

float DegreesToRadians(float degrees) { return static_cast<float>(DegToRad(degrees)); }

}  // namespace

std::string NumText(std::string_view text) {
  if (text == "-" || text == ".") return "0";
  return std::string(text);
}

// The range check is written negated so that NaN, which fails <=, also draws as 0.
float FieldValue(std::string_view text) {
  std::optional<double> value = ToNumber(NumText(text));
  if (!value) return 0;
  // 1e39 fits a double but not the float the drawing keeps; as infinity it would poison every
  // coordinate computed from it.
  if (!(std::fabs(*value) <= std::numeric_limits<float>::max())) return 0;
  return static_cast<float>(*value);
}

int16_t MagazineNumber(std::string_view text) {
  std::optional<double> value = ToNumber(NumText(text));
  return value ? ToInt16(*value) : int16_t{0};
}

ViewParams CollectViewParams(const ViewInput& input) {
  ViewParams v;
  v.D = FieldValue(input.para[0]);
  v.R = FieldValue(input.para[1]);
  v.F = FieldValue(input.para[3]);
  v.alpha = FieldValue(input.para[4]);
  if (input.tool != kKindTt) v.alpha = DegreesToRadians(v.alpha);
  v.beta = DegreesToRadians(FieldValue(input.para[5]));
  v.L = FieldValue(input.para[6]);
  v.W = FieldValue(input.para[7]);

  v.lengthKind = static_cast<int16_t>(input.lenDef);
  v.projLength = FieldValue(input.length);
  v.shankDiameter = FieldValue(input.shD);
  v.shankN = FieldValue(input.shN);
  v.shankT = FieldValue(input.shT);
  v.shankNb = FieldValue(input.shNb);
  v.shankTb = FieldValue(input.shTb);

  // An arbor chosen in the editor wins over the batch arbor, which serves only with a length kind
  // other than 0.
  if (input.arbor != 0) {
    v.drawHolder = true;
    v.holderKind = static_cast<int16_t>(input.arbor);
    v.stageD = input.editArborD;
    v.stageH = input.editArborH;
    v.stageFlag = input.editArborFlag;
    v.arborLabel = ArborLabel::Hide;
  } else if (input.lenDef != 0) {
    v.drawHolder = true;
    v.holderKind = input.batchArborKind;
    v.stageD = input.batchArborD;
    v.stageH = input.batchArborH;
    v.stageFlag = input.batchArborFlag;
    v.arborLabel = input.batchArborKind > 0 ? ArborLabel::Show : ArborLabel::Keep;
  } else {
    v.arborLabel = ArborLabel::Hide;
    // The L as entered, before it is raised to R below.
    float length = std::max(7 * v.D, 2 * v.L);
    length = std::min(length, 150.0f);
    // D 10 and L 20 give max(70, 40) = 70. D 60 gives 420, capped to 150, then lifted to 3 D =
    // 180, so the cap is not the last word.
    v.defaultProjLength = std::max(length, 3 * v.D);
  }

  switch (v.lengthKind) {
    case 3:
      v.shankN = DegreesToRadians(v.shankN);
      v.shankNb = DegreesToRadians(v.shankNb);
      break;
    case 0:
    case 1:
      if (v.lengthKind == 0 && v.projLength < v.defaultProjLength) {
        v.projLength = v.defaultProjLength;
      }
      // Copied after the raise above, so that the plain shank of diameter D ends at the final
      // projection length.
      v.shankN = v.projLength;
      v.shankDiameter = v.D;
      v.shankT = 0;
      break;
    default: break;
  }

  v.shift = FieldValue(input.shift);
  if (v.L < v.R) v.L = v.R;
  return v;
}

}  // namespace pelkano
