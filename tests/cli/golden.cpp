/*
 * Compares a test's output with a stored file and, on a mismatch, builds a message that points at
 * the first difference. MatchesGolden either stores the new bytes and stops, or saves a copy of
 * the output and then compares. Only when the bytes differ does it walk both texts with LineOf and
 * show the differing spot through Excerpt.
 */
#include "golden.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "support/temp_dir.h"

namespace pelkano::test {

namespace {

// Only the exact value 1 switches to writing; 0, true or an empty value still compare.
bool Updating() {
  const char* v = std::getenv("PELKANO_UPDATE_GOLDEN");
  return v != nullptr && std::string_view(v) == "1";
}

bool WriteBytes(const std::string& path, const std::string& bytes) {
  std::error_code ec;
  // The error code is ignored because a folder that could not be made shows up as a failed open,
  // which turns the result false.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// Line n (0-based) of text without its "\n"; lines are what a diff shows.
std::string_view LineOf(std::string_view text, size_t n, bool& exists) {
  size_t start = 0;
  for (size_t i = 0; i < n; ++i) {
    const size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      exists = false;
      return {};
    }
    start = end + 1;
  }
  exists = start < text.size();
  const size_t end = text.find('\n', start);
  return text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

// A part of a line around column at, control bytes made visible; long lines are one JSON object.
std::string Excerpt(std::string_view line, size_t at) {
  constexpr size_t kBefore = 40;
  constexpr size_t kLength = 120;
  // For at = 100 the excerpt covers bytes 60 to 179. Callers pass a column within the line, so
  // substr cannot throw.
  const size_t from = at > kBefore ? at - kBefore : 0;
  std::string out = from > 0 ? "..." : "";
  for (const char c : line.substr(from, kLength)) {
    // Where char is signed, UTF-8 bytes would be negative and pass for control bytes without this
    // cast.
    const auto u = static_cast<unsigned char>(c);
    if (c == '\r') {
      out += "\\r";
    } else if (u < 0x20 || u == 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", u);
      out += hex;
    } else {
      out += c;
    }
  }
  if (from + kLength < line.size()) out += "...";
  return out;
}

}  // namespace

std::string GoldenPath(const std::string& name) {
  return std::string(PELKANO_GOLDEN_DIR) + "/" + name;
}

::testing::AssertionResult MatchesGolden(const std::string& name, const std::string& actual) {
  const std::string actualPath = std::string(PELKANO_GOLDEN_ACTUAL_DIR) + "/" + name;
  const std::string goldenPath = GoldenPath(name);
  if (Updating()) {
    if (!WriteBytes(goldenPath, actual))
      return ::testing::AssertionFailure() << "cannot write " << goldenPath;
    return ::testing::AssertionSuccess();
  }
  // A failed copy does not fail the test; the message just omits the "actual output" line.
  const bool written = WriteBytes(actualPath, actual);
  const std::string where = written ? "\nactual output: " + actualPath : "";
  if (!std::filesystem::exists(goldenPath)) {
    return ::testing::AssertionFailure()
           << "no golden file " << goldenPath << where
           << "\nPELKANO_UPDATE_GOLDEN=1 writes it from the actual output";
  }
  const std::string expected = ReadAll(goldenPath);
  if (expected == actual) return ::testing::AssertionSuccess();

  size_t line = 0;
  bool expectedHas = true;
  bool actualHas = true;
  std::string_view e;
  std::string_view a;
  for (;; ++line) {
    e = LineOf(expected, line, expectedHas);
    a = LineOf(actual, line, actualHas);
    if (!expectedHas || !actualHas || e != a) break;
  }
  // If one line is a prefix of the other, the column is the shorter length: "ab" against "abc"
  // gives 2, printed as 3.
  size_t column = 0;
  while (column < e.size() && column < a.size() && e[column] == a[column]) ++column;
  auto failure = ::testing::AssertionFailure();
  // Both texts ran out together with every line equal, as with "a\n" and "a", so only the last
  // break can differ.
  if (!expectedHas && !actualHas) {
    return failure << name << " has the lines of its golden file but not its last line break"
                   << where << "\nall of it: cmp " << goldenPath << " " << actualPath;
  }
  failure << name << " differs from its golden file at line " << line + 1;
  if (expectedHas && actualHas) failure << ", column " << column + 1;
  failure << "\n  golden: " << (expectedHas ? Excerpt(e, column) : "(no such line)")
          << "\n  actual: " << (actualHas ? Excerpt(a, column) : "(no such line)") << where
          << "\nall of it: diff -u " << goldenPath << " " << actualPath
          << "\nPELKANO_UPDATE_GOLDEN=1 rewrites the golden files from the actual output";
  return failure;
}

}  // namespace pelkano::test
