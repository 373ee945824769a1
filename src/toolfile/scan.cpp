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

// TrimSpaces, here where the scans can inline it.
std::string_view Trimmed(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && s[b] == ' ') ++b;
  while (e > b && s[e - 1] == ' ') --e;
  return s.substr(b, e - b);
}

constexpr float kPow10[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
// The full conversion of num ("-"? digits with at most one point, holding at least one digit).
float ToSingle(std::string_view num, bool& outOfRange) {
  const bool negative = num[0] == '-';
  float v = 0;
  auto r = std::from_chars(num.data(), num.data() + num.size(), v);
  if (r.ec == std::errc::result_out_of_range) {
    outOfRange = true;
    bool large = false;
    for (char c : num.substr(negative ? 1 : 0)) {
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
  text = Trimmed(text.substr(at + 1));
  return true;
}

NumberScan ScanNumberInGeneral(std::string_view& text) {
  NumberScan out;
  const char* p = text.data();
  const size_t n = text.size();
  bool point = false, blanksAfter = false, broken = false;
  size_t digits = 0, scanEnd = 0, validEnd = 0, firstSpace = std::string_view::npos;
  // Most values have few digits: an integer mantissa below 2^24 divided by an exact power of ten
  // is one correctly rounded float division, the same result as the full conversion.
  uint32_t mantissa = 0;
  int fraction = 0;
  bool fast = true;
  for (size_t i = 0; i < n; ++i) {
    const char c = p[i];
    if (IsDigit(c)) {
      if (broken || blanksAfter) break;
      ++digits;
      validEnd = i + 1;
      if (fast) {
        mantissa = mantissa * 10 + static_cast<uint32_t>(c - '0');
        if (point) ++fraction;
        fast = mantissa < (1u << 24) && fraction <= 10;
      }
    } else if (c == '-') {
      if (i > 0) broken = true;  // passes all the same; only a leading sign can stay a number
    } else if (c == '.') {
      if (point || blanksAfter || broken) break;
      point = true;
      if (digits > 0) validEnd = i + 1;
    } else if (c == ' ' || c == '\t') {
      if (digits == 0 || broken) break;
      blanksAfter = true;
      if (c == ' ' && firstSpace == std::string_view::npos) firstSpace = i;
    } else {
      break;  // a comma, "e", "+", a letter: the text so far is all there is
    }
    scanEnd = i + 1;
  }
  if (scanEnd == 0) return out;
  out.scanned = true;
  if (validEnd > 0) {
    if (fast) {
      out.value = static_cast<float>(mantissa) / kPow10[fraction];
      if (p[0] == '-') out.value = -out.value;
    } else {
      out.value = ToSingle(text.substr(0, validEnd), out.outOfRange);
    }
  }

  // The scanned part holds no comma, and a space only among its trailing blanks.
  size_t cut = firstSpace;
  if (cut == std::string_view::npos) {
    for (size_t i = scanEnd; i < n; ++i) {
      if (p[i] == ',' || p[i] == ' ') {
        cut = i;
        break;
      }
    }
  }
  if (cut == std::string_view::npos) {
    text = {};
  } else {
    out.cutAtComma = p[cut] == ',';
    text = Trimmed(text.substr(cut + 1));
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

}  // namespace pelkano::toolscan
