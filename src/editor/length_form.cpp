#include "editor/length_form.h"

#include <cmath>

#include "common/numbers.h"

namespace pelkano {

namespace {

constexpr const char* kOneFormProjection = "50";
constexpr const char* kTwoTapersProjection = "120";
// Angle b where no step or no taper length gives one.
constexpr const char* kStartAngleB = "12";
constexpr const char* kFlatAngleB = "90";

// The radial step from the tool diameter to the shank diameter; nullopt unless both are numbers.
std::optional<double> RadialStep(const LengthBoxes& in) {
  if (!in.shD || !in.diameter) return std::nullopt;
  // A step beyond what a float holds is infinite, as the record would keep it: no shape follows.
  const auto difference = static_cast<float>(*in.shD - *in.diameter);
  if (!std::isfinite(difference)) return difference;
  return (*in.shD - *in.diameter) / 2;
}

ShankTexts OneTaperFromTwo(const LengthBoxes& in) {
  ShankTexts out;
  if (in.shTb && in.shT) out.push_back({ShankBox::ShN, DerivedText(*in.shTb + *in.shT)});
  const std::optional<double> half = RadialStep(in);
  if (in.shNb && half) {
    // Angle b as the float a box of it keeps, so that the height is the one it always was.
    const float b = static_cast<float>(*in.shNb);
    std::string height = "0";
    // Near 90 the tangent makes no height worth drawing.
    if (std::fabs(90 - std::fabs(b)) >= 0.5f) {
      const double h = std::floor(static_cast<float>(*half) / std::tan(b * kPi / 180) + 0.5);
      // tan 0 makes no taper height; nor does anything that is not finite.
      if (std::isfinite(h) && b != 0) height = FormatDouble(h);
    }
    out.push_back({ShankBox::ShT, height});
  }
  return out;
}

ShankTexts OneTaperFromProjection(const LengthBoxes& in) {
  ShankTexts out;
  if (in.projection && in.cutLength) {
    const double l = *in.cutLength;
    out.push_back({ShankBox::ShN, DerivedText(l + (*in.projection - l) / 2)});
  }
  if (const std::optional<double> half = RadialStep(in))
    out.push_back({ShankBox::ShT, DerivedText(*half)});
  return out;
}

ShankTexts TwoTapersFromOne(const LengthBoxes& in) {
  ShankTexts out;
  if (in.shN) {
    out.push_back({ShankBox::ShN, "0"});
    out.push_back({ShankBox::ShT, DerivedText(*in.shN / 2)});
    out.push_back({ShankBox::ShTb, DerivedText(*in.shN / 2)});
  }
  const std::optional<double> half = RadialStep(in);
  if (half && in.shT) {
    const double t = *in.shT;
    std::string angle;
    if (*half == 0) {
      angle = kStartAngleB;
    } else if (t == 0) {
      angle = kFlatAngleB;
    } else {
      angle = FormatDouble(std::floor(std::atan(*half / t) * 180 / kPi + 0.5));
    }
    out.push_back({ShankBox::ShNb, angle});
  }
  return out;
}

ShankTexts TwoTapersFromProjection(const LengthBoxes& in) {
  ShankTexts out = {{ShankBox::ShD, in.diameterText}};
  if (in.projection) {
    out.push_back({ShankBox::ShT, DerivedText(*in.projection / 4)});
    out.push_back({ShankBox::ShTb, DerivedText(*in.projection / 4)});
  }
  out.push_back({ShankBox::ShN, "0"});
  out.push_back({ShankBox::ShNb, kStartAngleB});
  return out;
}

}  // namespace

std::string DerivedText(double value) { return FormatSingle(static_cast<float>(value)); }

std::optional<std::string> DefaultProjection(LengthForm form, float storedProjection) {
  if (!HasProjection(form) || storedProjection != 0) return std::nullopt;
  return form == LengthForm::TwoTapers ? kTwoTapersProjection : kOneFormProjection;
}

ShankTexts StoredShank(LengthForm form, const ToolRecord& record) {
  if (form == LengthForm::OneTaper)
    return {{ShankBox::ShT, FormatSingle(record.shankT)},
            {ShankBox::ShN, FormatSingle(record.shankN)}};
  if (form == LengthForm::TwoTapers) {
    return {{ShankBox::ShT, FormatSingle(record.shankT)},
            {ShankBox::ShTb, FormatSingle(record.shankTb)},
            {ShankBox::ShN, FormatSingle(record.shankN)},
            {ShankBox::ShNb, FormatSingle(record.shankNb)}};
  }
  return {};
}

std::optional<ShankTexts> ConvertShank(std::optional<LengthForm> from, LengthForm to,
                                       const LengthBoxes& boxes) {
  if (!HasShank(to) || from == to) return ShankTexts{};
  if (to == LengthForm::OneTaper) {
    return from == LengthForm::TwoTapers ? OneTaperFromTwo(boxes) : OneTaperFromProjection(boxes);
  }
  if (from == LengthForm::OneTaper) return TwoTapersFromOne(boxes);
  if (from) return TwoTapersFromProjection(boxes);
  return std::nullopt;
}

}  // namespace pelkano
