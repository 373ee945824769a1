#include "ui/box_input.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>
#include <utility>

#include "app/app_state.h"
#include "ui/form_mirror.h"

namespace pelkano {

BoxInput::BoxInput(QWidget& dialog, FormModel& form, bool escapeToDialog)
    : dialog_(dialog), form_(form), escapeToDialog_(escapeToDialog) {}

void BoxInput::AddBox(TextControl& control, QLineEdit* widget) {
  const Box box{&control, widget};
  boxes_.push_back(box);
  widget->installEventFilter(this);
  connect(widget, &QLineEdit::textEdited, this,
          [this, box](const QString& text) { OnTextEdited(box, text); });
}

void BoxInput::AddList(QComboBox* widget) {
  // A turn of the wheel over a list the user is not in must not run its handling.
  widget->setFocusPolicy(Qt::StrongFocus);
  widget->installEventFilter(this);
}

void BoxInput::Refocus(QWidget* w) {
  // After the message box has closed and handed the focus back to where the user went.
  QTimer::singleShot(0, w, [this, w] {
    if (!dialog_.isVisible() || !w->isEnabled()) return;
    // While the dialog is not active again the box the user went to hears of no focus-out, and
    // would keep showing its text selected.
    auto* went = qobject_cast<QLineEdit*>(dialog_.focusWidget());
    if (went && went != w) went->deselect();
    const ScopedFlag back(refocusing_);
    w->setFocus(Qt::OtherFocusReason);
  });
}

void BoxInput::OnTextEdited(const Box& box, const QString& text) {
  const std::string& name = box.control->state.name;
  if (typing_ != box.widget) {
    // Text that arrived at once passes the key filter whole, or none of it stays.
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
  form_.UserEdit(name, text.toStdString());
}

bool BoxInput::FilterKey(const Box& box, QKeyEvent* event) {
  if (box.widget->isReadOnly()) return false;
  if (escapeToDialog_ && event->key() == Qt::Key_Escape) return false;
  const std::string key = TypedCharacter(*event);
  if (key.empty()) return false;
  if (!form_.AcceptKey(box.control->state.name, key)) return true;
  // Delivered here, so that the edit it makes is known to be typed.
  const ScopedFlag delivering(delivering_);
  typing_ = box.widget;
  QCoreApplication::sendEvent(box.widget, event);
  typing_ = nullptr;
  return true;
}

void BoxInput::QueueLeave(const std::string& name) {
  // The box left first is checked first; when it refuses, the focus comes back to it anyway.
  if (!pendingLeave_.empty()) return;
  pendingLeave_ = name;
  QTimer::singleShot(0, this, [this] { RunPendingLeave(); });
}

bool BoxInput::RunPendingLeave() {
  if (pendingLeave_.empty()) return true;
  const std::string name = std::exchange(pendingLeave_, {});
  if (!dialog_.isVisible()) return true;
  return form_.Leave(name);
}

bool BoxInput::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress: {
      if (delivering_) break;
      for (const Box& box : boxes_) {
        if (box.widget == watched) return FilterKey(box, static_cast<QKeyEvent*>(event));
      }
      break;
    }
    case QEvent::FocusOut: {
      const auto reason = static_cast<QFocusEvent*>(event)->reason();
      // Another window, a message box or a popup taking the focus, a box disabled or hidden,
      // and the focus given back after a refusal are no leaving of the box.
      if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) break;
      if (refocusing_ || !dialog_.isVisible()) break;
      for (const Box& box : boxes_) {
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
    default: break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace pelkano
