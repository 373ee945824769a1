// The View widget keeps its drawing and repaints it from the stored list.
#include <gtest/gtest.h>

#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include "ui/view/view.h"
#include "view/tool_view.h"

namespace pelkano {
namespace {

// Red strokes count as dark too: qGray weighs pure red at about 87, below the limit of 128.
int CountDark(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) n += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
  }
  return n;
}

bool HasRed(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      QRgb c = image.pixel(x, y);
      if (qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60) return true;
    }
  }
  return false;
}

ViewInput Tool() {
  ViewInput in;
  in.tool = 4;
  in.para = {"10", "2", "3", "2", "0", "0", "20", "0"};
  in.lenDef = 1;
  in.length = "50";
  in.arbor = 1;
  in.editArborD[0] = 30;
  in.editArborH[0] = 10;
  return in;
}

class ViewWidget : public ::testing::Test {
 protected:
  void SetUp() override {
    view.resize(300, 330);
    view.show();
    // A fatal failure here makes gtest skip the test body, so no test measures or grabs a window
    // that never appeared.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  }
  // grab() renders the widget through its own painting, so the picture doesn't depend on what
  // covers the window on screen.
  QImage Shot() { return view.grab().toImage(); }

  View view;
};

TEST_F(ViewWidget, ReportsItsSizeAsTheDrawableSize) {
  EXPECT_EQ(view.drawableSize(), QSize(300, 330));
  EXPECT_EQ(view.canvas().ScaleWidth(), 300);
  EXPECT_EQ(view.canvas().ScaleHeight(), 330);
}

TEST_F(ViewWidget, DrawingThroughTheCanvasIsShownAndRepainted) {
  ToolViewResult r = DrawToolView(Tool(), view.canvas(), false);
  ASSERT_TRUE(r.drawn);
  EXPECT_FALSE(view.displayList().primitives.empty());
  QImage first = Shot();
  EXPECT_GT(CountDark(first), 200);
  EXPECT_TRUE(HasRed(first));
  // Every paint event paints the stored list again, as after the window was covered.
  view.repaint();
  EXPECT_EQ(Shot(), first);
}

TEST_F(ViewWidget, ResizeKeepsTheDrawingAndTellsTheNewSize) {
  DrawToolView(Tool(), view.canvas(), false);
  // A copy by value, so the comparison after the resize is against the old state.
  DisplayList before = view.displayList();
  // The spy has to exist before the resize, or it would miss the signal.
  QSignalSpy spy(&view, &View::drawableSizeChanged);
  view.resize(400, 500);
  // The resize may reach the widget only through the event loop, which qWaitFor keeps running for
  // up to two seconds.
  ASSERT_TRUE(QTest::qWaitFor([&] { return spy.count() > 0; }, 2000));
  EXPECT_EQ(spy.last().at(0).toSize(), QSize(400, 500));
  EXPECT_EQ(view.displayList(), before);
  EXPECT_GT(CountDark(Shot()), 200);
  // The next drawing reads the new size.
  view.canvas().Cls();
  DrawToolView(Tool(), view.canvas(), false);
  // The extents are half the widget's size: 400 / 2 = 200 and 500 / 2 = 250.
  EXPECT_EQ(view.displayList().right, 200);
  EXPECT_EQ(view.displayList().top, 250);
}

TEST_F(ViewWidget, ClearLeavesItWhite) {
  DrawToolView(Tool(), view.canvas(), false);
  view.clear();
  EXPECT_TRUE(view.displayList().primitives.empty());
  // This covers red as well, since any pixel HasRed accepts is also dark by qGray.
  EXPECT_EQ(CountDark(Shot()), 0);
  EXPECT_FALSE(HasRed(Shot()));
}

TEST_F(ViewWidget, ShowsAFinishedList) {
  RecordingCanvas canvas(300, 330);
  DrawToolView(Tool(), canvas, false);
  view.setDisplayList(canvas.list());
  EXPECT_EQ(view.displayList(), canvas.list());
  EXPECT_GT(CountDark(Shot()), 200);
  // The widget's canvas keeps its own size and continues from the list.
  EXPECT_EQ(view.canvas().ScaleWidth(), 300);
  // The height is negative because the list brings its scale along, with top above bottom; a
  // canvas not yet drawn on reports +330.
  EXPECT_EQ(view.canvas().ScaleHeight(), -330);
}

}  // namespace
}  // namespace pelkano
