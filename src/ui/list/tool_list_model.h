#pragma once
// The rows of the list window as a Qt model over the tool table: one row per slot, nine columns,
// texts computed when a row is painted, so a table of 32767 slots costs nothing until it is seen.
// The model shows no rows until the first Rebuild (the list stays empty until a file is read).

#include <QAbstractTableModel>

#include "app/app_state.h"

namespace pelkano {

class ToolListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit ToolListModel(const AppState& state, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // One row per slot of the table, every text taken anew.
  void Rebuild();
  // The row of one slot, after the slot changed.
  void RefreshRow(int slot);

 private:
  const AppState& state_;
  int rows_ = 0;
  std::string feedOnUtf8_;
};

}  // namespace pelkano
