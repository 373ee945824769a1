#pragma once
// What the editor's side dialogs (the feed and the limit dialog) share: the interface of the
// window that shows one, the rule for when a lost activation hides it, and the key filter of their
// boxes (editor/input_rules.h). A refusal is a message through the platform while the dialog is
// shown, and the answer false; nothing here fails otherwise.

#include <string>
#include <string_view>

#include "app/app_state.h"
#include "app/form_model.h"
#include "app/platform.h"

namespace pelkano {

// What a side dialog's form asks of the window that shows it.
class SideDialogWindow {
 public:
  virtual ~SideDialogWindow() = default;
  // Some control's value or state changed: show the form anew.
  virtual void FormChanged() = 0;
  // The named control takes the focus, a box with its text selected (after a refused leave or
  // save, the rows' scrolling); an empty name: no control keeps it. A focus given this way is no
  // leaving of the box that had it.
  virtual void FocusControl(const std::string& name) = 0;
  // The same for a focus that follows its stage or entry as the rows scroll: the box's text is
  // not selected, so that typing goes on where it stopped.
  virtual void FollowFocus(const std::string& name) { FocusControl(name); }
  // Shown not modal, above the editor; hidden, never destroyed.
  virtual void ShowDialog() = 0;
  virtual void HideDialog() = 0;
};

// Where the activation went when a side dialog lost it.
enum class ActivationTarget {
  ProgramWindow,     // another window of the program, such as the editor
  OwnMessageBox,     // the dialog's own message box
  OtherApplication,  // a window of another program
};

class SideDialogForm : public FormModel {
 public:
  SideDialogForm(AppState& state, Platform platform) : state_(state), platform_(platform) {}

  void SetWindow(SideDialogWindow* window) { window_ = window; }
  bool visible() const { return visible_; }

  // Command1 / Command2 of the editor.
  void Show();
  // Shows the dialog with the named box focused (the editor's refused save).
  void ShowFocused(const std::string& control);
  // The close button, Escape and a lost activation: hidden, the contents kept.
  void Hide();
  // The dialog lost the activation: only another window of the program hides it.
  void Deactivated(ActivationTarget to);

  // The key filter of the boxes: digits, "." and Backspace pass; the minus, like every other
  // key, is dropped after a beep. A paste is refused whole, with one beep.
  bool AcceptKey(const std::string& control, std::string_view key) override;
  bool AcceptPaste(const std::string& control, std::string_view text) override;
  // A comma is the decimal point; one beside a point refuses the edit, with a beep.
  void UserEdit(const std::string& control, std::string text) override;

 protected:
  // Runs before the window is asked to hide.
  virtual void Hiding() {}
  void ShowMessage(const std::string& text, MsgIcon icon);
  void Refocus(const TextControl& box);
  // follow: as the rows scroll.
  void FocusTo(const std::string& name, bool follow = false);
  void Changed() override;

  AppState& state_;
  Platform platform_;
  SideDialogWindow* window_ = nullptr;
  bool visible_ = false;
};

}  // namespace pelkano
