#pragma once
// What the program asks of its platform beside drawing: message boxes, the file-open dialog,
// starting another program and the beep. Windows and start-up talk only to these interfaces, so
// tests answer them by script and nothing modal ever blocks a test.

#include <optional>
#include <string>
#include <vector>

namespace pelkano {

enum class MsgIcon { None, Critical, Question, Exclamation, Information };
// YesNoDefaultNo: a question where a hasty Enter must not say Yes (replacing another program's
// changes).
enum class MsgButtons { Ok, YesNo, OkCancel, YesNoCancel, YesNoDefaultNo };
inline bool AsksYesNo(MsgButtons b) {
  return b == MsgButtons::YesNo || b == MsgButtons::YesNoDefaultNo;
}
enum class MsgResult { Ok, Cancel, Yes, No };

inline constexpr const char* kProgramTitle = "Pelkano";
// Opens a file with the desktop's default application for its type.
inline constexpr const char* kDesktopOpener = "xdg-open";

class MessageService {
 public:
  virtual ~MessageService() = default;
  // An empty title shows the program's name.
  virtual MsgResult Show(const std::string& text, MsgIcon icon, MsgButtons buttons,
                         const std::string& title = {}) = 0;
};

struct FileFilter {
  std::string description;  // e.g. "Tool file (*.TTL)"
  std::string pattern;      // e.g. "*.TTL"
};

struct FileDialogRequest {
  std::string title;
  std::vector<FileFilter> filters;
  std::string defaultExtension;  // with its dot, e.g. ".TTL"
  std::string initialFile;
  std::string initialFolder;
  // A file to be written: the dialog takes a new name too and asks before one that exists.
  bool save = false;
  // A folder is chosen instead of a file (with save, one that may not exist yet).
  bool folder = false;
};

class FileDialogService {
 public:
  virtual ~FileDialogService() = default;
  // The chosen file, or nullopt when the user cancelled.
  virtual std::optional<std::string> OpenFile(const FileDialogRequest& request) = 0;
};

// The type under which the program puts tools on the clipboard and into a drag, beside the
// plain text, so that another running copy of the program knows them for its own.
inline constexpr const char* kToolsMimeType = "application/x-pelkano-tools";

class ClipboardService {
 public:
  virtual ~ClipboardService() = default;
  // The clipboard's plain text, empty when it holds none.
  virtual std::string Text() = 0;
  // The tools text under kToolsMimeType; nullopt when another program filled the clipboard.
  virtual std::optional<std::string> ToolsText() = 0;
  // Puts text as plain text and under kToolsMimeType.
  virtual void SetTools(const std::string& text) = 0;
};

// A clipboard of the process alone, for a session without a desktop.
class MemoryClipboard : public ClipboardService {
 public:
  std::string Text() override { return text_; }
  std::optional<std::string> ToolsText() override { return tools_; }
  void SetTools(const std::string& text) override {
    text_ = text;
    tools_ = text;
  }
  // Text put by another program.
  void SetText(const std::string& text) {
    text_ = text;
    tools_.reset();
  }

 private:
  std::string text_;
  std::optional<std::string> tools_;
};

class ProcessLauncher {
 public:
  virtual ~ProcessLauncher() = default;
  // Starts program with args (no shell), without waiting; false when it could not be started.
  virtual bool StartDetached(const std::string& program, const std::vector<std::string>& args) = 0;
};

class Beeper {
 public:
  virtual ~Beeper() = default;
  virtual void Beep() = 0;
};

struct SheetRequest;  // app/sheet_request.h

enum class PrintOutcome { Printed, Cancelled, Failed };

// Tool sheets on paper and in PDF. The core says what to print; the window side lays the pages
// out, shows the preview and the print dialog, and paints.
class SheetPrinter {
 public:
  virtual ~SheetPrinter() = default;
  // The preview of the sheets, the print dialog from it; Failed when the printer refused them.
  virtual PrintOutcome Print(const SheetRequest& request) = 0;
  // The sheets as a PDF at path; the reason when it was not written.
  virtual std::optional<std::string> ExportPdf(const SheetRequest& request,
                                               const std::string& path) = 0;
};

struct Platform {
  MessageService& messages;
  FileDialogService& files;
  ProcessLauncher& processes;
  Beeper& beeper;
};

}  // namespace pelkano
