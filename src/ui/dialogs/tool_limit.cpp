#include "ui/dialogs/tool_limit.h"

#include <QGridLayout>

namespace pelkano {

ToolLimit::ToolLimit(ToolLimitForm& form, const AppState& state, QWidget* editor)
    : SideWindow(form, state, editor) {
  setObjectName("ToolLimit");
  const ToolLimitForm& f = form;
  auto* grid = new QGridLayout(this);
  // The dialog takes the size its fonts need and no other.
  grid->setSizeConstraint(QLayout::SetFixedSize);
  grid->setVerticalSpacing(4);

  // Column 0 holds the setting kind, columns 1 to 4 the values; the lists of the top line
  // stand over the values they share the room of.
  grid->addWidget(New(f.lbTitle.state.name), 0, 0, 1, 2);
  grid->addWidget(New(f.cbLimKind.state.name), 0, 2, 1, 2);
  grid->addWidget(New(f.cbOutType.state.name), 0, 4);
  grid->setRowMinimumHeight(1, 8);
  grid->addWidget(New(f.cbSetKind.state.name), 3, 0);

  // A value box holds seven significant digits and the point, with room to spare.
  for (size_t i = 0; i < f.tbLimVal.size(); ++i) {
    const int column = 1 + static_cast<int>(i);
    grid->addWidget(New(f.lb[i].state.name), 2, column, Qt::AlignLeft | Qt::AlignBottom);
    QWidget* box = New(f.tbLimVal[i].state.name);
    box->setMinimumWidth(QFontMetrics(box->font()).horizontalAdvance(QString(10, '0')));
    grid->addWidget(box, 3, column);
    grid->setColumnStretch(column, 1);
  }
  grid->setRowMinimumHeight(4, 8);
  grid->addWidget(New(f.CloseB.state.name), 5, 4);

  Wire();
  SetTabOrder(f.TabOrder());
  SideWindow::Mirror();  // the base is complete; its mirror is the whole of this dialog's
}

}  // namespace pelkano
