#include "ui/editor/tool_editer.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/form_mirror.h"
#include "ui/view/view.h"

namespace pelkano {

namespace {

// The design's client area, 12210 × 8340 twips at 15 twips a pixel.
constexpr QSize kDesignSize(814, 556);
constexpr double kHolderFlagPoints = 9.75;
constexpr double kTitleScale = 1.2;  // the section titles, about 11 points over 9

}  // namespace

ToolEditer::ToolEditer(ToolEditerForm& form, const AppState& state, QWidget* parent)
    : QDialog(parent, Qt::Window),
      form_(form),
      state_(state),
      input_(*this,
             {[this](const std::string& n, const std::string& k) { return form_.AcceptKey(n, k); },
              [this](const std::string& n, const std::string& t) {
                return form_.AcceptPaste(n, t);
              },
              [this](const std::string& n, std::string t) { form_.UserEdit(n, std::move(t)); },
              [this](const std::string& n) { return form_.Leave(n); }},
             false) {
  setObjectName("ToolEditer");
  setModal(false);
  BuildControls();
  ApplyFonts();
  WireInput();
  form_.SetView(&view_->canvas());
  Mirror();
}

ToolEditer::~ToolEditer() {
  // The form outlives the dialog; it must not draw into a view that is gone.
  form_.SetView(nullptr);
}

// ---- building ----------------------------------------------------------------------------------

void ToolEditer::Register(const std::string& name, QWidget* widget) {
  widget->setObjectName(Q(name));
  byName_.emplace_back(name, widget);
}

QLineEdit* ToolEditer::NewBox(TextControl& control) {
  auto* w = new QLineEdit(content_);
  Register(control.state.name, w);
  boxes_.push_back({&control, w});
  return w;
}

QComboBox* ToolEditer::NewList(ListControl& control) {
  auto* w = new QComboBox(content_);
  Register(control.state.name, w);
  lists_.push_back({&control, w});
  return w;
}

QCheckBox* ToolEditer::NewCheck(CheckControl& control) {
  auto* w = new QCheckBox(content_);
  Register(control.state.name, w);
  checks_.push_back({&control, w});
  return w;
}

QPushButton* ToolEditer::NewButton(ButtonControl& control) {
  auto* w = new QPushButton(content_);
  Register(control.state.name, w);
  buttons_.push_back({&control, w});
  // Enter and Escape press no button of this dialog.
  w->setAutoDefault(false);
  w->setDefault(false);
  return w;
}

QLabel* ToolEditer::NewLabel(LabelControl& control) {
  auto* w = new QLabel(content_);
  w->setTextFormat(Qt::PlainText);
  Register(control.state.name, w);
  labels_.push_back({&control, w});
  return w;
}

void ToolEditer::BuildControls() {
  ToolEditerForm& f = form_;
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  // Large fonts on a small screen scroll rather than cut a control.
  scroll_ = new QScrollArea(this);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  outer->addWidget(scroll_);
  content_ = new QWidget(scroll_);
  scroll_->setWidget(content_);
  auto* grid = new QGridLayout(content_);

  // Top row: the magazine number over the fields, the tool name over the drawing.
  auto* magRow = new QHBoxLayout;
  magRow->addWidget(NewLabel(f.Label[20]));
  QLineEdit* magNo = NewBox(f.MagNo);
  magNo->setReadOnly(true);
  magRow->addWidget(magNo);
  magRow->addStretch(1);
  grid->addLayout(magRow, 0, 0);
  auto* nameRow = new QHBoxLayout;
  nameRow->addStretch(1);
  nameRow->addWidget(NewLabel(f.Label[3]));
  QLineEdit* toolName = NewBox(f.ToolName);
  toolName->setMaxLength(static_cast<int>(kToolNameMax));
  nameRow->addWidget(toolName);
  grid->addLayout(nameRow, 0, 1);
  NewBox(f.keepLD)->hide();

  // The fields stand as close as the design has them; the sections keep a small gap.
  constexpr int kRowGap = 2;
  constexpr int kSectionGap = 8;
  auto* left = new QVBoxLayout;
  left->setSpacing(kRowGap);
  grid->addLayout(left, 1, 0);

  auto* kindRow = new QHBoxLayout;
  kindRow->addWidget(NewLabel(f.Label[2]));
  kindRow->addWidget(NewList(f.Tool), 1);
  left->addLayout(kindRow);

  auto* params = new QGridLayout;
  params->setVerticalSpacing(kRowGap);
  static constexpr int kParaLabels[kParaCount] = {4, 5, 6, 7, 8, 9, 10, 15};
  for (int i = 0; i < kParaCount; ++i) {
    params->addWidget(NewLabel(f.Label[kParaLabels[i]]), i, 0);
    params->addWidget(NewBox(f.Para[static_cast<size_t>(i)]), i, 1);
  }
  params->setColumnStretch(0, 1);
  left->addLayout(params);
  left->addSpacing(kSectionGap);

  auto* lengthTitle = new QHBoxLayout;
  lengthTitle->addWidget(NewLabel(f.Label[24]));
  lengthTitle->addWidget(NewList(f.LenDef), 1);
  left->addLayout(lengthTitle);
  auto* length = new QGridLayout;
  length->setVerticalSpacing(kRowGap);
  const std::pair<int, TextControl*> lengthRows[3][2] = {{{26, &f.ShD}, {16, &f.Length}},
                                                         {{27, &f.ShN}, {25, &f.ShT}},
                                                         {{11, &f.ShNb}, {12, &f.ShTb}}};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 2; ++c) {
      const auto& [label, box] = lengthRows[r][c];
      length->addWidget(NewLabel(f.Label[static_cast<size_t>(label)]), r, 2 * c,
                        Qt::AlignRight | Qt::AlignVCenter);
      length->addWidget(NewBox(*box), r, 2 * c + 1);
    }
  }
  length->setColumnStretch(0, 1);
  length->setColumnStretch(2, 1);
  left->addLayout(length);
  left->addSpacing(kSectionGap);

  auto* holderTitle = new QHBoxLayout;
  holderTitle->addWidget(NewLabel(f.Label[1]));
  holderTitle->addWidget(NewList(f.Arbor), 1);
  left->addLayout(holderTitle);
  auto* holder = new QGridLayout;
  holder->setVerticalSpacing(kRowGap);
  holder->addWidget(NewLabel(f.Label[18]), 0, 2, Qt::AlignHCenter);
  holder->addWidget(NewLabel(f.Label[17]), 0, 3, Qt::AlignHCenter);
  for (int j = 0; j < kHolderRows; ++j) {
    const auto u = static_cast<size_t>(j);
    holder->addWidget(NewLabel(f.ArbLab[u]), j + 1, 0);
    QPushButton* flag = NewButton(f.ArbFlgB[u]);
    // The rows keep their places while the flag buttons come and go with the holder kind.
    QSizePolicy keep = flag->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    flag->setSizePolicy(keep);
    holder->addWidget(flag, j + 1, 1);
    holder->addWidget(NewBox(f.ArbD[u]), j + 1, 2);
    holder->addWidget(NewBox(f.ArbH[u]), j + 1, 3);
  }
  vs1_ = new QScrollBar(Qt::Vertical, content_);
  Register(f.VS1.state.name, vs1_);
  holder->addWidget(vs1_, 1, 4, kHolderRows, 1);
  holder->setColumnStretch(0, 1);
  left->addLayout(holder);
  left->addSpacing(kSectionGap);

  auto* command = new QGridLayout;
  command->setVerticalSpacing(kRowGap);
  command->addWidget(NewLabel(f.Label[21]), 0, 0);
  command->addWidget(NewCheck(f.Check1), 0, 1, 1, 2);
  command->addWidget(NewLabel(f.Label[23]), 1, 0, 1, 2, Qt::AlignRight | Qt::AlignVCenter);
  command->addWidget(NewBox(f.Shift), 1, 2);
  command->addWidget(NewLabel(f.Label[22]), 2, 0);
  command->addWidget(NewCheck(f.Check2), 2, 1);
  command->addWidget(NewBox(f.Pen), 2, 2);
  QLabel* drawArbLab = NewLabel(f.drawArbLab);
  QSizePolicy keepLabel = drawArbLab->sizePolicy();
  keepLabel.setRetainSizeWhenHidden(true);
  drawArbLab->setSizePolicy(keepLabel);
  command->addWidget(drawArbLab, 3, 0, 1, 3);
  command->setColumnStretch(0, 1);
  left->addLayout(command);

  left->addStretch(1);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(NewButton(f.Command2));
  bottom->addWidget(NewButton(f.Command1));
  bottom->addStretch(1);
  left->addLayout(bottom);

  // The drawing takes every growth of the window.
  auto* middle = new QVBoxLayout;
  view_ = new View(content_);
  view_->setObjectName("View");
  view_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  view_->setMinimumSize(240, 240);
  middle->addWidget(view_, 1);
  QLabel* comment = NewLabel(f.txtT_ThrowComment);
  comment->setWordWrap(true);
  middle->addWidget(comment);
  grid->addLayout(middle, 1, 1);

  auto* right = new QVBoxLayout;
  right->addStretch(1);
  right->addWidget(NewButton(f.NewB));
  right->addWidget(NewButton(f.keepB));
  right->addStretch(3);
  right->addWidget(NewButton(f.OKB));
  right->addWidget(NewButton(f.CanB));
  right->addStretch(1);
  right->addWidget(NewLabel(f.Label[19]));
  right->addWidget(NewList(f.ViewScale));
  grid->addLayout(right, 1, 2);

  grid->setColumnStretch(1, 1);
  grid->setRowStretch(1, 1);

  // The design's tab order; the scroll bar takes no focus and is left out.
  const char* const order[] = {
      "MagNo",      "ToolName",   "Tool",       "Para(0)",   "Para(1)",  "Para(2)", "Para(3)",
      "Para(4)",    "Para(5)",    "Para(6)",    "Para(7)",   "LenDef",   "ShD",     "ShT",
      "Arbor",      "ArbD(0)",    "ArbH(0)",    "ArbD(1)",   "ArbH(1)",  "ArbD(2)", "ArbH(2)",
      "ArbD(3)",    "ArbH(3)",    "Check1",     "Shift",     "Check2",   "Pen",     "Command1",
      "OKB",        "CanB",       "NewB",       "ViewScale", "ShN",      "Length",  "ArbFlgB(0)",
      "ArbFlgB(1)", "ArbFlgB(2)", "ArbFlgB(3)", "keepB",     "Command2", "ShNb",    "ShTb"};
  QWidget* previous = nullptr;
  for (const char* name : order) {
    QWidget* w = control(name);
    if (previous) setTabOrder(previous, w);
    previous = w;
  }
  view_->setFocusPolicy(Qt::NoFocus);
}

