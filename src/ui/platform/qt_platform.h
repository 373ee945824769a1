#pragma once
// Qt implementations of the platform interfaces: real message boxes, file dialogs, detached
// processes, the system beep and the desktop's clipboard.

#include <QWidget>

#include "app/platform.h"
#include "texts/messages.h"

class QMimeData;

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

// The desktop's clipboard (QGuiApplication::clipboard()): tools go on it as plain text and under
// kToolsMimeType in one QMimeData, so that another copy of the program knows them.
class QtClipboardService : public ClipboardService {
 public:
  std::string Text() override;
  std::optional<std::string> ToolsText() override;
  void SetTools(const std::string& text) override;
};

// The data of a drag or a clipboard of tools: text as plain text and under kToolsMimeType.
QMimeData* ToolsMimeData(const std::string& text);
// The tools text of data: the kToolsMimeType part; nullopt when it has none.
std::optional<std::string> ToolsOf(const QMimeData* data);

// One of each, for the program's lifetime.
struct QtPlatform {
  QtMessageService messages;
  QtFileDialogService files;
  QtProcessLauncher processes;
  QtBeeper beeper;
  Platform platform() { return Platform{messages, files, processes, beeper}; }
};

}  // namespace pelkano
