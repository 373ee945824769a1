/*
 * Runs the program's start with recording windows and a platform that collects message boxes and
 * answers them itself. The window sequence runs only after the start sequence has succeeded; it
 * gets this object as its host, through which the list and the hidden dialogs are made. Each form
 * is given its window here, since the forms are created without one.
 */
#include "editor/headless_program.h"

#include <utility>

namespace pelkano {

MsgResult CollectingPlatform::Show(const std::string& text, MsgIcon icon, MsgButtons buttons,
                                   const std::string& title) {
  MsgResult answer = MsgResult::Ok;
  if (AsksYesNo(buttons)) answer = answerYes ? MsgResult::Yes : MsgResult::No;
  if (buttons == MsgButtons::OkCancel) answer = answerYes ? MsgResult::Ok : MsgResult::Cancel;
  // With three buttons a refusal is Cancel, not No, whatever the yes/no line chose before.
  if (buttons == MsgButtons::YesNoCancel) answer = answerYes ? MsgResult::Yes : MsgResult::Cancel;
  messages.push_back({text, icon, buttons, title, answer});
  // The message is stored first, so answerer sees it with the fixed answer; its own answer then
  // replaces that one in the record too.
  if (answerer) messages.back().answer = answer = answerer(messages.back());
  return answer;
}

HeadlessProgram::HeadlessProgram(HeadlessOptions options)
    : options_(std::move(options)),
      view_(options_.viewWidth, options_.viewHeight),
      preview_(options_.previewWidth, options_.previewHeight),
      forms_(state_, platform_.platform()) {
  platform_.answerYes = options_.answerYes;
  // The information dialog is not made with the others, so a hook hands it its window once it
  // exists.
  forms_.SetInfoMade([this](InfoForm& info) { info.SetWindow(&infoWindow_); });
}

bool HeadlessProgram::Start() {
  if (!RunStartSequence(state_, options_.programFolder, platform_.platform().messages,
                        options_.start))
    return false;
  RunWindowSequence(state_, *this);
  return true;
}

void HeadlessProgram::ShowListWindow() {
  ListCommands& list = forms_.MakeList();
  // Window and preview are attached before Load, so that whatever the load sends them is recorded.
  list.SetWindow(&listWindow_);
  list.SetPreview(&preview_);
  list.Load(options_.commandLine, options_.currentDir);
}

void HeadlessProgram::CreateHiddenDialogs() {
  forms_.MakeDialogs();
  forms_.editor()->SetWindow(&editorWindow_);
  forms_.editor()->SetView(&view_);
  forms_.feed()->SetWindow(&feedWindow_);
  forms_.limit()->SetWindow(&limitWindow_);
}

InfoForm& HeadlessProgram::OpenInfo() {
  InfoForm& info = forms_.Info();
  info.Show();
  return info;
}

void HeadlessProgram::SetEditorMagazineNumber(const std::string& text) {
  forms_.editor()->SetMagazineNumber(text);
}

}  // namespace pelkano
