#pragma once
// The forms of the program's windows and their links, made once for the program with a display
// and for the one without: the list window's form, the editor's with its feed and limit dialogs
// (hidden, in start-up's order), and the information dialog's once it is first opened. A host
// adds only its windows (SetWindow, the views) to the forms made here.

#include <functional>
#include <memory>

#include "app/app_state.h"
#include "app/list_commands.h"
#include "app/platform.h"
#include "editor/feed_form.h"
#include "editor/info_form.h"
#include "editor/limit_form.h"
#include "editor/tool_editer_form.h"

namespace pelkano {

class ProgramForms {
 public:
  ProgramForms(AppState& state, Platform platform) : state_(state), platform_(platform) {}
  // The editor goes first, as it holds links to the others; then its dialogs, then the list.
  ~ProgramForms();
  ProgramForms(const ProgramForms&) = delete;
  ProgramForms& operator=(const ProgramForms&) = delete;

  // The list window's form, with the texts start-up loaded; its information button opens
  // Info(). Made once.
  ListCommands& MakeList();
  // The editor, the feed dialog and the limit dialog, linked to each other and to the list
  // window's form. Made once, after the list's.
  void MakeDialogs();
  // The information dialog's form, made at the first call; a window for it is added by
  // the host's onInfoMade.
  InfoForm& Info();
  // Called once with the information dialog's form when it is made.
  void SetInfoMade(std::function<void(InfoForm&)> made) { infoMade_ = std::move(made); }
  // No form calls a window any more: for a host whose windows go before the forms.
  void DetachWindows();

  // Null before they are made.
  ListCommands* list() const { return list_.get(); }
  ToolEditerForm* editor() const { return editor_.get(); }
  ToolFSetForm* feed() const { return feed_.get(); }
  ToolLimitForm* limit() const { return limit_.get(); }
  InfoForm* info() const { return info_.get(); }

 private:
  AppState& state_;
  Platform platform_;
  std::function<void(InfoForm&)> infoMade_;
  std::unique_ptr<ListCommands> list_;
  std::unique_ptr<InfoForm> info_;
  std::unique_ptr<ToolFSetForm> feed_;
  std::unique_ptr<ToolLimitForm> limit_;
  std::unique_ptr<ToolEditerForm> editor_;
};

}  // namespace pelkano
