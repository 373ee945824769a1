#include "ui/dialogs/side_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

#include "ui/dialogs/placement.h"
#include "ui/form_mirror.h"

namespace pelkano {

namespace {

// Where the activation went: now is the window that has it, null for none of the program's.
ActivationTarget LostTo(const QWidget* dialog, const QWidget* now) {
  if (now == nullptr) return ActivationTarget::OtherApplication;
  if (now->isModal()) {
    // A message box hangs on the window that was active when it opened, or on none.
    const QWidget* owner = now->parentWidget();
    if (owner == nullptr || owner->window() == dialog) return ActivationTarget::OwnMessageBox;
  }
  return ActivationTarget::ProgramWindow;
}

QWidget* WidgetOf(const QWindow* window) {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->windowHandle() == window) return w;
  }
  return nullptr;
}

}  // namespace

SideWindow::SideWindow(SideDialogForm& form, const AppState& state, QWidget* editor)
    : QDialog(editor), form_(form), state_(state), widgets_(form, *this, true) {
  setModal(false);
  // Only the close box: no help button.
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  connect(qApp, &QGuiApplication::focusWindowChanged, this,
          [this](QWindow* now) { BackFromOtherApplication(now); });
}

SideWindow::~SideWindow() = default;

// ---- building ----------------------------------------------------------------------------------

QWidget* SideWindow::control(const std::string& name) const { return widgets_.Widget(name); }

QFont SideWindow::BoxFont() const { return SizedFont(font(), state_.textBoxFontSize); }

void SideWindow::UseButtonFont(QWidget* button) const {
  QFont font = button->font();
  // The settings bound the size; a font without a size of its own keeps the base.
  if (state_.buttonFontSize > 0) font.setPointSize(state_.buttonFontSize);
  font.setBold(state_.buttonFontBold);
  button->setFont(font);
}

void SideWindow::Wire() {
  widgets_.Wire([this] { Mirror(); });
}

// ---- mirroring ---------------------------------------------------------------------------------

void SideWindow::Mirror() {
  const QString title = Q(form_.window.caption);
  if (windowTitle() != title) setWindowTitle(title);
  widgets_.Mirror();
}

// ---- the form's requests -----------------------------------------------------------------------

void SideWindow::FollowFocus(const std::string& name) {
  if (QWidget* w = control(name)) {
    widgets_.input().Refocus(w, false);
  } else {
    widgets_.input().Refocus(nullptr);
  }
}

void SideWindow::FocusControl(const std::string& name) {
  if (name.empty()) {
    widgets_.input().Refocus(nullptr);
  } else if (QWidget* w = control(name)) {
    widgets_.input().Refocus(w);
  }
}

QWidget* SideWindow::ScrolledContent() {
  // Large fonts or a small screen scroll the controls rather than push them off the screen.
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  scroll_ = new QScrollArea(this);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  outer->addWidget(scroll_);
  auto* content = new QWidget(scroll_);
  scroll_->setWidget(content);
  return content;
}

QSize SideWindow::sizeHint() const {
  if (scroll_ == nullptr || scroll_->widget() == nullptr) return QDialog::sizeHint();
  // The whole content; the scroll area's own hint stops at a few dozen lines.
  return scroll_->widget()->sizeHint();
}

void SideWindow::ShowDialog() {
  if (!placed_) {
    placed_ = true;
    adjustSize();
    if (const QWidget* editor = parentWidget()) {
      if (const QScreen* on = editor->screen()) {
        const QRect room = on->availableGeometry();
        const QSize frame = frameGeometry().size() - geometry().size();
        // The scroll bars then take what does not fit.
        if (scroll_ != nullptr) resize(size().boundedTo(room.size() - frame));
        QRect drawing;
        if (const auto* view = editor->findChild<QWidget*>("View"))
          drawing = QRect(view->mapToGlobal(QPoint(0, 0)), view->size());
        move(PlaceBesideEditor(editor->frameGeometry(), drawing, frameGeometry().size(), room));
      } else {
        move(editor->frameGeometry().topRight() + QPoint(1, 0));
      }
    }
  }
  show();
  raise();
  activateWindow();
}

void SideWindow::HideDialog() {
  widgets_.input().DropPendingLeave();
  hide();
}

void SideWindow::HideByUser() {
  widgets_.input().DropPendingLeave();
  form_.Hide();
}

void SideWindow::reject() { HideByUser(); }

// ---- activation and closing -------------------------------------------------------------------

void SideWindow::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() != QEvent::ActivationChange || isActiveWindow() || !form_.visible()) return;
  const ActivationTarget to = LostTo(this, QApplication::activeWindow());
  awayFromProgram_ = to == ActivationTarget::OtherApplication;
  form_.Deactivated(to);
}

void SideWindow::BackFromOtherApplication(QWindow* now) {
  if (!awayFromProgram_ || now == nullptr) return;
  awayFromProgram_ = false;
  // Coming back to another window of the program than this one is leaving this one for it.
  if (now == windowHandle() || !form_.visible()) return;
  form_.Deactivated(LostTo(this, WidgetOf(now)));
}

void SideWindow::closeEvent(QCloseEvent* event) {
  // The close box hides through the form; the window is kept.
  event->ignore();
  HideByUser();
}

void SideWindow::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      event->accept();
      HideByUser();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // No default button.
      event->accept();
      return;
    default: QDialog::keyPressEvent(event);
  }
}

}  // namespace pelkano
