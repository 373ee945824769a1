#pragma once
// The editor dialog ToolEditer: the widgets of ToolEditerForm (editor/tool_editer_form.h) in
// the design's arrangement, with the tool drawing in the middle. The dialog only mirrors the
// form and hands the user's keys, edits, leaves, picks and clicks to it; every rule, message and
// beep is the form's. It is its own top-level window, not modal, created once and hidden and
// shown from then on.

#include <QDialog>
#include <string>
#include <string_view>

#include "app/app_state.h"
#include "editor/tool_editer_form.h"
#include "ui/form_widgets.h"

class QLayout;
class QMenu;

class QScrollArea;
class QScrollBar;

namespace pelkano {

class View;

class ToolEditer : public QDialog, public EditorWindow {
  Q_OBJECT

 public:
  // Builds the widgets and shows the form's state; the window stays hidden. The form is not
  // told about the window (SetWindow) here: whoever owns both joins them.
  ToolEditer(ToolEditerForm& form, const AppState& state, QWidget* parent = nullptr);
  ~ToolEditer() override;

  // EditorWindow.
  void FormChanged() override;
  void FocusControl(const std::string& name) override;
  void FollowFocus(const std::string& name) override;
  void ShowDialog() override;
  void HideDialog() override;
  void ViewChanged() override;

  // The widget of a control by its design name ("Para(3)", "OKB"); null for none.
  QWidget* control(const std::string& name) const;
  View& view() { return *view_; }

 public Q_SLOTS:
  // Escape reaches no close: the dialog closes only by OKB, CanB or its close box.
  void reject() override {}

 protected:
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // The form's state into the widgets, with their signals blocked.
  void Mirror();
  void BuildControls();
  void ApplyFonts();
  void FitNameBox();
  void WireInput();
  QSize FittedSize() const;

  // The widget of a control, made in the content area.
  template <class W = QWidget>
  W* New(std::string_view name) {
    return widgets_.Make<W>(name, content_);
  }

  ToolEditerForm& form_;
  const AppState& state_;

  QWidget* content_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  View* view_ = nullptr;
  QScrollBar* vs1_ = nullptr;
  QLayout* left_ = nullptr;   // the fields
  QLayout* right_ = nullptr;  // the buttons
  int nameWidth_ = 0;
  QMenu* viewMenu_ = nullptr;  // the drawing's right-click menu

  bool lostToModal_ = false;  // the last deactivation opened a modal window
  bool sized_ = false;
  // Last, so that it goes first: the boxes' last focus-outs reach no check.
  FormWidgets widgets_;
};

}  // namespace pelkano
