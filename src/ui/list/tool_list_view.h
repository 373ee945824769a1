#pragma once
// The list view of the list window: a report-style list with one uniform row height (so that a
// full refresh of 32767 rows stays cheap) whose columns keep their share of the width when the
// window is resized.

#include <QTreeView>

namespace pelkano {

class ToolListView : public QTreeView {
  Q_OBJECT

 public:
  explicit ToolListView(QWidget* parent = nullptr);

  // The 1-based number of the selected row, 0 when none is selected.
  int SelectedRowNumber() const;

  // Sets every column to its share of the visible width.
  void ApplyColumnFractions();

 protected:
  void resizeEvent(QResizeEvent* event) override;
};

}  // namespace pelkano
