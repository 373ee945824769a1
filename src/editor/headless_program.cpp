#include "editor/headless_program.h"

#include <utility>

namespace pelkano {

MsgResult CollectingPlatform::Show(const std::string& text, MsgIcon icon, MsgButtons buttons,
                                   const std::string& title) {
  MsgResult answer = MsgResult::Ok;
  if (buttons == MsgButtons::YesNo) answer = answerYes ? MsgResult::Yes : MsgResult::No;
  if (buttons == MsgButtons::OkCancel) answer = answerYes ? MsgResult::Ok : MsgResult::Cancel;
  messages.push_back({text, icon, buttons, title, answer});
  if (answerer) messages.back().answer = answer = answerer(messages.back());
  return answer;
}

HeadlessProgram::HeadlessProgram(HeadlessOptions options)
    : options_(std::move(options)),
      view_(options_.viewWidth, options_.viewHeight),
      preview_(options_.previewWidth, options_.previewHeight) {
  platform_.answerYes = options_.answerYes;
}

// The editor goes first: it holds links to the list and to its side dialogs.
HeadlessProgram::~HeadlessProgram() {
  editor_.reset();
  feed_.reset();
  limit_.reset();
  list_.reset();
}

bool HeadlessProgram::Start() {
  if (!RunStartSequence(state_, options_.programFolder, platform_.platform().messages,
                        options_.start))
    return false;
  RunWindowSequence(state_, *this);
  return true;
}

void HeadlessProgram::ShowListWindow() {
  list_ = std::make_unique<ListCommands>(state_, platform_.platform(), listWindow_);
  list_->SetPreview(&preview_);
  list_->Load(options_.commandLine, options_.currentDir);
}

void HeadlessProgram::CreateHiddenDialogs() {
  editor_ = std::make_unique<ToolEditerForm>(state_, platform_.platform());
  editor_->SetWindow(&editorWindow_);
  editor_->SetView(&view_);
  editor_->SetListLink(list_.get());
  list_->SetEditor(editor_.get());
  // Start-up's order: the editor, then the feed dialog, then the limit dialog.
  feed_ = std::make_unique<ToolFSetForm>(state_, platform_.platform());
  feed_->SetWindow(&feedWindow_);
  limit_ = std::make_unique<ToolLimitForm>(state_, platform_.platform());
  limit_->SetWindow(&limitWindow_);
  editor_->SetSideDialogs(feed_.get(), limit_.get());
}

InfoForm& HeadlessProgram::OpenInfo() {
  if (!info_) {
    info_ = std::make_unique<InfoForm>(state_, platform_.platform());
    info_->SetWindow(&infoWindow_);
  }
  info_->Show();
  return *info_;
}

void HeadlessProgram::SetEditorMagazineNumber(const std::string& text) {
  editor_->SetMagazineNumber(text);
}

}  // namespace pelkano
