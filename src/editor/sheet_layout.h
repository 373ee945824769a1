#pragma once
// The tool sheets for the shop floor: one block per tool with its to-scale drawing, its values
// and a box to tick at the presetter, a header on every page and a summary at the end. A page is
// made when it is asked for, so a preview of a thousand tools shows its first page at once.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/sheet_request.h"
#include "table/tool_table.h"
#include "texts/messages.h"
#include "view/sheet_page.h"

namespace pelkano {

// The sheet's own words from [SHEET], English where the text file has none.
std::string SheetWord(const MessageTables& texts, int number);

// The scale a drawing is printed at, as "1:2", "2:1" or "1:1".
std::string ScaleText(double scale);
// The largest scale of the 1-2-5 series not above scale (drawing length per tool length).
double NiceScale(double scale);

// The values a setter checks, as the summary line shows them; "–" where the tool has none.
struct SheetSummaryRow {
  std::string number, kind, d, r, l, projection, gauge, name;
};

class SheetDocument {
 public:
  // Copies what it prints, so the table may change while a preview is open.
  SheetDocument(const ToolTable& table, MessageTables texts, KindTexts kinds, SheetRequest request);

  int pageCount() const { return toolPages_ + summaryPages_; }
  int toolCount() const { return static_cast<int>(tools_.size()); }
  int toolPages() const { return toolPages_; }
  const PaperSize& paper() const { return paper_; }
  const std::string& fileName() const { return request_.fileName; }
  // Page index (0-based); an index outside the document gives an empty page of the paper size.
  SheetPage Page(int index) const;
  SheetSummaryRow SummaryRow(size_t tool) const;

 private:
  struct Tool {
    int slot = 0;
    ToolRecord record;
  };
  void Header(SheetPage& page, int index) const;
  void ToolPage(SheetPage& page, int index) const;
  void SummaryPage(SheetPage& page, int index) const;
  int SummaryRowsPerPage() const;

  std::vector<Tool> tools_;
  int16_t batchArborKind_ = 0;
  std::array<float, kArborDiameters> batchArborD_{};
  std::array<float, kArborStages> batchArborH_{};
  std::array<uint8_t, kArborStages> batchArborFlag_{};
  MessageTables texts_;
  KindTexts kinds_;
  SheetRequest request_;
  PaperSize paper_;
  int toolPages_ = 0;
  int summaryPages_ = 1;
};

}  // namespace pelkano
