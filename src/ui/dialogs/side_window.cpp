#include "ui/dialogs/side_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimer>
#include <QWindow>
#include <algorithm>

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
    : QDialog(editor), form_(form), state_(state) {
  setModal(false);
  // Only the close box: no help button.
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  connect(qApp, &QGuiApplication::focusWindowChanged, this,
          [this](QWindow* now) { BackFromOtherApplication(now); });
}

SideWindow::~SideWindow() {
  // The boxes go after this object; their last focus-outs must not reach the filter.
  for (const TextBox& b : boxes_) b.widget->removeEventFilter(this);
  for (QComboBox* l : listWidgets_) l->removeEventFilter(this);
}

// ---- building ----------------------------------------------------------------------------------

void SideWindow::Register(const std::string& name, QWidget* widget) {
  widget->setObjectName(Q(name));
  byName_.emplace_back(name, widget);
}

QWidget* SideWindow::control(const std::string& name) const {
  for (const auto& [n, w] : byName_) {
    if (n == name) return w;
  }
  return nullptr;
}

QLineEdit* SideWindow::NewBox(TextControl& control) {
  auto* w = new QLineEdit(this);
  Register(control.state.name, w);
  boxes_.push_back({&control, w});
  return w;
}

QLabel* SideWindow::NewLabel(LabelControl& control) {
  auto* w = new QLabel(this);
  w->setTextFormat(Qt::PlainText);
  Register(control.state.name, w);
  labels_.push_back({&control, w});
  return w;
}

QPushButton* SideWindow::NewButton(ButtonControl& control) {
  auto* w = new QPushButton(this);
  Register(control.state.name, w);
  w->setAutoDefault(false);
  w->setDefault(false);
  QFont font = w->font();
  // The settings bound the size; a font without a size of its own keeps the base.
  if (state_.buttonFontSize > 0) font.setPointSize(state_.buttonFontSize);
  font.setBold(state_.buttonFontBold);
  w->setFont(font);
  return w;
}

QComboBox* SideWindow::NewList(ListControl& control) {
  auto* w = new QComboBox(this);
  Register(control.state.name, w);
  // A turn of the wheel over a list the user is not in must not change the limit.
  w->setFocusPolicy(Qt::StrongFocus);
  w->installEventFilter(this);
  listWidgets_.push_back(w);
  return w;
}

void SideWindow::WireBoxes() {
  for (const TextBox& box : boxes_) {
    box.widget->installEventFilter(this);
    connect(box.widget, &QLineEdit::textEdited, this,
            [this, box](const QString& text) { OnTextEdited(box, text); });
  }
}

void SideWindow::SetTabOrder(const std::vector<std::string>& order) {
  QWidget* previous = nullptr;
  for (const std::string& name : order) {
    QWidget* w = control(name);
    if (w == nullptr) continue;
    if (previous) setTabOrder(previous, w);
    previous = w;
  }
}

// ---- mirroring ---------------------------------------------------------------------------------

void SideWindow::MirrorBoxesAndLabels() {
  for (const TextBox& b : boxes_) {
    MirrorState(b.widget, b.control->state);
    MirrorBackground(b.widget, b.control->state.background, false);
    // Only a real change is written: an equal text keeps the cursor where the user types.
    const QString text = Q(b.control->text());
    if (b.widget->text() != text) {
      const QSignalBlocker blocker(b.widget);
      b.widget->setText(text);
    }
  }
  for (const Label& l : labels_) {
    MirrorState(l.widget, l.control->state);
    const QString caption = Q(l.control->state.caption);
    if (l.widget->text() != caption) l.widget->setText(caption);
    const QColor ink = ColourOf(l.control->foreground);
    if (l.widget->palette().color(QPalette::WindowText) != ink) {
      QPalette p = l.widget->palette();
      p.setColor(QPalette::WindowText, ink);
      l.widget->setPalette(p);
    }
  }
}

void SideWindow::MirrorButton(QPushButton* w, const ButtonControl& b) {
  MirrorState(w, b.state);
  const QString caption = Q(b.state.caption);
  if (w->text() != caption) w->setText(caption);
}

void SideWindow::MirrorList(QComboBox* w, const ListControl& l) {
  MirrorState(w, l.state);
  MirrorBackground(w, l.state.background, true);
  const std::vector<std::string>& entries = l.entries();
  bool same = w->count() == static_cast<int>(entries.size());
  for (int i = 0; same && i < w->count(); ++i)
    same = w->itemText(i) == Q(entries[static_cast<size_t>(i)]);
  const QSignalBlocker blocker(w);
  if (!same) {
    w->clear();
    for (const std::string& e : entries) w->addItem(Q(e));
  }
  // Filling selects entry 0; the form may say none.
  if (w->currentIndex() != l.index()) w->setCurrentIndex(l.index());
}

