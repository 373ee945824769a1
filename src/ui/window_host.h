#pragma once
// The program's windows as start-up sees them: creates the list window and the hidden dialogs
// for the program's forms (editor/program_forms.h) and drives the editor's magazine number box.
// The host owns the forms and every window; the windows go first.

#include <memory>
#include <string>

#include "app/platform.h"
#include "app/startup.h"
#include "editor/program_forms.h"

namespace pelkano {

class ToolEditer;
class ToolFSet;
class ToolLimit;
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
  void ShowListPreview() override;

  // True once a window the user can work with is shown.
  bool HasWindow() const;
  ToolList* listWindow() const { return list_.get(); }
  // None before CreateHiddenDialogs.
  ToolEditer* editorWindow() const { return editorWindow_.get(); }
  ToolEditerForm* editor() const { return forms_.editor(); }
  ToolFSetForm* feed() const { return forms_.feed(); }
  ToolFSet* feedWindow() const { return feedWindow_.get(); }
  ToolLimitForm* limit() const { return forms_.limit(); }
  ToolLimit* limitWindow() const { return limitWindow_.get(); }

 private:
  AppState& state_;
  Platform platform_;
  std::string commandLine_;
  ProgramForms forms_;
  // After the forms, so that the windows go first: the list window, the editor's dialog, and the
  // side dialogs that hang on it, which go before it.
  std::unique_ptr<ToolList> list_;
  std::unique_ptr<ToolEditer> editorWindow_;
  std::unique_ptr<ToolFSet> feedWindow_;
  std::unique_ptr<ToolLimit> limitWindow_;
};

}  // namespace pelkano
