/*
 * Moves a tool's load limit between the flag byte and values of its record and the controls of the
 * dialog, and enables the controls that the chosen limit needs. The enum codes double as list
 * indexes, which the helpers at the top convert and check. LimKindClick sets the enabled state
 * from the limit kind, SetKindClick from the value set. Beside the controls the only state is
 * keptFlags_: while it holds a byte, StoreInto writes that byte and ignores the controls.
 */
#include "editor/limit_form.h"

#include "common/numbers.h"
#include "editor/input_rules.h"

namespace pelkano {

namespace {
constexpr std::string_view kLimitSection = "frmLimit";

// The three lists hold the kinds, the actions and the value sets in the order of their codes.
int IndexOf(LimitKind kind) { return static_cast<int>(kind); }
int IndexOf(LimitAction action) { return static_cast<int>(action); }
int IndexOf(LimitValues values) { return static_cast<int>(values); }
// An index of -1 or past PerTime gives nullopt, so the cast never makes a kind outside the list. A
// kind added after PerTime needs this bound moved.
std::optional<LimitKind> KindAt(int index) {
  if (index < 0 || index > IndexOf(LimitKind::PerTime)) return std::nullopt;
  return static_cast<LimitKind>(index);
}
// Unlike KindAt this has an answer for any index: whatever is not OutputToFile, -1 included, stops
// the simulation.
LimitAction ActionAt(int index) {
  return index == IndexOf(LimitAction::OutputToFile) ? LimitAction::OutputToFile
                                                     : LimitAction::StopSimulation;
}
std::optional<LimitValues> ValuesAt(int index) {
  if (index < 0 || index > IndexOf(LimitValues::PerArea)) return std::nullopt;
  return static_cast<LimitValues>(index);
}
}  // namespace

ToolLimitForm::ToolLimitForm(AppState& state, Platform platform) : SideDialogForm(state, platform) {
  window.name = "ToolLimit";
  lbTitle.state.name = "lbTitle";
  Add(&lbTitle);
  for (ListControl* list : {&cbLimKind, &cbOutType, &cbSetKind}) Add(list);
  const auto msg = [this](std::string_view key) { return state_.GetMsg(kLimitSection, key); };
  window.caption = msg("Text1");
  lbTitle.state.caption = msg("Text14");
  for (size_t i = 0; i < tbLimVal.size(); ++i) {
    tbLimVal[i].state.name = IndexedName("tbLimVal", static_cast<int>(i));
    tbLimVal[i].SetText("0.0");
    tbLimVal[i].maxLength = kNumberBoxLength;
    Add(&tbLimVal[i]);
    lb[i].state.name = "lb" + std::to_string(i + 1);
    Add(&lb[i]);
    // Boxes count from 0 and labels from 1: box 0 goes with lb1 and Text9, box 3 with lb4 and
    // Text12.
    lb[i].state.caption = msg("Text" + std::to_string(9 + i));
  }
  CloseB.state.caption = msg("Text13");
  CloseB.onClick = [this] { Hide(); };
  Add(&CloseB);
  cbLimKind.Clear();
  for (const char* key : {"Text2", "Text3", "Text4"}) cbLimKind.AddItem(msg(key));
  cbOutType.Clear();
  for (const char* key : {"Text5", "Text6"}) cbOutType.AddItem(msg(key));
  cbSetKind.Clear();
  for (const char* key : {"Text7", "Text8"}) cbSetKind.AddItem(msg(key));
  cbLimKind.onClick = [this] { LimKindClick(); };
  cbSetKind.onClick = [this] { SetKindClick(); };
  // The limit kind is set last, because LimKindClick reads cbSetKind to decide how many boxes to
  // enable.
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
  const std::optional<LimitKind> kind = LimitKindOf(f);
  // Every control from this record, whatever the kind: a box left from another tool would be
  // stored as this tool's once the user switches to values per area.
  cbOutType.SetIndex(IndexOf(LimitActionOf(f)));
  cbSetKind.SetIndex(IndexOf(LimitValuesOf(f)));
  for (size_t i = 0; i < tbLimVal.size(); ++i) tbLimVal[i].SetText(FormatSingle(rec.limitValue[i]));
  // Drops the byte of the tool shown before. If LimitKindOf cannot name this record's kind, the
  // list shows none and a save from the controls would write 0, so the whole byte is held instead.
  keptFlags_.reset();
  if (!kind) keptFlags_ = f;
  cbLimKind.SetIndex(IndexOf(kind.value_or(LimitKind::None)));
  // The rules, also when the kind shown did not change.
  LimKindClick();
  Changed();
}

// Leaves the texts and the other two lists as they are, merely disabled; a store after this writes
// flags 0 and does not touch limitValue.
void ToolLimitForm::Defaults() {
  keptFlags_.reset();
  cbLimKind.SetIndex(0);
  LimKindClick();
  Changed();
}

void ToolLimitForm::Blank() {
  keptFlags_.reset();
  cbOutType.SetIndex(0);
  cbSetKind.SetIndex(0);
  for (TextControl& box : tbLimVal) box.SetText("0");
  cbLimKind.SetIndex(0);
  LimKindClick();
  Changed();
}

void ToolLimitForm::StoreInto(ToolRecord& record) const {
  // Returning here leaves limitValue alone too, so a limit the lists cannot show survives a save
  // complete.
  if (keptFlags_) {
    record.limitFlags = *keptFlags_;
    return;
  }
  const std::optional<LimitKind> kind = KindAt(cbLimKind.index());
  if (!kind || *kind == LimitKind::None) {
    // Clears the action and value set bits along with the kind; the record's values stay.
    record.limitFlags = 0;
    return;
  }
  // A list that selects nothing stores the first entry.
  const LimitValues values = ValuesAt(cbSetKind.index()).value_or(LimitValues::Common);
  record.limitFlags = LimitFlags(*kind, ActionAt(cbOutType.index()), values);
  // A box without a number leaves the record's value in place. With a common value only entry 0 is
  // taken: 2.5 in box 0 changes limitValue[0], and entries 1 to 3 stay.
  const auto take = [&](size_t i) {
    record.limitValue[i] = BoxNumber(tbLimVal[i].text()).value_or(record.limitValue[i]);
  };
  take(0);
  if (values == LimitValues::PerArea) {
    for (size_t i = 1; i < tbLimVal.size(); ++i) take(i);
  }
}

TextControl* ToolLimitForm::RefusedBox() {
  for (TextControl& box : tbLimVal) {
    // Disabled boxes are passed over because StoreInto does not take them, so with a common value
    // just box 0 can hold up the save.
    if (box.state.enabled && !BoxNumber(box.text())) return &box;
  }
  return nullptr;
}

// ---- the enabling rules ----------------------------------------------------------------------

void ToolLimitForm::LimKindClick() {
  // With no entry selected neither branch runs and the controls keep their enabled state.
  const std::optional<LimitKind> kind = KindAt(cbLimKind.index());
  if (kind == LimitKind::None) {
    cbOutType.Use(false);
    cbSetKind.Use(false);
    for (TextControl& box : tbLimVal) box.Use(false);
  } else if (kind) {
    cbOutType.Use(true);
    cbSetKind.Use(true);
    const bool four = ValuesAt(cbSetKind.index()) == LimitValues::PerArea;
    tbLimVal[0].Use(true);
    for (size_t i = 1; i < tbLimVal.size(); ++i) tbLimVal[i].Use(four);
  }
}

void ToolLimitForm::SetKindClick() {
  // While the limit kind is none this list is disabled, and the boxes must stay disabled even if
  // the handler runs.
  if (!cbSetKind.state.enabled) return;
  const std::optional<LimitValues> values = ValuesAt(cbSetKind.index());
  if (!values) return;
  tbLimVal[0].Use(true);
  for (size_t i = 1; i < tbLimVal.size(); ++i) tbLimVal[i].Use(values == LimitValues::PerArea);
}

// ---- the user's input --------------------------------------------------------------------

bool ToolLimitForm::Leave(const std::string& control) {
  TextControl* box = FindText(control);
  // The focus may go without a test when the name is no text box, the dialog is hidden or the box
  // is disabled.
  if (box == nullptr || !visible_ || !box->state.enabled) return true;
  if (BoxNumber(box->text(), NumberRange::NotNegative)) return true;
  ShowMessage(state_.GetMsg("MSG", "MSG1"), MsgIcon::Exclamation);
  Refocus(*box);
  Changed();
  return false;
}

void ToolLimitForm::UserPick(const std::string& control, int index) {
  // The index picked does not matter: choosing none, though already shown, also drops the kept
  // byte, and the next store writes 0.
  if (const ListControl* list = FindList(control); list == &cbLimKind && list->state.enabled)
    keptFlags_.reset();
  FormModel::UserPick(control, index);
}

std::vector<std::string> ToolLimitForm::TabOrder() const {
  std::vector<std::string> order = {cbLimKind.state.name, cbOutType.state.name,
                                    cbSetKind.state.name};
  for (const TextControl& box : tbLimVal) order.push_back(box.state.name);
  order.push_back(CloseB.state.name);
  return order;
}

}  // namespace pelkano
