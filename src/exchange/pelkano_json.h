#pragma once
// Pelkano's own JSON: the table as pelkano-tool dump prints it, which export writes and import
// reads back into the same table.

#include <nlohmann/json.hpp>
#include <span>
#include <string>

#include "table/tool_table.h"

namespace pelkano::exchange {

// The dump: result (the read's status), the start magazine, the batch arbor and the slots given
// (every used slot when slots is empty), in the dump's order of keys.
nlohmann::ordered_json TableJson(const ToolTable& table, int result, std::span<const int> slots);
// One line of JSON: UTF-8 kept, control characters escaped, invalid UTF-8 replaced.
std::string JsonLine(const nlohmann::ordered_json& j);

}  // namespace pelkano::exchange
