#pragma once
// The editor's controls and those of its feed and limit dialogs as the user sees them, as one
// JSON object: what render --fields prints and what an edit run ends with.

#include <nlohmann/json.hpp>

#include "editor/headless_program.h"

namespace pelkano::cli {

// Every control of the editor by its name with its value as shown, then "enabled", "visible" and
// "captions"; with withParam also the list window's parameter text as "Param"; then "ToolFSet"
// and "ToolLimit" with their controls, whether they are shown and the control they last gave
// the focus to, and "Info" once the information dialog exists.
nlohmann::ordered_json FieldsJson(HeadlessProgram& program, bool withParam);

}  // namespace pelkano::cli
