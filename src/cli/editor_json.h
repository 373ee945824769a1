#pragma once
// The controls of the program's windows as the user sees them, as JSON: what render --fields
// prints and what an edit run ends with.

#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "app/form_model.h"
#include "editor/headless_program.h"

namespace pelkano::cli {

// A control's value as its window shows it: a box's text, a list's selected index, a check box's
// tick, a scroll bar's value, a button's or a label's caption.
nlohmann::ordered_json ValueJson(const FormControl& control);

// What one part of a report shows of each control it names.
enum class Aspect { Value, Enabled, Visible, Caption };

// The named control's aspect; for the base name of a control array ("Para"), a list of its
// entries' aspects in index order. Null when the form has neither. Enabled is what the user can
// use: a read-only box counts as disabled.
nlohmann::ordered_json ControlJson(const FormModel& form, std::string_view name, Aspect aspect);

// The aspect of each named control, under its name, in the order given.
nlohmann::ordered_json ControlsJson(const FormModel& form,
                                    const std::vector<std::string_view>& names, Aspect aspect);

// Every control of the editor by its name with its value as shown, then "enabled", "visible" and
// "captions"; with withParam also the list window's parameter text as "Param"; then "ToolFSet"
// and "ToolLimit" with their controls, whether they are shown and the control they last gave
// the focus to, and "Info" once the information dialog exists.
nlohmann::ordered_json FieldsJson(HeadlessProgram& program, bool withParam);

}  // namespace pelkano::cli
