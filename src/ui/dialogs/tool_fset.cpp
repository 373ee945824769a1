#include "ui/dialogs/tool_fset.h"

#include <QApplication>
#include <QGridLayout>
#include <QLineEdit>
#include <QScrollBar>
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
  auto* grid = new QGridLayout(ScrolledContent());
  grid->setHorizontalSpacing(2);
  grid->setVerticalSpacing(3);

  // A box shows six digits, as narrow as the design's; a longer value scrolls inside it.
  QLineEdit probe;
  probe.setFont(BoxFont());
  const int frame =
      2 * probe.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &probe) + 6;
  const int box = QFontMetrics(probe.font()).horizontalAdvance(QString(6, '0')) + frame;
  for (int c = 0; c < kHalfColumns; ++c) grid->setColumnMinimumWidth(kFirstBoxColumn + c, box / 2);

  int row = 0;
  for (int k = 0; k < kFeedAreas; ++k) {
    FeedArea& a = feed_.area[static_cast<size_t>(k)];
    if (k > 0) grid->setRowMinimumHeight(row++, 6);
    QWidget* title = New("Label" + std::to_string(1 + k));
    // Apart from the switch beside it, as a check box stands from its caption.
    title->setContentsMargins(0, 0, style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing), 0);
    grid->addWidget(title, row, 0);
    grid->addWidget(New(a.Check1.state.name), row, kFirstBoxColumn, 1, kHalfColumns / 2);
    ++row;

    // The entry numbers, so that a scrolled row says which entries it shows.
    for (int j = 0; j < kFeedBoxes; ++j) {
      grid->addWidget(New(a.N[static_cast<size_t>(j)].state.name), row, kFirstBoxColumn + 2 * j, 1,
                      2, Qt::AlignHCenter | Qt::AlignBottom);
    }
    ++row;
    grid->addWidget(New("Label" + std::to_string(5 + 2 * k)), row, 0,
                    Qt::AlignRight | Qt::AlignVCenter);
    for (int j = 0; j < kFeedBoxes; ++j) {
      QWidget* w = New(a.F[static_cast<size_t>(j)].state.name);
      w->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
      w->setMinimumWidth(box);
      grid->addWidget(w, row, kFirstBoxColumn + 2 * j, 1, 2);
    }
    ++row;
    grid->addWidget(New("Label" + std::to_string(6 + 2 * k)), row, 0,
                    Qt::AlignRight | Qt::AlignVCenter);
    for (int j = 0; j < kVolumeBoxes; ++j) {
      QWidget* w = New(a.V[static_cast<size_t>(j)].state.name);
      w->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
      w->setMinimumWidth(box);
      grid->addWidget(w, row, kFirstBoxColumn + 1 + 2 * j, 1, 2);
    }
    ++row;
    auto* bar = new QScrollBar(Qt::Horizontal, grid->parentWidget());
    Adopt(a.HSc.state.name, bar);
    grid->addWidget(bar, row, kFirstBoxColumn, 1, kHalfColumns);
    ++row;
  }
  grid->setRowMinimumHeight(row++, 6);
  grid->addWidget(New(feed_.CanB.state.name), row, kFirstBoxColumn + kHalfColumns - 6, 1, 6);

  Wire();
  SetTabOrder(feed_.TabOrder());
  ToolFSet::Mirror();  // the base is complete; this class's own mirror is meant
}

void ToolFSet::Mirror() {
  SideWindow::Mirror();
  const QColor grey = ColourOf(kUnwrittenGrey);
  const QColor ink = QApplication::palette().color(QPalette::Text);
  for (const FeedArea& a : feed_.area) {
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
  }
}

}  // namespace pelkano