void ToolEditer::ApplyFonts() {
  const QFont base = font();
  QFont button = base;
  // The settings bound the size; a font without a size of its own keeps the base.
  if (state_.buttonFontSize > 0) button.setPointSize(state_.buttonFontSize);
  button.setBold(state_.buttonFontBold);
  for (ButtonControl* b :
       {&form_.Command1, &form_.Command2, &form_.OKB, &form_.CanB, &form_.NewB, &form_.keepB})
    control(b->state.name)->setFont(button);
  QFont flag = base;
  flag.setPointSizeF(kHolderFlagPoints);
  for (const ButtonControl& b : form_.ArbFlgB) control(b.state.name)->setFont(flag);
  for (const Label& l : labels_) {
    if (!l.control->bold) continue;
    QFont bold = base;
    bold.setBold(true);
    // The field labels' titles are larger; the T-T comment keeps the labels' size.
    if (l.control != &form_.txtT_ThrowComment && base.pointSizeF() > 0)
      bold.setPointSizeF(base.pointSizeF() * kTitleScale);
    l.widget->setFont(bold);
  }
  // Numeric boxes take ten digits of their own font; the name box its twenty characters.
  for (const TextBox& b : boxes_) {
    const QFontMetrics m(b.widget->font());
    const int frame =
        2 * b.widget->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b.widget) + 8;
    const int chars = b.control == &form_.ToolName ? 22 : 9;
    b.widget->setFixedWidth(m.horizontalAdvance(QString(chars, '0')) + frame);
  }
}

