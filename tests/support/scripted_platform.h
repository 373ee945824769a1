#pragma once
// Test doubles of the platform interfaces: every message, dialog, start and beep is recorded,
// and answered from a script queued by the test. An unexpected message box fails the test
// instead of blocking it.

#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/platform.h"
#include "app/sheet_request.h"

namespace pelkano::test {

struct ShownMessage {
  std::string text;
  MsgIcon icon;
  MsgButtons buttons;
  std::string title;
};

// Every message box must be expected: the test queues its answer first (Ok for a plain message).
// A message without a queued answer fails the test, and so does an answer left unused at the end.
class ScriptedMessages : public MessageService {
 public:
  ~ScriptedMessages() override;
  MsgResult Show(const std::string& text, MsgIcon icon, MsgButtons buttons,
                 const std::string& title = {}) override;
  void Answer(MsgResult r) { answers_.push_back(r); }
  // n plain messages are expected next.
  void ExpectOk(int n = 1) {
    for (int i = 0; i < n; ++i) answers_.push_back(MsgResult::Ok);
  }
  size_t pending() const { return answers_.size(); }
  // The texts of the messages shown, in order.
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const ShownMessage& m : shown) out.push_back(m.text);
    return out;
  }
  std::vector<ShownMessage> shown;

 private:
  std::deque<MsgResult> answers_;
};

class ScriptedFileDialog : public FileDialogService {
 public:
  std::optional<std::string> OpenFile(const FileDialogRequest& request) override;
  void Answer(std::optional<std::string> file) { answers_.push_back(std::move(file)); }
  std::vector<FileDialogRequest> requests;

 private:
  std::deque<std::optional<std::string>> answers_;
};

struct StartedProcess {
  std::string program;
  std::vector<std::string> args;
};

class ScriptedProcesses : public ProcessLauncher {
 public:
  bool StartDetached(const std::string& program, const std::vector<std::string>& args) override;
  bool succeed = true;
  // Programs that cannot be started (not on this system), whatever succeed says.
  std::vector<std::string> missing;
  // Every attempt, started or not.
  std::vector<StartedProcess> started;
};

class CountingBeeper : public Beeper {
 public:
  void Beep() override { ++beeps; }
  int beeps = 0;
};

// Takes every sheet asked for; printing ends as outcome says, a PDF fails with pdfError when set.
class ScriptedSheetPrinter : public SheetPrinter {
 public:
  PrintOutcome Print(const SheetRequest& request) override {
    printed.push_back(request);
    return outcome;
  }
  std::optional<std::string> ExportPdf(const SheetRequest& request,
                                       const std::string& path) override {
    exported.emplace_back(request, path);
    return pdfError;
  }
  PrintOutcome outcome = PrintOutcome::Printed;
  std::optional<std::string> pdfError;
  std::vector<SheetRequest> printed;
  std::vector<std::pair<SheetRequest, std::string>> exported;
};

struct ScriptedPlatform {
  ScriptedMessages messages;
  ScriptedFileDialog files;
  ScriptedProcesses processes;
  CountingBeeper beeper;
  Platform platform() { return Platform{messages, files, processes, beeper}; }
};

}  // namespace pelkano::test
