// The QPainter replay and the PNG/SVG export of display lists.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>
#include <limits>

#include "model_view.h"
#include "render/display_list_painter.h"
#include "support/temp_dir.h"
#include "view/dimensions.h"
#include "view/display_list.h"
#include "view/tool_view.h"

namespace pelkano {
namespace {

constexpr double k3Pi2 = 9.42477796076937 / 2;
// The view's background, as every picture shows it.
const QRgb kBackground = qRgb(0xE0, 0xE0, 0xE0);

bool IsDark(QRgb c) { return qGray(c) < 128; }
bool IsRed(QRgb c) { return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60; }

int CountDark(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) n += IsDark(image.pixel(x, y)) ? 1 : 0;
  }
  return n;
}

bool HasRedNear(const QImage& image, int x, int y, int radius = 2) {
  for (int dy = -radius; dy <= radius; ++dy) {
    for (int dx = -radius; dx <= radius; ++dx) {
      if (image.valid(x + dx, y + dy) && IsRed(image.pixel(x + dx, y + dy))) return true;
    }
  }
  return false;
}

// Total darkness along one row, in pixels of full black: about the width of the lines it
// crosses.
double InkInRow(const QImage& image, int y) {
  double ink = 0;
  const double paper = qGray(kBackground);
  for (int x = 0; x < image.width(); ++x)
    ink += std::max(0.0, paper - qGray(image.pixel(x, y))) / paper;
  return ink;
}

// A 200 x 200 y-up drawing centred on (0, 0), as the tool view sets it up.
RecordingCanvas CentredCanvas(double size = 200) {
  RecordingCanvas canvas(size, size);
  canvas.Scale(-size / 2, size / 2, size / 2, -size / 2);
  return canvas;
}

using test::FlatWithHolder;

TEST(RenderPng, ToolDrawingIsNotBlankAndHasTheRedPoint) {
  test::TempDir dir;
  RecordingCanvas canvas(400, 440);
  ToolViewResult r = DrawToolView(FlatWithHolder(), canvas, false);
  std::string path = dir.File("tool.png");
  ExportResult exported = ExportPng(canvas.list(), path);
  ASSERT_TRUE(exported.ok) << exported.error;

  QImage image(QString::fromStdString(path));
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(400, 440));
  EXPECT_GT(CountDark(image), 500);
  // y up: the command position 4 above the tip lies in the lower part of the image.
  int px = 200 + static_cast<int>(std::lround(r.mapping.x0));
  int py = 220 - static_cast<int>(std::lround(4.0 * r.mapping.s + r.mapping.y0));
  EXPECT_GT(py, 220);
  EXPECT_TRUE(HasRedNear(image, px, py)) << px << ", " << py;
  // The flank at model x = 5, halfway up the cutting part.
  int fx = 200 + static_cast<int>(5.0 * r.mapping.s);
  int fy = 220 - static_cast<int>(std::lround(10.0 * r.mapping.s + r.mapping.y0));
  EXPECT_TRUE(IsDark(image.pixel(fx, fy)) || IsDark(image.pixel(fx + 1, fy)));
  // Its mirror on the left.
  int mx = 200 - static_cast<int>(5.0 * r.mapping.s);
  EXPECT_TRUE(IsDark(image.pixel(mx, fy)) || IsDark(image.pixel(mx - 1, fy)));
}

struct ArcCase {
  const char* name;
  double start, end, aspect;
  std::vector<QPoint> inked;  // pixels on the arc
  std::vector<QPoint> blank;  // pixels of the circle that the arc must not cover
};

