#include "common/numbers.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace pelkano {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Returns the trimmed, validated body of a number text, or an empty view when it is none.
std::string_view NumberBody(std::string_view t) {
  size_t b = 0, e = t.size();
  while (b < e && IsBlank(t[b])) ++b;
  while (e > b && IsBlank(t[e - 1])) --e;
  std::string_view s = t.substr(b, e - b);
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t digits = 0;
  bool point = false;
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (c >= '0' && c <= '9') {
      ++digits;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0) return {};
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t expDigits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
      ++i;
      ++expDigits;
    }
    if (expDigits == 0) return {};
  }
  if (i != s.size()) return {};
  return s;
}

// Rebuilds the digits of a scientific-notation text as plain decimal.
std::string PlainFromScientific(const char* first, const char* last) {
  std::string_view sci(first, static_cast<size_t>(last - first));
  bool negative = !sci.empty() && sci[0] == '-';
  if (negative) sci.remove_prefix(1);
  size_t epos = sci.find('e');
  std::string_view mant = sci.substr(0, epos);
  int exp = 0;
  std::string_view expText = sci.substr(epos + 1);
  if (!expText.empty() && expText[0] == '+') expText.remove_prefix(1);
  std::from_chars(expText.data(), expText.data() + expText.size(), exp);
  std::string digits;
  for (char c : mant)
    if (c != '.') digits += c;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  if (digits == "0") return "0";
  // digits d0 d1 d2 ... with value d0.d1d2... x 10^exp
  std::string out;
  if (exp >= 0) {
    size_t intLen = static_cast<size_t>(exp) + 1;
    if (digits.size() <= intLen) {
      out = digits + std::string(intLen - digits.size(), '0');
    } else {
      out = digits.substr(0, intLen) + "." + digits.substr(intLen);
    }
  } else {
    out = "0." + std::string(static_cast<size_t>(-exp - 1), '0') + digits;
  }
  return negative ? "-" + out : out;
}

template <typename T>
std::string FormatSignificant(T value, int significant) {
  if (std::isnan(value)) return "0";
  if (std::isinf(value)) {
    value = value > 0 ? std::numeric_limits<T>::max() : -std::numeric_limits<T>::max();
  }
  if (value == 0) return "0";
  std::array<char, 64> buf{};
  auto r = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::scientific,
                         significant - 1);
  return PlainFromScientific(buf.data(), r.ptr);
}

}  // namespace

bool IsNumeric(std::string_view text) { return !NumberBody(text).empty(); }

double LeadingNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  const size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const auto digits = [&] {
    size_t n = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++n;
    return n;
  };
  size_t mantissa = digits();
  if (i < text.size() && text[i] == '.') {
    ++i;
    mantissa += digits();
  }
  if (mantissa == 0) return 0;
  size_t end = i;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (digits() > 0) end = i;
  }
  return ToNumber(text.substr(start, end - start)).value_or(0);
}

std::optional<double> ToNumber(std::string_view text) {
  std::string_view s = NumberBody(text);
  if (s.empty()) return std::nullopt;
  if (s[0] == '+') s.remove_prefix(1);
  double v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (r.ec == std::errc::result_out_of_range) {
    // Underflow reads as zero; overflow has no value.
    size_t e = s.find_first_of("eE");
    if (e != std::string_view::npos && e + 1 < s.size() && s[e + 1] == '-') return 0.0;
    return std::nullopt;
  }
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
  return v;
}

int16_t ToInt16(double value) {
  if (std::isnan(value)) return std::numeric_limits<int16_t>::min();
  double r = std::nearbyint(value);  // default rounding mode: ties to even
  if (r <= -32768.0) return std::numeric_limits<int16_t>::min();
  if (r >= 32767.0) return std::numeric_limits<int16_t>::max();
  return static_cast<int16_t>(r);
}

uint8_t ToByte(double value) {
  if (std::isnan(value)) return 0;
  double r = std::nearbyint(value);
  if (r <= 0.0) return 0;
  if (r >= 255.0) return 255;
  return static_cast<uint8_t>(r);
}

std::string FormatSingle(float value) {
  std::string text = FormatSignificant<float>(value, 7);
  // Just above a power of ten whose nearest float lies below it, seven digits round up to that
  // power, which reads back as a float of the finer decade below (1e28 reads as 9.999999e27).
  // That float's own text is taken instead, so the text reads back to a float that gives it
  // again.
  if (!std::isfinite(value) || value == 0) return text;
  float back = 0;
  const char* begin = text.data();
  const auto r = std::from_chars(begin, begin + text.size(), back);
  if (r.ec != std::errc() || back == value) return text;
  std::string again = FormatSignificant<float>(back, 7);
  return again == text ? text : again;
}
std::string FormatDouble(double value) { return FormatSignificant<double>(value, 15); }

std::string FormatFixed(double value, int minDecimals, int maxDecimals) {
  if (std::isnan(value)) value = 0;
  if (std::isinf(value))
    value = value > 0 ? std::numeric_limits<double>::max() : -std::numeric_limits<double>::max();
  // Extra digits first, then round half away from zero by hand, as display formats do (5.25
  // shows as 5.3, where to_chars alone would round the exact tie to even).
  std::array<char, 400> buf{};
  auto r = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(value),
                         std::chars_format::fixed, maxDecimals + 20);
  std::string s(buf.data(), r.ptr);
  size_t point = s.find('.');
  size_t cut = point + 1 + static_cast<size_t>(maxDecimals);
  bool up = s[cut] >= '5';
  s.resize(maxDecimals > 0 ? cut : point);
  if (up) {
    long i = static_cast<long>(s.size()) - 1;
    for (; i >= 0; --i) {
      if (s[static_cast<size_t>(i)] == '.') continue;
      if (s[static_cast<size_t>(i)] == '9') {
        s[static_cast<size_t>(i)] = '0';
      } else {
        ++s[static_cast<size_t>(i)];
        break;
      }
    }
    if (i < 0) s.insert(0, 1, '1');
  }
  point = s.find('.');
  if (point != std::string::npos) {
    size_t keep = point + 1 + static_cast<size_t>(minDecimals);
    while (s.size() > keep && s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  // A value that rounds to zero shows no sign.
  if (value < 0 && s.find_first_not_of("0.") != std::string::npos) s.insert(0, 1, '-');
  return s;
}

std::string FormatRowNumber(long value) { return std::to_string(value); }

std::string FormatMagazine(long value) {
  std::string s = std::to_string(value < 0 ? -value : value);
  if (s.size() < 2) s.insert(0, 2 - s.size(), '0');
  return value < 0 ? "-" + s : s;
}

}  // namespace pelkano
