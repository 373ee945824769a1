#include "ui/list/tool_list_view.h"

#include <QStyleOptionHeader>
#include <algorithm>
#include <cmath>

#include "app/list_rows.h"

namespace pelkano {

namespace {

// The largest slot count a table holds.
constexpr int kWidestMagazineNumber = 32767;

}  // namespace

ToolListHeader::ToolListHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

QString ToolListHeader::ShownText(int section) const {
  const QString text = model() ? model()->headerData(section, orientation()).toString() : QString();
  const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
  return fontMetrics().elidedText(text, Qt::ElideRight, sectionSize(section) - 2 * margin);
}

void ToolListHeader::initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const {
  // The style of Qt 6.4 clips a heading that does not fit without marking the cut.
  QHeaderView::initStyleOptionForIndex(option, logicalIndex);
  option->text = ShownText(logicalIndex);
}

ToolListView::ToolListView(QWidget* parent) : QTreeView(parent) {
  setHeader(new ToolListHeader(this));
  // Without uniform heights every dataChanged measures each row: seconds for a full table.
  setUniformRowHeights(true);
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setAllColumnsShowFocus(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  header()->setStretchLastSection(false);
  header()->setSectionsMovable(false);
  header()->setSectionResizeMode(QHeaderView::Interactive);
  header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // The header's own minimum grows with its font and would push the columns past the width;
  // a heading too wide is cut with an ellipsis instead.
  header()->setMinimumSectionSize(1);
}

int ToolListView::SelectedRowNumber() const {
  if (!selectionModel()) return 0;
  const QModelIndexList rows = selectionModel()->selectedRows();
  return rows.isEmpty() ? 0 : rows.first().row() + 1;
}

QSize ToolListView::NumberCellSize() const {
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  option.text = QString::number(kWidestMagazineNumber);
  option.features |= QStyleOptionViewItem::HasDisplay;
  return style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this);
}

int ToolListView::NumberColumnWidth() const { return NumberCellSize().width(); }

void ToolListView::ApplyColumnFractions() {
  const int width = viewport()->width();
  if (width <= 0) return;
  const double first = kListColumnFractions[0] * width;
  const int numberWidth = std::max(static_cast<int>(std::lround(first)), NumberColumnWidth());
  // A widened first column takes its extra from the others in their proportions.
  const double scale = std::max(0.0, (width - numberWidth) / (width - first));
  header()->resizeSection(0, numberWidth);
  for (int c = 1; c < kListColumns; ++c)
    header()->resizeSection(c, static_cast<int>(std::lround(
                                   width * kListColumnFractions[static_cast<size_t>(c)] * scale)));
}

int ToolListView::RowHeight() const {
  // Every row is as high as the first; before there are rows, a number cell tells.
  if (model() && model()->rowCount() > 0) return rowHeight(model()->index(0, 0));
  return NumberCellSize().height();
}

QSize ToolListView::minimumSizeHint() const {
  QSize size = QTreeView::minimumSizeHint();
  size.setHeight(header()->sizeHint().height() + kMinVisibleRows * RowHeight() + 2 * frameWidth());
  return size;
}

void ToolListView::resizeEvent(QResizeEvent* event) {
  // The viewport's resizes arrive here too, so a scroll bar appearing is followed as well.
  QTreeView::resizeEvent(event);
  ApplyColumnFractions();
}

}  // namespace pelkano
