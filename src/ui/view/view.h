#pragma once
// The picture box `View` of the editor and the list window: it keeps the display list of the
// last drawing and repaints it on every paint event and resize, so the drawing never vanishes
// when the window is covered. Draw into it through canvas(), a Canvas whose drawable size is
// the widget's size in logical pixels (its base unit); line widths are in logical pixels and so
// scale with the screen's device pixel ratio.
//
//   view->canvas().Cls();
//   DrawToolView(input, view->canvas(), fromList);   // repaints by itself
//
// or hand it a finished list with setDisplayList.

#include <QSize>
#include <QWidget>
#include <memory>

#include "view/canvas.h"
#include "view/display_list.h"

namespace pelkano {

class View : public QWidget {
  Q_OBJECT

 public:
  explicit View(QWidget* parent = nullptr);
  ~View() override;

  // Draws into the widget's own list; every change schedules a repaint.
  Canvas& canvas();
  // Replaces the list shown; the canvas continues from it.
  void setDisplayList(DisplayList list);
  const DisplayList& displayList() const;
  // Erases the drawing (the canvas's Cls).
  void clear();
  // The size the drawing reports as ScaleWidth/ScaleHeight: the widget's contents in logical
  // pixels.
  QSize drawableSize() const;

  QSize sizeHint() const override;

 Q_SIGNALS:
  // The drawable size changed; the drawing shown is kept, centred, until it is redrawn.
  void drawableSizeChanged(QSize size);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  class ViewCanvas;
  std::unique_ptr<ViewCanvas> canvas_;
};

}  // namespace pelkano
