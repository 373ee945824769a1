#pragma once
// Where a side dialog goes when it is first shown: where it covers the least of the editor. A
// place beside the editor on the screen covers none of it; with no room there, the dialog goes
// over the drawing's far side, away from the fields, rather than over the boxes.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace pelkano {

// editor: the editor's frame; drawing: its drawing, both on the screen; dialog: the dialog's
// frame size; room: the screen's available area. The top left corner of the dialog's frame,
// inside room as far as the dialog fits there.
QPoint PlaceBesideEditor(const QRect& editor, const QRect& drawing, QSize dialog,
                         const QRect& room);

}  // namespace pelkano
