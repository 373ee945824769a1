#pragma once
// The tool load limit dialog ToolLimit: the widgets of ToolLimitForm (editor/limit_form.h) in
// the design's arrangement: the title with the limit kind and the action on the top line, the
// setting kind and the four values with their captions above them, the close button below.

#include <array>

#include "editor/limit_form.h"
#include "ui/dialogs/side_window.h"

namespace pelkano {

class ToolLimit : public SideWindow {
  Q_OBJECT

 public:
  // Builds the widgets and shows the form's state; the window stays hidden.
  ToolLimit(ToolLimitForm& form, const AppState& state, QWidget* editor);

 protected:
};

}  // namespace pelkano
