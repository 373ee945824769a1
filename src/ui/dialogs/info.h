#pragma once
// The information and language dialog Info: the widgets of InfoForm (editor/info_form.h), the
// title lines, the version and the credit lines above the name of the text definition file and
// the button that chooses another. Not modal; hidden by its close box and with the list window.

#include <QDialog>
#include <string>
#include <utility>
#include <vector>

#include "editor/info_form.h"
#include "ui/form_widgets.h"

class QLabel;
class QPushButton;

namespace pelkano {

class Info : public QDialog, public SideDialogWindow {
  Q_OBJECT

 public:
  // Builds the widgets and shows the form's state; the window stays hidden.
  Info(InfoForm& form, QWidget* parent = nullptr);

  // SideDialogWindow.
  void FormChanged() override;
  void FocusControl(const std::string& name) override;
  void ShowDialog() override;
  void HideDialog() override;

  // The widget of a control by its design name ("Rangage", "RangB", "Dummy"); null for none.
  QWidget* control(const std::string& name) const;

 public Q_SLOTS:
  // Escape hides the dialog as its close box does.
  void reject() override;

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Mirror();

  InfoForm& form_;
  QWidget* dummy_ = nullptr;
  FormWidgets widgets_;
};

}  // namespace pelkano
