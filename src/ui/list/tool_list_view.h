#pragma once
// The list view of the list window: a report-style list with one uniform row height (so that a
// full refresh of 32767 rows stays cheap) whose columns keep their share of the width when the
// window is resized.

#include <QHeaderView>
#include <QTreeView>

namespace pelkano {

// The column headings, each cut with an ellipsis when its column is too narrow for it.
class ToolListHeader : public QHeaderView {
  Q_OBJECT

 public:
  explicit ToolListHeader(QWidget* parent = nullptr);

  // The heading as painted at the section's present width.
  QString ShownText(int section) const;

 protected:
  void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override;
};

class ToolListView : public QTreeView {
  Q_OBJECT

 public:
  // The list is never shorter than this many rows.
  static constexpr int kMinVisibleRows = 8;

  explicit ToolListView(QWidget* parent = nullptr);

  // The 1-based number of the selected row, 0 when none is selected.
  int SelectedRowNumber() const;

  // Sets every column to its share of the visible width; the first is never narrower than the
  // widest magazine number.
  void ApplyColumnFractions();
  // The width of a cell showing the widest magazine number at the list's font.
  int NumberColumnWidth() const;

  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QSize NumberCellSize() const;
  int RowHeight() const;
};

}  // namespace pelkano
