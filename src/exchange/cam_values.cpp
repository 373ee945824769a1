/*
 * Turns quantities with units into record floats and back, and maps holder and shank outlines
 * between lists of stages and the record's fixed fields. ParseQuantity splits text into a value
 * and a unit; Store converts such a pair to millimetres, and StoreExact narrows it to float and
 * adds an approximated line when the value changes. StoreHolder and StoreShank write fields that
 * HolderStages and ShankStages read back, so both sides must agree on what a field means.
 * StoreShank reads diameter, projection length and shank diameter from the record, so these must
 * be stored first.
 */
#include "exchange/cam_values.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

#include "toolfile/number_text.h"

namespace pelkano::exchange::cam {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Empty text is a plain number without unit, while an unknown word gives nullopt and makes
// ParseQuantity refuse the whole text. Only ASCII letters are lowered, so the two bytes of the
// degree sign reach their comparison unchanged.
std::optional<Unit> UnitOf(std::string_view u) {
  std::string f;
  for (const char c : u) f += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (f.empty()) return Unit::None;
  if (f == "mm" || f == "millimeter" || f == "millimeters" || f == "millimetre" ||
      f == "millimetres")
    return Unit::Millimetre;
  if (f == "in" || f == "inch" || f == "inches" || f == "\"") return Unit::Inch;
  if (f == "cm") return Unit::Centimetre;
  if (f == "m") return Unit::Metre;
  if (f == "\xc2\xb0" || f == "deg" || f == "degree" || f == "degrees") return Unit::Degree;
  return std::nullopt;
}

const char* UnitText(Unit u) {
  switch (u) {
    case Unit::Millimetre: return " mm";
    case Unit::Inch: return " in";
    case Unit::Centimetre: return " cm";
    case Unit::Metre: return " m";
    case Unit::Degree: return " deg";
    case Unit::None: break;
  }
  return "";
}

// The record's floats are written with seven digits and read back below ten million only.
constexpr double kLargestStored = 1e7;
// The tolerance is absolute up to 1 and relative above it. A value of 8.46666666 stored as
// 8.466667 is off by about 3e-7, far over the 8.5e-10 allowed, and is reported.
constexpr double kNoise = 1e-10;

// The check reads the float's text back instead of widening the float. 6.35 has no exact float and
// would widen to 6.349999904632568, which would report a change for a value that is written out as
// 6.35 again. Infinity, NaN and magnitudes from kLargestStored up are stored as 0 with a line of
// their own.
float StoreExact(double exact, const std::string& given, const char* field, SourceTool& tool) {
  if (!std::isfinite(exact) || std::fabs(exact) >= kLargestStored) {
    tool.approximated.push_back(std::string(field) + " " + given + ": out of range, 0 stored");
    return 0;
  }
  const auto f = static_cast<float>(exact);
  const std::string text = FloatText(f);
  double back = 0;
  std::from_chars(text.data(), text.data() + text.size(), back);
  // The inch factor and derived values carry binary noise far below the seven digits a float
  // keeps; only a change at the float's own scale is reported.
  if (std::fabs(back - exact) > kNoise * std::max(1.0, std::fabs(exact)))
    tool.approximated.push_back(std::string(field) + " " + given + " -> " + text);
  return f;
}

}  // namespace

std::optional<Quantity> ParseQuantity(std::string_view text) {
  text = Trim(text);
  size_t end = 0;
  while (end < text.size() &&
         ((text[end] >= '0' && text[end] <= '9') || text[end] == '.' || text[end] == ',' ||
          text[end] == '-' || text[end] == '+' || text[end] == 'e' || text[end] == 'E'))
    ++end;
  // An exponent letter at the end belongs to no number ("2 e" is not one).
  while (end > 0 && (text[end - 1] == 'e' || text[end - 1] == 'E')) --end;
  std::string number(text.substr(0, end));
  if (number.empty()) return std::nullopt;
  // std::from_chars takes a minus sign but no leading plus.
  if (number.front() == '+') number.erase(0, 1);
  // "1,5" becomes "1.5". In "1,234.5" the comma stays, from_chars stops at it, and the test that
  // the whole number was consumed refuses the text.
  if (number.find('.') == std::string::npos) std::replace(number.begin(), number.end(), ',', '.');
  Quantity q;
  const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), q.value);
  if (ec != std::errc() || ptr != number.data() + number.size() || !std::isfinite(q.value))
    return std::nullopt;
  const auto unit = UnitOf(Trim(text.substr(end)));
  if (!unit) return std::nullopt;
  q.unit = *unit;
  return q;
}

