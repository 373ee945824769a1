/*
 * Keeps a drawing as a display list and replays it on each paint event. Drawing calls go through
 * ViewCanvas, which records them and schedules a repaint; setDisplayList swaps the whole list in
 * the same way. Wheel, drag and double click are reported as signals while the view is zoomable,
 * and the zoom itself changes when the owner answers with setZoom. A resize updates the recorder
 * before it is announced, so a listener can redraw at once.
 */
#include "ui/view/view.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>
#include <utility>

#include "render/display_list_painter.h"

namespace pelkano {

// Records like RecordingCanvas and asks the widget for a repaint after each change; Qt merges the
// requests into one paint event.
class View::ViewCanvas : public Canvas {
 public:
  // Stores the reference and calls nothing on it, as the View is still under construction at this
  // point.
  explicit ViewCanvas(View& view) : view_(view) {}

  RecordingCanvas& recorder() { return recorder_; }
  const RecordingCanvas& recorder() const { return recorder_; }

  void Cls() override {
    recorder_.Cls();
    view_.update();
  }
  double ScaleWidth() const override { return recorder_.ScaleWidth(); }
  double ScaleHeight() const override { return recorder_.ScaleHeight(); }
  void Scale(double left, double top, double right, double bottom) override {
    recorder_.Scale(left, top, right, bottom);
    view_.update();
  }
  // No repaint is asked for: a width by itself draws nothing, and the shape that follows will ask.
  void DrawWidth(int width) override { recorder_.DrawWidth(width); }
  void Line(double x1, double y1, double x2, double y2, Colour colour) override {
    recorder_.Line(x1, y1, x2, y2, colour);
    view_.update();
  }
  void Circle(double cx, double cy, double r, Colour colour, double start, double end,
              double aspect) override {
    recorder_.Circle(cx, cy, r, colour, start, end, aspect);
    view_.update();
  }
  void Circle(double cx, double cy, double r, Colour colour) override {
    recorder_.Circle(cx, cy, r, colour);
    view_.update();
  }
  void PSet(double x, double y, Colour colour) override {
    recorder_.PSet(x, y, colour);
    view_.update();
  }
  void Dimension(const DimensionMark& mark) override {
    recorder_.Dimension(mark);
    view_.update();
  }

  void Replace(DisplayList list) {
    recorder_.ReplaceList(std::move(list));
    view_.update();
  }

 private:
  View& view_;
  RecordingCanvas recorder_;
};

View::View(QWidget* parent) : QWidget(parent), canvas_(std::make_unique<ViewCanvas>(*this)) {
  // Qt then skips clearing the background, so paintEvent has to cover the whole widget itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  QSize size = drawableSize();
  canvas_->recorder() = RecordingCanvas(size.width(), size.height());
}

// Defined here because unique_ptr needs the complete ViewCanvas to delete it, and the header just
// declares that class.
View::~View() = default;

Canvas& View::canvas() { return *canvas_; }

void View::setDisplayList(DisplayList list) { canvas_->Replace(std::move(list)); }

const DisplayList& View::displayList() const { return canvas_->recorder().list(); }

void View::clear() { canvas_->Cls(); }

QSize View::drawableSize() const { return contentsRect().size(); }

QSize View::sizeHint() const { return QSize(300, 330); }

void View::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Fills the full rectangle, margins included, while the list is painted inside the contents
  // rectangle.
  painter.fillRect(rect(), QColor(QRgb(kViewBackground)));
  PaintDisplayList(painter, canvas_->recorder().list(), QRectF(contentsRect()), zoom_);
}

void View::setZoom(const ViewZoom& zoom) {
  // An unchanged zoom costs no repaint, so an owner may call this freely.
  if (zoom.factor == zoom_.factor && zoom.dx == zoom_.dx && zoom.dy == zoom_.dy) return;
  zoom_ = zoom;
  update();
}

void View::wheelEvent(QWheelEvent* event) {
  // The base class ignores the event, which lets a parent, such as a scroll area, have the wheel.
  if (!zoomable_) {
    QWidget::wheelEvent(event);
    return;
  }
  // 120 to a notch; a touch pad sends fractions.
  const double notches = event->angleDelta().y() / 120.0;
  if (notches != 0) {
    // Measured from the centre: in contents of 300 by 330 at the origin, a pointer at (200, 165)
    // reports (50, 0). A delta of 180 is 1.5 notches.
    emit wheelTurned(event->position() - QRectF(contentsRect()).center(), notches);
  }
  event->accept();
}

void View::mousePressEvent(QMouseEvent* event) {
  if (!zoomable_ || event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  dragging_ = true;
  dragFrom_ = event->position();
  event->accept();
}

void View::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_) {
    QWidget::mouseMoveEvent(event);
    return;
  }
  const QPointF by = event->position() - dragFrom_;
  // The start point moves along, so each signal carries one step and not the total: x positions
  // 10, 13 and 18 report 3, then 5.
  dragFrom_ = event->position();
  if (!by.isNull()) emit dragged(by.x(), by.y());
  event->accept();
}

void View::mouseReleaseEvent(QMouseEvent* event) {
  // Does not look at zoomable_, so a drag also ends if zooming was switched off during it.
  if (event->button() == Qt::LeftButton) dragging_ = false;
  QWidget::mouseReleaseEvent(event);
}

void View::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!zoomable_ || event->button() != Qt::LeftButton) {
    QWidget::mouseDoubleClickEvent(event);
    return;
  }
  // Qt sends this event in place of the second press; with the flag off, moving before the release
  // drags nothing.
  dragging_ = false;
  emit doubleClicked();
  event->accept();
}

void View::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  QSize size = drawableSize();
  // Comes before the signal, so that a slot which redraws records at the new size.
  canvas_->recorder().SetDrawableSize(size.width(), size.height());
  emit drawableSizeChanged(size);
}

}  // namespace pelkano
