#pragma once
// The optimised feed dialog ToolFSet: the widgets of ToolFSetForm (editor/feed_form.h) in the
// design's arrangement, four areas stacked, each with its switch, a row of ten F-value boxes, the
// nine volume boxes half a box to the right below them, and its scroll bar.

#include <array>

#include "editor/feed_form.h"
#include "ui/dialogs/side_window.h"

class QCheckBox;
class QScrollBar;

namespace pelkano {

class ToolFSet : public SideWindow {
  Q_OBJECT

 public:
  // Builds the widgets and shows the form's state; the window stays hidden.
  ToolFSet(ToolFSetForm& form, const AppState& state, QWidget* editor);

 protected:
  void Mirror() override;
  void UserEdit(const std::string& name, std::string text) override;
  bool Leave(const std::string& name) override;

 private:
  ToolFSetForm& feed_;
  std::array<QCheckBox*, kFeedAreas> checks_{};
  std::array<QScrollBar*, kFeedAreas> bars_{};
  QPushButton* canB_ = nullptr;
};

}  // namespace pelkano