TEST(RenderArcs, AnglesAreCounterclockwiseInTheYUpWindow) {
  const double d = 50 / std::sqrt(2.0);
  const int a = static_cast<int>(std::lround(100 + d));
  const int b = static_cast<int>(std::lround(100 - d));
  ArcCase cases[] = {
      {"lower part about 3π/2", k3Pi2 - 0.5, k3Pi2 + 0.5, 1, {{100, 150}}, {{100, 50}}},
      {"end below start runs through 0", k3Pi2, 0, 1, {{a, a}}, {{b, b}, {a, b}, {b, a}}},
      {"upper left quarter",
       3.14159265358979 / 2,
       3.14159265358979,
       1,
       {{b, b}},
       {{a, a}, {a, b}, {b, a}}},
      // Horizontal radius 50, vertical 25: the bottom of the half ellipse is 25 below.
      {"half ellipse",
       3.14159265358979,
       6.28318530717958,
       0.5,
       {{100, 125}},
       {{100, 150}, {100, 75}}},
      // Aspect above 1: r is the vertical radius, horizontal r / k = 25.
      {"tall ellipse",
       3.14159265358979,
       6.28318530717958,
       2,
       {{100, 150}, {75, 100}},
       {{50, 100}, {100, 50}}},
  };
  for (const ArcCase& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingCanvas canvas = CentredCanvas();
    canvas.DrawWidth(3);
    canvas.Circle(0, 0, 50, kBlack, c.start, c.end, c.aspect);
    QImage image = RenderDisplayList(canvas.list());
    for (QPoint p : c.inked) {
      EXPECT_TRUE(IsDark(image.pixel(p))) << p.x() << ", " << p.y();
    }
    for (QPoint p : c.blank) {
      EXPECT_EQ(image.pixel(p), kBackground) << p.x() << ", " << p.y();
    }
  }
}

TEST(RenderArcs, FullCircle) {
  RecordingCanvas canvas = CentredCanvas();
  canvas.DrawWidth(2);
  canvas.Circle(0, 0, 30, kBlack);
  QImage image = RenderDisplayList(canvas.list());
  for (QPoint p : {QPoint(130, 100), QPoint(70, 100), QPoint(100, 70), QPoint(100, 130)}) {
    EXPECT_TRUE(IsDark(image.pixel(p))) << p.x() << ", " << p.y();
  }
  EXPECT_EQ(image.pixel(100, 100), kBackground);
}

// Line widths are pixels of the paint device's logical size: twice as many device pixels at a
// device pixel ratio of 2.
TEST(RenderWidths, FollowDrawWidthAndPixelRatio) {
  struct Case {
    int width;
    double ratio;
    double ink;
  } cases[] = {{1, 1, 1}, {2, 1, 2}, {2, 2, 4}, {1, 2, 2}};
  for (const Case& c : cases) {
    RecordingCanvas canvas = CentredCanvas();
    canvas.DrawWidth(c.width);
    canvas.Line(0.5, -80, 0.5, 80, kBlack);
    QImage image = RenderDisplayList(canvas.list(), c.ratio);
    EXPECT_EQ(image.width(), static_cast<int>(200 * c.ratio));
    EXPECT_NEAR(InkInRow(image, image.height() / 2), c.ink, 0.25)
        << "width " << c.width << " ratio " << c.ratio;
  }
}

// The command position: a cross in a circle over the point, the same few pixels whatever the
// scale of the list or the line width.
TEST(RenderPoints, CommandPositionIsACrossInACircle) {
  struct Case {
    double logical;  // logical units across the 200 pixels
    int width;
    int x, y;  // the pixel the point falls on
  };
  const Case cases[] = {{200, 1, 100, 100}, {2, 3, 140, 60}, {20000, 2, 60, 140}};
  for (const Case& c : cases) {
    RecordingCanvas canvas(200, 200);
    const double half = c.logical / 2;
    canvas.Scale(-half, half, half, -half);
    canvas.DrawWidth(c.width);
    const double k = c.logical / 200;
    canvas.PSet((c.x - 100) * k, (100 - c.y) * k, kRed);
    const QImage image = RenderDisplayList(canvas.list());
    for (int dy = -1; dy <= 0; ++dy) {
      for (int dx = -1; dx <= 0; ++dx)
        EXPECT_TRUE(IsRed(image.pixel(c.x + dx, c.y + dy))) << c.logical << " " << dx << dy;
    }
    // The circle, 4 pixels out on the diagonals, and the arms of the cross 6 pixels out.
    EXPECT_TRUE(HasRedNear(image, c.x + 3, c.y + 3, 1)) << c.logical;
    EXPECT_TRUE(HasRedNear(image, c.x - 3, c.y - 3, 1)) << c.logical;
    EXPECT_TRUE(HasRedNear(image, c.x + 6, c.y, 0)) << c.logical;
    EXPECT_TRUE(HasRedNear(image, c.x, c.y - 6, 0)) << c.logical;
    // Nothing beyond a few pixels.
    int red = 0;
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 200; ++x) {
        if (!IsRed(image.pixel(x, y))) continue;
        ++red;
        EXPECT_LE(std::max(std::abs(x - c.x), std::abs(y - c.y)), 8) << c.logical;
      }
    }
    EXPECT_GT(red, 20) << c.logical;
  }
}

