#include "ui/dialogs/tool_limit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/form_mirror.h"

namespace pelkano {

ToolLimit::ToolLimit(ToolLimitForm& form, const AppState& state, QWidget* editor)
    : SideWindow(form, state, editor), limit_(form) {
  setObjectName("ToolLimit");
  ToolLimitForm& f = limit_;
  auto* grid = new QGridLayout(this);
  // The dialog takes the size its fonts need and no other.
  grid->setSizeConstraint(QLayout::SetFixedSize);
  grid->setVerticalSpacing(4);

  // Column 0 holds the setting kind, columns 1 to 4 the values; the lists of the top line
  // stand over the values they share the room of.
  grid->addWidget(NewLabel(f.lbTitle), 0, 0, 1, 2);
  lists_[0] = {&f.cbLimKind, NewList(f.cbLimKind)};
  grid->addWidget(lists_[0].widget, 0, 2, 1, 2);
  lists_[1] = {&f.cbOutType, NewList(f.cbOutType)};
  grid->addWidget(lists_[1].widget, 0, 4);
  grid->setRowMinimumHeight(1, 8);
  lists_[2] = {&f.cbSetKind, NewList(f.cbSetKind)};
  grid->addWidget(lists_[2].widget, 3, 0);

  // A value box holds seven significant digits and the point, with room to spare.
  for (size_t i = 0; i < f.tbLimVal.size(); ++i) {
    const int column = 1 + static_cast<int>(i);
    grid->addWidget(NewLabel(f.lb[i]), 2, column, Qt::AlignLeft | Qt::AlignBottom);
    QLineEdit* box = NewBox(f.tbLimVal[i]);
    box->setMinimumWidth(QFontMetrics(box->font()).horizontalAdvance(QString(10, '0')));
    grid->addWidget(box, 3, column);
    grid->setColumnStretch(column, 1);
  }
  grid->setRowMinimumHeight(4, 8);
  closeB_ = NewButton(f.CloseB);
  grid->addWidget(closeB_, 5, 4);

  WireBoxes();
  for (const List& l : lists_) {
    const std::string name = l.control->state.name;
    connect(l.widget, &QComboBox::activated, this,
            [this, name](int index) { AfterLeave([&] { limit_.UserPick(name, index); }); });
  }
  connect(closeB_, &QPushButton::clicked, this,
          [this] { AfterLeave([&] { limit_.UserClick(limit_.CloseB.state.name); }); });
  SetTabOrder(f.TabOrder());
  ToolLimit::Mirror();  // the base is complete; this class's own mirror is meant
}

void ToolLimit::Mirror() {
  const QString title = Q(limit_.window.caption);
  if (windowTitle() != title) setWindowTitle(title);
  MirrorBoxesAndLabels();
  for (const List& l : lists_) MirrorList(l.widget, *l.control);
  MirrorButton(closeB_, limit_.CloseB);
}

void ToolLimit::UserEdit(const std::string& name, std::string text) {
  limit_.UserEdit(name, std::move(text));
}

bool ToolLimit::Leave(const std::string& name) {
  return limit_.Leave(name);
}

}  // namespace pelkano
