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

// Powers of ten as the nearest doubles, 10^0 to 10^60.
const std::array<double, 61>& Pow10() {
  static const std::array<double, 61> table = [] {
    std::array<double, 61> t{};
    for (int i = 0; i <= 60; ++i) {
      std::string text = "1e" + std::to_string(i);
      std::from_chars(text.data(), text.data() + text.size(), t[static_cast<size_t>(i)]);
    }
    return t;
  }();
  return table;
}

// |v| * 10^k in double; off by a few units in the last place of a double at most.
inline double Scale(double v, int k) {
  const auto& p = Pow10();
  return k >= 0 ? v * p[static_cast<size_t>(k)] : v / p[static_cast<size_t>(-k)];
}

}  // namespace

void AppendInt(std::string& out, long value) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, r.ptr);
}

void AppendSingle(std::string& out, float value) {
  if (std::isnan(value) || value == 0) {
    out += '0';
    return;
  }
  if (std::isinf(value)) value = value > 0 ? FLT_MAX : -FLT_MAX;
  const double a = std::fabs(static_cast<double>(value));
  if (a < 1e7 && static_cast<double>(static_cast<int32_t>(a)) == a) {
    AppendInt(out, static_cast<long>(value));
    return;
  }
  // Seven significant digits: scale to [10^6, 10^7) and round. The scaled value is exact to far
  // better than 10^-6, so only a value within that of a rounding tie needs the exact (slow) path.
  // The decimal exponent comes from the binary one (floor(e2 * log10 2), maybe one too small) and
  // is corrected on the scaled value. Floats span 10^-45 to 10^38, so the scale stays in the table.
  uint64_t bits;
  std::memcpy(&bits, &a, sizeof bits);
  const int e2 = static_cast<int>((bits >> 52) & 0x7FF) - 1023;
  int e = (e2 * 78913) >> 18;
  double q = Scale(a, 6 - e);
  if (q < 1e6) q = Scale(a, 6 - --e);
  else if (q >= 1e7) q = Scale(a, 6 - ++e);
  const auto whole = static_cast<uint32_t>(q);
  const double fraction = q - whole;
  if (q < 1e6 || q >= 1e7 || std::fabs(fraction - 0.5) < 1e-6) {
    out += FormatSingle(value);
    return;
  }
  uint32_t digits = whole + (fraction > 0.5 ? 1 : 0);
  if (digits == 10000000) {
    digits = 1000000;
    ++e;
  }
  char d[7];
  for (int i = 6; i >= 0; --i) {
    d[i] = static_cast<char>('0' + digits % 10);
    digits /= 10;
  }
  int n = 7;
  while (n > 1 && d[n - 1] == '0') --n;
  // d[0..n) are the digits of d0.d1d2... x 10^e; at most 1 + 39 or 2 + 44 + 7 characters.
  char buf[64];
  char* p = buf;
  if (value < 0) *p++ = '-';
  if (e >= 0) {
    const int intLen = e + 1;
    if (n <= intLen) {
      p = std::copy(d, d + n, p);
      p = std::fill_n(p, intLen - n, '0');
    } else {
      p = std::copy(d, d + intLen, p);
      *p++ = '.';
      p = std::copy(d + intLen, d + n, p);
    }
  } else {
    *p++ = '0';
    *p++ = '.';
    p = std::fill_n(p, -e - 1, '0');
    p = std::copy(d, d + n, p);
  }
  out.append(buf, p);
}

}  // namespace pelkano::toolfile
