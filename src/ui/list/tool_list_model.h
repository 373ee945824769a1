#pragma once
// The rows of the list window as a Qt model over the tool table: one row per slot, nine columns,
// texts computed when a row is painted, so a table of 32767 slots costs nothing until it is seen.
// The model shows no rows until the first Rebuild (the list stays empty until a file is read).
//
// The find box's filter is the model's own: the rows it shows are the slots that pass, in order,
// and with every slot passing a row is its slot, so an empty find box costs nothing. A view's row
// is therefore not a slot: SlotAt and RowOf map between them.

#include <QAbstractTableModel>
#include <QRgb>
#include <functional>
#include <vector>

#include "app/app_state.h"

namespace pelkano {

// The mark a drag of rows carries beside the tools text: the window it started from.
inline constexpr const char* kListRowsMimeType = "application/x-pelkano-list-rows";

class ToolListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // The 1-based row number (slot + 1) of a row, as an int.
  static constexpr int kRowNumberRole = Qt::UserRole + 1;
  static constexpr QRgb kDiffersBackground = 0xFFFFE0A0;
  // Which rows (1-based) the find box passes and which changed since the last read or save;
  // unset, every row is shown and none is marked.
  struct Rows {
    std::function<bool(int n)> shown;
    std::function<bool(int n)> modified;
    // Rows that differ in the file last compared with, shown on a background of their own.
    std::function<bool(int n)> differs;
  };

  explicit ToolListModel(const AppState& state, QObject* parent = nullptr);

  void SetRows(Rows rows) { queries_ = std::move(rows); }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  // A changed row's number is bold (the font role), a row that differs from the file compared
  // with has kDiffersBackground; the texts stay as they are.
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  Qt::DropActions supportedDropActions() const override;
  QStringList mimeTypes() const override;

  // One row per slot of the table that passes the filter, every text taken anew.
  void Rebuild();
  // The rows that pass the filter anew, after its terms changed.
  void Refilter();
  // The row of one slot, after the slot changed.
  void RefreshRow(int slot);

  // The slot shown in row; -1 for none.
  int SlotAt(int row) const;
  // The row showing slot; -1 when the filter hides it or there is no such row.
  int RowOf(int slot) const;
  // Whether some slot is hidden by the filter.
  bool filtered() const { return filtered_; }

 private:
  void Filter();

  const AppState& state_;
  Rows queries_;
  int slotCount_ = 0;  // the table's slots at the last Rebuild
  bool filtered_ = false;
  std::vector<int> shownSlots_;  // ascending; used only when filtered_
  std::string feedOnUtf8_;
};

}  // namespace pelkano
