#include "ui/list/tool_list_view.h"

#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <algorithm>
#include <cmath>

#include "app/list_rows.h"
#include "ui/list/tool_list_model.h"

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
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setDragEnabled(true);
  setAcceptDrops(true);
  setDropIndicatorShown(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  setDefaultDropAction(Qt::MoveAction);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  header()->setStretchLastSection(false);
  header()->setSectionsMovable(false);
  header()->setSectionResizeMode(QHeaderView::Interactive);
  header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // The header's own minimum grows with its font and would push the columns past the width;
  // a heading too wide is cut with an ellipsis instead.
  header()->setMinimumSectionSize(1);
}

int ToolListView::RowNumber(int row) const {
  return model() ? model()->index(row, 0).data(ToolListModel::kRowNumberRole).toInt() : 0;
}

std::vector<int> ToolListView::SelectedRowNumbers() const {
  std::vector<int> numbers;
  if (!selectionModel()) return numbers;
  // By ranges, not selectedRows(): that one tests every column of every row.
  for (const QItemSelectionRange& range : selectionModel()->selection()) {
    for (int row = range.top(); row <= range.bottom(); ++row) numbers.push_back(RowNumber(row));
  }
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  numbers.erase(std::remove(numbers.begin(), numbers.end(), 0), numbers.end());
  return numbers;
}

int ToolListView::CurrentRowNumber() const {
  const QModelIndex current = currentIndex();
  return current.isValid() ? RowNumber(current.row()) : 0;
}

int ToolListView::SelectedRowNumber() const {
  if (!selectionModel()) return 0;
  const QModelIndex current = currentIndex();
  if (current.isValid() && selectionModel()->isRowSelected(current.row(), current.parent()))
    return RowNumber(current.row());
  const std::vector<int> numbers = SelectedRowNumbers();
  return numbers.empty() ? 0 : numbers.front();
}

int ToolListView::RowNumberAt(const QPoint& point) const {
  const QModelIndex at = indexAt(point);
  return at.isValid() ? RowNumber(at.row()) : 0;
}

QSize ToolListView::NumberCellSize() const {
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  option.text = QString::number(kWidestMagazineNumber);
  option.font.setBold(true);
  option.fontMetrics = QFontMetrics(option.font);
  option.features |= QStyleOptionViewItem::HasDisplay;
  return style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this);
}

int ToolListView::NumberColumnWidth() const { return NumberCellSize().width(); }

int ToolListView::CellWidth(const QString& text, bool bold) const {
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  option.text = text;
  option.font.setBold(bold);
  option.fontMetrics = QFontMetrics(option.font);
  option.features |= QStyleOptionViewItem::HasDisplay;
  return style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).width();
}

int ToolListView::HeadingWidth(int column) const {
  if (!model()) return 0;
  QStyleOptionHeader option;
  option.initFrom(header());
  option.section = column;
  option.text = model()->headerData(column, Qt::Horizontal).toString();
  option.fontMetrics = header()->fontMetrics();
  const QSize size =
      header()->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header());
  // The style's size leaves out the margins its text is drawn within.
  const int margin = header()->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header());
  return std::max(size.width(), option.fontMetrics.horizontalAdvance(option.text) + 2 * margin);
}

void ToolListView::SetColumnSamples(std::array<std::vector<QString>, kListColumns> samples) {
  samples_ = std::move(samples);
  SizeColumns();
}

void ToolListView::SizeColumns() {
  const int width = viewport()->width();
  if (width <= 0) return;
  std::array<int, kListColumns> need{};
  int others = 0;
  for (int c = 0; c < kListColumns; ++c) {
    int w = HeadingWidth(c);
    for (const QString& text : samples_[static_cast<size_t>(c)])
      w = std::max(w, CellWidth(text, c == 0));
    if (c == 0) w = std::max(w, NumberColumnWidth());
    need[static_cast<size_t>(c)] = w;
    if (c != kNameColumn) others += w;
  }
  for (int c = 0; c < kListColumns; ++c) {
    const int w = c == kNameColumn ? std::max(need[static_cast<size_t>(c)], width - others)
                                   : need[static_cast<size_t>(c)];
    if (header()->sectionSize(c) != w) header()->resizeSection(c, w);
  }
}

int ToolListView::RowHeight() const {
  // Every row is as high as the first; before there are rows, a number cell tells.
  if (model() && model()->rowCount() > 0) return rowHeight(model()->index(0, 0));
  return NumberCellSize().height();
}

QSize ToolListView::minimumSizeHint() const {
  QSize size = QTreeView::minimumSizeHint();
  // The columns never shrink below their texts: a horizontal scroll bar may take its height.
  size.setHeight(header()->sizeHint().height() + kMinVisibleRows * RowHeight() + 2 * frameWidth() +
                 horizontalScrollBar()->sizeHint().height());
  return size;
}

void ToolListView::resizeEvent(QResizeEvent* event) {
  // The viewport's resizes arrive here too, so a scroll bar appearing is followed as well.
  QTreeView::resizeEvent(event);
  SizeColumns();
}

void ToolListView::startDrag(Qt::DropActions supportedActions) {
  // The window's commands move or copy the rows on the drop; nothing is removed here afterwards.
  QMimeData* data = drops_.drag ? drops_.drag() : nullptr;
  if (!data) return;
  auto* drag = new QDrag(this);
  drag->setMimeData(data);
  drag->exec(supportedActions & (Qt::CopyAction | Qt::MoveAction), Qt::MoveAction);
}

bool ToolListView::AcceptDrag(QDropEvent* event) const {
  const DropKind kind = drops_.kind ? drops_.kind(event->mimeData()) : DropKind::None;
  const bool onRow = RowNumberAt(event->position().toPoint()) > 0;
  if (kind == DropKind::None || (kind != DropKind::File && !onRow)) {
    event->ignore();
    return false;
  }
  if (kind == DropKind::File) {
    event->acceptProposedAction();
    return true;
  }
  // Only this window's rows move; another program's text stays where it was dragged from.
  const bool move = kind == DropKind::Rows && !event->modifiers().testFlag(Qt::ControlModifier);
  const Qt::DropAction action = move ? Qt::MoveAction : Qt::CopyAction;
  if (event->possibleActions() & action) {
    event->setDropAction(action);
    event->accept();
  } else {
    event->acceptProposedAction();
  }
  return true;
}

void ToolListView::dragEnterEvent(QDragEnterEvent* event) {
  QTreeView::dragEnterEvent(event);
  // Entering below the last row may still move on to a row.
  if (drops_.kind && drops_.kind(event->mimeData()) != DropKind::None) {
    setState(DraggingState);
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

void ToolListView::dragMoveEvent(QDragMoveEvent* event) {
  // The base scrolls near the edges and places the drop indicator; whether the drop is taken
  // there is the window's.
  QTreeView::dragMoveEvent(event);
  AcceptDrag(event);
}

void ToolListView::dropEvent(QDropEvent* event) {
  stopAutoScroll();
  setState(NoState);
  viewport()->update();
  if (!AcceptDrag(event)) return;
  drops_.drop(event->mimeData(), RowNumberAt(event->position().toPoint()),
              event->modifiers().testFlag(Qt::ControlModifier));
}

}  // namespace pelkano
