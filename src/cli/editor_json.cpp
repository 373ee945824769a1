#include "cli/editor_json.h"

#include <string>
#include <utility>

namespace pelkano::cli {

using nlohmann::ordered_json;

namespace {

template <typename Array, typename Value>
ordered_json ListOf(const Array& controls, Value value) {
  ordered_json j = ordered_json::array();
  for (const auto& c : controls) j.push_back(value(c));
  return j;
}

// The name of a row of boxes: "FA" for FA(0) ... FA(9).
template <typename Row>
std::string RowName(const Row& boxes) {
  const std::string& first = boxes[0].state.name;
  return first.substr(0, first.find('('));
}

ordered_json FeedJson(const ToolFSetForm& f, const HeadlessDialogWindow& window) {
  const auto text = [](const TextControl& c) { return c.text(); };
  const auto enabled = [](const auto& c) { return c.state.enabled; };
  ordered_json j;
  j["shown"] = f.visible();
  j["focused"] = window.focused;
  j["Check1"] = ListOf(f.area, [](const FeedArea& a) { return a.Check1.checked(); });
  for (const FeedArea& a : f.area) {
    j[RowName(a.F)] = ListOf(a.F, text);
    j[RowName(a.V)] = ListOf(a.V, text);
  }
  for (const FeedArea& a : f.area) j[a.HSc.state.name] = a.HSc.value();
  ordered_json on;
  on["Check1"] = ListOf(f.area, [](const FeedArea& a) { return a.Check1.state.enabled; });
  for (const FeedArea& a : f.area) {
    on[RowName(a.F)] = ListOf(a.F, enabled);
    on[RowName(a.V)] = ListOf(a.V, enabled);
  }
  for (const FeedArea& a : f.area) on[a.HSc.state.name] = a.HSc.state.enabled;
  j["enabled"] = std::move(on);
  return j;
}

ordered_json LimitJson(const ToolLimitForm& l, const HeadlessDialogWindow& window) {
  const auto text = [](const TextControl& c) { return c.text(); };
  const auto enabled = [](const auto& c) { return c.state.enabled; };
  ordered_json j;
  j["shown"] = l.visible();
  j["focused"] = window.focused;
  j["cbLimKind"] = l.cbLimKind.index();
  j["cbOutType"] = l.cbOutType.index();
  j["cbSetKind"] = l.cbSetKind.index();
  j["tbLimVal"] = ListOf(l.tbLimVal, text);
  ordered_json on;
  on["cbOutType"] = l.cbOutType.state.enabled;
  on["cbSetKind"] = l.cbSetKind.state.enabled;
  on["tbLimVal"] = ListOf(l.tbLimVal, enabled);
  j["enabled"] = std::move(on);
  return j;
}

}  // namespace

ordered_json FieldsJson(HeadlessProgram& program, bool preview) {
  const ToolEditerForm& e = program.editor();
  const ListCommands& list = program.list();
  const auto text = [](const TextControl& c) { return c.text(); };
  const auto enabled = [](const auto& c) { return c.state.enabled; };
  const auto visible = [](const auto& c) { return c.state.visible; };
  const auto caption = [](const auto& c) { return c.state.caption; };
  ordered_json j;
  j["MagNo"] = e.MagNo.text();
  j["ToolName"] = e.ToolName.text();
  j["Tool"] = e.Tool.index();
  j["Para"] = ListOf(e.Para, text);
  j["LenDef"] = e.LenDef.index();
  j["keepLD"] = e.keepLD.text();
  for (const TextControl* box : {&e.Length, &e.ShD, &e.ShN, &e.ShT, &e.ShNb, &e.ShTb})
    j[box->state.name] = box->text();
  j["Arbor"] = e.Arbor.index();
  j["ArbLab"] = ListOf(e.ArbLab, caption);
  j["ArbFlgB"] = ListOf(e.ArbFlgB, caption);
  j["ArbD"] = ListOf(e.ArbD, text);
  j["ArbH"] = ListOf(e.ArbH, text);
  j["VS1"] = e.VS1.value();
  j["Check1"] = e.Check1.checked();
  j["Shift"] = e.Shift.text();
  j["Check2"] = e.Check2.checked();
  j["Pen"] = e.Pen.text();
  j["ViewScale"] = e.ViewScale.index();

  ordered_json on;
  on["Para"] = ListOf(e.Para, enabled);
  on["Tool"] = e.Tool.state.enabled;
  on["LenDef"] = e.LenDef.state.enabled;
  on["Arbor"] = e.Arbor.state.enabled;
  for (const TextControl* box : {&e.Length, &e.ShD, &e.ShN, &e.ShT, &e.ShNb, &e.ShTb})
    on[box->state.name] = box->state.enabled;
  on["ArbD"] = ListOf(e.ArbD, enabled);
  on["ArbH"] = ListOf(e.ArbH, enabled);
  on["VS1"] = e.VS1.state.enabled;
  on["Check1"] = e.Check1.state.enabled;
  on["Shift"] = e.Shift.state.enabled;
  on["Check2"] = e.Check2.state.enabled;
  on["Pen"] = e.Pen.state.enabled;
  // The name box of the batch arbor stays enabled but read-only: it takes no input either.
  on["ToolName"] = e.ToolName.state.enabled && !e.toolNameReadOnly;
  on["Command1"] = e.Command1.state.enabled;
  on["Command2"] = e.Command2.state.enabled;
  j["enabled"] = std::move(on);

  ordered_json shown;
  shown["ArbFlgB"] = ListOf(e.ArbFlgB, visible);
  shown["drawArbLab"] = e.drawArbLab.state.visible;
  shown["txtT_ThrowComment"] = e.txtT_ThrowComment.state.visible;
  j["visible"] = std::move(shown);

  ordered_json captions;
  for (const size_t i : {5, 8, 10, 15, 25, 27, 11, 12})
    captions["Label" + std::to_string(i)] = e.Label[i].state.caption;
  captions["txtT_ThrowComment"] = e.txtT_ThrowComment.state.caption;
  j["captions"] = std::move(captions);

  if (preview) j["Param"] = list.form().param;
  j["ToolFSet"] = FeedJson(program.feed(), program.feedWindow());
  j["ToolLimit"] = LimitJson(program.limit(), program.limitWindow());
  if (const InfoForm* info = program.info()) {
    j["Info"] = {{"shown", info->visible()}, {"Rangage", info->Rangage.text()}};
  }
  return j;
}

}  // namespace pelkano::cli
