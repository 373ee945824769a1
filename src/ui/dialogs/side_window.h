#pragma once
// The window of one of the editor's side dialogs (the feed and the limit dialog): a dialog that
// stays above the editor, not modal, placed beside the editor's right edge when first shown, and
// hidden, never destroyed, from then on. It hands the keys, pastes, edits and leaves of its
// boxes, Escape, its close box and the activation it loses to the form; every rule, message and
// beep is the form's. A subclass builds the controls and mirrors what is its own.

#include <QDialog>
#include <string>
#include <utility>
#include <vector>

#include "app/app_state.h"
#include "editor/side_dialog.h"
#include "ui/box_input.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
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
  void ShowDialog() override;
  void HideDialog() override;

  // The widget of a control by its design name ("FA(3)", "CloseB"); null for none.
  QWidget* control(const std::string& name) const;

 public slots:
  // Escape hides the dialog through the form; it is never deleted.
  void reject() override;

 protected:
  struct TextBox {
    TextControl* control;
    QLineEdit* widget;
  };
  struct Label {
    LabelControl* control;
    QLabel* widget;
  };

  virtual void Mirror() = 0;
  virtual void UserEdit(const std::string& name, std::string text) = 0;
  virtual bool Leave(const std::string& name) = 0;

  void Register(const std::string& name, QWidget* widget);
  QLineEdit* NewBox(TextControl& control);
  QLabel* NewLabel(LabelControl& control);
  // A button in the settings' button font that Enter does not press.
  QPushButton* NewButton(ButtonControl& control);
  // A list that only a focused wheel turns.
  QComboBox* NewList(ListControl& control);
  // Key filter, pastes and leaves of every box made so far.
  void WireBoxes();
  void SetTabOrder(const std::vector<std::string>& order);
  // The boxes' state, background and text, and the labels' captions.
  void MirrorBoxesAndLabels();

  // A click, pick or toggle of the user, after the box left has been checked.
  template <class F>
  void AfterLeave(F&& deliver) {
    // The control clicked then shows the form's state again when the box kept the focus.
    if (!input_.RunPendingLeave()) {
      Mirror();
      return;
    }
    deliver();
  }

  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

  SideDialogForm& form_;
  const AppState& state_;
  std::vector<TextBox> boxes_;
  std::vector<Label> labels_;

 private:
  void HideByUser();
  // The program got the activation back after another program had it.
  void BackFromOtherApplication(QWindow* now);

  std::vector<std::pair<std::string, QWidget*>> byName_;
  bool placed_ = false;
  bool awayFromProgram_ = false;  // this was the program's active window when another took over
  // Last, so that it goes first: the boxes' last focus-outs reach no check.
  BoxInput input_;
};

}  // namespace pelkano
