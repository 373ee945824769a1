/*
 * Decides which keys and texts a box accepts and turns a text into the number its field stores.
 * TextPasses cuts a text into UTF-8 characters and puts each through KeyPasses, which hands single
 * bytes to KeyCodePasses. These filters ignore the order of characters, so "1-2" passes as a
 * signed number; the text as a whole is judged only by the functions that convert it.
 */
#include "editor/input_rules.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "common/numbers.h"
#include "table/tool_table.h"

namespace pelkano {

namespace {
constexpr int kBackspace = 8;
constexpr float kRightAngle = 90;

bool IsDigit(int code) { return code >= '0' && code <= '9'; }
}  // namespace

bool KeyCodePasses(KeyRule rule, int code) {
  switch (rule) {
    // A comma is the decimal point of many a keyboard (CommaAsPoint).
    case KeyRule::Number: return code == kBackspace || code == '.' || code == ',' || IsDigit(code);
    case KeyRule::SignedNumber: return code == '-' || KeyCodePasses(KeyRule::Number, code);
    case KeyRule::PenNumber: return code == kBackspace || IsDigit(code);
    case KeyRule::Name:
      // The file keeps a name between quotes on one line.
      return code == kBackspace || (code >= ' ' && code != '"');
  }
  return false;
}

bool KeyPasses(KeyRule rule, std::string_view key) {
  // Every character outside ASCII is no part of a number, and any is part of a name.
  if (key.size() != 1) return rule == KeyRule::Name && !key.empty();
  // The cast keeps bytes above 127 positive; where char is signed they would be negative and fail
  // the Name rule's test against the blank.
  return KeyCodePasses(rule, static_cast<unsigned char>(key[0]));
}

bool TextPasses(KeyRule rule, std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    // UTF-8 continuation bytes have the form 10xxxxxx, which the mask 0xC0 reduces to 0x80. The
    // two bytes C3 A9 thus make one key.
    size_t end = i + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    const std::string_view key = text.substr(i, end - i);
    if (key == "\b" || !KeyPasses(rule, key)) return false;
    i = end;
  }
  return true;
}

std::optional<std::string> CommaAsPoint(std::string_view text) {
  if (text.find(',') == std::string_view::npos) return std::string(text);
  std::string out(text);
  size_t points = 0;
  for (char& c : out) {
    if (c == ',') c = '.';
    if (c == '.') ++points;
  }
  // "1,5" has one point and becomes "1.5"; "1,234.5" would have two and is refused. "1.2.3" has no
  // comma and was returned unchanged above.
  if (points > 1) return std::nullopt;
  return out;
}

bool RadiusTakesMinus(int toolKind) { return toolKind == kKindCut || toolKind == kKindBul; }

std::optional<float> BoxNumber(std::string_view text, NumberRange range) {
  const std::optional<double> v = ToNumber(text);
  // The negated comparison also refuses NaN, for which <= is false. It must precede the cast, as
  // converting a double outside float's range is undefined.
  if (!v || !(std::fabs(*v) <= std::numeric_limits<float>::max())) return std::nullopt;
  const auto single = static_cast<float>(*v);
  if (range == NumberRange::NotNegative && single < 0) return std::nullopt;
  return single;
}

bool PenTaken(std::string_view text, int supportPenMax) {
  const std::optional<double> v = ToNumber(text);
  if (!v) return false;
  const int16_t pen = ToInt16(*v);
  // With supportPenMax 8, "7.4" rounds to 7 and is taken, while "7.6" rounds to 8 and is not.
  return pen >= 1 && pen < supportPenMax;
}

bool AngleTaken(float degrees, AngleRule rule) {
  // Negated so that NaN is refused along with negative angles.
  if (!(degrees >= 0)) return false;
  // The rules differ only at exactly 90, which UpToRight takes and BelowRight refuses.
  return rule == AngleRule::BelowRight ? degrees < kRightAngle : degrees <= kRightAngle;
}

}  // namespace pelkano
