#pragma once
// The program's windows as start-up sees them: creates the list window and the hidden dialogs
// and drives the editor's magazine number box. The host owns every window and the editor's
// form; none is destroyed before the host.

#include <memory>
#include <string>

#include "app/platform.h"
#include "app/startup.h"

namespace pelkano {

class ToolEditer;
class ToolEditerForm;
class ToolFSet;
class ToolFSetForm;
class ToolLimit;
class ToolLimitForm;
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
  // None before CreateHiddenDialogs.
  ToolEditer* editorWindow() const { return editorWindow_.get(); }
  ToolEditerForm* editor() const { return editor_.get(); }
  ToolFSetForm* feed() const { return feed_.get(); }
  ToolFSet* feedWindow() const { return feedWindow_.get(); }
  ToolLimitForm* limit() const { return limit_.get(); }
  ToolLimit* limitWindow() const { return limitWindow_.get(); }

 private:
  AppState& state_;
  Platform platform_;
  std::string commandLine_;
  std::unique_ptr<ToolList> list_;
  // The editor's form is the list window's EditorLink; its dialog goes first, as it mirrors the
  // form.
  std::unique_ptr<ToolEditerForm> editor_;
  std::unique_ptr<ToolEditer> editorWindow_;
  // The side dialogs hang on the editor's dialog; they go before it, each before its form.
  std::unique_ptr<ToolFSetForm> feed_;
  std::unique_ptr<ToolFSet> feedWindow_;
  std::unique_ptr<ToolLimitForm> limit_;
  std::unique_ptr<ToolLimit> limitWindow_;
};

}  // namespace pelkano
