#include "ui/dialogs/tool_fset.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>

#include "ui/form_mirror.h"

namespace pelkano {

namespace {

// A box is two grid columns wide; a volume box starts one column later than its F box, half a
// box to the right, as the design staggers them.
constexpr int kFirstBoxColumn = 1;
constexpr int kHalfColumns = 2 * kFeedBoxes;

}  // namespace

ToolFSet::ToolFSet(ToolFSetForm& form, const AppState& state, QWidget* editor)
    : SideWindow(form, state, editor), feed_(form) {
  setObjectName("ToolFSet");
  auto* grid = new QGridLayout(this);
  // The dialog takes the size its fonts need and no other.
  grid->setSizeConstraint(QLayout::SetFixedSize);
  grid->setHorizontalSpacing(2);
  grid->setVerticalSpacing(3);

  // A box shows six digits, as narrow as the design's; a longer value scrolls inside it.
  QLineEdit probe;
  const int frame =
      2 * probe.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &probe) + 6;
  const int box = QFontMetrics(probe.font()).horizontalAdvance(QString(6, '0')) + frame;
  for (int c = 0; c < kHalfColumns; ++c) grid->setColumnMinimumWidth(kFirstBoxColumn + c, box / 2);

  int row = 0;
  for (int k = 0; k < kFeedAreas; ++k) {
    FeedArea& a = feed_.area[static_cast<size_t>(k)];
    if (k > 0) grid->setRowMinimumHeight(row++, 6);
    grid->addWidget(NewLabel(feed_.Label[1 + static_cast<size_t>(k)]), row, 0);
    auto* check = new QCheckBox(this);
    Register(a.Check1.state.name, check);
    checks_[static_cast<size_t>(k)] = check;
    grid->addWidget(check, row, kFirstBoxColumn, 1, kHalfColumns / 2);
    ++row;

    grid->addWidget(NewLabel(feed_.Label[5 + 2 * static_cast<size_t>(k)]), row, 0,
                    Qt::AlignRight | Qt::AlignVCenter);
    for (int j = 0; j < kFeedBoxes; ++j) {
      QLineEdit* w = NewBox(a.F[static_cast<size_t>(j)]);
      w->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
      w->setMinimumWidth(box);
      grid->addWidget(w, row, kFirstBoxColumn + 2 * j, 1, 2);
    }
    ++row;
    grid->addWidget(NewLabel(feed_.Label[6 + 2 * static_cast<size_t>(k)]), row, 0,
                    Qt::AlignRight | Qt::AlignVCenter);
    for (int j = 0; j < kVolumeBoxes; ++j) {
      QLineEdit* w = NewBox(a.V[static_cast<size_t>(j)]);
      w->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
      w->setMinimumWidth(box);
      grid->addWidget(w, row, kFirstBoxColumn + 1 + 2 * j, 1, 2);
    }
    ++row;
    auto* bar = new QScrollBar(Qt::Horizontal, this);
    Register(a.HSc.state.name, bar);
    bars_[static_cast<size_t>(k)] = bar;
    grid->addWidget(bar, row, kFirstBoxColumn, 1, kHalfColumns);
    ++row;
  }
  grid->setRowMinimumHeight(row++, 6);
  canB_ = NewButton(feed_.CanB);
  grid->addWidget(canB_, row, kFirstBoxColumn + kHalfColumns - 6, 1, 6);

  WireBoxes();
  for (int k = 0; k < kFeedAreas; ++k) {
    const std::string check = feed_.area[static_cast<size_t>(k)].Check1.state.name;
    connect(checks_[static_cast<size_t>(k)], &QCheckBox::clicked, this,
            [this, check] { AfterLeave([&] { feed_.UserClick(check); }); });
    const std::string bar = feed_.area[static_cast<size_t>(k)].HSc.state.name;
    connect(bars_[static_cast<size_t>(k)], &QScrollBar::valueChanged, this,
            [this, bar](int value) { feed_.UserScroll(bar, value); });
  }
  connect(canB_, &QPushButton::clicked, this,
          [this] { AfterLeave([&] { feed_.UserClick(feed_.CanB.state.name); }); });
  SetTabOrder(feed_.TabOrder());
  ToolFSet::Mirror();  // the base is complete; this class's own mirror is meant
}

void ToolFSet::Mirror() {
  const QString title = Q(feed_.window.caption);
  if (windowTitle() != title) setWindowTitle(title);
  MirrorBoxesAndLabels();
  const QColor grey = ColourOf(kUnwrittenGrey);
  const QColor ink = QApplication::palette().color(QPalette::Text);
  for (int k = 0; k < kFeedAreas; ++k) {
    const FeedArea& a = feed_.area[static_cast<size_t>(k)];
    // What the file would lose shows grey; the tool tip, mirrored with the state, says why.
    auto mark = [&](const TextControl& box, bool unwritten) {
      QWidget* w = control(box.state.name);
      const QColor wanted = unwritten ? grey : ink;
      if (w->palette().color(QPalette::Active, QPalette::Text) == wanted) return;
      QPalette p = w->palette();
      p.setColor(QPalette::Active, QPalette::Text, wanted);
      p.setColor(QPalette::Inactive, QPalette::Text, wanted);
      w->setPalette(p);
    };
    for (size_t j = 0; j < a.F.size(); ++j) mark(a.F[j], a.fUnwritten[j]);
    for (size_t j = 0; j < a.V.size(); ++j) mark(a.V[j], a.vUnwritten[j]);

    QCheckBox* check = checks_[static_cast<size_t>(k)];
    MirrorState(check, a.Check1.state);
    const QString caption = Q(a.Check1.state.caption);
    if (check->text() != caption) check->setText(caption);
    if (check->isChecked() != a.Check1.checked()) {
      const QSignalBlocker blocker(check);
      check->setChecked(a.Check1.checked());
    }

    QScrollBar* bar = bars_[static_cast<size_t>(k)];
    MirrorState(bar, a.HSc.state);
    const QSignalBlocker blocker(bar);
    if (bar->maximum() != a.HSc.maximum()) bar->setRange(0, a.HSc.maximum());
    if (bar->value() != a.HSc.value()) bar->setValue(a.HSc.value());
  }
  MirrorButton(canB_, feed_.CanB);
}

void ToolFSet::UserEdit(const std::string& name, std::string text) {
  feed_.UserEdit(name, std::move(text));
}

bool ToolFSet::Leave(const std::string& name) {
  return feed_.Leave(name);
}

}  // namespace pelkano
