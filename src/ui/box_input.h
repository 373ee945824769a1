#pragma once
// The input side of a dialog that mirrors a headless form: each text box's keys go through the
// form's key filter, text that arrives at once (a paste, a middle click, a drop) is checked
// whole, a focus-out queues the form's leave check once per attempt, the focus is given back
// after a refusal, and the wheel does nothing over a list the user is not in. The dialog owns
// one as a member and tells it its boxes and lists; every rule, message and beep is the form's.

#include <QObject>
#include <optional>
#include <string>
#include <vector>

#include "app/form_model.h"

class QComboBox;
class QKeyEvent;
class QLineEdit;
class QPoint;
class QWidget;

namespace pelkano {

class BoxInput : public QObject {
 public:
  // escapeToDialog: Escape in a box goes on to the dialog (which hides) instead of the filter.
  BoxInput(QWidget& dialog, FormModel& form, bool escapeToDialog);

  void AddBox(TextControl& control, QLineEdit* widget);
  void AddList(QComboBox* widget);
  // Gives w the focus once a message box that refused a leave has closed, a box with its text
  // selected; null: no widget of the dialog keeps the focus. The box losing it is not left.
  void Refocus(QWidget* w, bool selectText = true);
  // Runs the leave check still waiting from a focus-out; false when the box refused.
  bool RunPendingLeave();
  // The dialog goes away: a check still waiting is dropped.
  void DropPendingLeave() { pendingLeave_.clear(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Box {
    TextControl* control;
    QLineEdit* widget;
  };
  void OnTextEdited(const Box& box, const QString& text);
  // True when the dialog took the key (refused or already delivered).
  bool FilterKey(const Box& box, QKeyEvent* event);
  // An editing shortcut (select all, paste, ...): true when the dialog took it, false when the
  // box may carry it out; nullopt for a key that is none.
  std::optional<bool> FilterShortcut(const Box& box, QKeyEvent* event);
  void ShowContextMenu(const Box& box, const QPoint& at);
  void QueueLeave(const std::string& name);

  QWidget& dialog_;
  FormModel& form_;
  bool escapeToDialog_;
  std::vector<Box> boxes_;
  QLineEdit* typing_ = nullptr;  // the box whose accepted key is being delivered
  bool delivering_ = false;      // the key filter hands a key on; it must not see it again
  bool refocusing_ = false;      // a focus given back: the box losing it is not being left
  std::string pendingLeave_;     // the box whose focus-out waits for its leave check
};

}  // namespace pelkano
