#include "ui/list/tool_list_view.h"

#include <QHeaderView>
#include <cmath>

#include "app/list_rows.h"

namespace pelkano {

ToolListView::ToolListView(QWidget* parent) : QTreeView(parent) {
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
}

int ToolListView::SelectedRowNumber() const {
  if (!selectionModel()) return 0;
  const QModelIndexList rows = selectionModel()->selectedRows();
  return rows.isEmpty() ? 0 : rows.first().row() + 1;
}

void ToolListView::ApplyColumnFractions() {
  const int width = viewport()->width();
  if (width <= 0) return;
  for (int c = 0; c < kListColumns; ++c)
    header()->resizeSection(
        c, static_cast<int>(std::lround(width * kListColumnFractions[static_cast<size_t>(c)])));
}

void ToolListView::resizeEvent(QResizeEvent* event) {
  // The viewport's resizes arrive here too, so a scroll bar appearing is followed as well.
  QTreeView::resizeEvent(event);
  ApplyColumnFractions();
}

}  // namespace pelkano
