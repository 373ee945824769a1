#include "editor/side_dialog.h"

#include <cmath>
#include <limits>

#include "common/numbers.h"

namespace pelkano {

std::optional<float> SideBoxNumber(std::string_view text) {
  const std::optional<double> v = ToNumber(text);
  if (!v || !(std::fabs(*v) <= std::numeric_limits<float>::max())) return std::nullopt;
  return static_cast<float>(*v);
}

std::optional<float> SideBoxValue(std::string_view text) {
  const std::optional<float> v = SideBoxNumber(text);
  // The reader drops a line at a negative removal volume; no box takes one.
  if (!v || *v < 0) return std::nullopt;
  return v;
}

int ControlIndex(std::string_view name, std::string_view base, int count) {
  if (name.size() < base.size() + 3 || name.substr(0, base.size()) != base) return -1;
  if (name[base.size()] != '(' || name.back() != ')') return -1;
  const std::string_view digits = name.substr(base.size() + 1, name.size() - base.size() - 2);
  if (digits.empty() || digits.size() > 2) return -1;
  int i = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return -1;
    i = i * 10 + (c - '0');
  }
  return i < count ? i : -1;
}

void SideDialogForm::Show() {
  visible_ = true;
  if (window_) window_->ShowDialog();
  Changed();
}

void SideDialogForm::ShowFocused(const std::string& control) {
  Show();
  if (window_) window_->FocusControl(control);
}

void SideDialogForm::Hide() {
  Hiding();
  visible_ = false;
  if (window_) window_->HideDialog();
  Changed();
}

void SideDialogForm::Deactivated(ActivationTarget to) {
  if (to == ActivationTarget::ProgramWindow && visible_) Hide();
}

namespace {
bool SideKeyPasses(std::string_view key) {
  if (key.size() != 1) return false;
  const char c = key[0];
  return c == '\b' || c == '.' || (c >= '0' && c <= '9');
}
}  // namespace

bool SideDialogForm::AcceptKey(const std::string& control, std::string_view key) {
  const TextControl* box = FindText(control);
  if (box == nullptr || !box->state.enabled) return false;
  if (SideKeyPasses(key)) return true;
  platform_.beeper.Beep();
  return false;
}

bool SideDialogForm::AcceptPaste(const std::string& control, std::string_view text) {
  const TextControl* box = FindText(control);
  if (box == nullptr || !box->state.enabled) return false;
  for (const char c : text) {
    if (c == '\b' || !SideKeyPasses(std::string_view(&c, 1))) {
      platform_.beeper.Beep();
      return false;
    }
  }
  return true;
}

void SideDialogForm::ShowMessage(const std::string& text, MsgIcon icon) {
  // A hidden dialog has no user to tell.
  if (!visible_) return;
  platform_.messages.Show(text, icon, MsgButtons::Ok);
}

void SideDialogForm::Refocus(const TextControl& box) {
  if (window_ && visible_) window_->FocusControl(box.state.name);
}

void SideDialogForm::Changed() {
  if (window_) window_->FormChanged();
}

}  // namespace pelkano
