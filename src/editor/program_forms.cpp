/*
 * Makes the program's forms on demand, each once, and sets the plain pointers between them.
 * MakeList has to run before MakeDialogs, which links the editor and the list only in the call
 * that makes the dialogs.
 */
#include "editor/program_forms.h"

namespace pelkano {

// The list outlives the editor during destruction, so its pointer to the editor is cleared while
// both still exist.
ProgramForms::~ProgramForms() {
  // Members go in reverse order: the editor first, the list last.
  if (list_) list_->SetEditor(nullptr);
}

ListCommands& ProgramForms::MakeList() {
  if (!list_) {
    list_ = std::make_unique<ListCommands>(state_, platform_);
    list_->SetInfoOpener([this] { Info().Show(); });
  }
  return *list_;
}

void ProgramForms::MakeDialogs() {
  if (editor_) return;
  editor_ = std::make_unique<ToolEditerForm>(state_, platform_);
  feed_ = std::make_unique<ToolFSetForm>(state_, platform_);
  limit_ = std::make_unique<ToolLimitForm>(state_, platform_);
  editor_->SetSideDialogs(feed_.get(), limit_.get());
  if (list_) {
    editor_->SetListLink(list_.get());
    list_->SetEditor(editor_.get());
  }
}

InfoForm& ProgramForms::Info() {
  if (!info_) {
    info_ = std::make_unique<InfoForm>(state_, platform_);
    // Runs before Info returns, so the host's callback precedes the first Show.
    if (infoMade_) infoMade_(*info_);
  }
  return *info_;
}

void ProgramForms::DetachWindows() {
  if (list_) {
    list_->SetWindow(nullptr);
    list_->SetPreview(nullptr);
  }
  if (editor_) {
    editor_->SetWindow(nullptr);
    editor_->SetView(nullptr);
  }
  if (feed_) feed_->SetWindow(nullptr);
  if (limit_) limit_->SetWindow(nullptr);
  if (info_) info_->SetWindow(nullptr);
}

}  // namespace pelkano
