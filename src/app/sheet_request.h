#pragma once
// What a tool sheet prints: which slots, on which paper, how many to a page, and the words of
// its header. The list window, the editor and pelkano-tool sheet each fill one; the sheet's
// layout (editor/sheet_layout.h) and the painters do the rest.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "table/tool_table.h"

namespace pelkano {

enum class Paper { A4, Letter };

struct PaperSize {
  double width = 0;  // points (1/72 inch), portrait
  double height = 0;
};
PaperSize PaperPoints(Paper paper);
// Letter where the locale's country prints on it (the United States, Canada, Mexico, Chile,
// Colombia, Venezuela, the Philippines), A4 everywhere else; locale as LC_PAPER or LANG hold it
// ("en_US.UTF-8").
Paper PaperForLocale(std::string_view locale);
// "a4" or "letter", any case.
std::optional<Paper> PaperNamed(std::string_view name);

inline constexpr int kSheetPerPageMin = 1;
inline constexpr int kSheetPerPageMax = 12;
inline constexpr int kSheetPerPageDefault = 6;

struct SheetRequest {
  // The slots to print, in magazine order; empty slots among them are left out.
  std::vector<int> slots;
  std::string fileName;
  std::string date;
  std::string machine;
  Paper paper = Paper::A4;
  int perPage = kSheetPerPageDefault;
  // The view's dimension lines on the drawings.
  bool dimensions = true;
  // Tools as the editor holds them, printed in place of their slots' records.
  std::vector<std::pair<int, ToolRecord>> edited;
};

// Today in the local time zone, as a sheet's header dates it ("2026-01-31"); the UTC day of
// SOURCE_DATE_EPOCH when that is set, so a sample sheet can be made again byte for byte.
std::string TodayText();
// The paper of the user's locale: LC_ALL, LC_PAPER, LANG, the first one set.
Paper LocalePaper();

// Every used slot of the table, in magazine order.
std::vector<int> UsedSlots(const ToolTable& table);
// "1-20,25": the used slots whose magazine numbers are named, in magazine order; nullopt when
// the text is no list of numbers and ranges.
std::optional<std::vector<int>> MagazineSelection(const ToolTable& table, std::string_view text);

}  // namespace pelkano