// A dimension's text keeps to the box the layout gave it, however wide the font sets it, so
// texts laid out apart never meet on the picture. Points and lines lie off the picture here, so
// all the ink is the text's.
TEST(RenderDimensions, TextsStayInTheirBoxes) {
  struct Case {
    DimensionKind kind;
    const char* text;
    double height;
  };
  const Case cases[] = {
      {DimensionKind::Horizontal,
       "\xC3\xB8"
       "1234.567",
       12},
      {DimensionKind::Horizontal, "WWWW", 20},
      {DimensionKind::Vertical, "88.88", 16},
      {DimensionKind::Vertical, "R0.8", 9},
  };
  for (const Case& c : cases) {
    RecordingCanvas canvas = CentredCanvas();
    DimensionMark d;
    d.kind = c.kind;
    // A horizontal line spans the text, so nothing joins it to the text.
    d.x1 = -5000;
    d.x2 = c.kind == DimensionKind::Vertical ? -5000 : 5000;
    d.y1 = -5000;
    d.y2 = c.kind == DimensionKind::Vertical ? -4900 : -5000;
    d.offset = c.kind == DimensionKind::Vertical ? 0 : -10;
    d.text = c.text;
    d.textHeight = c.height;
    d.textX = 10;
    d.textY = -20;
    canvas.Dimension(d);
    const QImage image = RenderDisplayList(canvas.list());
    const ViewBox box = DimensionTextBox(d);
    // The box in pixels: the list is y up about the centre.
    const double left = 100 + box.left - 1, right = 100 + box.right + 1;
    const double top = 100 - box.top - 1, bottom = 100 - box.bottom + 1;
    int inside = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if (image.pixel(x, y) == kBackground) continue;
        const bool in = x + 0.5 >= left && x + 0.5 <= right && y + 0.5 >= top && y + 0.5 <= bottom;
        EXPECT_TRUE(in) << c.text << " ink at " << x << ", " << y;
        if (!in) break;
        ++inside;
      }
    }
    EXPECT_GT(inside, 10) << c.text;
  }
}

// Coordinates far outside the view come from degenerate tools; they are clipped or skipped
// instead of reaching the rasteriser.
TEST(RenderExtremes, HugeAndNonFiniteCoordinatesAreSafe) {
  const double inf = std::numeric_limits<double>::infinity();
  DisplayList list = CentredCanvas().list();
  auto line = [&](double x1, double y1, double x2, double y2) {
    Primitive p;
    p.op = PrimitiveOp::Line;
    p.x1 = x1;
    p.y1 = y1;
    p.x2 = x2;
    p.y2 = y2;
    p.width = 2;
    list.primitives.push_back(p);
  };
  line(-1e300, 0, 1e300, 0);
  line(0, -1e12, 0, 1e12);
  line(inf, 0, 0, 0);
  line(std::nan(""), 1, 2, 3);
  Primitive arc;
  arc.op = PrimitiveOp::Arc;
  arc.cx = 1e200;
  arc.r = 1e200;
  arc.start = 1;
  arc.end = 2;
  list.primitives.push_back(arc);
  arc.cx = 0;
  arc.r = 1e30;
  list.primitives.push_back(arc);
  arc.r = inf;
  list.primitives.push_back(arc);
  arc.op = PrimitiveOp::Circle;
  arc.r = 1e9;
  list.primitives.push_back(arc);
  Primitive point;
  point.op = PrimitiveOp::Point;
  point.x1 = 1e300;
  list.primitives.push_back(point);

  QImage image = RenderDisplayList(list);
  ASSERT_FALSE(image.isNull());
  EXPECT_GT(InkInRow(image, 100), 190);           // the endless horizontal line
  EXPECT_TRUE(IsDark(image.pixel(100, 10)));      // the endless vertical line
  EXPECT_EQ(image.pixel(150, 150), kBackground);  // nothing else
}

