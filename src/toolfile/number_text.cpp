#include "toolfile/number_text.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "common/numbers.h"

namespace pelkano::toolfile {

namespace {

// Powers of ten as the nearest doubles (the compiler rounds each literal), 10^0 to 10^60.
constexpr double kPow10[] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
    1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22, 1e23, 1e24, 1e25, 1e26, 1e27, 1e28, 1e29, 1e30, 1e31,
    1e32, 1e33, 1e34, 1e35, 1e36, 1e37, 1e38, 1e39, 1e40, 1e41, 1e42, 1e43, 1e44, 1e45, 1e46, 1e47,
    1e48, 1e49, 1e50, 1e51, 1e52, 1e53, 1e54, 1e55, 1e56, 1e57, 1e58, 1e59, 1e60};

// |v| * 10^k in double; off by a few units in the last place of a double at most.
inline double Scale(double v, int k) { return k >= 0 ? v * kPow10[k] : v / kPow10[-k]; }

// Short copies and fills by hand: a library call per number would cost more than the number.
inline char* CopyDigits(char* p, const char* d, int n) {
  for (int i = 0; i < n; ++i) *p++ = d[i];
  return p;
}
inline char* Zeros(char* p, int n) {
  for (int i = 0; i < n; ++i) *p++ = '0';
  return p;
}

}  // namespace

char* WriteInt(char* p, long value) { return std::to_chars(p, p + kMaxNumberText, value).ptr; }

char* WriteSingleInGeneral(char* p, float value) {
  if (std::isnan(value) || value == 0) {
    *p++ = '0';
    return p;
  }
  if (std::isinf(value)) value = value > 0 ? FLT_MAX : -FLT_MAX;
  const double a = std::fabs(static_cast<double>(value));
  if (a < 1e7 && static_cast<double>(static_cast<int32_t>(a)) == a)
    return WriteInt(p, static_cast<long>(value));
  // Seven significant digits: scale to [10^6, 10^7) and round. The scaled value is exact to far
  // better than 10^-6, so only a value within that of a rounding tie needs the exact (slow) path.
  // The decimal exponent comes from the binary one (floor(e2 * log10 2), maybe one too small) and
  // is corrected on the scaled value. Floats span 10^-45 to 10^38, so the scale stays in the table.
  uint64_t bits;
  std::memcpy(&bits, &a, sizeof bits);
  const int e2 = static_cast<int>((bits >> 52) & 0x7FF) - 1023;
  int e = (e2 * 78913) >> 18;
  double q = Scale(a, 6 - e);
  if (q < 1e6)
    q = Scale(a, 6 - --e);
  else if (q >= 1e7)
    q = Scale(a, 6 - ++e);
  const auto whole = static_cast<uint32_t>(q);
  const double fraction = q - whole;
  uint32_t digits = whole + (fraction > 0.5 ? 1 : 0);
  // A power of ten may read back as a float that prints otherwise; FormatSingle knows.
  if (q < 1e6 || q >= 1e7 || std::fabs(fraction - 0.5) < 1e-6 || digits == 1000000 ||
      digits == 10000000) {
    const std::string exact = FormatSingle(value);
    return CopyDigits(p, exact.data(), static_cast<int>(exact.size()));
  }
  char d[7];
  for (int i = 6; i >= 0; --i) {
    d[i] = static_cast<char>('0' + digits % 10);
    digits /= 10;
  }
  int n = 7;
  while (n > 1 && d[n - 1] == '0') --n;
  // d[0..n) are the digits of d0.d1d2... x 10^e.
  if (value < 0) *p++ = '-';
  if (e >= 0) {
    const int intLen = e + 1;
    if (n <= intLen) {
      p = CopyDigits(p, d, n);
      p = Zeros(p, intLen - n);
    } else {
      p = CopyDigits(p, d, intLen);
      *p++ = '.';
      p = CopyDigits(p, d + intLen, n - intLen);
    }
  } else {
    *p++ = '0';
    *p++ = '.';
    p = Zeros(p, -e - 1);
    p = CopyDigits(p, d, n);
  }
  return p;
}

void AppendInt(std::string& out, long value) {
  char buf[kMaxNumberText];
  out.append(buf, WriteInt(buf, value));
}

void AppendSingle(std::string& out, float value) {
  char buf[kMaxNumberText];
  out.append(buf, WriteSingle(buf, value));
}

}  // namespace pelkano::toolfile
