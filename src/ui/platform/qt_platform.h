#pragma once
// Qt implementations of the platform interfaces: real message boxes, file dialogs, detached
// processes and the system beep.

#include <QWidget>

#include "app/platform.h"
#include "texts/messages.h"

namespace pelkano {

class QtMessageService : public MessageService {
 public:
  MsgResult Show(const std::string& text, MsgIcon icon, MsgButtons buttons,
                 const std::string& title = {}) override;
  // The texts that name the standard buttons; Qt's own names where they lack one, or without.
  void SetTexts(const MessageTables* texts) { texts_ = texts; }

 private:
  const MessageTables* texts_ = nullptr;
};

class QtFileDialogService : public FileDialogService {
 public:
  std::optional<std::string> OpenFile(const FileDialogRequest& request) override;
};

class QtProcessLauncher : public ProcessLauncher {
 public:
  bool StartDetached(const std::string& program, const std::vector<std::string>& args) override;
};

class QtBeeper : public Beeper {
 public:
  void Beep() override;
};

// One of each, for the program's lifetime.
struct QtPlatform {
  QtMessageService messages;
  QtFileDialogService files;
  QtProcessLauncher processes;
  QtBeeper beeper;
  Platform platform() { return Platform{messages, files, processes, beeper}; }
};

}  // namespace pelkano