TEST(RenderSvg, SameDrawingAsTheImage) {
  RecordingCanvas canvas = CentredCanvas();
  canvas.DrawWidth(2);
  canvas.Line(-50, -50, 50, 50, kBlack);
  canvas.Circle(0, 0, 40, kBlack, 0, 3.14159265358979, 1);
  canvas.DrawWidth(4);
  canvas.PSet(-60, 60, kRed);
  QByteArray svg = RenderSvg(canvas.list());
  ASSERT_TRUE(svg.contains("<svg"));
  QSvgRenderer renderer(svg);
  ASSERT_TRUE(renderer.isValid());
  QImage image(200, 200, QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  renderer.render(&painter);
  painter.end();
  EXPECT_TRUE(IsDark(image.pixel(150, 50)) || IsDark(image.pixel(151, 49)));  // line end, y up
  EXPECT_TRUE(IsDark(image.pixel(100, 60)));                                  // top of the arc
  EXPECT_EQ(image.pixel(100, 140), kBackground);                              // no lower half
  EXPECT_TRUE(HasRedNear(image, 40, 40, 1));
}

TEST(Export, PicturesHaveTheViewsBackground) {
  test::TempDir dir;
  RecordingCanvas canvas = CentredCanvas();
  canvas.Line(-50, 0, 50, 0, kBlack);
  ASSERT_TRUE(ExportPng(canvas.list(), dir.File("a.png")).ok);
  QImage png(QString::fromStdString(dir.File("a.png")));
  ASSERT_FALSE(png.isNull());
  EXPECT_EQ(png.pixel(10, 10), kBackground);
  EXPECT_EQ(qAlpha(png.pixel(10, 10)), 255);
  // The SVG drawn onto a transparent image covers it with the same colour.
  QSvgRenderer renderer(RenderSvg(canvas.list()));
  QImage svg(200, 200, QImage::Format_ARGB32);
  svg.fill(Qt::transparent);
  QPainter painter(&svg);
  renderer.render(&painter);
  painter.end();
  EXPECT_EQ(svg.pixel(10, 10), kBackground);
}

TEST(Export, FailuresAreReported) {
  test::TempDir dir;
  RecordingCanvas canvas = CentredCanvas();
  canvas.Line(0, 0, 10, 10, kBlack);

  // A folder where the file should go.
  ExportResult png = ExportPng(canvas.list(), dir.path());
  EXPECT_FALSE(png.ok);
  EXPECT_FALSE(png.error.empty());
  ExportResult svg = ExportSvg(canvas.list(), dir.File("missing/sub/out.svg"));
  EXPECT_FALSE(svg.ok);
  EXPECT_FALSE(svg.error.empty());

  // A drawing without size: nothing to export, and the old file stays.
  std::string old = dir.Write("old.png", "old");
  RecordingCanvas empty(0, 0);
  EXPECT_FALSE(ExportPng(empty.list(), old).ok);
  EXPECT_FALSE(ExportSvg(empty.list(), old).ok);
  EXPECT_EQ(dir.Read("old.png"), "old");

  ExportResult ok = ExportSvg(canvas.list(), dir.File("out.svg"));
  EXPECT_TRUE(ok.ok) << ok.error;
  EXPECT_NE(dir.Read("out.svg").find("<svg"), std::string::npos);
}

}  // namespace
}  // namespace pelkano
