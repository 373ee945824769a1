#include "editor/limit_form.h"

#include <algorithm>

#include "common/numbers.h"

namespace pelkano {

namespace {
constexpr std::string_view kLimitSection = "frmLimit";
constexpr int kLimitKinds = 3;  // none, per unit of movement, per unit of time
}  // namespace

ToolLimitForm::ToolLimitForm(AppState& state, Platform platform) : SideDialogForm(state, platform) {
  window.name = "ToolLimit";
  lbTitle.state.name = "lbTitle";
  const auto msg = [this](std::string_view key) { return state_.GetMsg(kLimitSection, key); };
  window.caption = msg("Text1");
  lbTitle.state.caption = msg("Text14");
  for (size_t i = 0; i < tbLimVal.size(); ++i) {
    tbLimVal[i].state.name = "tbLimVal(" + std::to_string(i) + ")";
    tbLimVal[i].SetText("0.0");
    lb[i].state.name = "lb" + std::to_string(i + 1);
    lb[i].state.caption = msg("Text" + std::to_string(9 + i));
  }
  CloseB.state.caption = msg("Text13");
  CloseB.onClick = [this] { Hide(); };
  cbLimKind.Clear();
  for (const char* key : {"Text2", "Text3", "Text4"}) cbLimKind.AddItem(msg(key));
  cbOutType.Clear();
  for (const char* key : {"Text5", "Text6"}) cbOutType.AddItem(msg(key));
  cbSetKind.Clear();
  for (const char* key : {"Text7", "Text8"}) cbSetKind.AddItem(msg(key));
  cbLimKind.onClick = [this] { LimKindClick(); };
  cbSetKind.onClick = [this] { SetKindClick(); };
  cbOutType.SetIndex(0);
  cbSetKind.SetIndex(0);
  cbLimKind.SetIndex(0);
}

// ---- the editor's calls ----------------------------------------------------------------------

void ToolLimitForm::frmLimitSet() {
  const int slot = state_.table.curSlot;
  if (!state_.table.IsSlot(slot)) return;
  const ToolRecord& rec = state_.table.records[static_cast<size_t>(slot)];
  const uint8_t f = rec.limitFlags;
  const int kind = f & kLimitKindMask;
  // Every control from this record, whatever the kind: a box left from another tool would be
  // stored as this tool's once the user switches to values per area.
  cbOutType.SetIndex((f & kLimitFileOutput) != 0 ? 1 : 0);
  cbSetKind.SetIndex((f & kLimitFourValues) != 0 ? 1 : 0);
  for (size_t i = 0; i < tbLimVal.size(); ++i) tbLimVal[i].SetText(FormatSingle(rec.limitValue[i]));
  keptFlags_.reset();
  if (kind >= kLimitKinds) keptFlags_ = f;
  cbLimKind.SetIndex(kind < kLimitKinds ? kind : 0);
  // The rules, also when the kind shown did not change.
  LimKindClick();
  Changed();
}

void ToolLimitForm::Defaults() {
  keptFlags_.reset();
  cbLimKind.SetIndex(0);
  LimKindClick();
  Changed();
}

void ToolLimitForm::StoreInto(ToolRecord& record) const {
  if (keptFlags_) {
    record.limitFlags = *keptFlags_;
    return;
  }
  const int kind = cbLimKind.index();
  if (kind <= 0) {
    record.limitFlags = 0;
    return;
  }
  const int out = std::max(cbOutType.index(), 0);
  const int set = std::max(cbSetKind.index(), 0);
  record.limitFlags = static_cast<uint8_t>(kind + 128 * out + 64 * set);
  const auto take = [&](size_t i) {
    record.limitValue[i] = SideBoxNumber(tbLimVal[i].text()).value_or(record.limitValue[i]);
  };
  take(0);
  if (set == 1) {
    for (size_t i = 1; i < tbLimVal.size(); ++i) take(i);
  }
}

TextControl* ToolLimitForm::RefusedBox() {
  for (TextControl& box : tbLimVal) {
    if (box.state.enabled && !SideBoxNumber(box.text())) return &box;
  }
  return nullptr;
}

// ---- the enabling rules ----------------------------------------------------------------------

void ToolLimitForm::LimKindClick() {
  const int k = cbLimKind.index();
  if (k == 0) {
    cbOutType.Use(false);
    cbSetKind.Use(false);
    for (TextControl& box : tbLimVal) box.Use(false);
  } else if (k == 1 || k == 2) {
    cbOutType.Use(true);
    cbSetKind.Use(true);
    const bool four = cbSetKind.index() == 1;
    tbLimVal[0].Use(true);
    for (size_t i = 1; i < tbLimVal.size(); ++i) tbLimVal[i].Use(four);
  }
}

void ToolLimitForm::SetKindClick() {
  if (!cbSetKind.state.enabled) return;
  const int s = cbSetKind.index();
  if (s != 0 && s != 1) return;
  tbLimVal[0].Use(true);
  for (size_t i = 1; i < tbLimVal.size(); ++i) tbLimVal[i].Use(s == 1);
}

// ---- the user's input --------------------------------------------------------------------

void ToolLimitForm::UserEdit(const std::string& control, std::string text) {
  TextControl* box = FindText(control);
  if (box != nullptr && box->state.enabled) box->SetText(std::move(text));
  Changed();
}

bool ToolLimitForm::Leave(const std::string& control) {
  TextControl* box = FindText(control);
  if (box == nullptr || !visible_ || !box->state.enabled) return true;
  if (SideBoxValue(box->text())) return true;
  ShowMessage(state_.GetMsg("MSG", "MSG1"), MsgIcon::Exclamation);
  Refocus(*box);
  Changed();
  return false;
}

void ToolLimitForm::UserPick(const std::string& control, int index) {
  ListControl* list = FindList(control);
  if (list != nullptr && list->state.enabled) {
    // The user's choice replaces a kind the lists could not show.
    if (list == &cbLimKind) keptFlags_.reset();
    if (index == list->index()) {
      if (list->onClick) list->onClick();
    } else {
      list->SetIndex(index);
    }
  }
  Changed();
}

void ToolLimitForm::UserClick(const std::string& control) {
  if (control == CloseB.state.name) CloseB.Click();
  Changed();
}

// ---- controls by name ------------------------------------------------------------------------

TextControl* ToolLimitForm::FindText(std::string_view name) {
  const int i = ControlIndex(name, "tbLimVal", kLimitValues);
  return i >= 0 ? &tbLimVal[static_cast<size_t>(i)] : nullptr;
}

ListControl* ToolLimitForm::FindList(std::string_view name) {
  for (ListControl* l : {&cbLimKind, &cbOutType, &cbSetKind}) {
    if (l->state.name == name) return l;
  }
  return nullptr;
}

std::vector<std::string> ToolLimitForm::TabOrder() const {
  std::vector<std::string> order = {cbLimKind.state.name, cbOutType.state.name,
                                    cbSetKind.state.name};
  for (const TextControl& box : tbLimVal) order.push_back(box.state.name);
  order.push_back(CloseB.state.name);
  return order;
}

}  // namespace pelkano