double ToMillimetres(const Quantity& q, Unit fallback) {
  // The fallback counts only when the source gave no unit. Degrees and a fallback of None come out
  // unchanged through the default case.
  switch (q.unit == Unit::None ? fallback : q.unit) {
    case Unit::Inch: return q.value * 25.4;
    case Unit::Centimetre: return q.value * 10;
    case Unit::Metre: return q.value * 1000;
    default: return q.value;
  }
}

std::string DoubleText(double v) {
  std::array<char, 32> buf{};
  const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v);
  return {buf.data(), r.ptr};
}

std::string FloatText(float v) {
  std::string s;
  toolfile::AppendSingle(s, v);
  return s;
}

double Decimal(float v) {
  const std::string text = FloatText(v);
  double d = 0;
  std::from_chars(text.data(), text.data() + text.size(), d);
  return d;
}

std::string QuantityText(const Quantity& q) { return DoubleText(q.value) + UnitText(q.unit); }

float Store(double value, Unit unit, const char* field, SourceTool& tool) {
  const Quantity q{value, unit};
  // Angles and plain numbers skip the length conversion. The report still quotes the value in the
  // source's own unit, because QuantityText is given q before conversion.
  const double exact = unit == Unit::Degree || unit == Unit::None ? value : ToMillimetres(q);
  return StoreExact(exact, QuantityText(q), field, tool);
}

float StoreMillimetres(double mm, const char* field, SourceTool& tool) {
  return StoreExact(mm, DoubleText(mm) + " mm", field, tool);
}

// Works in three passes whose order matters: stages are first made into steps that never get
// narrower upwards, then equal neighbours are joined if there are too many, and only what still
// exceeds the limit is merged into the last step. The record is touched after that, so it never
// holds a half-fitted holder.
void StoreHolder(const std::vector<Stage>& stages, SourceTool& tool) {
  struct Step {
    double d;
    double h;
  };
  std::vector<Step> steps;
  for (size_t i = 0; i < stages.size(); ++i) {
    const Stage& s = stages[i];
    const std::string n = std::to_string(i + 1);
    // Written as a negation so that a NaN height is left out too. A zero height is dropped without
    // a line because it has no effect on the outline.
    if (!(s.height > 0)) {
      if (s.height < 0)
        tool.approximated.push_back("holder stage " + n + " height " + DoubleText(s.height) +
                                    " mm: left out");
      continue;
    }
    double d = std::max(s.lowerDiameter, s.upperDiameter);
    if (s.lowerDiameter != s.upperDiameter)
      tool.approximated.push_back("holder stage " + n + " taper " + DoubleText(s.lowerDiameter) +
                                  " -> " + DoubleText(s.upperDiameter) + " mm: a step of " +
                                  DoubleText(d) + " mm");
    // The comparison is with the step as already widened, so 50, 40, 45 becomes 50, 50, 50.
    // HolderStages stops at the first stage narrower than the one below, so an unwidened step
    // would hide itself and everything above it.
    if (!steps.empty() && d < steps.back().d) {
      tool.approximated.push_back("holder stage " + n + " D " + DoubleText(d) +
                                  " mm narrower than " + DoubleText(steps.back().d) +
                                  " mm below: widened to it");
      d = steps.back().d;
    }
    steps.push_back({d, s.height});
  }
  // A holder that fits keeps its stages as given, even where neighbours share a diameter.
  if (steps.size() > static_cast<size_t>(kArborStages)) {
    // Joining stages of one diameter changes no outline; only then are the top ones lumped.
    std::vector<Step> joined;
    for (const Step& s : steps) {
      if (!joined.empty() && joined.back().d == s.d)
        joined.back().h += s.h;
      else
        joined.push_back(s);
    }
    steps = std::move(joined);
  }
  if (steps.size() > static_cast<size_t>(kArborStages)) {
    Step& last = steps[kArborStages - 1];
    // The total height is kept. As widths never decrease, the merged step ends up as wide as the
    // topmost one, so the holder is never made slimmer than its source.
    for (size_t i = kArborStages; i < steps.size(); ++i) {
      last.d = std::max(last.d, steps[i].d);
      last.h += steps[i].h;
    }
    tool.approximated.push_back("holder stages " + std::to_string(kArborStages + 1) + " to " +
                                std::to_string(steps.size()) + " joined into stage " +
                                std::to_string(kArborStages) + " (at most " +
                                std::to_string(kArborStages) + " stages)");
    steps.resize(kArborStages);
  }
  // Returning here leaves arborKind and the stage fields as they were in the record.
  if (steps.empty()) return;
  ToolRecord& r = tool.record;
  r.arborKind = CodeOf(HolderKind::Stepped);
  for (size_t i = 0; i < steps.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    r.arborD[i] = StoreMillimetres(steps[i].d, ("holder D" + n).c_str(), tool);
    r.arborH[i] = StoreMillimetres(steps[i].h, ("holder H" + n).c_str(), tool);
  }
}

