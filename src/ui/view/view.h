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
// or hand it a finished list with setDisplayList. A zoomable view reports the wheel, a drag and
// a double click; whoever owns the zoom answers with setZoom, which only repaints the list.

#include <QPointF>
#include <QSize>
#include <QWidget>
#include <memory>

#include "view/canvas.h"
#include "view/display_list.h"
#include "view/view_zoom.h"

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

  void setZoomable(bool zoomable) { zoomable_ = zoomable; }
  void setZoom(const ViewZoom& zoom);
  const ViewZoom& zoom() const { return zoom_; }

 Q_SIGNALS:
  // at: the pointer, from the centre of the drawable area, y down; notches > 0 zoom in.
  void wheelTurned(QPointF at, double notches);
  void dragged(double dx, double dy);
  void doubleClicked();
  // The drawable size changed; the drawing shown is kept, centred, until it is redrawn.
  void drawableSizeChanged(QSize size);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  class ViewCanvas;
  std::unique_ptr<ViewCanvas> canvas_;
  bool zoomable_ = false;
  ViewZoom zoom_;
  bool dragging_ = false;
  QPointF dragFrom_;
};

}  // namespace pelkano
