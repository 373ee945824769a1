#include "ui/editor/tool_editer.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "editor/feed_form.h"
#include "ui/form_mirror.h"
#include "ui/view/view.h"

namespace pelkano {

namespace {

// The design's client area, 12210 × 8340 twips at 15 twips a pixel.
constexpr QSize kDesignSize(814, 556);
constexpr double kHolderFlagScale = 9.75 / 11;  // the design's flags beside its 11-point boxes
constexpr int kViewMinimum = 240;
constexpr int kViewBelow = 8;        // the content's margin under the drawing
constexpr double kTitleScale = 1.2;  // the section titles, about 11 points over 9

}  // namespace

ToolEditer::ToolEditer(ToolEditerForm& form, const AppState& state, QWidget* parent)
    : QDialog(parent, Qt::Window), form_(form), state_(state), widgets_(form, *this, false) {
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

void ToolEditer::BuildControls() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  // Large fonts on a small screen scroll rather than cut a control.
  scroll_ = new QScrollArea(this);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  outer->addWidget(scroll_);
  content_ = new QWidget(scroll_);
  scroll_->setWidget(content_);
  content_->installEventFilter(this);
  scroll_->viewport()->installEventFilter(this);
  auto* grid = new QGridLayout(content_);

  // Top row: the magazine number over the fields, the tool name over the drawing.
  auto* magRow = new QHBoxLayout;
  magRow->addWidget(New("Label20"));
  magRow->addWidget(New("MagNo"));
  magRow->addStretch(1);
  grid->addLayout(magRow, 0, 0);
  auto* nameRow = new QHBoxLayout;
  nameRow->addStretch(1);
  nameRow->addWidget(New("Label3"));
  nameRow->addWidget(New("ToolName"));
  grid->addLayout(nameRow, 0, 1);
  New("keepLD")->hide();

  // The fields stand as close as the design has them; the sections keep a small gap.
  constexpr int kRowGap = 2;
  constexpr int kSectionGap = 8;
  auto* left = new QVBoxLayout;
  left_ = left;
  left->setSpacing(kRowGap);
  grid->addLayout(left, 1, 0);

  auto* kindRow = new QHBoxLayout;
  kindRow->addWidget(New("Label2"));
  kindRow->addWidget(New("Tool"), 1);
  left->addLayout(kindRow);

  auto* params = new QGridLayout;
  params->setVerticalSpacing(kRowGap);
  static constexpr int kParaLabels[kParaCount] = {4, 5, 6, 7, 8, 9, 10, 15};
  for (int i = 0; i < kParaCount; ++i) {
    params->addWidget(New("Label" + std::to_string(kParaLabels[i])), i, 0);
    params->addWidget(New(IndexedName("Para", i)), i, 1);
  }
  params->setColumnStretch(0, 1);
  left->addLayout(params);
  left->addSpacing(kSectionGap);

  auto* lengthTitle = new QHBoxLayout;
  lengthTitle->addWidget(New("Label24"));
  lengthTitle->addWidget(New("LenDef"), 1);
  left->addLayout(lengthTitle);
  auto* length = new QGridLayout;
  length->setVerticalSpacing(kRowGap);
  const std::pair<int, const char*> lengthRows[3][2] = {
      {{26, "ShD"}, {16, "Length"}}, {{27, "ShN"}, {25, "ShT"}}, {{11, "ShNb"}, {12, "ShTb"}}};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 2; ++c) {
      const auto& [label, box] = lengthRows[r][c];
      length->addWidget(New("Label" + std::to_string(label)), r, 2 * c,
                        Qt::AlignRight | Qt::AlignVCenter);
      length->addWidget(New(box), r, 2 * c + 1);
    }
  }
  length->setColumnStretch(0, 1);
  length->setColumnStretch(2, 1);
  left->addLayout(length);
  left->addSpacing(kSectionGap);

  auto* holderTitle = new QHBoxLayout;
  holderTitle->addWidget(New("Label1"));
  holderTitle->addWidget(New("Arbor"), 1);
  left->addLayout(holderTitle);
  auto* holder = new QGridLayout;
  holder->setVerticalSpacing(kRowGap);
  holder->addWidget(New("Label18"), 0, 2, Qt::AlignHCenter);
  holder->addWidget(New("Label17"), 0, 3, Qt::AlignHCenter);
  for (int j = 0; j < kHolderRows; ++j) {
    holder->addWidget(New(IndexedName("ArbLab", j)), j + 1, 0);
    QWidget* flag = New(IndexedName("ArbFlgB", j));
    // The rows keep their places while the flag buttons come and go with the holder kind.
    QSizePolicy keep = flag->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    flag->setSizePolicy(keep);
    holder->addWidget(flag, j + 1, 1);
    holder->addWidget(New(IndexedName("ArbD", j)), j + 1, 2);
    holder->addWidget(New(IndexedName("ArbH", j)), j + 1, 3);
  }
  vs1_ = New<QScrollBar>("VS1");
  holder->addWidget(vs1_, 1, 4, kHolderRows, 1);
  holder->setColumnStretch(0, 1);
  left->addLayout(holder);
  left->addSpacing(kSectionGap);

  auto* command = new QGridLayout;
  command->setVerticalSpacing(kRowGap);
  command->addWidget(New("Label21"), 0, 0);
  command->addWidget(New("Check1"), 0, 1, 1, 2);
  command->addWidget(New("Label23"), 1, 0, 1, 2, Qt::AlignRight | Qt::AlignVCenter);
  command->addWidget(New("Shift"), 1, 2);
  command->addWidget(New("Label22"), 2, 0);
  command->addWidget(New("Check2"), 2, 1);
  command->addWidget(New("Pen"), 2, 2);
  QWidget* drawArbLab = New("drawArbLab");
  QSizePolicy keepLabel = drawArbLab->sizePolicy();
  keepLabel.setRetainSizeWhenHidden(true);
  drawArbLab->setSizePolicy(keepLabel);
  command->addWidget(drawArbLab, 3, 0, 1, 3);
  command->setColumnStretch(0, 1);
  left->addLayout(command);

  left->addStretch(1);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(New("Command2"));
  bottom->addWidget(New("Command1"));
  bottom->addStretch(1);
  left->addLayout(bottom);

  // The drawing takes every growth of the window.
  auto* middle = new QVBoxLayout;
  view_ = new View(content_);
  view_->setObjectName("View");
  view_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  view_->setMinimumSize(kViewMinimum, kViewMinimum);
  middle->addWidget(view_, 1);
  // Held low by a small screen, the drawing stays at the top under the name.
  middle->addStretch(0);
  auto* comment = New<QLabel>("txtT_ThrowComment");
  comment->setWordWrap(true);
  middle->addWidget(comment);
  grid->addLayout(middle, 1, 1);

  auto* right = new QVBoxLayout;
  right_ = right;
  right->addStretch(1);
  right->addWidget(New("NewB"));
  right->addWidget(New("keepB"));
  right->addStretch(3);
  right->addWidget(New("OKB"));
  right->addWidget(New("CanB"));
  right->addStretch(1);
  right->addWidget(New("Label19"));
  right->addWidget(New("ViewScale"));
  right->addWidget(New("Dimensions"));
  grid->addLayout(right, 1, 2);

  grid->setColumnStretch(1, 1);
  grid->setRowStretch(1, 1);

  // The scroll bar takes no focus and is left out.
  widgets_.SetTabOrder(ToolEditerForm::TabOrder());
  view_->setFocusPolicy(Qt::NoFocus);
  view_->setZoomable(true);
}

