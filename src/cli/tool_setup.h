#pragma once
// What the commands on tool files share: the empty table, the kind texts and the code page as
// the program folder gives them, and the words said about a read.

#include <cstdint>
#include <optional>
#include <string>

#include "table/tool_table.h"
#include "texts/messages.h"
#include "toolfile/reader.h"

namespace pelkano::cli {

struct ToolSetup {
  ToolTable table;
  KindTexts kinds;
  std::string headerText;
  std::string codePage = kDefaultCodePage;
};

// nullopt after a usage message (a --texts file that is not there).
std::optional<ToolSetup> PrepareTable(const std::optional<int16_t>& magazineMax,
                                      const std::optional<std::string>& texts);
std::string FormatErrorText(const ReadReport& report);
// The read's warnings on stderr, each with the file and line.
void PrintReadWarnings(const std::string& file, const ReadReport& report);

}  // namespace pelkano::cli