// Gives stages for every known holder kind except None. A stepped stage is a cylinder, while an
// inclined one runs from the top width of the stage below to its own diameter.
std::vector<Stage> HolderStages(const ToolRecord& record) {
  std::vector<Stage> out;
  const auto kind = HolderKindOf(record.arborKind);
  if (!kind || *kind == HolderKind::None) return out;
  // An inclined stage starts at the width of the stage below; the first at the shank's.
  double below =
      Decimal(record.lengthKind >= CodeOf(LengthForm::OneTaper) && record.shankDiameter > 0
                  ? record.shankDiameter
                  : record.diameter);
  float previous = 0;
  for (int i = 0; i < kArborStages; ++i) {
    const float d = record.arborD[i];
    const float h = record.arborH[i];
    // The record has no stage count, so the first stage that is narrower than its predecessor or
    // has neither diameter nor height ends the list.
    if (d < previous || (d == 0 && h == 0)) break;
    Stage s;
    s.height = Decimal(h);
    s.upperDiameter = Decimal(d);
    s.lowerDiameter = s.upperDiameter;
    if (*kind == HolderKind::Inclined) s.lowerDiameter = below;
    if (*kind == HolderKind::PerStage && record.arborFlag[i] != 0)
      s.upperDiameter = Decimal(record.arborD[i + 1]);
    out.push_back(s);
    below = s.upperDiameter;
    previous = d;
  }
  return out;
}

// A single pass that needs no parser: it counts open brackets and stops as soon as the limit is
// passed. Brackets inside strings are ignored, and a backslash skips the next byte so that an
// escaped quote doesn't end the string. Whether brackets match is not checked here.
std::optional<std::string> CheckJsonSource(std::string_view bytes) {
  if (bytes.size() > kMaxSourceBytes)
    return "larger than " + std::to_string(kMaxSourceBytes / (size_t{1024} * 1024)) +
           " MB: not read as a tool library";
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      if (++depth > kMaxJsonDepth)
        return "nested deeper than " + std::to_string(kMaxJsonDepth) +
               " levels: not a tool library";
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return std::nullopt;
}

std::string Folded(std::string_view s) {
  std::string f;
  for (const char c : s) {
    if (c >= 'A' && c <= 'Z')
      f += static_cast<char>(c - 'A' + 'a');
    else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
      f += c;
  }
  return f;
}

}  // namespace pelkano::exchange::cam

