/*
 * Works out the parts of a sheet request that come from the environment, the clock and the tool
 * table. The paper follows from the locale variables or from a name, and the date from the clock
 * or a fixed moment. The slot lists all start from UsedSlots, which MagazineSelection then
 * filters, so they share its ascending order. Slots count from 0 and magazine numbers from 1.
 */
#include "app/sheet_request.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "common/strings.h"

namespace pelkano {

PaperSize PaperPoints(Paper paper) {
  // A4 is 210 x 297 mm; Letter 8.5 x 11 inches.
  if (paper == Paper::Letter) return {612, 792};
  // Millimetres to points: about 595.28 x 841.89.
  return {210 * 72 / 25.4, 297 * 72 / 25.4};
}

Paper PaperForLocale(std::string_view locale) {
  const size_t underscore = locale.find('_');
  if (underscore == std::string_view::npos) return Paper::A4;
  // "en_US.UTF-8" has its underscore at 2, so the two characters from 3 on give "US". A locale
  // without an underscore, such as "C", has already become A4.
  const std::string_view country = locale.substr(underscore + 1, 2);
  static constexpr std::string_view kLetter[] = {"US", "CA", "MX", "CL", "CO", "VE", "PH"};
  return std::find(std::begin(kLetter), std::end(kLetter), country) != std::end(kLetter)
             ? Paper::Letter
             : Paper::A4;
}

std::string TodayText() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  // A reproducible build's fixed moment, as its tools agree to name it.
  const char* fixed = std::getenv("SOURCE_DATE_EPOCH");
  long long seconds = 0;
  if (fixed != nullptr && *fixed != '\0' &&
      std::from_chars(fixed, fixed + std::strlen(fixed), seconds).ec == std::errc()) {
    now = static_cast<std::time_t>(seconds);
    // UTC, so that the same moment gives the same day in every time zone.
    gmtime_r(&now, &local);
  } else {
    localtime_r(&now, &local);
  }
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

Paper LocalePaper() {
  for (const char* name : {"LC_ALL", "LC_PAPER", "LANG"}) {
    const char* value = std::getenv(name);
    // The first variable that is not empty decides alone: LC_ALL=C gives A4 even when LANG is
    // en_US.
    if (value != nullptr && *value != '\0') return PaperForLocale(value);
  }
  return Paper::A4;
}

std::optional<Paper> PaperNamed(std::string_view name) {
  const std::string upper = ToUpperAscii(name);
  if (upper == "A4") return Paper::A4;
  if (upper == "LETTER") return Paper::Letter;
  return std::nullopt;
}

std::vector<int> UsedSlots(const ToolTable& table) {
  std::vector<int> slots;
  for (int s = 0; s < static_cast<int>(table.records.size()); ++s) {
    // A negative kind marks an empty slot.
    if (table.records[static_cast<size_t>(s)].kind >= 0) slots.push_back(s);
  }
  return slots;
}

namespace {

std::optional<long> Number(std::string_view text) {
  text = TrimSpaces(text);
  long n = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  // The number must fill the whole text: " 12 " passes after trimming, "12x" and an empty text do
  // not.
  if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return n;
}

}  // namespace

std::optional<std::vector<int>> MagazineSelection(const ToolTable& table, std::string_view text) {
  // One flag per slot makes order and repeats harmless: "5,1-3,2" gives slots 0, 1, 2 and 4, as
  // far as they are used.
  std::vector<bool> chosen(table.records.size(), false);
  if (TrimSpaces(text).empty()) return std::nullopt;
  while (true) {
    const size_t comma = text.find(',');
    const std::string_view item = text.substr(0, comma);
    const size_t dash = item.find('-');
    const std::optional<long> first = Number(item.substr(0, dash));
    // A single number is a range from itself to itself. "-5" and "5-" each leave one side empty
    // and are refused.
    const std::optional<long> last =
        dash == std::string_view::npos ? first : Number(item.substr(dash + 1));
    if (!first || !last || *first > *last) return std::nullopt;
    // Magazine numbers past the table name no slot; they are no error, as a list written for a
    // larger magazine still prints what this one has.
    const long from = std::max(*first, 1L);
    // With 100 slots "90-200" marks 90 to 100, and "150" gives a range from 150 to 100, which
    // marks nothing.
    const long to = std::min(*last, static_cast<long>(chosen.size()));
    for (long m = from; m <= to; ++m) chosen[static_cast<size_t>(m - 1)] = true;
    if (comma == std::string_view::npos) break;
    // After a trailing comma the empty rest is read as one more item, so "1," is refused.
    text.remove_prefix(comma + 1);
  }
  std::vector<int> slots;
  for (int s : UsedSlots(table)) {
    if (chosen[static_cast<size_t>(s)]) slots.push_back(s);
  }
  return slots;
}

}  // namespace pelkano
