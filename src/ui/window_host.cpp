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
    : state_(state), platform_(platform), commandLine_(std::move(commandLine)) {}

QtWindowHost::~QtWindowHost() {
  // Nothing calls a window or the form while they go.
  if (list_) list_->SetEditor(nullptr);
  if (editor_) {
    editor_->SetWindow(nullptr);
    editor_->SetSideDialogs(nullptr, nullptr);
  }
  if (feed_) feed_->SetWindow(nullptr);
  if (limit_) limit_->SetWindow(nullptr);
}

void QtWindowHost::ShowListWindow() {
  // The list window ends the program itself when it is unloaded; Qt must not end it earlier,
  // when the last message box closes after the window is already hidden.
  QApplication::setQuitOnLastWindowClosed(false);
  ToolListOptions options;
  options.commandLine = commandLine_;
  options.currentDir = QDir::currentPath().toStdString();
  options.endProgram = [] {
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
  };
  list_ = std::make_unique<ToolList>(state_, platform_, std::move(options));
  list_->Load();
  list_->show();
  list_->activateWindow();
}

void QtWindowHost::ProcessPendingEvents() {
  QApplication::processEvents();
}

void QtWindowHost::CreateHiddenDialogs() {
  editor_ = std::make_unique<ToolEditerForm>(state_, platform_);
  editorWindow_ = std::make_unique<ToolEditer>(*editor_, state_);
  editor_->SetWindow(editorWindow_.get());
  feed_ = std::make_unique<ToolFSetForm>(state_, platform_);
  feedWindow_ = std::make_unique<ToolFSet>(*feed_, state_, editorWindow_.get());
  feed_->SetWindow(feedWindow_.get());
  limit_ = std::make_unique<ToolLimitForm>(state_, platform_);
  limitWindow_ = std::make_unique<ToolLimit>(*limit_, state_, editorWindow_.get());
  limit_->SetWindow(limitWindow_.get());
  editor_->SetSideDialogs(feed_.get(), limit_.get());
  if (list_) {
    editor_->SetListLink(&list_->commands());
    list_->SetEditor(editor_.get());
  }
}

void QtWindowHost::SetEditorMagazineNumber(const std::string& text) {
  if (editor_) editor_->SetMagazineNumber(text);
}

bool QtWindowHost::HasWindow() const {
  return list_ != nullptr && list_->isVisible();
}

}  // namespace pelkano
