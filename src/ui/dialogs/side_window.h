#pragma once
// The window of one of the editor's side dialogs (the feed and the limit dialog): a dialog that
// stays above the editor, not modal, placed beside the editor's right edge when first shown, and
// hidden, never destroyed, from then on. It hands the keys, pastes, edits and leaves of its
// boxes, Escape, its close box and the activation it loses to the form; every rule, message and
// beep is the form's. A subclass builds the controls and mirrors what is its own.

#include <QDialog>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_state.h"
#include "editor/side_dialog.h"
#include "ui/form_widgets.h"

class QScrollArea;
class QWindow;

namespace pelkano {

class SideWindow : public QDialog, public SideDialogWindow {
  Q_OBJECT

 public:
  // editor: the window the dialog stays above and is first placed beside. The form is not told
  // about the window here: whoever owns both joins them.
  SideWindow(SideDialogForm& form, const AppState& state, QWidget* editor);
  ~SideWindow() override;

  // SideDialogWindow.
  void FormChanged() override { Mirror(); }
  void FocusControl(const std::string& name) override;
  void FollowFocus(const std::string& name) override;
  void ShowDialog() override;
  void HideDialog() override;

  // The widget of a control by its design name ("FA(3)", "CloseB"); null for none.
  QWidget* control(const std::string& name) const;

 public Q_SLOTS:
  // Escape hides the dialog through the form; it is never deleted.
  void reject() override;

 protected:
  // The form's state onto the widgets; a dialog adds what is its own.
  virtual void Mirror();

  // The widget of a control, made in the dialog; a button in the settings' button font, every
  // other control in the boxes' size.
  template <class W = QWidget>
  W* New(std::string_view name) {
    W* w = widgets_.Make<W>(name, this);
    if (form_.FindButton(name) != nullptr) {
      UseButtonFont(w);
    } else {
      w->setFont(BoxFont());
    }
    return w;
  }
  // The font of the boxes, labels and check boxes.
  QFont BoxFont() const;
  // A widget filling the dialog inside a scroll area, for the dialog's layout; the dialog is
  // then as large as it and the screen allow.
  QWidget* ScrolledContent();
  QSize sizeHint() const override;
  // A widget made by the dialog itself for a control.
  void Adopt(std::string_view name, QWidget* widget) { widgets_.Adopt(name, widget); }
  // The user's input of every widget made so far reaches the form.
  void Wire();
  void SetTabOrder(const std::vector<std::string>& order) { widgets_.SetTabOrder(order); }

  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

  SideDialogForm& form_;
  const AppState& state_;

 private:
  void HideByUser();
  // The program got the activation back after another program had it.
  void BackFromOtherApplication(QWindow* now);
  void UseButtonFont(QWidget* button) const;

  bool placed_ = false;
  QScrollArea* scroll_ = nullptr;
  bool awayFromProgram_ = false;  // this was the program's active window when another took over
  // Last, so that it goes first: the boxes' last focus-outs reach no check.
  FormWidgets widgets_;
};

}  // namespace pelkano
