/*
 * Paints sheet pages, measured in points, to a painter, a paged device, a PDF or a set of SVG
 * files. Each output route asks the page source for one page at a time, counting from index 0, and
 * hands it to PaintSheetPage with a scale in device units per point: 1 for SVG, 1200 / 72 for PDF,
 * the device's own resolution for a printer. The exporters write through QSaveFile, so a path is
 * replaced only by a successful commit. Text needs a QGuiApplication, which FontSession holds
 * while a program without one paints.
 */
#include "render/sheet_painter.h"

#include <QBuffer>
#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QSaveFile>
#include <QSvgGenerator>
#include <cmath>
#include <cstdio>

namespace pelkano {

namespace {

// PDF device units per inch: fine enough that no coordinate or font size is rounded visibly.
constexpr int kPdfResolution = 1200;

// The style hint steers Qt to another monospaced face when the family is not installed, so columns
// keep their alignment.
QFont SheetFont(double points, bool bold) {
  QFont font(QString::fromLatin1(kSheetFontFamily));
  font.setStyleHint(QFont::Monospace);
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

// ExactMatch keeps the page's own size instead of snapping to a standard size close to it. Without
// margins the painter's origin is the corner of the paper, which PaintSheetPage counts from.
QPageLayout PortraitLayout(const SheetPage& page) {
  const QPageSize size(QSizeF(page.width, page.height), QPageSize::Point, QString(),
                       QPageSize::ExactMatch);
  return QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

}  // namespace

// The caller owns the result; null means the process already has an application and nothing was
// set up.
std::unique_ptr<QGuiApplication> GuiForFonts() {
  if (QGuiApplication::instance() != nullptr) return nullptr;
  // A variable that is set but empty counts as missing. This has to come before the constructor
  // below, which chooses the platform.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt keeps the reference to argc for the application's life.
  static int argc = 1;
  // Static and writable because Qt takes a non-const argv and keeps using it after this function
  // has returned.
  static char name[] = "pelkano-tool";
  static char* argv[] = {name, nullptr};
  // A session without a desktop has no runtime folder; Qt's complaint about it is no news to
  // the user of a command-line tool.
  static QtMessageHandler previous = nullptr;
  previous = qInstallMessageHandler(
      [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR"))) return;
        if (previous != nullptr) {
          previous(type, context, message);
        } else {
          std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
        }
      });
  auto app = std::make_unique<QGuiApplication>(argc, argv);
  return app;
}

// app_ stays null when the process had an application, so the end of the session leaves that one
// running.
FontSession::FontSession() : app_(GuiForFonts()) {}
// Defined here because the header only declares QGuiApplication, and unique_ptr needs the complete
// type to delete it.
FontSession::~FontSession() = default;

// Paints lines first, then drawings, then texts, so later kinds cover earlier ones. The painter's
// state is restored at the end.
void PaintSheetPage(QPainter& painter, const SheetPage& page, double scale) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  for (const SheetLine& l : page.lines) {
    QPen pen(Qt::black);
    pen.setWidthF(l.width * scale);
    // A square cap runs half the line width past each end, which fills the corner where two lines
    // meet.
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    painter.drawLine(QPointF(l.x1 * scale, l.y1 * scale), QPointF(l.x2 * scale, l.y2 * scale));
  }
  for (const SheetDrawing& d : page.drawings) {
    // Clip and transform belong to one drawing; without the restore the next box would be measured
    // from inside this one.
    painter.save();
    const QRectF box(d.x * scale, d.y * scale, d.width * scale, d.height * scale);
    painter.setClipRect(box);
    painter.translate(box.topLeft());
    // From here one painter unit is kSheetDrawingUnit points, so line widths shrink or grow with
    // the drawing. The target is exactly the list's size and leaves no margin.
    painter.scale(kSheetDrawingUnit * scale, kSheetDrawingUnit * scale);
    PaintDisplayList(painter, d.list, QRectF(0, 0, d.list.width, d.list.height));
    painter.restore();
  }
  painter.setPen(Qt::black);
  QFont current;
  // Matches no real text size, so the first text sets the font.
  double currentSize = -1;
  // Point sizes follow the device's resolution, the page's points the scale: a screen shows the
  // text as large as the geometry around it, whatever its dots per inch.
  const int dpi = painter.device() != nullptr ? painter.device()->logicalDpiY() : 72;
  // At 96 dpi and scale 2 the factor is 1.5: a 10 point text is set at 15 points, which is 20
  // pixels, the same as 10 points of geometry. In the PDF, 1200 / 72 * 72 / 1200 gives 1.
  const double fontScale = scale * 72.0 / (dpi > 0 ? dpi : 72);
  bool currentBold = false;
  for (const SheetText& t : page.texts) {
    if (t.size != currentSize || t.bold != currentBold) {
      current = SheetFont(t.size * fontScale, t.bold);
      painter.setFont(current);
      currentSize = t.size;
      currentBold = t.bold;
    }
    const QRectF box(t.x * scale, t.y * scale, t.width * scale, t.height * scale);
    // Metrics for the painter's device give widths in the units of box; screen metrics would elide
    // at the wrong place.
    const QFontMetricsF metrics(current, painter.device());
    const QString text =
        metrics.elidedText(QString::fromStdString(t.text), Qt::ElideRight, box.width());
    Qt::Alignment align = Qt::AlignVCenter;
    switch (t.align) {
      case SheetAlign::Left: align |= Qt::AlignLeft; break;
      case SheetAlign::Right: align |= Qt::AlignRight; break;
      case SheetAlign::Centre: align |= Qt::AlignHCenter; break;
    }
    painter.drawText(box, align | Qt::TextSingleLine, text);
  }
  painter.restore();
}

// The caller sets the page layout beforehand. When a new page fails, the pages before it have
// already been painted on the device.
bool PrintSheetPages(QPagedPaintDevice& device, int pageCount, const SheetPageSource& source) {
  QPainter painter;
  if (!painter.begin(&device)) return false;
  // The device's own page rectangle may hold margins; the sheet keeps its own.
  const double scale = device.logicalDpiX() / 72.0;
  for (int i = 0; i < pageCount; ++i) {
    if (i > 0 && !device.newPage()) return false;
    PaintSheetPage(painter, source(i), scale);
  }
  return painter.end();
}

ExportResult ExportSheetPdf(int pageCount, const SheetPageSource& source, const std::string& path,
                            const std::string& title) {
  const auto failed = [&path](const QString& why) {
    return ExportResult{false, "cannot write " + path + ": " + why.toStdString()};
  };
  if (pageCount <= 0) return failed(QStringLiteral("the sheet has no page"));
  // Writes go to a temporary file; each return before the commit leaves path untouched.
  QSaveFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly)) return failed(file.errorString());
  {
    // The inner block ends painter and writer before the commit, so the PDF is complete by then.
    QPdfWriter writer(&file);
    writer.setResolution(kPdfResolution);
    writer.setCreator(QStringLiteral("Pelkano"));
    writer.setTitle(QString::fromStdString(title));
    // Fetched early because the layout must be known before the painter begins, and reused below
    // so that source is asked once per page.
    const SheetPage first = source(0);
    writer.setPageLayout(PortraitLayout(first));
    QPainter painter;
    if (!painter.begin(&writer)) {
      file.cancelWriting();
      return failed(QStringLiteral("the PDF could not be started"));
    }
    const double scale = kPdfResolution / 72.0;
    for (int i = 0; i < pageCount; ++i) {
      SheetPage page = i == 0 ? first : source(i);
      if (i > 0) {
        // A layout set now applies to the page that newPage starts, so the order matters; pages
        // may differ in size.
        writer.setPageLayout(PortraitLayout(page));
        writer.newPage();
      }
      PaintSheetPage(painter, page, scale);
    }
    painter.end();
  }
  if (!file.commit()) return failed(file.errorString());
  return {true, {}};
}

