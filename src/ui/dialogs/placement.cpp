#include "ui/dialogs/placement.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace pelkano {

namespace {

int64_t Area(const QRect& r) {
  return r.isEmpty() ? 0 : static_cast<int64_t>(r.width()) * r.height();
}

// The corner moved so that the dialog lies inside room, its top left kept when it is larger.
QPoint Inside(QPoint at, QSize dialog, const QRect& room) {
  at.setX(std::max(room.left(), std::min(at.x(), room.right() + 1 - dialog.width())));
  at.setY(std::max(room.top(), std::min(at.y(), room.bottom() + 1 - dialog.height())));
  return at;
}

}  // namespace

QPoint PlaceBesideEditor(const QRect& editor, const QRect& drawing, QSize dialog,
                         const QRect& room) {
  const QRect seen = drawing.intersected(editor);
  // In the order taken when two cover as little: right, left, below, above the editor, then
  // over the drawing's right edge, at its top and at its bottom.
  const QPoint candidates[] = {
      {editor.right() + 1, editor.top()},
      {editor.left() - dialog.width(), editor.top()},
      {editor.left(), editor.bottom() + 1},
      {editor.left(), editor.top() - dialog.height()},
      {seen.right() + 1 - dialog.width(), seen.top()},
      {seen.right() + 1 - dialog.width(), seen.bottom() + 1 - dialog.height()},
  };
  QPoint best;
  std::pair<int64_t, int64_t> bestCost{-1, -1};
  for (const QPoint& c : candidates) {
    const QPoint at = Inside(c, dialog, room);
    const QRect placed(at, dialog);
    // The fields and buttons count before the drawing.
    const int64_t drawn = Area(placed.intersected(seen));
    const std::pair<int64_t, int64_t> cost{Area(placed.intersected(editor)) - drawn, drawn};
    if (bestCost.first < 0 || cost < bestCost) {
      best = at;
      bestCost = cost;
    }
  }
  return best;
}

}  // namespace pelkano