namespace pelkano::exchange::cam {

namespace {

constexpr double kPi = 3.14159265358979323846;

double Degrees(double radians) { return radians * 180 / kPi; }
double Radians(double degrees) { return degrees * kPi / 180; }

// Two diameters count as equal when they narrow to the same float, so 6.35 computed in double
// matches a 6.35 that came through the record.
bool Same(double a, double b) { return static_cast<float>(a) == static_cast<float>(b); }

}  // namespace

// Reduces the shaft to an optional neck at the tool diameter, up to two tapers and a final shank
// diameter, then picks the length form that can hold them. Example: D10, neck base 30, a 10 mm
// cylinder 5 high, a taper to 16 over 8 and a 16 mm cylinder give one taper with neck 35, taper
// height 8 and shank 16, provided the projection length is at least 43.
void StoreShank(double neckBase, const std::vector<Stage>& shaft, SourceTool& tool) {
  ToolRecord& r = tool.record;
  if (r.lengthKind == CodeOf(LengthForm::None)) {
    if (r.shankDiameter > 0 || !shaft.empty())
      tool.approximated.emplace_back("shank: no projection length, left out");
    r.shankDiameter = 0;
    return;
  }
  const double w = r.diameter;
  std::vector<Stage> s;
  for (const Stage& st : shaft) {
    if (!(st.height > 0)) continue;
    // Cylinders of one width are joined first, because the steps below expect at most one cylinder
    // as neck and one as shank.
    if (!s.empty() && s.back().lowerDiameter == s.back().upperDiameter &&
        st.lowerDiameter == st.upperDiameter && Same(st.lowerDiameter, s.back().upperDiameter))
      s.back().height += st.height;
    else
      s.push_back(st);
  }
  double sd = r.shankDiameter;
  // A last cylinder is the shank itself.
  if (!s.empty() && s.back().lowerDiameter == s.back().upperDiameter &&
      (sd <= 0 || Same(s.back().lowerDiameter, sd))) {
    // Its height is dropped, since the record holds only the shank's diameter. It is taken only if
    // no shank diameter was given or the two agree.
    sd = s.back().lowerDiameter;
    s.pop_back();
  }
  double neck = neckBase;
  size_t first = 0;
  if (!s.empty() && s[0].lowerDiameter == s[0].upperDiameter && Same(s[0].lowerDiameter, w)) {
    neck += s[0].height;
    first = 1;
  }
  const size_t tapers = s.size() - first;
  bool fits = true;
  // With neck and shank taken off, only tapers may remain; a cylinder between them has no field.
  for (size_t i = first; i < s.size(); ++i)
    if (s[i].lowerDiameter == s[i].upperDiameter) fits = false;
  // The tapers must form an unbroken line: the first starts at the tool diameter, a second starts
  // where the first ends, and the last ends at the shank. Without a given shank diameter the last
  // taper's upper end supplies it.
  if (tapers >= 1 && !Same(s[first].lowerDiameter, w)) fits = false;
  if (tapers >= 1 && sd <= 0) sd = s.back().upperDiameter;
  if (tapers >= 1 && !Same(s.back().upperDiameter, sd)) fits = false;
  if (tapers == 2 && !Same(s[first].upperDiameter, s[first + 1].lowerDiameter)) fits = false;
  if (tapers > 2) fits = false;
  double top = neck;
  for (size_t i = first; i < s.size(); ++i) top += s[i].height;
  // The tapers may end exactly at the projection length but not above it; Same absorbs rounding at
  // the limit.
  if (fits && top > static_cast<double>(r.projLength) && !Same(top, r.projLength)) fits = false;
  if (!fits) {
    tool.approximated.push_back("shank of " + std::to_string(shaft.size()) +
                                " segments: does not fit, kept as a step at " +
                                DoubleText(neckBase) + " mm");
    neck = neckBase;
    // Makes the code below see no tapers, so a known shank diameter is stored as a plain step.
    first = s.size();
  }
  // Without a shank diameter, or with a shank as wide as the tool and no extra neck, there is
  // nothing to store beyond the projection length.
  if (sd <= 0 || (first == s.size() && Same(sd, w) && Same(neck, neckBase))) {
    r.lengthKind = CodeOf(LengthForm::Projection);
    r.shankDiameter = 0;
    r.shankN = r.shankT = r.shankNb = r.shankTb = 0;
    return;
  }
  r.shankDiameter = static_cast<float>(sd);
  // A taper height of 0 stands for a step straight from the tool diameter to the shank.
  if (first == s.size() || s.size() - first == 1) {
    r.lengthKind = CodeOf(LengthForm::OneTaper);
    r.shankN = StoreMillimetres(neck, "shank neck", tool);
    r.shankT = first == s.size() ? 0 : StoreMillimetres(s[first].height, "shank taper", tool);
    r.shankNb = r.shankTb = 0;
    return;
  }
  // The fields change meaning with the form: for two tapers shankT holds the neck and shankTb the
  // first taper's height, while shankN and shankNb hold half angles in degrees. A taper from 10 to
  // 16 over 3 gives atan(6 / 2 / 3), which is 45.
  const Stage& a = s[first];
  const Stage& b = s[first + 1];
  r.lengthKind = CodeOf(LengthForm::TwoTapers);
  r.shankT = StoreMillimetres(neck, "shank neck", tool);
  r.shankTb = StoreMillimetres(a.height, "shank taper a", tool);
  r.shankN =
      static_cast<float>(Degrees(std::atan((a.upperDiameter - a.lowerDiameter) / 2 / a.height)));
  r.shankNb =
      static_cast<float>(Degrees(std::atan((b.upperDiameter - b.lowerDiameter) / 2 / b.height)));
}

// Reads the fields by form, the reverse of StoreShank. Forms other than the two taper ones give no
// stages and count as complete.
std::vector<Stage> ShankStages(const ToolRecord& r, double neckBase, bool& complete) {
  complete = true;
  std::vector<Stage> out;
  const double w = Decimal(r.diameter);
  const double sd = Decimal(r.shankDiameter);
  const double n = Decimal(r.shankN);
  const double t = Decimal(r.shankT);
  const double tb = Decimal(r.shankTb);
  const auto form = LengthFormOf(r.lengthKind);
  if (form == LengthForm::OneTaper) {
    if (n > neckBase) out.push_back({n - neckBase, w, w});
    if (t > 0) out.push_back({t, w, sd});
  } else if (form == LengthForm::TwoTapers) {
    if (t > neckBase) out.push_back({t - neckBase, w, w});
    // The width where the tapers meet is not stored and is worked out from the angle: D10 at 45
    // degrees over 3 gives 16.
    const double d1 = w + 2 * std::tan(Radians(n)) * tb;
    if (tb > 0) out.push_back({tb, w, d1});
    // The second taper's height follows from its angle and the width left to the shank: from 16 to
    // 20 at 45 degrees it is 2. A slope of 0 gives no height, so the stage is missing unless the
    // widths already agree.
    const double slope = std::tan(Radians(Decimal(r.shankNb)));
    if (slope > 0)
      out.push_back({(sd - d1) / 2 / slope, d1, sd});
    else if (!Same(d1, sd))
      complete = false;
  }
  return out;
}

}  // namespace pelkano::exchange::cam

