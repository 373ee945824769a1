#pragma once
// The texts of the list window that come straight from the tool table: the cells of one row, the
// parameter text of a tool, the batch arbor kind, and the defaults of a new tool. Plain functions
// over the table and the texts, so they are tested without a window; none of them can fail.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "table/tool_table.h"
#include "texts/messages.h"

namespace pelkano {

inline constexpr int kListColumns = 9;
inline constexpr size_t kListNameLength = 20;
inline constexpr size_t kParamFieldWidth = 10;

// The first cell of a row: the magazine number (slot + 1) alone. The view right-aligns it;
// padding blanks would only make a narrow column cut it.
std::string RowNumberText(int slot);

// One cell of the row of slot; column 0 is the row number, 1..8 the design's cells. An empty slot
// has only its row number. feedOnText is the [STRING] text shown when a feed table is present.
std::string CellText(const ToolRecord& record, int slot, int column, const KindTexts& kindTexts,
                     std::string_view feedOnText);
// The texts a column may show that need the most room, for sizing it: every kind keyword, every
// holder text, the widest number a cell shows in practice. None for the name column, which
// takes what the others leave.
std::vector<std::string> ColumnSamples(int column, const KindTexts& kindTexts,
                                       std::string_view feedOnText);
inline constexpr int kNameColumn = 4;
// The name cell of the table that takes the most columns (DisplayWidth); empty for none.
std::string WidestNameCell(const ToolTable& table);

std::array<std::string, kListColumns> FillRow(const ToolRecord& record, int slot,
                                              const KindTexts& kindTexts,
                                              std::string_view feedOnText);

// The text of the batch arbor kind box.
std::string BatchArborKindText(const ToolTable& table, const KindTexts& kindTexts,
                               const MessageTables& texts);

// A value right-aligned in the ten-character field. A longer value is shown whole after one
// space, so it is never cut and never runs into the label before it.
std::string ParamField(std::string_view value);

// The parameter text of a tool: label and value items, lines joined by CR LF. An empty slot has
// no parameters and gives the empty text.
std::string MakeParamString(const ToolRecord& record, const MessageTables& texts);

// Makes slot a new ball end mill with the default values; everything else is cleared.
void NewDataSet(ToolTable& table, int slot);
// The record NewDataSet makes, for what is compared with or filled from a new tool.
const ToolRecord& NewToolRecord();

}  // namespace pelkano
