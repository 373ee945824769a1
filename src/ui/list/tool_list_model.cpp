#include "ui/list/tool_list_model.h"

#include <QColor>
#include <QFont>
#include <algorithm>

#include "app/list_rows.h"
#include "app/platform.h"

namespace pelkano {

ToolListModel::ToolListModel(const AppState& state, QObject* parent)
    : QAbstractTableModel(parent), state_(state) {}

int ToolListModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  return filtered_ ? static_cast<int>(shownSlots_.size()) : slotCount_;
}

int ToolListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kListColumns;
}

int ToolListModel::SlotAt(int row) const {
  if (row < 0 || row >= rowCount()) return -1;
  return filtered_ ? shownSlots_[static_cast<size_t>(row)] : row;
}

int ToolListModel::RowOf(int slot) const {
  if (slot < 0 || slot >= slotCount_) return -1;
  if (!filtered_) return slot;
  const auto it = std::lower_bound(shownSlots_.begin(), shownSlots_.end(), slot);
  return it != shownSlots_.end() && *it == slot ? static_cast<int>(it - shownSlots_.begin()) : -1;
}

QVariant ToolListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int slot = SlotAt(index.row());
  if (slot < 0 || !state_.table.IsSlot(slot)) return {};
  const int column = index.column();
  if (role == Qt::DisplayRole) {
    const ToolRecord& r = state_.table.records[static_cast<size_t>(slot)];
    return QString::fromStdString(CellText(r, slot, column, state_.kindTexts, feedOnUtf8_));
  }
  if (role == Qt::TextAlignmentRole) {
    const bool number = column == 0 || column == 2 || column == 3 || column == 6 || column == 7;
    return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
  }
  if (role == kRowNumberRole) return slot + 1;
  if (role == Qt::BackgroundRole && queries_.differs && queries_.differs(slot + 1))
    return QColor::fromRgba(kDiffersBackground);
  if (role == Qt::FontRole && column == 0 && queries_.modified && queries_.modified(slot + 1)) {
    // Only the weight: the delegate takes every other property from the view's font.
    QFont bold;
    bold.setBold(true);
    return bold;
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

Qt::ItemFlags ToolListModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  if (index.isValid()) f |= Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
  return f;
}

Qt::DropActions ToolListModel::supportedDropActions() const {
  return Qt::CopyAction | Qt::MoveAction;
}

QStringList ToolListModel::mimeTypes() const {
  return {kListRowsMimeType, kToolsMimeType, "text/plain", "text/uri-list"};
}

void ToolListModel::Filter() {
  filtered_ = false;
  shownSlots_.clear();
  if (!queries_.shown) return;
  int slot = 0;
  while (slot < slotCount_ && queries_.shown(slot + 1)) ++slot;
  if (slot == slotCount_) return;  // every row passes: a row is its slot
  filtered_ = true;
  shownSlots_.reserve(static_cast<size_t>(slotCount_));
  for (int s = 0; s < slot; ++s) shownSlots_.push_back(s);
  for (; slot < slotCount_; ++slot)
    if (queries_.shown(slot + 1)) shownSlots_.push_back(slot);
}

void ToolListModel::Rebuild() {
  feedOnUtf8_ = state_.GetMsg("String", "Str31");
  // A reset, not a dataChanged over every row: the view would measure each row's rectangle for
  // that (tens of milliseconds for a full table), while a reset only lays the rows out again.
  beginResetModel();
  slotCount_ = state_.table.magazineMax();
  Filter();
  endResetModel();
}

void ToolListModel::Refilter() {
  // The rows come and go in any number: a reset again, for the same reason.
  beginResetModel();
  Filter();
  endResetModel();
}

void ToolListModel::RefreshRow(int slot) {
  const int row = RowOf(slot);
  if (row < 0) return;
  emit dataChanged(index(row, 0), index(row, kListColumns - 1));
}

}  // namespace pelkano