void ToolEditer::WireInput() {
  for (const TextBox& box : boxes_) input_.AddBox(*box.control, box.widget);
  for (const List& list : lists_) {
    input_.AddList(list.widget);
    const std::string name = list.control->state.name;
    connect(list.widget, &QComboBox::activated, this,
            [this, name](int index) { AfterLeave([&] { form_.UserPick(name, index); }); });
  }
  for (const Check& check : checks_) {
    const std::string name = check.control->state.name;
    connect(check.widget, &QCheckBox::clicked, this,
            [this, name] { AfterLeave([&] { form_.UserClick(name); }); });
  }
  for (const Button& button : buttons_) {
    const std::string name = button.control->state.name;
    connect(button.widget, &QPushButton::clicked, this,
            [this, name] { AfterLeave([&] { form_.UserClick(name); }); });
  }
  connect(vs1_, &QScrollBar::valueChanged, this, [this](int value) { form_.UserScroll(value); });
  connect(view_, &View::drawableSizeChanged, this, [this] {
    form_.RedrawTool(RedrawTarget::Editor);
    FormChanged();
  });
}

QSize ToolEditer::FittedSize() const {
  for (QLayout* layout : content_->findChildren<QLayout*>()) layout->invalidate();
  const QSize wanted = kDesignSize.expandedTo(content_->minimumSizeHint());
  const QScreen* shownOn = screen();
  if (!shownOn) return wanted;
  const QSize frame = frameGeometry().size() - geometry().size();
  return wanted.boundedTo(shownOn->availableGeometry().size() - frame);
}