void ToolEditer::ApplyFonts() {
  // Every box, list, check box and label in the boxes' size; the buttons in their own.
  const QFont base = SizedFont(font(), state_.textBoxFontSize);
  QFont button = SizedFont(font(), state_.buttonFontSize);
  // Dimension texts are set at 0.8 of their height: the view's own font size.
  form_.SetDimensionTextHeight(QFontInfo(view_->font()).pixelSize() / 0.8);
  button.setBold(state_.buttonFontBold);
  QFont title = base;
  title.setBold(true);
  // The field labels' titles are larger; the T-T comment keeps the labels' size.
  title.setPointSizeF(base.pointSizeF() * kTitleScale);
  QFont bold = base;
  bold.setBold(true);
  for (const auto& [c, w] : widgets_.widgets()) {
    if (c->kind() == ControlKind::Button) {
      w->setFont(button);
    } else if (const LabelControl* label = c->as<LabelControl>(); label && label->bold) {
      w->setFont(label == &form_.txtT_ThrowComment ? bold : title);
    } else {
      w->setFont(base);
    }
  }
  // The stage type buttons are captions of their rows rather than commands.
  QFont flag = base;
  flag.setPointSizeF(base.pointSizeF() * kHolderFlagScale);
  for (const ButtonControl& b : form_.ArbFlgB) control(b.state.name)->setFont(flag);
  // Numeric boxes take ten digits of their own font; the name box its twenty characters.
  for (const auto& [c, w] : widgets_.widgets()) {
    if (c->kind() != ControlKind::Text) continue;
    const QFontMetrics m(w->font());
    const int frame = 2 * w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w) + 8;
    const int chars = c->as<TextControl>() == &form_.ToolName ? 22 : 9;
    w->setFixedWidth(m.horizontalAdvance(QString(chars, '0')) + frame);
  }
  nameWidth_ = control(form_.ToolName.state.name)->width();
  // The drawing keeps at least half the width: as wide as the fields and buttons together.
  const int others = left_->minimumSize().width() + right_->minimumSize().width() +
                     2 * static_cast<QGridLayout*>(content_->layout())->horizontalSpacing();
  view_->setMinimumWidth(std::max(kViewMinimum, others));
}

