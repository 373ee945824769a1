#pragma once
// The widgets of a window that mirrors a headless form (app/form_model.h): one widget per control,
// made by one factory from the control's kind and named as the control, the form's state copied
// onto all of them at once, and the user's input handed to the form by control name. The window
// only places the widgets in its layout and adds what is its own.

#include <QObject>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/form_model.h"
#include "ui/box_input.h"

class QWidget;

namespace pelkano {

class FormWidgets : public QObject {
 public:
  // window: the window the widgets are shown in, which a refused leave keeps active.
  // escapeToDialog: as BoxInput's.
  FormWidgets(FormModel& form, QWidget& window, bool escapeToDialog);

  // The widget of the named control as a child of parent, by the control's kind: a box
  // (QLineEdit), a list (QComboBox), a check box, a button that Enter and Escape do not press, a
  // vertical scroll bar or a plain-text label. Null when the form has no such control.
  QWidget* Make(std::string_view name, QWidget* parent);
  template <class W>
  W* Make(std::string_view name, QWidget* parent) {
    return static_cast<W*>(Make(name, parent));
  }
  // A widget the window made itself for a control (a multi-line box, a horizontal scroll bar).
  void Adopt(std::string_view name, QWidget* widget);

  // The widget of a control by its name; null for none.
  QWidget* Widget(std::string_view name) const;
  // Every control with its widget, in the order they were made.
  const std::vector<std::pair<const FormControl*, QWidget*>>& widgets() const { return widgets_; }

  // Hands the user's input of every widget made so far to the form: the boxes' keys, pastes,
  // edits and leaves through BoxInput; picks, clicks and toggles after the box left has been
  // checked (when it refuses, remirror runs and the input is dropped); scroll bar moves.
  void Wire(std::function<void()> remirror);
  // The same without the boxes, for a window that handles its boxes itself, and without the
  // controls named in own.
  void WireClicks(std::function<void()> remirror, const std::vector<std::string_view>& own = {});
  // The tab order of the named controls; names without a widget are skipped.
  void SetTabOrder(const std::vector<std::string>& names) const;
  // The form's state onto every widget, with the widgets' signals blocked.
  void Mirror() const;

  BoxInput& input() { return input_; }

 private:
  template <class F>
  void AfterLeave(F&& deliver);

  FormModel& form_;
  QWidget& window_;
  std::vector<std::pair<const FormControl*, QWidget*>> widgets_;
  std::function<void()> remirror_;
  // Last, so that it goes first: the boxes' last focus-outs reach no check.
  BoxInput input_;
};

}  // namespace pelkano
