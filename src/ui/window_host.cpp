/*
 * Creates the windows, ties them to the forms and takes the ties apart at the end. ShowListWindow
 * comes first where the editor is to print sheets, because CreateHiddenDialogs borrows the printer
 * from the list window. Forms hold plain pointers to windows owned here, so the destructor cuts
 * them before the members are destroyed.
 */
#include "ui/window_host.h"

#include <QApplication>
#include <QDir>

#include "editor/feed_form.h"
#include "editor/limit_form.h"
#include "editor/tool_editer_form.h"
#include "ui/dialogs/tool_fset.h"
#include "ui/dialogs/tool_limit.h"
#include "ui/editor/tool_editer.h"
#include "ui/list/tool_list.h"

namespace pelkano {

QtWindowHost::QtWindowHost(AppState& state, Platform platform, std::string commandLine)
    : state_(state),
      platform_(platform),
      commandLine_(std::move(commandLine)),
      forms_(state, platform) {}

QtWindowHost::~QtWindowHost() {
  // No form calls a window while the windows go.
  forms_.DetachWindows();
  // The printer belongs to the list window, which is destroyed before the forms.
  if (ToolEditerForm* editor = forms_.editor()) editor->SetSheetPrinter(nullptr);
}

void QtWindowHost::ShowListWindow() {
  // The list window ends the program itself when it is unloaded; Qt must not end it earlier,
  // when the last message box closes after the window is already hidden.
  QApplication::setQuitOnLastWindowClosed(false);
  ToolListOptions options;
  options.commandLine = commandLine_;
  options.currentDir = QDir::currentPath().toStdString();
  options.endProgram = [] {
    // Queued, so the quit runs from the event loop after the present handler returns; a request
    // made before the loop starts is not lost.
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
  };
  options.infoForm = [this]() -> InfoForm& { return forms_.Info(); };
  list_ = std::make_unique<ToolList>(forms_.MakeList(), state_, platform_, std::move(options));
  list_->Load();
  list_->show();
  list_->activateWindow();
}

void QtWindowHost::ProcessPendingEvents() { QApplication::processEvents(); }

void QtWindowHost::CreateHiddenDialogs() {
  // Has to come first, as the forms are dereferenced below.
  forms_.MakeDialogs();
  editorWindow_ = std::make_unique<ToolEditer>(*forms_.editor(), state_);
  forms_.editor()->SetWindow(editorWindow_.get());
  // The editor's window is passed to both side dialogs and so must exist already.
  feedWindow_ = std::make_unique<ToolFSet>(*forms_.feed(), state_, editorWindow_.get());
  forms_.feed()->SetWindow(feedWindow_.get());
  limitWindow_ = std::make_unique<ToolLimit>(*forms_.limit(), state_, editorWindow_.get());
  forms_.limit()->SetWindow(limitWindow_.get());
  if (list_) forms_.editor()->SetSheetPrinter(&list_->sheetPrinter());
}

void QtWindowHost::SetEditorMagazineNumber(const std::string& text) {
  // Does nothing while there is no editor form.
  if (ToolEditerForm* editor = forms_.editor()) editor->SetMagazineNumber(text);
}

void QtWindowHost::ShowListPreview() {
  if (ListCommands* list = forms_.list()) list->ShowSelectedPreview();
}

// A list window that exists but is hidden does not count.
bool QtWindowHost::HasWindow() const { return list_ != nullptr && list_->isVisible(); }

}  // namespace pelkano
