#pragma once
// What the CAM readers and writers share: numbers with the unit a library gives them, the store
// of a length or angle into a record field with what changed said, holder stages fitted to a
// stepped holder, and the size and nesting checks that refuse a hostile source before parsing.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/exchange.h"

namespace pelkano::exchange::cam {

// The most a CAM source may hold, as a file or unpacked from a zip; beyond it the source is
// refused rather than read.
inline constexpr size_t kMaxSourceBytes = size_t{64} * 1024 * 1024;
// JSON nested deeper than this is not a tool library.
inline constexpr int kMaxJsonDepth = 64;

enum class Unit { None, Millimetre, Inch, Centimetre, Metre, Degree };

struct Quantity {
  double value = 0;
  Unit unit = Unit::None;
};

// "6.0000 mm", "0.2500 in", "1 inch", "118 °", "60 deg", "4": a number and an optional unit; a
// decimal comma is taken when there is no point. nullopt for anything else.
std::optional<Quantity> ParseQuantity(std::string_view text);

// The value in millimetres, exact in double (inch x 25.4); a plain number is taken in fallback.
double ToMillimetres(const Quantity& q, Unit fallback = Unit::Millimetre);
// "0.25 in", "6 mm", "118 deg": the value as the source gave it, for the lines that report it.
std::string QuantityText(const Quantity& q);
// The shortest text that reads back as the same double.
std::string DoubleText(double v);
// The text the .TTL writer gives a float, and that text read as double (6.35, not
// 6.349999904632568): what a writer puts out so that the value reads back the same.
std::string FloatText(float v);
double Decimal(float v);

// Stores a value the source gives in unit (millimetres, inches or degrees) into a record field:
// converted exactly in double, then to the record's float; an approximated line when the float's
// text differs from the double.
float Store(double value, Unit unit, const char* field, SourceTool& tool);
// The same for a value already in millimetres but derived from the source (a corner radius
// from a flat radius): the line names what it came from.
float StoreMillimetres(double mm, const char* field, SourceTool& tool);

// One holder or shank stage bottom up, in millimetres.
struct Stage {
  double height = 0;
  double lowerDiameter = 0;
  double upperDiameter = 0;
};

// Fits stages to a stepped holder on the record: a taper becomes a step as wide as its wider
// end, a stage narrower than the one below is widened to it, neighbours of one diameter are
// joined, and stages beyond the tenth are joined into the tenth; each change is an approximated
// line. No stage with a height leaves the record without holder.
void StoreHolder(const std::vector<Stage>& stages, SourceTool& tool);
// The record's stepped holder as stages bottom up (none unless arborKind is stepped).
std::vector<Stage> HolderStages(const ToolRecord& record);

// Fits the shank of a record whose projLength (lengthKind 1) and shankDiameter (0: none given)
// are stored: shaft stages bottom up from the neck base (the top of the cutting part) become
// the one-taper shank (a neck at D, then one taper or a step to the shank) or the two-taper
// shank; what does not fit is reported and the shank kept as a step at the neck base.
void StoreShank(double neckBase, const std::vector<Stage>& shaft, SourceTool& tool);
// The record's shank above the neck base as stages bottom up; false in complete when a part of
// it (a second taper that meets no shank) has no stage.
std::vector<Stage> ShankStages(const ToolRecord& record, double neckBase, bool& complete);

// What no CAM library holds of a record, as lost lines "12: pen" for magazine number m: pen,
// shift, feed tables, load limit, comments, and the CUT values a drill or mill has not (E, F,
// beta, W).
void CommonLost(const ToolRecord& record, int magazine, std::vector<std::string>& lost);
// A file name made of the name's letters, digits, '-' and '_'; others become '_'.
std::string FileStem(std::string_view name);

// How a CAM library names a record's kind: a flat, ball or bull nose end mill or a drill; a CUT
// without bottom angle is a flat or bull nose end mill. nullopt for the kinds no library has.
enum class CamKind { Flat, Ball, BullNose, Drill };
std::optional<CamKind> CamKindOf(const ToolRecord& record);
// "FLA D10": a name for a record that has none.
std::string KindName(const ToolRecord& record);

// An error when bytes are too many or nest too deep to be a library; checked before parsing.
std::optional<std::string> CheckJsonSource(std::string_view bytes);

// Lowercase letters and digits only: "Bull Nose End Mill", "bullnose.fcstd" -> "bullnosefcstd".
std::string Folded(std::string_view s);

}  // namespace pelkano::exchange::cam
