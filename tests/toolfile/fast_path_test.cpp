// The fast paths of reading and writing numbers must give exactly what the general routines give.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "common/numbers.h"
#include "toolfile/number_text.h"
#include "toolfile/scan.h"

namespace pelkano {
namespace {

TEST(FastPaths, NumberScanMatchesTheGeneralScan) {
  std::mt19937 gen(7);
  // Mostly digits, with the characters that end or break a number.
  const char alphabet[] = "0123456789012345678901234567890123456789..--,, e;";
  for (int t = 0; t < 100000; ++t) {
    std::string s;
    size_t len = gen() % 20;
    for (size_t i = 0; i < len; ++i) s += alphabet[gen() % (sizeof alphabet - 1)];
    std::string_view fast = s, general = s;
    toolscan::NumberScan x = toolscan::ScanNumber(fast);
    toolscan::NumberScan y = toolscan::ScanNumberInGeneral(general);
    ASSERT_EQ(std::memcmp(&x.value, &y.value, sizeof(float)), 0) << '"' << s << '"';
    ASSERT_EQ(x.scanned, y.scanned) << '"' << s << '"';
    ASSERT_EQ(x.outOfRange, y.outOfRange) << '"' << s << '"';
    ASSERT_EQ(x.cutAtComma, y.cutAtComma) << '"' << s << '"';
    ASSERT_EQ(fast.data(), general.data()) << '"' << s << '"';
    ASSERT_EQ(fast.size(), general.size()) << '"' << s << '"';
  }
}

TEST(FastPaths, WriteSingleMatchesFormatSingle) {
  auto check = [](float v) {
    char buf[toolfile::kMaxNumberText + 8];
    std::string out(buf, toolfile::WriteSingle(buf, v));
    ASSERT_EQ(out, FormatSingle(v)) << std::hexfloat << v;
  };
  // Uniform bit patterns cover every binade of the fast range and beyond it.
  std::mt19937 gen(11);
  float bounds[2] = {1e-6f, 2e7f};
  uint32_t lo, hi;
  std::memcpy(&lo, &bounds[0], 4);
  std::memcpy(&hi, &bounds[1], 4);
  for (int t = 0; t < 100000; ++t) {
    uint32_t bits = lo + gen() % (hi - lo);
    float v;
    std::memcpy(&v, &bits, 4);
    check(v);
    check(-v);
  }
  // Short decimals and their neighbours, where rounding ties and carries happen.
  for (int k = 0; k <= 7; ++k) {
    for (int m = 0; m < 5000; ++m) {
      float v = static_cast<float>(m) / static_cast<float>(std::pow(10.0, k));
      check(v);
      check(v + 0.5f);
      check(std::nextafter(v, 0.0f));
      check(std::nextafter(v, 1e9f));
    }
  }
  for (float v : {9999999.5f, 0.99999995f, 1e-5f, 1e7f, 16777216.0f, 3.4028235e38f, 1e-45f})
    check(v);
}

}  // namespace
}  // namespace pelkano
