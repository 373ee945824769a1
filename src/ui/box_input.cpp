#include "ui/box_input.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QTimer>
#include <memory>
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

namespace {

struct Shortcut {
  QKeySequence::StandardKey key;
  BoxAction action;
};
constexpr Shortcut kShortcuts[] = {
    {QKeySequence::SelectAll, BoxAction::SelectAll}, {QKeySequence::Paste, BoxAction::Paste},
    {QKeySequence::Copy, BoxAction::Copy},           {QKeySequence::Cut, BoxAction::Cut},
    {QKeySequence::Undo, BoxAction::Undo},           {QKeySequence::Redo, BoxAction::Redo},
};

// The entries of QLineEdit's own menu by the texts it gives them (before their shortcut); a
// read-only box's menu leaves some out.
struct MenuEntry {
  const char* text;
  const char* name;
  BoxAction action;
};
constexpr MenuEntry kMenuEntries[] = {
    {"&Undo", "edit-undo", BoxAction::Undo},
    {"&Redo", "edit-redo", BoxAction::Redo},
    {"Cu&t", "edit-cut", BoxAction::Cut},
    {"&Copy", "edit-copy", BoxAction::Copy},
    {"&Paste", "edit-paste", BoxAction::Paste},
    {"Delete", "edit-delete", BoxAction::Delete},
    {"Select All", "select-all", BoxAction::SelectAll},
};

std::string ClipboardText() { return QApplication::clipboard()->text().toStdString(); }

}  // namespace

void BoxInput::Refocus(QWidget* w, bool selectText) {
  if (w == nullptr) {
    QTimer::singleShot(0, this, [this] {
      QWidget* has = dialog_.focusWidget();
      if (!dialog_.isVisible() || has == nullptr) return;
      const ScopedFlag back(refocusing_);
      has->clearFocus();
    });
    return;
  }
  // After the message box has closed and handed the focus back to where the user went.
  QTimer::singleShot(0, w, [this, w, selectText] {
    if (!dialog_.isVisible() || !w->isEnabled()) return;
    // While the dialog is not active again the box the user went to hears of no focus-out, and
    // would keep showing its text selected.
    auto* went = qobject_cast<QLineEdit*>(dialog_.focusWidget());
    if (went && went != w) went->deselect();
    const ScopedFlag back(refocusing_);
    w->setFocus(Qt::OtherFocusReason);
    // What the user types next replaces the text, as after a Tab.
    auto* box = qobject_cast<QLineEdit*>(w);
    if (box && selectText) box->selectAll();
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

std::optional<bool> BoxInput::FilterShortcut(const Box& box, QKeyEvent* event) {
  for (const Shortcut& s : kShortcuts) {
    if (!event->matches(s.key)) continue;
    const std::string& name = box.control->state.name;
    const std::string clipboard = s.action == BoxAction::Paste ? ClipboardText() : std::string();
    if (form_.Offers(name, s.action, clipboard)) return false;
    // A refused paste answers as the menu's would; the form beeps.
    if (s.action == BoxAction::Paste) form_.AcceptPaste(name, clipboard);
    return true;
  }
  return std::nullopt;
}

void BoxInput::ShowContextMenu(const Box& box, const QPoint& at) {
  const std::unique_ptr<QMenu> menu(box.widget->createStandardContextMenu());
  const std::string clipboard = ClipboardText();
  for (QAction* a : menu->actions()) {
    const QString text = a->text().section(QLatin1Char('\t'), 0, 0);
    for (const MenuEntry& e : kMenuEntries) {
      if (text != QCoreApplication::translate("QLineEdit", e.text)) continue;
      if (a->objectName().isEmpty()) a->setObjectName(QLatin1String(e.name));
      if (!form_.Offers(box.control->state.name, e.action, clipboard)) a->setVisible(false);
    }
  }
  menu->exec(at);
}

bool BoxInput::FilterKey(const Box& box, QKeyEvent* event) {
  if (const std::optional<bool> took = FilterShortcut(box, event)) return *took;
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
        if (box.widget != watched) continue;
        if (form_.focused() == box.control->state.name) form_.UserFocus({});
        // A cancel throws the text away: the check would only stand in its way.
        const QWidget* to = QApplication::focusWidget();
        if (to && form_.DiscardsEdits(to->objectName().toStdString())) break;
        if (box.widget->isEnabled() && box.widget->isVisible()) QueueLeave(box.control->state.name);
      }
      break;
    }
    case QEvent::FocusIn: {
      for (const Box& box : boxes_) {
        if (box.widget == watched) form_.UserFocus(box.control->state.name);
      }
      break;
    }
    case QEvent::ContextMenu: {
      for (const Box& box : boxes_) {
        if (box.widget != watched) continue;
        ShowContextMenu(box, static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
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
