#pragma once
// The program's windows as start-up sees them: creates the list window and the hidden dialogs
// and drives the editor's magazine number box.

#include <memory>
#include <string>

#include "app/platform.h"
#include "app/startup.h"

namespace pelkano {

class EditorLink;
class ToolList;

class QtWindowHost : public WindowHost {
 public:
  // commandLine: the program's arguments joined as one text (the tool file to open, if any).
  QtWindowHost(AppState& state, Platform platform, std::string commandLine);
  ~QtWindowHost() override;

  void ShowListWindow() override;
  void ProcessPendingEvents() override;
  void CreateHiddenDialogs() override;
  void SetEditorMagazineNumber(const std::string& text) override;

  // True once a window the user can work with is shown.
  bool HasWindow() const;
  ToolList* listWindow() const { return list_.get(); }

 private:
  AppState& state_;
  Platform platform_;
  std::string commandLine_;
  std::unique_ptr<ToolList> list_;
  // The editor and its side dialogs; none until the editor exists, and then nothing is driven.
  std::unique_ptr<EditorLink> editor_;
};

}  // namespace pelkano
