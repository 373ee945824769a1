#include "toolfile/scan.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <system_error>

#include "common/numbers.h"
#include "common/strings.h"

namespace pelkano::toolscan {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// num is "-"? digits with at most one point, holding at least one digit.
float ToSingle(std::string_view num, bool& outOfRange) {
  const bool negative = num[0] == '-';
  std::string_view body = negative ? num.substr(1) : num;
  // Most values have few digits: an integer mantissa below 2^24 divided by an exact power of ten
  // is one correctly rounded float division, the same result as the full conversion.
  static constexpr float kPow10[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                     1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
  uint32_t mantissa = 0;
  int fraction = 0;
  bool point = false;
  bool fast = true;
  for (char c : body) {
    if (c == '.') {
      point = true;
      continue;
    }
    mantissa = mantissa * 10 + static_cast<uint32_t>(c - '0');
    if (point) ++fraction;
    if (mantissa >= (1u << 24) || fraction > 10) {
      fast = false;
      break;
    }
  }
  if (fast) {
    float v = static_cast<float>(mantissa) / kPow10[fraction];
    return negative ? -v : v;
  }
  float v = 0;
  auto r = std::from_chars(num.data(), num.data() + num.size(), v);
  if (r.ec == std::errc::result_out_of_range) {
    outOfRange = true;
    bool large = false;
    for (char c : body) {
      if (c == '.') break;
      if (c != '0') large = true;
    }
    v = large ? FLT_MAX : 0.0f;
    return negative ? -v : v;
  }
  return v;
}

}  // namespace

bool CutAfter(std::string_view& text, char separator) {
  size_t at = text.find(separator);
  if (at == std::string_view::npos) return false;
  text = TrimSpaces(text.substr(at + 1));
  return true;
}

NumberScan ScanNumber(std::string_view& text) {
  NumberScan out;
  bool point = false, blanksAfter = false, broken = false;
  size_t digits = 0, scanEnd = 0, validEnd = 0;
  const size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    const char c = text[i];
    if (IsDigit(c)) {
      if (broken || blanksAfter) break;
      ++digits;
      validEnd = i + 1;
    } else if (c == '-') {
      if (i > 0) broken = true;  // passes all the same; only a leading sign can stay a number
    } else if (c == '.') {
      if (point || blanksAfter || broken) break;
      point = true;
      if (digits > 0) validEnd = i + 1;
    } else if (c == ' ' || c == '\t') {
      if (digits == 0 || broken) break;
      blanksAfter = true;
    } else {
      break;  // a comma, "e", "+", a letter: the text so far is all there is
    }
    scanEnd = i + 1;
  }
  if (scanEnd == 0) return out;
  out.scanned = true;
  if (validEnd > 0) out.value = ToSingle(text.substr(0, validEnd), out.outOfRange);

  size_t cut = text.find_first_of(", ");
  if (cut == std::string_view::npos) {
    text = {};
  } else {
    out.cutAtComma = text[cut] == ',';
    text = TrimSpaces(text.substr(cut + 1));
  }
  return out;
}

uint8_t ReadByte(std::string_view& text, bool* outOfRange) {
  NumberScan s = ScanNumber(text);
  double nearest = std::nearbyint(static_cast<double>(s.value));
  if (outOfRange && (s.outOfRange || nearest < 0 || nearest > 255)) *outOfRange = true;
  return ToByte(s.value);
}

PairScan ScanValueAndOption(std::string_view& text) {
  PairScan out;
  size_t comma = text.find(',');
  std::string_view head = text.substr(0, comma);
  if (comma == std::string_view::npos) {
    text = {};
  } else {
    // Trimmed like every other value's rest: "TAP/1.5, 3, 25" has a cutting length of 25.
    text = TrimSpaces(text.substr(comma + 1));
  }
  // Without a comma the pair reaches to the end of the line, so whatever follows its numbers is
  // lost with it; say so.
  const bool lastOnLine = comma == std::string_view::npos;
  size_t semi = head.find(';');
  if (semi != std::string_view::npos) {
    // Blanks around either part are allowed, as the general number test allows them.
    std::string_view optRest = TrimBlanks(head.substr(semi + 1));
    NumberScan o = ScanNumber(optRest);
    out.option = o.value;
    out.optionGiven = true;
    out.outOfRange = o.outOfRange;
    if (lastOnLine && !TrimSpaces(optRest).empty()) out.restIgnored = true;
    head = head.substr(0, semi);
  }
  std::string_view headRest = TrimBlanks(head);
  NumberScan v = ScanNumber(headRest);
  out.value = v.value;
  out.outOfRange = out.outOfRange || v.outOfRange;
  if (lastOnLine && !TrimSpaces(headRest).empty()) out.restIgnored = true;
  return out;
}

std::string_view ReadQuotedName(std::string_view text, size_t* closeAt) {
  if (closeAt) *closeAt = std::string_view::npos;
  if (text.empty() || text[0] != '"') return {};
  size_t close = text.find('"', 1);
  if (close == std::string_view::npos) return {};
  if (closeAt) *closeAt = close;
  return TrimSpaces(text.substr(1, close - 1));
}

bool StartsNumber(std::string_view text) {
  size_t i = 0;
  if (i < text.size() && text[i] == '-') ++i;
  if (i < text.size() && text[i] == '.') ++i;
  return i < text.size() && IsDigit(text[i]);
}

size_t OffsetOfChar(std::string_view text, size_t n) {
  size_t i = 0;
  while (n > 0 && i < text.size()) {
    ++i;
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    --n;
  }
  return i;
}

bool HasChars(std::string_view text, size_t n) {
  if (n == 0) return true;
  size_t at = OffsetOfChar(text, n - 1);
  return at < text.size();
}

}  // namespace pelkano::toolscan
