#pragma once
// The arithmetic of the editor's length forms (LenDef): which boxes a form uses, the projection
// a form starts with, and what the shank boxes become when the user goes from one form to
// another. Pure functions of numbers; the editor reads its boxes into LengthBoxes and writes the
// texts returned, in their order.

#include <optional>
#include <string>
#include <vector>

#include "table/tool_table.h"

namespace pelkano {

// The boxes a form uses: the projection Length, the shank ShD, ShN, ShT, the second taper ShNb,
// ShTb.
constexpr bool HasProjection(LengthForm form) { return form != LengthForm::None; }
constexpr bool HasShank(LengthForm form) {
  return form == LengthForm::OneTaper || form == LengthForm::TwoTapers;
}
constexpr bool HasSecondTaper(LengthForm form) { return form == LengthForm::TwoTapers; }

// The boxes a change of form reads, as the numbers their texts say (not as the floats the record
// would keep: a length computed from those carries float noise into the box and the file);
// nullopt where a box holds no number.
struct LengthBoxes {
  std::string diameterText;          // Para(0) as it stands
  std::optional<double> diameter;    // Para(0), the tool diameter D
  std::optional<double> cutLength;   // Para(6)
  std::optional<double> projection;  // Length
  std::optional<double> shD;         // the shank diameter
  std::optional<double> shN;         // one taper: the neck length; two: angle a
  std::optional<double> shT;         // one taper: the taper height; two: taper length a
  std::optional<double> shNb;        // angle b
  std::optional<double> shTb;        // taper length b
};

enum class ShankBox { ShD, ShN, ShT, ShNb, ShTb };

struct ShankText {
  ShankBox box;
  std::string text;
  bool operator==(const ShankText&) const = default;
};
using ShankTexts = std::vector<ShankText>;

// The projection Length takes when a form with one is chosen for a tool that stores none;
// nullopt when the box keeps what it holds.
std::optional<std::string> DefaultProjection(LengthForm form, float storedProjection);

// The text of a computed length or angle: the nearest single-precision value, as the box shows
// it and the save stores it.
std::string DerivedText(double value);

// The shank boxes of a form the record stores, in the order the editor writes them.
ShankTexts StoredShank(LengthForm form, const ToolRecord& record);

// What the shank boxes become when the form goes from `from` (nullopt: none known) to `to`:
// one taper from two keeps where the second taper ends and turns angle b into a height; two
// tapers from one split the neck into two equal taper lengths and turn the height into angle b;
// either from a form without a shank starts from the projection. A box that would be computed
// from a box holding no number keeps what it holds. Nothing for a form without a shank or one
// that did not change; nullopt for two tapers from an unknown form, which no list choice makes.
std::optional<ShankTexts> ConvertShank(std::optional<LengthForm> from, LengthForm to,
                                       const LengthBoxes& boxes);

}  // namespace pelkano
