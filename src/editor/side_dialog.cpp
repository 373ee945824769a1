/*
 * Keeps the form's state and the window that displays it in step: each action changes the model
 * first and then tells the window, if one is set. Key presses and pastes are filtered before they
 * reach a box, while whole edits pass through UserEdit, which may still turn them down.
 */
#include "editor/side_dialog.h"

#include <optional>
#include <utility>

#include "editor/input_rules.h"

namespace pelkano {

void SideDialogForm::Show() {
  visible_ = true;
  if (window_) window_->ShowDialog();
  Changed();
}

void SideDialogForm::ShowFocused(const std::string& control) {
  // Shown first, so that the window is open when the focus is set.
  Show();
  FocusTo(control);
}

void SideDialogForm::Hide() {
  // Runs while visible_ is still true, so messages and refocusing from Hiding still work.
  Hiding();
  visible_ = false;
  if (window_) window_->HideDialog();
  Changed();
}

void SideDialogForm::Deactivated(ActivationTarget to) {
  if (to == ActivationTarget::ProgramWindow && visible_) Hide();
}

bool SideDialogForm::AcceptKey(const std::string& control, std::string_view key) {
  const TextControl* box = FindText(control);
  if (box == nullptr || !box->state.enabled) return false;
  if (KeyPasses(KeyRule::Number, key)) return true;
  platform_.beeper.Beep();
  return false;
}

bool SideDialogForm::AcceptPaste(const std::string& control, std::string_view text) {
  const TextControl* box = FindText(control);
  if (box == nullptr || !box->state.enabled) return false;
  if (TextPasses(KeyRule::Number, text)) return true;
  platform_.beeper.Beep();
  return false;
}

void SideDialogForm::UserEdit(const std::string& control, std::string text) {
  std::optional<std::string> number = CommaAsPoint(text);
  if (!number) {
    if (const TextControl* box = FindText(control); box != nullptr && box->state.enabled)
      platform_.beeper.Beep();
    // The box on screen may hold the refused text; this makes the window show the stored one
    // again.
    Changed();
    return;
  }
  FormModel::UserEdit(control, std::move(*number));
}

void SideDialogForm::ShowMessage(const std::string& text, MsgIcon icon) {
  // A hidden dialog has no user to tell.
  if (!visible_) return;
  platform_.messages.Show(text, icon, MsgButtons::Ok);
}

void SideDialogForm::Refocus(const TextControl& box) {
  if (visible_) FocusTo(box.state.name);
}

void SideDialogForm::FocusTo(const std::string& name, bool follow) {
  // The model's focus moves even when no window is set.
  UserFocus(name);
  if (window_ == nullptr) return;
  if (follow) {
    window_->FollowFocus(name);
  } else {
    window_->FocusControl(name);
  }
}

void SideDialogForm::Changed() {
  if (window_) window_->FormChanged();
}

}  // namespace pelkano
