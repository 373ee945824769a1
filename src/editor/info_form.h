#pragma once
// The information and language dialog Info without its widgets: the program's title lines and
// version, and the choice of another text definition file. A chosen file is adopted only when it
// lies in the program folder, is a usable text definition file and its name could be written to
// the settings (with read-only settings it is adopted for the session, the settings untouched);
// every refusal is a message box through the platform, and the name shown before comes back. The
// texts already on screen never change.

#include <array>
#include <string>

#include "app/app_state.h"
#include "app/form_model.h"
#include "app/platform.h"
#include "editor/side_dialog.h"

namespace pelkano {

class InfoForm : public FormModel {
 public:
  // The load of the dialog: every caption, Rangage the name of the current text file.
  InfoForm(AppState& state, Platform platform);

  void SetWindow(SideDialogWindow* window) { window_ = window; }
  bool visible() const { return visible_; }
  // Command9 of the list window; the close box and the list window's close hide it.
  void Show();
  void Hide();
  // The dialog became the active window: the focus goes to Dummy.
  void Activated() override;

  // RangB: the platform's open-file dialog in the program folder; a chosen file's name goes
  // into Rangage, which checks and adopts it.
  void RangBClick();

  // ---- the controls --------------------------------------------------------------------------
  std::array<LabelControl, 13> Label;  // Label1 .. Label12 by number; 5 .. 8 hidden
  LabelControl Version;
  // A label on screen; a change of its text (from RangB) checks and adopts the file.
  TextControl Rangage{"Rangage"};
  ButtonControl RangB{"RangB"};

 private:
  void RangageChange();
  // Shows the name of the current text file again, without its change handling.
  void PutNameBack();
  void Refuse(const std::string& text);
  void Changed() override;

  AppState& state_;
  Platform platform_;
  SideDialogWindow* window_ = nullptr;
  bool visible_ = false;
  bool restoringName_ = false;
};

}  // namespace pelkano
