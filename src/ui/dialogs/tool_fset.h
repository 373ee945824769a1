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
  // Also greys what the file would lose.
  void Mirror() override;

 private:
  ToolFSetForm& feed_;
};

}  // namespace pelkano