// ---- the form's requests -----------------------------------------------------------------------

void SideWindow::FocusControl(const std::string& name) {
  QWidget* w = control(name);
  if (w == nullptr) return;
  // After the message box has closed and handed the focus back to where the user went.
  QTimer::singleShot(0, w, [this, w] {
    if (!isVisible() || !w->isEnabled()) return;
    auto* went = qobject_cast<QLineEdit*>(focusWidget());
    if (went && went != w) went->deselect();
    const ScopedFlag back(refocusing_);
    w->setFocus(Qt::OtherFocusReason);
  });
}

void SideWindow::ShowDialog() {
  if (!placed_) {
    placed_ = true;
    adjustSize();
    if (const QWidget* editor = parentWidget()) {
      const QRect beside = editor->frameGeometry();
      QPoint at(beside.right() + 1, beside.top());
      // Not beyond the screen's right or bottom edge, even if it then covers the editor.
      if (const QScreen* on = editor->screen()) {
        const QRect room = on->availableGeometry();
        const QSize size = frameGeometry().size();
        at.setX(std::max(room.left(), std::min(at.x(), room.right() + 1 - size.width())));
        at.setY(std::max(room.top(), std::min(at.y(), room.bottom() + 1 - size.height())));
      }
      move(at);
    }
  }
  show();
  raise();
  activateWindow();
}

void SideWindow::HideDialog() {
  pendingLeave_.clear();
  hide();
}

void SideWindow::HideByUser() {
  pendingLeave_.clear();
  form_.Hide();
}

void SideWindow::reject() {
  HideByUser();
}

// ---- the user's input --------------------------------------------------------------------------

void SideWindow::OnTextEdited(const TextBox& box, const QString& text) {
  const std::string& name = box.control->state.name;
  if (typing_ != box.widget) {
    // Text that arrived at once (a paste, a middle click, a drop) passes the key filter whole,
    // or none of it stays.
    const QString before = Q(box.control->text());
    int at = 0;
    const QString inserted = InsertedText(before, text, &at);
    if (!inserted.isEmpty() && !form_.AcceptPaste(name, inserted.toStdString())) {
      const QSignalBlocker blocker(box.widget);
      box.widget->setText(before);
      box.widget->setCursorPosition(at);
      return;
    }
  }
  UserEdit(name, text.toStdString());
}

bool SideWindow::FilterKey(const TextBox& box, QKeyEvent* event) {
  // Escape goes on to the dialog, which hides.
  if (event->key() == Qt::Key_Escape) return false;
  const std::string key = TypedCharacter(*event);
  if (key.empty()) return false;
  if (!form_.AcceptKey(box.control->state.name, key)) return true;
  const ScopedFlag delivering(delivering_);
  typing_ = box.widget;
  QCoreApplication::sendEvent(box.widget, event);
  typing_ = nullptr;
  return true;
}

void SideWindow::QueueLeave(const std::string& name) {
  // The box left first is checked first; when it refuses, the focus comes back to it anyway.
  if (!pendingLeave_.empty()) return;
  pendingLeave_ = name;
  QTimer::singleShot(0, this, [this] { RunPendingLeave(); });
}

bool SideWindow::RunPendingLeave() {
  if (pendingLeave_.empty()) return true;
  const std::string name = std::exchange(pendingLeave_, {});
  if (!isVisible()) return true;
  return Leave(name);
}

bool SideWindow::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress: {
      if (delivering_) break;
      for (const TextBox& box : boxes_) {
        if (box.widget == watched) return FilterKey(box, static_cast<QKeyEvent*>(event));
      }
      break;
    }
    case QEvent::FocusOut: {
      const auto reason = static_cast<QFocusEvent*>(event)->reason();
      // Another window, a message box or a popup taking the focus, a box disabled or hidden,
      // and the focus given back after a refusal are no leaving of the box.
      if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) break;
      if (refocusing_ || !isVisible()) break;
      for (const TextBox& box : boxes_) {
        if (box.widget == watched && box.widget->isEnabled() && box.widget->isVisible())
          QueueLeave(box.control->state.name);
      }
      break;
    }
    case QEvent::Wheel: {
      auto* list = qobject_cast<QComboBox*>(watched);
      if (list && !list->hasFocus()) return true;
      break;
    }
    default:
      break;
  }
  return QDialog::eventFilter(watched, event);
}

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
    default:
      QDialog::keyPressEvent(event);
  }
}

}  // namespace pelkano
