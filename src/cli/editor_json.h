#pragma once
// The editor's controls as the user sees them, as one JSON object: what render --fields prints
// and what an edit run ends with.

#include <nlohmann/json.hpp>

#include "app/list_commands.h"
#include "editor/tool_editer_form.h"

namespace pelkano::cli {

// Every control by its name with its value as shown, then "enabled", "visible" and "captions";
// with withParam also the list window's parameter text as "Param".
nlohmann::ordered_json FieldsJson(const ToolEditerForm& editor, const ListCommands& list,
                                  bool withParam);

}  // namespace pelkano::cli
