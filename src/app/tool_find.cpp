#include "app/tool_find.h"

#include <clocale>
#include <cwctype>

#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>
#include <vector>

#include "common/strings.h"
#include "toolfile/layout.h"

namespace pelkano {

namespace {

// The case mapping of every script, whatever locale the program runs in; null where the C
// library has no UTF-8 locale, and then only ASCII letters fold.
locale_t Utf8Locale() {
  static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
  return locale;
}

// Lower of upper, so that final sigma, long s and the micro sign meet their ordinary letters.
char32_t FoldByLibrary(char32_t c) {
  const locale_t locale = Utf8Locale();
  if (locale == locale_t{}) return c;
  const wint_t upper = towupper_l(static_cast<wint_t>(c), locale);
  return static_cast<char32_t>(towlower_l(upper, locale));
}

// Every name is folded at each keystroke: the library's two calls per letter, looked up once for
// the basic plane (whose letters all fold within it), keep a full table's filter within a frame.
constexpr char32_t kPlane = 0x10000;
const std::vector<char16_t>& FoldTable() {
  static const std::vector<char16_t> table = [] {
    std::vector<char16_t> t(kPlane);
    for (char32_t c = 0; c < kPlane; ++c) {
      const char32_t f = FoldByLibrary(c);
      t[c] = static_cast<char16_t>(f < kPlane ? f : c);
    }
    return t;
  }();
  return table;
}

char32_t FoldCodePoint(char32_t c, const char16_t* table) {
  return c < kPlane ? table[c] : FoldByLibrary(c);
}

char* PutUtf8(char32_t c, char* out) {
  if (c < 0x80) {
    *out++ = static_cast<char>(c);
  } else if (c < 0x800) {
    *out++ = static_cast<char>(0xC0 | (c >> 6));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *out++ = static_cast<char>(0xE0 | (c >> 12));
    *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *out++ = static_cast<char>(0xF0 | (c >> 18));
    *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

// The length of the sequence at s[i], its code point in c; 0 for a byte that starts none.
size_t DecodeUtf8(std::string_view s, size_t i, char32_t& c) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(i);
  size_t n = 0;
  char32_t min = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    n = 2;
    c = lead & 0x1F;
    min = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    n = 3;
    c = lead & 0x0F;
    min = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    n = 4;
    c = lead & 0x07;
    min = 0x10000;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    c = (c << 6) | (byte(i + k) & 0x3F);
  }
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return n;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// digits with at most one point, holding at least one digit: "6", "6.5", ".5", "6."
bool IsNumberText(std::string_view s) {
  size_t digits = 0, points = 0;
  for (char c : s) {
    if (c >= '0' && c <= '9') {
      ++digits;
    } else if (c == '.') {
      ++points;
    } else {
      return false;
    }
  }
  return digits > 0 && points <= 1;
}

// The float the reader would store for s; nullopt and why when s is none.
std::optional<float> ReadValue(std::string_view s, FindProblem::Why& why) {
  if (!IsNumberText(s)) {
    why = FindProblem::Why::NotANumber;
    return std::nullopt;
  }
  float v = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed);
  if (r.ec == std::errc::result_out_of_range) {
    // Underflow is a value, zero or the nearest denormal; overflow has none.
    for (char c : s) {
      if (c == '.') break;
      if (c != '0') {
        why = FindProblem::Why::TooLarge;
        return std::nullopt;
      }
    }
    return 0.0f;
  }
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v)) {
    why = FindProblem::Why::TooLarge;
    return std::nullopt;
  }
  return v;
}

float ToolRecord::*RangeField(char prefix) {
  switch (prefix) {
    case 'd':
    case 'D': return &ToolRecord::diameter;
    case 'r':
    case 'R': return &ToolRecord::radius;
    case 'l':
    case 'L': return &ToolRecord::cutLength;
    default: return nullptr;
  }
}

std::optional<int16_t> KindOfCode(std::string_view term) {
  for (int k = 0; k < kKindCount; ++k) {
    if (EqualsNoCase(term, toolfile::kKindCodes[static_cast<size_t>(k)])) {
      return static_cast<int16_t>(k);
    }
  }
  return std::nullopt;
}

}  // namespace

void AppendCaseFolded(std::string_view text, std::string& out) {
  // A sequence of two or more bytes folds into at most four: twice the text is always enough.
  const size_t start = out.size();
  out.resize(start + 2 * text.size());
  char* w = out.data() + start;
  const char16_t* table = nullptr;
  size_t i = 0;
  while (i < text.size()) {
    // Eight ASCII bytes at once: a byte from 'A' to 'Z' gains the bit 0x20.
    if (i + 8 <= text.size()) {
      uint64_t word;
      std::memcpy(&word, text.data() + i, sizeof word);
      constexpr uint64_t kHigh = 0x8080808080808080ull;
      if ((word & kHigh) == 0) {
        const uint64_t atLeastA = word + 0x3F3F3F3F3F3F3F3Full;
        const uint64_t aboveZ = word + 0x2525252525252525ull;
        word |= ((atLeastA & ~aboveZ) & kHigh) >> 2;
        std::memcpy(w, &word, sizeof word);
        w += 8;
        i += 8;
        continue;
      }
    }
    const char b = text[i];
    if ((static_cast<unsigned char>(b) & 0x80) == 0) {
      *w++ = b >= 'A' && b <= 'Z' ? static_cast<char>(b - 'A' + 'a') : b;
      ++i;
      continue;
    }
    if (table == nullptr) table = FoldTable().data();
    // Two bytes hold the letters of Latin, Greek and Cyrillic: decoded here, not in general.
    const auto lead = static_cast<unsigned char>(b);
    if (lead >= 0xC2 && lead <= 0xDF && i + 1 < text.size() && (text[i + 1] & 0xC0) == 0x80) {
      const char32_t c = ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
      const char32_t folded = table[c];
      if (folded == c) {
        *w++ = b;
        *w++ = text[i + 1];
      } else {
        w = PutUtf8(folded, w);
      }
      i += 2;
      continue;
    }
    char32_t c = 0;
    const size_t n = DecodeUtf8(text, i, c);
    if (n == 0) {
      *w++ = b;
      ++i;
      continue;
    }
    const char32_t folded = FoldCodePoint(c, table);
    if (folded == c) {
      // Most letters of a script without case, and every lower one: the bytes as they are.
      std::memcpy(w, text.data() + i, n);
      w += n;
    } else {
      w = PutUtf8(folded, w);
    }
    i += n;
  }
  out.resize(static_cast<size_t>(w - out.data()));
}

