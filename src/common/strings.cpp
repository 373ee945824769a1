/*
 * Trims, compares, measures and checks UTF-8 text without a locale. Case handling covers the
 * letters A to Z only, so other letters compare by their exact bytes. Counting and cutting treat a
 * byte of the form 10xxxxxx as the continuation of a character. Apart from IsValidUtf8, nothing
 * here tests whether the input is well formed.
 */
#include "common/strings.h"

#include <cstdint>
#include <cstring>

#include <algorithm>

namespace pelkano {

std::string_view TrimSpaces(std::string_view s) {
  size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(' ');
  return s.substr(b, e - b + 1);
}

// Unlike TrimSpaces, drops tabs too. The result is a view into s and lives no longer than its
// text.
std::string_view TrimBlanks(std::string_view s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

std::string ToUpperAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && ToUpperAscii(a) == ToUpperAscii(b);
}

// An empty needle is found in every haystack.
bool ContainsNoCase(std::string_view haystack, std::string_view needle) {
  return ToUpperAscii(haystack).find(ToUpperAscii(needle)) != std::string::npos;
}

// substr clamps to the length of s, so an s shorter than prefix compares unequal.
bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

size_t Utf8Length(std::string_view s) {
  return static_cast<size_t>(std::count_if(
      s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

namespace {

bool IsWide(char32_t c) {
  // The East Asian Wide and Fullwidth blocks; the halfwidth katakana after U+FF60 are narrow.
  struct Range {
    char32_t first, last;
  };
  static constexpr Range kWide[] = {
      {0x1100, 0x115F},   {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},
      {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},
      {0xFE30, 0xFE4F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x1F300, 0x1F64F},
      {0x1F900, 0x1F9FF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
  };
  for (const Range& r : kWide) {
    if (c >= r.first && c <= r.last) return true;
  }
  return false;
}

}  // namespace

// Each sequence is decoded just far enough to ask IsWide: E4 B8 AD gives 4, then 0x138, then
// U+4E2D, which takes 2 columns.
size_t DisplayWidth(std::string_view s) {
  size_t columns = 0;
  size_t i = 0;
  while (i < s.size()) {
    const auto lead = static_cast<unsigned char>(s[i]);
    const size_t length = lead < 0x80    ? 1
                          : lead >= 0xF0 ? 4
                          : lead >= 0xE0 ? 3
                          : lead >= 0xC0 ? 2
                                         : 1;
    // The shift leaves the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    size_t j = 1;
    for (; j < length && i + j < s.size(); ++j) {
      const auto next = static_cast<unsigned char>(s[i + j]);
      if ((next & 0xC0) != 0x80) break;
      c = (c << 6) | (next & 0x3F);
    }
    if (j < length) {
      // A broken sequence: its lead byte is one column, the rest is read anew.
      columns += 1;
      i += 1;
      continue;
    }
    columns += IsWide(c) ? 2 : 1;
    i += length;
  }
  return columns;
}

std::string Utf8Prefix(std::string_view s, size_t codePoints) {
  size_t i = 0, n = 0;
  while (i < s.size()) {
    // Stops at the lead byte after the last wanted character, so that character's continuation
    // bytes stay: 61 C3 A9 62 cut to 2 gives 61 C3 A9.
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (n == codePoints) break;
      ++n;
    }
    ++i;
  }
  return std::string(s.substr(0, i));
}

bool IsAscii(std::string_view s) {
  // Eight bytes at a time: this runs over whole tool files.
  size_t i = 0;
  uint64_t any = 0;
  for (; i + 8 <= s.size(); i += 8) {
    uint64_t w;
    std::memcpy(&w, s.data() + i, sizeof w);
    any |= w;
  }
  // The tail bytes land in the lowest byte of any, which the mask tests like the other seven.
  for (; i < s.size(); ++i) any |= static_cast<unsigned char>(s[i]);
  return (any & 0x8080808080808080ull) == 0;
}

bool IsValidUtf8(std::string_view s) {
  size_t i = 0;
  const size_t n = s.size();
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t len;
    unsigned cp;
    if ((c & 0xE0) == 0xC0) {
      len = 2;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    // Tested before the loop, which reads up to len bytes without looking at n.
    if (i + len > n) return false;
    for (size_t k = 1; k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      // C0 80 decodes to 0 here and is refused below as overlong, since two bytes must carry at
      // least 0x80.
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates and values beyond U+10FFFF are not UTF-8.
    if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
        cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += len;
  }
  return true;
}

}  // namespace pelkano
