#pragma once
// Paints the pages of a tool sheet with QPainter: on a printer, into a PDF, as one SVG per page.
// Texts print in a face that holds Japanese as well as Latin, monospaced so the parameter
// columns line up as in the list; PDF and printer embed it.

#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "render/display_list_painter.h"
#include "view/sheet_page.h"

class QGuiApplication;
class QPagedPaintDevice;
class QPainter;

namespace pelkano {

// The family the sheet's texts are set in.
inline constexpr const char* kSheetFontFamily = "Noto Sans Mono CJK JP";

// Texts need the fonts of a GUI application. A program without one (pelkano-tool) holds a
// session while it paints: an application on the offscreen platform unless QT_QPA_PLATFORM names
// another, none when the process has one already. Its callers need no Qt header of their own.
class FontSession {
 public:
  FontSession();
  ~FontSession();
  FontSession(const FontSession&) = delete;
  FontSession& operator=(const FontSession&) = delete;

 private:
  std::unique_ptr<QGuiApplication> app_;
};
std::unique_ptr<QGuiApplication> GuiForFonts();

// Paints page with its top left corner at the painter's origin, scale device units per point.
void PaintSheetPage(QPainter& painter, const SheetPage& page, double scale);

using SheetPageSource = std::function<SheetPage(int index)>;

// Every page in turn on device (a printer or a PDF writer), a new page between them; the
// painter's first page is the device's current one. False when the device cannot be painted on.
bool PrintSheetPages(QPagedPaintDevice& device, int pageCount, const SheetPageSource& page);

// The PDF of the pages, replacing path atomically; title goes into its document information.
ExportResult ExportSheetPdf(int pageCount, const SheetPageSource& page, const std::string& path,
                            const std::string& title = {});
// One SVG per page into folder (which must exist), named sheet_001.svg, sheet_002.svg ...
ExportResult ExportSheetSvgs(int pageCount, const SheetPageSource& page, const std::string& folder);
// The name of page index's SVG file.
std::string SheetSvgName(int index);

}  // namespace pelkano
