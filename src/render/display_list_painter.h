#pragma once
// Replays a display list with QPainter, and exports one as PNG or SVG. This is the only place
// that maps the logical window of a drawing to the device (y up, arc angles, aspect ratio).
// Exports report failure as a value with a reason.

#include <QImage>
#include <QRectF>
#include <QSize>
#include <string>

#include "view/display_list.h"
#include "view/view_zoom.h"

class QPainter;

namespace pelkano {

// Paints the primitives of list into target, a rectangle in the painter's coordinates. The
// list's drawable area is centred in target at one base unit per painter unit, so a larger
// target shows more margin rather than a stretched drawing. Line widths are in painter units
// and so follow the device pixel ratio of a widget or image. Primitives far outside target are
// skipped, lines are clipped to it first, so coordinates of any size are safe to paint.
// zoom: a closer look, from target's centre; line widths, the command position's marker and
// dimension texts keep their size.
void PaintDisplayList(QPainter& painter, const DisplayList& list, const QRectF& target,
                      const ViewZoom& zoom = {});

// The pixel size of an image of list at the given device pixel ratio (its drawable size,
// rounded up); empty for a list without size.
QSize ImageSizeFor(const DisplayList& list, double devicePixelRatio = 1.0);
// list on an image of the view's background colour, of ImageSizeFor(list, devicePixelRatio); a null
// image when that is empty.
QImage RenderDisplayList(const DisplayList& list, double devicePixelRatio = 1.0);
// The SVG document of list on a rectangle of the view's background, its drawable size as the
// view box.
QByteArray RenderSvg(const DisplayList& list);

struct ExportResult {
  bool ok = false;
  std::string error;
};
// Both replace path atomically; an existing file stays as it was when the export fails.
ExportResult ExportPng(const DisplayList& list, const std::string& path,
                       double devicePixelRatio = 1.0);
ExportResult ExportSvg(const DisplayList& list, const std::string& path);

}  // namespace pelkano
