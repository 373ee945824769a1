/*
 * Builds the JSON report of what the forms hold, from fixed tables of control names. FieldsJson
 * takes the editor's values at the top level, groups its enabling, visibility and captions below
 * them, then adds the side dialogs and the information dialog. ControlsJson walks a table,
 * ControlJson resolves each name, and the Aspect passed down picks what is read from the control.
 * Because ordered_json keeps insertion order, the order of the tables and of the assignments is
 * the order of the printed keys.
 */
#include "cli/editor_json.h"

#include <string>
#include <utility>

namespace pelkano::cli {

using nlohmann::ordered_json;

namespace {

// What each dialog's report shows, and in which order: the editor's first, then the enabling,
// the visibility and the captions that change with the tool.
const std::vector<std::string_view> kEditorValues = {
    "MagNo", "ToolName", "Tool",   "Para",  "LenDef", "keepLD", "Length",   "ShD",
    "ShN",   "ShT",      "ShNb",   "ShTb",  "Arbor",  "ArbLab", "ArbFlgB",  "ArbD",
    "ArbH",  "VS1",      "Check1", "Shift", "Check2", "Pen",    "ViewScale"};
// Command1 and Command2 stand in this table alone, so the report gives their enabling but no value
// or caption.
const std::vector<std::string_view> kEditorEnabled = {
    "Para",  "Tool",   "LenDef", "Arbor",    "Length",   "ShD",     "ShN",
    "ShT",   "ShNb",   "ShTb",   "ArbD",     "ArbH",     "VS1",     "Check1",
    "Shift", "Check2", "Pen",    "ToolName", "Command1", "Command2"};
const std::vector<std::string_view> kEditorVisible = {"ArbFlgB", "drawArbLab", "txtT_ThrowComment"};
const std::vector<std::string_view> kEditorCaptions = {"Label5",  "Label8",  "Label10",
                                                       "Label15", "Label25", "Label27",
                                                       "Label11", "Label12", "txtT_ThrowComment"};
// Serves as both the value and the enabling table of the feed dialog; a name added here shows up
// in both places.
const std::vector<std::string_view> kFeedControls = {"Check1", "FA",    "FAV",  "FV",  "FVV",
                                                     "FU",     "FUV",   "FD",   "FDV", "HScFA",
                                                     "HScFV",  "HScFU", "HScFD"};
const std::vector<std::string_view> kLimitValues = {"cbLimKind", "cbOutType", "cbSetKind",
                                                    "tbLimVal"};
const std::vector<std::string_view> kLimitEnabled = {"cbOutType", "cbSetKind", "tbLimVal"};

ordered_json AspectOf(const FormControl& c, Aspect aspect) {
  const ControlState& s = c.state();
  switch (aspect) {
    case Aspect::Value: return ValueJson(c);
    case Aspect::Enabled: {
      const TextControl* box = c.as<TextControl>();
      // A read-only text box is reported as not enabled even when its enabled flag is set, since
      // the user cannot type into it either way.
      return s.enabled && !(box != nullptr && box->readOnly);
    }
    case Aspect::Visible: return s.visible;
    case Aspect::Caption: return s.caption;
  }
  return nullptr;
}

// A side dialog: whether it is shown and what it last focused, its controls, their enabling.
ordered_json DialogJson(const SideDialogForm& form, const HeadlessDialogWindow& window,
                        const std::vector<std::string_view>& values,
                        const std::vector<std::string_view>& enabled) {
  ordered_json j;
  j["shown"] = form.visible();
  j["focused"] = window.focused;
  // Merges the values into the dialog's own object, beside "shown" and "focused"; a control with
  // one of those names would overwrite that entry.
  j.update(ControlsJson(form, values, Aspect::Value));
  j["enabled"] = ControlsJson(form, enabled, Aspect::Enabled);
  return j;
}

}  // namespace

// A list gives its index, not the text of the entry; buttons and labels hold no value, so their
// caption stands in.
ordered_json ValueJson(const FormControl& control) {
  switch (control.kind()) {
    case ControlKind::Text: return control.as<TextControl>()->text();
    case ControlKind::List: return control.as<ListControl>()->index();
    case ControlKind::Check: return control.as<CheckControl>()->checked();
    case ControlKind::Scroll: return control.as<ScrollControl>()->value();
    case ControlKind::Button:
    case ControlKind::Label: return control.state().caption;
  }
  return nullptr;
}

ordered_json ControlJson(const FormModel& form, std::string_view name, Aspect aspect) {
  // A single control wins over an array of the same name. An array becomes a JSON list in the
  // order Array returns, and a name that matches neither stays in the report as null.
  if (const FormControl* c = form.Find(name)) return AspectOf(*c, aspect);
  const std::vector<const FormControl*> entries = form.Array(name);
  if (entries.empty()) return nullptr;
  ordered_json list = ordered_json::array();
  for (const FormControl* c : entries) list.push_back(AspectOf(*c, aspect));
  return list;
}

ordered_json ControlsJson(const FormModel& form, const std::vector<std::string_view>& names,
                          Aspect aspect) {
  // Starts as an explicit object so that an empty table gives {} and not null.
  ordered_json j = ordered_json::object();
  for (const std::string_view name : names) j[std::string(name)] = ControlJson(form, name, aspect);
  return j;
}

ordered_json FieldsJson(HeadlessProgram& program, bool preview) {
  const ToolEditerForm& e = program.editor();
  ordered_json j = ControlsJson(e, kEditorValues, Aspect::Value);
  j["enabled"] = ControlsJson(e, kEditorEnabled, Aspect::Enabled);
  j["visible"] = ControlsJson(e, kEditorVisible, Aspect::Visible);
  j["captions"] = ControlsJson(e, kEditorCaptions, Aspect::Caption);
  // The doubts the editor marks, by box; only while there are any.
  ordered_json warnings = ordered_json::object();
  // Goes through all the editor's controls, not the tables, so a warning on a box that no table
  // names is still reported.
  for (const FormControl& c : e.controls()) {
    const TextControl* box = c.as<TextControl>();
    if (box != nullptr && !box->warning.empty()) warnings[c.name()] = box->warning;
  }
  if (!warnings.empty()) j["warnings"] = warnings;
  // Param belongs to the list window, not the editor; RunEdit passes false and gets no such key.
  if (preview) j["Param"] = program.list().Param.text();
  j["ToolFSet"] = DialogJson(program.feed(), program.feedWindow(), kFeedControls, kFeedControls);
  j["ToolLimit"] = DialogJson(program.limit(), program.limitWindow(), kLimitValues, kLimitEnabled);
  // Without an information dialog the key is left out; one that exists but is hidden is still
  // reported, with "shown" false.
  if (const InfoForm* info = program.info()) {
    j["Info"] = {{"shown", info->visible()}, {"Rangage", info->Rangage.text()}};
  }
  return j;
}

}  // namespace pelkano::cli
