#pragma once
// The scanning functions of the tool definition file reader. Each works on the rest of the
// current line, a view that it may shorten; none copies the text, so reading a line costs time in
// proportion to its length however many tokens it holds. Nothing here fails: a text that is not a
// number reads as 0, and the scan says so for the reader's warnings.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace pelkano::toolscan {

// What one number scan found.
struct NumberScan {
  float value = 0;
  bool scanned = false;     // characters were taken; otherwise the text was left as it was
  bool outOfRange = false;  // beyond single precision: the largest float of that sign, or 0
  bool cutAtComma = false;  // the text was cut after a comma (not after a space, nor emptied)
};

// Finds the first separator; when there is none returns false and leaves text alone, otherwise
// makes text what follows it, trimmed of spaces.
bool CutAfter(std::string_view& text, char separator);

// Reads one number from the start of text.
//
// The scan stops before a comma, and before any character that would make the text read so far
// no longer a number by the general number test (blanks around, a sign, digits with one decimal
// point). A minus sign always passes, as in the format's definition; a decimal point passes while
// the text could still become a number, so that ".5" and "-.5" read as 0.5 and -0.5. "e" can never
// pass ("1e" is not a number), so exponent form is not read: "1e5" reads as 1.
//
// The value is the longest leading part of the scanned text that is a number, rounded once to
// single precision; 0 when there is none ("-", "--"). Beyond the single-precision range it is the
// largest float of that sign; a nonzero value too small even for the smallest float reads as 0.
//
// When something was scanned, text is cut after its first comma or first space, whichever comes
// first (emptied when it has neither) and trimmed of spaces; otherwise it is left as it was.
inline NumberScan ScanNumber(std::string_view& text);
inline float ReadNumber(std::string_view& text) { return ScanNumber(text).value; }

// ReadNumber converted to the nearest 8-bit unsigned value; outside 0..255 it saturates and
// sets outOfRange when asked.
uint8_t ReadByte(std::string_view& text, bool* outOfRange = nullptr);

// A value that may carry ";" and a second value ("5;2"), read up to the next comma; text is left
// after that comma, trimmed of spaces. Both parts are read by the ReadNumber rule (0 when not a
// number; blanks around either part are allowed). When no comma follows, the pair takes the rest
// of the line and text becomes empty; restIgnored then says whether anything after the numbers
// was dropped with it.
struct PairScan {
  float value = 0;
  float option = 0;
  bool optionGiven = false;  // ";" was present
  bool outOfRange = false;
  bool restIgnored = false;
};
PairScan ScanValueAndOption(std::string_view& text);
// Stores the second value into option only when ";" is present.
inline float ReadValueAndOption(std::string_view& text, float& option) {
  PairScan p = ScanValueAndOption(text);
  if (p.optionGiven) option = p.option;
  return p.value;
}

// The name between the double quote at the start of text and the next double quote, trimmed of
// spaces; empty when text does not start with a quote or has no closing quote. closeAt receives
// the closing quote's offset, or npos.
std::string_view ReadQuotedName(std::string_view text, size_t* closeAt = nullptr);

// True when text begins like a number: an optional minus sign, an optional point, then a digit.
inline bool StartsNumber(std::string_view text) {
  size_t i = 0;
  if (i < text.size() && text[i] == '-') ++i;
  if (i < text.size() && text[i] == '.') ++i;
  return i < text.size() && text[i] >= '0' && text[i] <= '9';
}

// The general scan, for every text that the inline fast path below does not take.
NumberScan ScanNumberInGeneral(std::string_view& text);

inline constexpr float kPow10Float[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f};