namespace pelkano::exchange::cam {

void CommonLost(const ToolRecord& r, int magazine, std::vector<std::string>& lost) {
  const std::string m = std::to_string(magazine) + ": ";
  if (r.kind == kKindCut) {
    if (r.cornerWidth != 0 || r.cornerHeight != 0) lost.push_back(m + "E, F");
    if (r.sideAngle != 0) lost.push_back(m + "side angle");
    if (r.tipWidth != 0 && r.sideAngle > 0) lost.push_back(m + "tip width");
    // R is lost only beside a bottom angle, because CamKindOf makes such a CUT a drill; without
    // the angle a radius makes it a bull nose.
    if (r.radius != 0 && r.bottomAngle != 0) lost.push_back(m + "R");
  }
  if (r.pen != 0) lost.push_back(m + "pen");
  if (r.shiftOn != 0) lost.push_back(m + "shift");
  if (std::any_of(r.optFeedOn.begin(), r.optFeedOn.end(), [](int16_t on) { return on != 0; }))
    lost.push_back(m + "feed tables");
  if (LimitKindCode(r.limitFlags) != 0) lost.push_back(m + "load limit");
  if (!r.comments.empty()) lost.push_back(m + "comments");
}

// Works on bytes, so a letter outside ASCII becomes one '_' for each of its UTF-8 bytes. An empty
// name gives an empty stem.
std::string FileStem(std::string_view name) {
  std::string s;
  for (const char c : name) {
    const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '_';
    s += keep ? c : '_';
  }
  return s;
}

}  // namespace pelkano::exchange::cam

namespace pelkano::exchange::cam {

std::optional<CamKind> CamKindOf(const ToolRecord& r) {
  switch (r.kind) {
    case kKindFla: return CamKind::Flat;
    case kKindBal: return CamKind::Ball;
    case kKindBul: return CamKind::BullNose;
    case kKindCut:
      // The bottom angle is tested before the radius, so a CUT with both is a drill.
      if (r.bottomAngle != 0) return CamKind::Drill;
      return r.radius > 0 ? CamKind::BullNose : CamKind::Flat;
    default: return std::nullopt;
  }
}

std::string KindName(const ToolRecord& r) {
  static const char* const kCodes[] = {"CUT", "BAL", "TAP", "FLA", "BUL",
                                       "VER", "KEG", "OVA", "RAD", "T-T"};
  // The table is indexed by the record's kind, so its order must follow the kind codes. A kind out
  // of range is named "?".
  const std::string code = r.kind >= 0 && r.kind < kKindCount ? kCodes[r.kind] : "?";
  return code + " D" + FloatText(r.diameter);
}

}  // namespace pelkano::exchange::cam
