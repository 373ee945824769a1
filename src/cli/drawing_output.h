#pragma once
// What draw and render print and write of a drawing: the display list as JSON, and the same list
// as SVG and PNG files. The files need the drawing export; a build without it refuses them.

#include <nlohmann/json.hpp>
#include <string>

#include "cli/commands.h"
#include "view/display_list.h"
#include "view/tool_view.h"

namespace pelkano::cli {

// The scale, the origin and every primitive of list.
nlohmann::ordered_json RecordJson(const ToolViewResult& result, const DisplayList& list);
// One line of JSON: UTF-8 kept, control characters escaped, invalid UTF-8 replaced.
std::string JsonLine(const nlohmann::ordered_json& j);
// Writes list into the files named (an empty name writes nothing). Status 0 when written; after
// a message on stderr naming command, kCannotWrite for a file not written and the usage error
// when this build cannot export.
CommandResult WriteDrawingFiles(const DisplayList& list, const std::string& svgPath,
                                const std::string& pngPath, const std::string& command);

}  // namespace pelkano::cli
