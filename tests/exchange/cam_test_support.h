#pragma once
// Small helpers of the CAM library tests: a table with tools, files written from an export,
// lines searched in a tool's report.

#include <string>
#include <string_view>
#include <vector>

#include "exchange/exchange.h"

namespace pelkano::test {

ToolTable TableOf(int slots);
ToolRecord Tool(int16_t kind, float d, float r, float l, const char* name);
// Writes every file of an export below folder (ending in "/").
void WriteExport(const exchange::Exported& e, const std::string& folder);
// True when one of lines contains part.
bool Mentions(const std::vector<std::string>& lines, std::string_view part);
std::string Joined(const std::vector<std::string>& lines);
// A zip archive holding one entry, packed.
std::string ZipOf(const std::string& entryName, const std::string& bytes);

}  // namespace pelkano::test
