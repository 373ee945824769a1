#pragma once
// Appends a single-precision value in the file's number form: the text FormatSingle gives (plain
// decimal, at most seven significant digits, never an exponent), built without allocating so that
// a large table is written quickly.

#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace pelkano::toolfile {

// The longest text either writes: a sign, 39 digits of the largest float, or "0." with 44 zeros
// and seven digits of the smallest.
inline constexpr size_t kMaxNumberText = 56;

// Write the text at p, which must have room for kMaxNumberText characters; return its end.
// Characters after the end, within that room, may be overwritten.
inline char* WriteSingle(char* p, float value);
char* WriteInt(char* p, long value);

// WriteSingle for every value the inline fast path below does not take.
char* WriteSingleInGeneral(char* p, float value);

namespace detail {

// The digits are built as one little-endian word.
static_assert(std::endian::native == std::endian::little);

// The eight decimal digits of v (below 10^8, leading zeros included) as byte values 0..9, the
// first in the lowest byte. Computed in a register: digits stored one by one and read back as a
// word would stall on the store buffer.
inline uint64_t DigitBytes(uint32_t v) {
  uint64_t x = (v / 10000) | (static_cast<uint64_t>(v % 10000) << 32);
  const uint64_t hundreds = ((x * 5243) >> 19) & 0x0000007F0000007Full;
  x = ((x - hundreds * 100) << 16) | hundreds;
  const uint64_t tens = ((x * 103) >> 10) & 0x000F000F000F000Full;
  return ((x - tens * 10) << 8) | tens;
}

inline void Store(char* p, uint64_t w) { std::memcpy(p, &w, sizeof w); }

// The number of decimal digits of v (1 to 10^8 - 1). The next number's place depends on it, so it
// is found by comparisons that run side by side rather than from the digits themselves.
inline int DigitCount(uint32_t v) {
  return 1 + (v >= 10) + (v >= 100) + (v >= 1000) + (v >= 10000) + (v >= 100000) + (v >= 1000000) +
         (v >= 10000000);
}

// The decimal text of v (1 to 10^8 - 1) at p; returns the end.
inline char* WriteUnsigned(char* p, uint32_t v) { return std::to_chars(p, p + 8, v).ptr; }

// How many of the seven digits of v (10^6 to 10^7 - 1) remain without trailing zeros; by
// divisibility tests side by side, for the same reason.
inline int SignificantDigits(uint32_t v) {
  return 7 - (v % 10 == 0) - (v % 100 == 0) - (v % 1000 == 0) - (v % 10000 == 0) -
         (v % 100000 == 0) - (v % 1000000 == 0);
}

inline constexpr double kPow10Exact[] = {1e0, 1e1, 1e2, 1e3,  1e4,  1e5, 1e6,
                                         1e7, 1e8, 1e9, 1e10, 1e11, 1e12};

}  // namespace detail

inline char* WriteSingle(char* p, float value) {
  // The usual value lies in [10^-5, 10^7). There a float times 10^k (k <= 12) needs at most
  // 24 + 28 bits, so the scaled value and its fraction are exact in double: rounding to seven
  // digits is then exact too, except for an exact tie, left to the general path.
  const double a = value < 0 ? -static_cast<double>(value) : static_cast<double>(value);
  if (!(a >= 1e-5 && a < 1e7)) return WriteSingleInGeneral(p, value);
  if (value < 0) *p++ = '-';
  const auto whole = static_cast<uint32_t>(a);
  if (static_cast<double>(whole) == a) return detail::WriteUnsigned(p, whole);
  uint64_t bits;
  std::memcpy(&bits, &a, sizeof bits);
  // floor(e2 * log10 2), or one less: corrected on the scaled value.
  int e = ((static_cast<int>((bits >> 52) & 0x7FF) - 1023) * 78913) >> 18;
  double q = a * detail::kPow10Exact[6 - e];
  if (q >= 1e7) q = a * detail::kPow10Exact[6 - ++e];
  const auto scaled = static_cast<uint32_t>(q);
  const double fraction = q - static_cast<double>(scaled);
  if (fraction == 0.5) {
    if (value < 0) --p;
    return WriteSingleInGeneral(p, value);
  }
  uint32_t digits = scaled + (fraction > 0.5 ? 1 : 0);
  if (digits == 10000000) {
    digits = 1000000;
    ++e;
  }
  // The seven digits in the low bytes; n of them remain without trailing zeros (the first is never
  // 0). The text is then at most eight characters, stored as one word.
  const uint64_t d = detail::DigitBytes(digits) >> 8;
  const int n = detail::SignificantDigits(digits);
  const uint64_t text = d | 0x0030303030303030ull;
  if (e >= 0) {
    const int intLen = e + 1;
    if (n <= intLen) {
      detail::Store(p, text);
      return p + intLen;
    }
    const uint64_t low = text & ((1ull << (8 * intLen)) - 1);
    detail::Store(
        p, low | (uint64_t{'.'} << (8 * intLen)) | ((text >> (8 * intLen)) << (8 * (intLen + 1))));
    return p + n + 1;
  }
  const int zeros = -e - 1;
  // NOLINTNEXTLINE(bugprone-not-null-terminated-result): eight bytes inside a number, no C string
  std::memcpy(p, "0.000000", 8);
  detail::Store(p + 2 + zeros, text);
  return p + 2 + zeros + n;
}

void AppendSingle(std::string& out, float value);
void AppendInt(std::string& out, long value);

}  // namespace pelkano::toolfile