// Index 0 gives sheet_001.svg and index 999 gives sheet_1000.svg, since three digits are only the
// minimum.
std::string SheetSvgName(int index) {
  char name[32];
  std::snprintf(name, sizeof name, "sheet_%03d.svg", index + 1);
  return name;
}

// Stops at the first failure; files already written for earlier pages stay.
ExportResult ExportSheetSvgs(int pageCount, const SheetPageSource& source,
                             const std::string& folder) {
  const QDir dir(QString::fromStdString(folder));
  if (!dir.exists()) return {false, "cannot write into " + folder + ": no such folder"};
  for (int i = 0; i < pageCount; ++i) {
    const SheetPage page = source(i);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setResolution(72);
    // The size takes whole units, so 595.28 by 841.89 becomes 595 by 842, while the view box keeps
    // the exact page.
    generator.setSize(QSize(static_cast<int>(std::lround(page.width)),
                            static_cast<int>(std::lround(page.height))));
    generator.setViewBox(QRectF(0, 0, page.width, page.height));
    QPainter painter(&generator);
    painter.fillRect(QRectF(0, 0, page.width, page.height), Qt::white);
    PaintSheetPage(painter, page, 1.0);
    // The generator completes the document here, so bytes must not be used earlier.
    painter.end();
    const std::string path = dir.filePath(QString::fromStdString(SheetSvgName(i))).toStdString();
    QSaveFile file(QString::fromStdString(path));
    // The steps run in this order and stop at the first failure; a short write counts as one and
    // is never committed.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
      return {false, "cannot write " + path + ": " + file.errorString().toStdString()};
    }
  }
  return {true, {}};
}

}  // namespace pelkano
