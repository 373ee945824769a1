/*
 * Answers message boxes, file dialogs and process starts for code under test, after recording each
 * call. Message and dialog answers are taken from the front of a queue the test has filled. A call
 * that finds its queue empty is reported as a non-fatal test failure and still gets a reply, so
 * the code under test runs on and the test can check the rest.
 */
#include "support/scripted_platform.h"

#include <gtest/gtest.h>

namespace pelkano::test {

ScriptedMessages::~ScriptedMessages() {
  if (!answers_.empty()) ADD_FAILURE() << answers_.size() << " expected message(s) never shown";
}

MsgResult ScriptedMessages::Show(const std::string& text, MsgIcon icon, MsgButtons buttons,
                                 const std::string& title) {
  shown.push_back({text, icon, buttons, title});
  if (!answers_.empty()) {
    MsgResult r = answers_.front();
    answers_.pop_front();
    return r;
  }
  ADD_FAILURE() << "unexpected message: " << text;
  // The reply without a script is the declining one among the buttons: No for YesNo, Ok where it
  // is the sole choice, otherwise Cancel.
  return buttons == MsgButtons::YesNo ? MsgResult::No
         : buttons == MsgButtons::Ok  ? MsgResult::Ok
                                      : MsgResult::Cancel;
}

std::optional<std::string> ScriptedFileDialog::OpenFile(const FileDialogRequest& request) {
  requests.push_back(request);
  if (answers_.empty()) {
    ADD_FAILURE() << "unanswered file dialog: " << request.title;
    return std::nullopt;
  }
  auto r = answers_.front();
  answers_.pop_front();
  return r;
}

bool ScriptedProcesses::StartDetached(const std::string& program,
                                      const std::vector<std::string>& args) {
  started.push_back({program, args});
  for (const auto& m : missing) {
    if (m == program) return false;
  }
  return succeed;
}

}  // namespace pelkano::test
