#pragma once
// The list view of the list window: a report-style list with one uniform row height (so that a
// full refresh of 32767 rows stays cheap) whose columns keep their share of the width when the
// window is resized. Rows are selected as a desktop list selects them (Shift and Ctrl clicks,
// Shift and arrows) and dragged out or dropped on as its window decides (SetDrops). Rows are
// named by their 1-based row numbers (ToolListModel::kRowNumberRole), which the find box's filter
// keeps apart from the view's rows.

#include <QHeaderView>
#include <QTreeView>
#include <array>
#include <functional>
#include <vector>

#include "app/list_rows.h"

class QMimeData;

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

  // What a drop's data is to the window: this window's rows, moved (Ctrl: copied) onto a row;
  // tools from elsewhere, copied onto a row; a tool file, read wherever it is dropped.
  enum class DropKind { None, Rows, Tools, File };
  // What the window does with drags; row is a 1-based row number, 0 below the last row.
  struct Drops {
    // The data a drag of the selected rows carries; null: no drag.
    std::function<QMimeData*()> drag;
    std::function<DropKind(const QMimeData* data)> kind;
    // The drop; copy when Ctrl is held.
    std::function<void(const QMimeData* data, int row, bool copy)> drop;
  };

  explicit ToolListView(QWidget* parent = nullptr);

  void SetDrops(Drops drops) { drops_ = std::move(drops); }

  // The row the details use: the current row when it is selected, else the first selected; 0
  // when none is selected.
  int SelectedRowNumber() const;
  // Every selected row, ascending.
  std::vector<int> SelectedRowNumbers() const;
  // The current row, selected or not; 0 for none.
  int CurrentRowNumber() const;
  // The row number at a point of the viewport; 0 below the last row.
  int RowNumberAt(const QPoint& point) const;

  // Sizes every column to its heading and the widest of its samples (ColumnSamples); the name
  // column takes the rest of the visible width. What does not fit scrolls; nothing is cut.
  void SizeColumns();
  void SetColumnSamples(std::array<std::vector<QString>, kListColumns> samples);
  // The width of a cell showing the widest magazine number at the list's font, in bold as a
  // changed row shows it.
  int NumberColumnWidth() const;

  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void startDrag(Qt::DropActions supportedActions) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  QSize NumberCellSize() const;
  // The width a cell of the view's font needs for text, bold for a changed row's number.
  int CellWidth(const QString& text, bool bold) const;
  // The width the heading of column needs, all of its text shown.
  int HeadingWidth(int column) const;
  int RowHeight() const;
  int RowNumber(int row) const;
  // Accepts event with the action it asks for when the window takes its data there.
  bool AcceptDrag(QDropEvent* event) const;

  Drops drops_;
  std::array<std::vector<QString>, kListColumns> samples_;
};

}  // namespace pelkano