QWidget* ToolEditer::control(const std::string& name) const {
  for (const auto& [n, w] : byName_) {
    if (n == name) return w;
  }
  return nullptr;
}

// ---- the form ----------------------------------------------------------------------------------

void ToolEditer::FormChanged() {
  Mirror();
}

void ToolEditer::Mirror() {
  const QString title = Q(form_.window.caption);
  if (windowTitle() != title) setWindowTitle(title);
  for (const TextBox& b : boxes_) MirrorBox(b.widget, *b.control);
  QLineEdit* toolName = static_cast<QLineEdit*>(control(form_.ToolName.state.name));
  if (toolName->isReadOnly() != form_.toolNameReadOnly)
    toolName->setReadOnly(form_.toolNameReadOnly);

  for (const List& l : lists_) MirrorList(l.widget, *l.control);
  for (const Check& c : checks_) MirrorCheck(c.widget, *c.control);
  for (const Button& b : buttons_) MirrorButton(b.widget, *b.control);
  for (const Label& l : labels_) MirrorLabel(l.widget, *l.control);

  MirrorState(vs1_, form_.VS1.state);
  const QSignalBlocker blocker(vs1_);
  if (vs1_->maximum() != form_.VS1.maximum()) vs1_->setRange(0, form_.VS1.maximum());
  if (vs1_->value() != form_.VS1.value()) vs1_->setValue(form_.VS1.value());
}

void ToolEditer::FocusControl(const std::string& name) {
  if (QWidget* w = control(name)) input_.Refocus(w);
}

void ToolEditer::ShowDialog() {
  if (!sized_) resize(FittedSize());
  show();
  raise();
  activateWindow();
}

void ToolEditer::HideDialog() {
  input_.DropPendingLeave();
  hide();
}

void ToolEditer::ViewChanged() {
  // The View repaints itself on every drawing call; nothing else shows the drawing.
}

// ---- the user's input --------------------------------------------------------------------------

template <class F>
void ToolEditer::AfterLeave(F&& deliver) {
  // A click that took the focus from a box comes after that box's check, and only when the box
  // let the focus go; the widget clicked then shows the form's state again.
  if (!input_.RunPendingLeave()) {
    FormChanged();
    return;
  }
  deliver();
}

void ToolEditer::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() != QEvent::ActivationChange) return;
  if (!isActiveWindow()) {
    // The dialog's own message box opening; its closing is no activation of the dialog.
    lostToModal_ = QApplication::activeModalWidget() != nullptr;
    return;
  }
  if (std::exchange(lostToModal_, false) || !isVisible()) return;
  form_.Activated();
}

void ToolEditer::closeEvent(QCloseEvent* event) {
  // The close box is the cancel button: the form hides the dialog and shows the list window.
  event->ignore();
  input_.DropPendingLeave();
  form_.CloseBox();
}

void ToolEditer::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      event->accept();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

void ToolEditer::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (sized_) return;
  sized_ = true;
  // Only a shown window knows its frame, which must fit on the screen too.
  QTimer::singleShot(0, this, [this] { resize(FittedSize()); });
}

}  // namespace pelkano