FindQuery ParseFind(std::string_view text) {
  FindQuery q;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    const size_t start = i;
    while (i < text.size() && !IsBlank(text[i])) ++i;
    if (i == start) break;
    const std::string_view term = text.substr(start, i - start);
    ++q.terms_;
    const auto fail = [&](FindProblem::Why why) {
      q.problem_ = FindProblem{std::string(term), why};
    };

    float ToolRecord::*field = term.size() >= 2 && term[1] == ':' ? RangeField(term[0]) : nullptr;
    if (field != nullptr) {
      const std::string_view value = term.substr(2);
      if (value.empty()) {
        fail(FindProblem::Why::NoValue);
        return q;
      }
      const size_t dash = value.find('-');
      std::string_view lowText = value.substr(0, dash);
      std::string_view highText = dash == std::string_view::npos ? lowText : value.substr(dash + 1);
      if (lowText.empty() || highText.empty()) {
        fail(FindProblem::Why::OpenRange);
        return q;
      }
      FindProblem::Why why{};
      const std::optional<float> low = ReadValue(lowText, why);
      const std::optional<float> high = low ? ReadValue(highText, why) : std::nullopt;
      if (!low || !high) {
        fail(why);
        return q;
      }
      if (*low > *high) {
        fail(FindProblem::Why::ReversedRange);
        return q;
      }
      q.ranges_.push_back({field, *low, *high});
      q.wantUsed_ = true;
    } else if (EqualsNoCase(term, "empty")) {
      q.wantEmpty_ = true;
    } else if (EqualsNoCase(term, "used")) {
      q.wantUsed_ = true;
    } else if (const std::optional<int16_t> kind = KindOfCode(term)) {
      q.kinds_.push_back(*kind);
      q.wantUsed_ = true;
    } else {
      std::string folded;
      AppendCaseFolded(term, folded);
      q.names_.push_back(std::move(folded));
      q.wantUsed_ = true;
    }
  }
  return q;
}

bool Matches(const FindQuery& q, const ToolRecord& r, std::string& scratch) {
  if (q.problem_) return false;
  const bool used = r.kind >= 0;
  if (used ? q.wantEmpty_ : q.wantUsed_) return false;
  for (int16_t kind : q.kinds_) {
    if (r.kind != kind) return false;
  }
  for (const FindQuery::Range& range : q.ranges_) {
    const float v = r.*range.field;
    if (!(v >= range.low && v <= range.high)) return false;
  }
  if (q.names_.empty()) return true;
  scratch.clear();
  AppendCaseFolded(r.name, scratch);
  for (const std::string& name : q.names_) {
    if (scratch.find(name) == std::string::npos) return false;
  }
  return true;
}

bool Matches(const FindQuery& q, const ToolRecord& r) {
  std::string scratch;
  return Matches(q, r, scratch);
}

int FilterRows(const FindQuery& q, const ToolTable& t, std::vector<uint8_t>& shown) {
  shown.assign(t.records.size(), 0);
  if (!q.valid()) return 0;
  std::string scratch;
  int count = 0;
  const size_t n = t.records.size();
  for (size_t s = 0; s < n; ++s) {
    // A record spans many cache lines and its name lies elsewhere on the heap: asked for ahead,
    // the lines of the rows to come arrive while this one is compared.
    if (!q.names_.empty()) {
      if (s + 8 < n) {
        __builtin_prefetch(&t.records[s + 8].kind);
        __builtin_prefetch(&t.records[s + 8].name);
      }
      if (s + 4 < n) __builtin_prefetch(t.records[s + 4].name.data());
    }
    if (Matches(q, t.records[s], scratch)) {
      shown[s] = 1;
      ++count;
    }
  }
  return count;
}

std::string FindProblemText(const FindProblem& p) {
  std::string term = "\"" + p.term + "\"";
  switch (p.why) {
    case FindProblem::Why::NoValue: return term + " gives no value: write it as d:6 or d:6-10.";
    case FindProblem::Why::NotANumber:
      return term + " is not a number: use digits and a decimal point, as d:6.5.";
    case FindProblem::Why::OpenRange:
      return term + " lacks one end of its range: write it as d:6-10.";
    case FindProblem::Why::ReversedRange:
      return term + " starts above its end: write the smaller value first.";
    case FindProblem::Why::TooLarge: return term + " is larger than any value a tool can hold.";
  }
  return term;
}

}  // namespace pelkano
