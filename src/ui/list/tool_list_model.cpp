#include "ui/list/tool_list_model.h"

#include "app/list_rows.h"

namespace pelkano {

ToolListModel::ToolListModel(const AppState& state, QObject* parent)
    : QAbstractTableModel(parent), state_(state) {}

int ToolListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_;
}

int ToolListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kListColumns;
}

QVariant ToolListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows_ || !state_.table.IsSlot(index.row())) return {};
  const int column = index.column();
  if (role == Qt::DisplayRole) {
    const ToolRecord& r = state_.table.records[static_cast<size_t>(index.row())];
    return QString::fromStdString(CellText(r, index.row(), column, state_.kindTexts, feedOnUtf8_));
  }
  if (role == Qt::TextAlignmentRole) {
    const bool number = column == 0 || column == 2 || column == 3 || column == 6 || column == 7;
    return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
  }
  return {};
}

QVariant ToolListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // The heading as a tool tip too: a narrow column may cut it.
  if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
    return {};
  std::string text;
  switch (section) {
    case 0: text = state_.GetMsg("frmList", "Text2"); break;
    case 1: text = state_.GetMsg("frmList", "Text3"); break;
    case 2: text = state_.GetMsg("frmList", "Text4"); break;
    case 3: text = state_.GetMsg("frmList", "Text5"); break;
    case 4: text = state_.GetMsg("frmList", "Text6"); break;
    case 5: text = state_.GetMsg("frmList", "Text7"); break;
    case 6: text = state_.GetMsg("frmList", "Text8"); break;
    case 7: text = state_.GetMsg("frmList", "Text9"); break;
    case 8: text = state_.GetMsg("frmList", "Text10"); break;
    default: return {};
  }
  return QString::fromStdString(text);
}

void ToolListModel::Rebuild() {
  feedOnUtf8_ = state_.GetMsg("String", "Str31");
  // A reset, not a dataChanged over every row: the view would measure each row's rectangle for
  // that (tens of milliseconds for a full table), while a reset only lays the rows out again.
  beginResetModel();
  rows_ = state_.table.magazineMax();
  endResetModel();
}

void ToolListModel::RefreshRow(int slot) {
  if (slot < 0 || slot >= rows_) return;
  emit dataChanged(index(slot, 0), index(slot, kListColumns - 1));
}

}  // namespace pelkano