bool ToolEditer::eventFilter(QObject* watched, QEvent* event) {
  if (watched == content_ && event->type() == QEvent::Resize) {
    // The other columns as laid out, margins and gaps included: the drawing is never narrower.
    const int others = content_->width() - view_->width();
    const int wanted = std::max(kViewMinimum, others);
    if (view_->minimumWidth() < wanted) view_->setMinimumWidth(wanted);
  }
  if (watched == scroll_->viewport() && event->type() == QEvent::Resize) {
    // On a screen lower than the fields the drawing stays within the visible part, its tip
    // included, while the fields scroll.
    const int top = view_->mapTo(content_, QPoint(0, 0)).y();
    const int high = std::max(kViewMinimum, scroll_->viewport()->height() - top - kViewBelow);
    if (view_->maximumHeight() != high) view_->setMaximumHeight(high);
  }
  return QDialog::eventFilter(watched, event);
}

void ToolEditer::FitNameBox() {
  // The batch arbor's title is wider than a name; the box grows for it while it shows it.
  auto* box = static_cast<QLineEdit*>(control(form_.ToolName.state.name));
  int width = nameWidth_;
  if (form_.ToolName.readOnly) {
    const int frame = 2 * box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box) + 8;
    width = std::max(width, box->fontMetrics().horizontalAdvance(box->text()) + frame);
  }
  if (box->width() != width) box->setFixedWidth(width);
}

void ToolEditer::WireInput() {
  widgets_.Wire([this] { FormChanged(); });
  connect(view_, &View::drawableSizeChanged, this, [this] {
    form_.RedrawTool(RedrawTarget::Editor);
    FormChanged();
  });
  connect(view_, &View::wheelTurned, this,
          [this](QPointF at, double notches) { form_.ViewWheel(at.x(), at.y(), notches); });
  connect(view_, &View::dragged, this, [this](double dx, double dy) { form_.ViewDrag(dx, dy); });
  connect(view_, &View::doubleClicked, this, [this] { form_.ViewFit(); });
  // The drawing's right-click menu holds the form's items, shown as the form has them.
  const ButtonControl& printTool = form_.mnuPrintTool;
  auto* print = new QAction(this);
  print->setObjectName(QString::fromStdString(printTool.state.name));
  connect(print, &QAction::triggered, this,
          [this, &printTool] { form_.UserClick(printTool.state.name); });
  viewMenu_ = new QMenu(this);
  viewMenu_->setObjectName("ViewMenu");
  viewMenu_->addAction(print);
  view_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(view_, &QWidget::customContextMenuRequested, this,
          [this, print, &printTool](const QPoint& at) {
            print->setText(QString::fromStdString(printTool.state.caption));
            print->setEnabled(printTool.state.enabled);
            viewMenu_->popup(view_->mapToGlobal(at));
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

QWidget* ToolEditer::control(const std::string& name) const { return widgets_.Widget(name); }

// ---- the form ----------------------------------------------------------------------------------

void ToolEditer::FormChanged() { Mirror(); }

void ToolEditer::Mirror() {
  const QString title = Q(form_.window.caption);
  if (windowTitle() != title) setWindowTitle(title);
  widgets_.Mirror();
  // A stage the file will not keep shows grey, as the feed dialog's lost entries; the tool tip,
  // mirrored with the state, says why.
  const QColor grey = ColourOf(kUnwrittenGrey);
  const QColor ink = QApplication::palette().color(QPalette::Text);
  for (size_t j = 0; j < form_.stageLost.size(); ++j) {
    for (const TextControl* box : {&form_.ArbD[j], &form_.ArbH[j]}) {
      QWidget* w = control(box->state.name);
      const QColor wanted = form_.stageLost[j] ? grey : ink;
      if (w->palette().color(QPalette::Active, QPalette::Text) == wanted) continue;
      QPalette p = w->palette();
      p.setColor(QPalette::Active, QPalette::Text, wanted);
      p.setColor(QPalette::Inactive, QPalette::Text, wanted);
      w->setPalette(p);
    }
  }
  FitNameBox();
}

void ToolEditer::FollowFocus(const std::string& name) {
  if (QWidget* w = control(name)) {
    widgets_.input().Refocus(w, false);
  } else {
    widgets_.input().Refocus(nullptr);
  }
}

void ToolEditer::FocusControl(const std::string& name) {
  if (name.empty()) {
    widgets_.input().Refocus(nullptr);
  } else if (QWidget* w = control(name)) {
    widgets_.input().Refocus(w);
  }
}

void ToolEditer::ShowDialog() {
  if (!sized_) resize(FittedSize());
  show();
  raise();
  activateWindow();
}

void ToolEditer::HideDialog() {
  widgets_.input().DropPendingLeave();
  hide();
}

void ToolEditer::ViewChanged() {
  // The View repaints itself on every drawing call; a zoom only replays its list.
  view_->setZoom(form_.viewZoom());
}

// ---- the user's input --------------------------------------------------------------------------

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
  widgets_.input().DropPendingLeave();
  form_.CloseBox();
}

void ToolEditer::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      // The cancel button, which runs no box's check.
      event->accept();
      widgets_.input().DropPendingLeave();
      form_.CloseBox();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter: event->accept(); return;  // never a store
    default: QDialog::keyPressEvent(event);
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
