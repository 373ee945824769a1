/*
 * Keeps a form's controls under their names and carries the user's input to them. Each method for
 * user input finds its control by name, checks that it may be used and then goes through the
 * control's setter or click, which runs the form's handler at once. Changed comes last, even after
 * refused input, so that a window can show again what the form really holds.
 */
#include "app/form_model.h"

#include <utility>

#include "common/strings.h"

namespace pelkano {

std::optional<ControlName> ParseControlName(std::string_view name) {
  const size_t open = name.find('(');
  if (open == std::string_view::npos) {
    if (name.empty() || name.find(')') != std::string_view::npos) return std::nullopt;
    // -1 marks a name without an index: "OK" gives "OK" and -1, "Para(3)" gives "Para" and 3.
    return ControlName{name, -1};
  }
  const std::string_view digits = name.substr(open + 1, name.size() - open - 1);
  // digits still holds the closing bracket, so 2 or 3 characters mean an index of one or two
  // figures: "Para(12)" passes, "Para()" and "Para(123)" do not.
  if (open == 0 || digits.size() < 2 || digits.size() > 3 || digits.back() != ')')
    return std::nullopt;
  int index = 0;
  for (const char c : digits.substr(0, digits.size() - 1)) {
    if (c < '0' || c > '9') return std::nullopt;
    index = index * 10 + (c - '0');
  }
  return ControlName{name.substr(0, open), index};
}

std::string IndexedName(std::string_view base, int index) {
  return std::string(base) + "(" + std::to_string(index) + ")";
}

ControlState& FormControl::state() const {
  return std::visit([](auto* c) -> ControlState& { return c->state; }, control_);
}

std::string FocusAfterScroll(const std::string& focused, const std::vector<std::string_view>& bases,
                             int rows, int by) {
  const std::optional<ControlName> name = ParseControlName(focused);
  if (!name || name->index < 0 || name->index >= rows) return focused;
  for (std::string_view base : bases) {
    if (name->base != base) continue;
    // The focus follows the contents, not the place: with 10 rows and by 3, "Para(5)" becomes
    // "Para(2)", while "Para(1)" has left the view and gives an empty name.
    const int row = name->index - by;
    return row >= 0 && row < rows ? IndexedName(base, row) : std::string();
  }
  return focused;
}

void FormModel::Add(FormControl::Pointer control) {
  controls_.emplace_back(control);
  // Stores the position, not an address, so the entry stays right as controls_ grows.
  byName_.emplace(controls_.back().name(), controls_.size() - 1);
}

const FormControl* FormModel::Find(std::string_view name) const {
  const auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : &controls_[it->second];
}

std::vector<const FormControl*> FormModel::Array(std::string_view base) const {
  std::vector<const FormControl*> entries;
  // Ends at the first missing number: of entries 0, 1 and 3 only the first two are returned.
  for (int i = 0;; ++i) {
    const FormControl* c = Find(IndexedName(base, i));
    if (c == nullptr) return entries;
    entries.push_back(c);
  }
}

bool FormModel::AcceptKey(const std::string& control, std::string_view /*key*/) {
  const TextControl* box = FindText(control);
  return box != nullptr && TakesInput(*box);
}

bool FormModel::AcceptPaste(const std::string& control, std::string_view /*text*/) {
  const TextControl* box = FindText(control);
  return box != nullptr && TakesInput(*box);
}

void FormModel::UserEdit(const std::string& control, std::string text) {
  if (TextControl* box = FindText(control); box != nullptr && TakesInput(*box)) {
    // Shortened before SetText, so the change handler meets only the text that is kept.
    if (box->maxLength > 0) text = Utf8Prefix(text, box->maxLength);
    // A copy: GCC 12 warns of an uninitialised string when this one is moved on.
    box->SetText(text);  // NOLINT(performance-unnecessary-value-param)
  }
  Changed();
}

bool FormModel::Leave(const std::string& /*control*/) { return true; }

bool FormModel::Offers(const std::string& control, BoxAction action,
                       std::string_view clipboard) const {
  const TextControl* box = FindText(control);
  if (box == nullptr || !box->state.enabled) return false;
  switch (action) {
    // These need only an enabled box, so text in a read-only one can still be copied.
    case BoxAction::SelectAll:
    case BoxAction::Copy: return true;
    case BoxAction::Paste:
      return TakesInput(*box) && !clipboard.empty() && PasteTaken(*box, clipboard);
    case BoxAction::Undo:
    case BoxAction::Redo:
    case BoxAction::Cut:
    case BoxAction::Delete: return TakesInput(*box);
  }
  return false;
}

void FormModel::UserPick(const std::string& control, int index) {
  ListControl* list = FindList(control);
  if (list != nullptr && list->state.enabled) {
    // SetIndex runs no handler for the entry already selected, so picking it again calls onClick
    // directly.
    if (index == list->index()) {
      if (list->onClick) list->onClick();
    } else {
      list->SetIndex(index);
    }
  }
  Changed();
}

void FormModel::UserClick(const std::string& control) {
  if (CheckControl* check = FindCheck(control)) {
    if (check->state.enabled) check->SetChecked(!check->checked());
  } else if (ButtonControl* button = FindButton(control)) {
    // Click tests only enabled, so a hidden button is held back here.
    if (button->state.visible) button->Click();
  }
  Changed();
}

void FormModel::UserScroll(const std::string& control, int value) {
  ScrollControl* bar = FindScroll(control);
  if (bar != nullptr && bar->state.enabled) bar->SetValue(value);
  Changed();
}

}  // namespace pelkano