// Numbers in the middle of a line are read eight bytes at a time: a loop over a varying number
// of digits would mispredict its exit at almost every number.
namespace detail {

inline uint64_t LowBytes(int k) {  // k in 0..7
  return (uint64_t{1} << (8 * k)) - 1;
}

// The value of eight digit bytes (0..9, the first in the lowest byte).
inline uint32_t EightDigits(uint64_t d) {
  d = (d * 10) + (d >> 8);
  d = (((d & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
       (((d >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >>
      32;
  return static_cast<uint32_t>(d);
}

}  // namespace detail

inline NumberScan ScanNumber(std::string_view& text) {
  // The usual number: "-"? digits with one point, seven digits at most, ended by a comma, a space
  // or the end. It is read here, where the reader's loops inline it; the general scan gives the
  // same result for it. Below 2^24 the mantissa is exact, and one float division by an exact
  // power of ten rounds as the full conversion does.
  const char* p = text.data();
  const size_t n = text.size();
  const size_t sign = n > 0 && p[0] == '-' ? 1 : 0;
  uint32_t mantissa = 0;
  int fraction = 0;
  size_t i = sign;
  if (n - sign >= 8) {
    uint64_t w;
    std::memcpy(&w, p + sign, sizeof w);
    const uint64_t x = w ^ 0x3030303030303030ull;  // a digit byte becomes 0..9
    // The top bit of each byte that is not a digit. A carry out of such a byte may mark the bytes
    // after it too, but those are never looked at; a point causes no carry.
    uint64_t other = ((x + 0x7676767676767676ull) | x) & 0x8080808080808080ull;
    if (other == 0) return ScanNumberInGeneral(text);  // eight digits or more
    const int first = std::countr_zero(other) / 8;
    int end = first, count = first;
    uint64_t digits = x & detail::LowBytes(first);
    if (p[sign + static_cast<size_t>(first)] == '.') {
      other &= other - 1;
      if (other == 0) return ScanNumberInGeneral(text);
      end = std::countr_zero(other) / 8;
      count = end - 1;
      fraction = end - first - 1;
      digits |= (x >> 8) & detail::LowBytes(count) & ~detail::LowBytes(first);
    }
    i = sign + static_cast<size_t>(end);
    if (count == 0 || (p[i] != ',' && p[i] != ' ')) return ScanNumberInGeneral(text);
    mantissa = detail::EightDigits(digits << (8 * (8 - count)));
  } else {
    int count = 0;
    for (; i < n && p[i] >= '0' && p[i] <= '9'; ++i, ++count)
      mantissa = mantissa * 10 + static_cast<uint32_t>(p[i] - '0');
    if (i < n && p[i] == '.') {
      for (++i; i < n && p[i] >= '0' && p[i] <= '9'; ++i, ++count, ++fraction)
        mantissa = mantissa * 10 + static_cast<uint32_t>(p[i] - '0');
    }
    if (count == 0 || count > 7 || (i < n && p[i] != ',' && p[i] != ' '))
      return ScanNumberInGeneral(text);
  }
  NumberScan out;
  out.scanned = true;
  out.value = fraction == 0 ? static_cast<float>(mantissa)
                            : static_cast<float>(mantissa) / kPow10Float[fraction];
  if (p[0] == '-') out.value = -out.value;
  if (i == n) {
    text = {};
    return out;
  }
  out.cutAtComma = p[i] == ',';
  // What follows is trimmed of spaces.
  ++i;
  while (i < n && p[i] == ' ') ++i;
  size_t e = n;
  while (e > i && p[e - 1] == ' ') --e;
  text = std::string_view(p + i, e - i);
  return out;
}

// Offset of the n-th code point (0-based) of UTF-8 text; text.size() when it has fewer.
inline size_t OffsetOfChar(std::string_view text, size_t n) {
  size_t i = 0;
  while (n > 0 && i < text.size()) {
    ++i;
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    --n;
  }
  return i;
}

// True when text holds at least n code points, looking at no more of it than that.
inline bool HasChars(std::string_view text, size_t n) {
  return n == 0 || OffsetOfChar(text, n - 1) < text.size();
}

}  // namespace pelkano::toolscan
