/*
 * Lays out printable pages from tool records: blocks with a scaled drawing and values, followed by
 * summary tables. The constructor copies the chosen records and settles the page counts; after
 * that Page builds a page from those copies, in whatever order pages are asked for. RecordInput
 * turns a record into the view's input, FitOf finds the scale at which that tool would fill its
 * box, and DrawAt records the drawing at the scale the page settles on. Page positions are in
 * points with y growing down the sheet, while a drawing keeps its own base units with y growing
 * upwards.
 */
#include "editor/sheet_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "app/list_rows.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "editor/kind_patterns.h"
#include "view/derived_fields.h"
#include "view/dimensions.h"
#include "view/tool_view.h"

namespace pelkano {

namespace {

// 72 points to the inch and 25.4 mm to the inch give about 2.835 points per mm. The layout lengths
// below are in points, so the margin of 36 is 12.7 mm.
constexpr double kPointsPerMm = 72 / 25.4;
constexpr double kMargin = 36;
constexpr double kHeaderHeight = 30;
constexpr double kGap = 6;
constexpr double kPad = 4;
constexpr double kTitleHeight = 12;
constexpr double kScaleLabelHeight = 9;
constexpr double kCheckHeight = 14;
constexpr double kSummaryLine = 10;
// The largest scale a drawing is printed at, so a tiny insert is not blown up past recognition.
constexpr double kMaxScale = 10;
// One very long tool must not shrink every other tool on its page to nothing: the page's scale
// stays within this factor of its typical tool's, and what is longer is drawn smaller.
constexpr double kPageScaleSpread = 2;

// The number is both what the callers pass to SheetWord and the n of the key "Textn" in the text
// file, so renumbering an entry means changing both. The %1 and %2 marks are filled in by Replace.
constexpr std::pair<int, std::string_view> kEnglishSheet[] = {
    {0, "Page %1 of %2"},
    {1, "Machine: %1"},
    {2, "Scale %1"},
    {3, "drawn smaller"},
    {4, "Checked"},
    {5, "Initials"},
    {6, "Tools of this sheet"},
    {7, "No."},
    {8, "Kind"},
    {9, "D"},
    {10, "R"},
    {11, "L"},
    {12, "Projection"},
    {13, "Gauge length"},
    {14, "Name"},
    {15, "Holder"},
    {16, "Batch holder"},
    {17, "Stage"},
    {18, "Diameter"},
    {19, "Height"},
    {20, "Pen"},
    {21, "Shift"},
    {22, "Optimised feeds on"},
    {23, "Optimised feeds off"},
    {24, "No load limit"},
    {25, "off"},
    {26, "No tool to print"},
};

// Only the first occurrence is replaced, and a text without the mark comes back unchanged, so a
// translation may leave a mark out.
std::string Replace(std::string text, std::string_view mark, std::string_view value) {
  if (const size_t at = text.find(mark); at != std::string::npos)
    text.replace(at, mark.size(), value);
  return text;
}

// The columns a monospaced font gives the text: two for a character of the wide scripts.
double TextColumns(std::string_view text) {
  double columns = 0;
  // The cast below is needed because char may be signed: a lead byte such as 0xE5 would then be
  // negative and fail the comparison with 0xE0.
  for (const char byte : text) {
    const auto c = static_cast<unsigned char>(byte);
    // Counted at the first byte of each character; three- and four-byte sequences are CJK and
    // beyond.
    if (c >= 0xE0) {
      columns += 2;
    } else if (c < 0x80 || c >= 0xC0) {
      // Continuation bytes, 0x80 to 0xBF, match neither branch and add nothing. "径D10" thus counts
      // 2 + 3 = 5 columns from its six bytes.
      columns += 1;
    }
  }
  return columns;
}

// The part of the record's outline and holder the editor would draw for it, in the editor's own
// fields: the kind's derived values as the redraw writes them, the unused parameters zeroed.
ViewInput RecordInput(const ToolRecord& r, int slot, int16_t batchKind,
                      const std::array<float, kArborDiameters>& batchD,
                      const std::array<float, kArborStages>& batchH,
                      const std::array<uint8_t, kArborStages>& batchFlag) {
  // The order is that of the editor's Para boxes; the indices in the switch below rely on it: 0
  // diameter, 1 radius, 2 and 3 corner width and height, 4 and 5 bottom and side angle.
  std::array<float, 8> p = {r.diameter,    r.radius,    r.cornerWidth, r.cornerHeight,
                            r.bottomAngle, r.sideAngle, r.cutLength,   r.tipWidth};
  // The sign of the radius takes part in choosing the pattern. The zeroing runs before the switch,
  // so it cannot wipe a value derived there.
  const KindPattern pattern = PatternsOf(r.kind, r.radius < 0);
  for (int i = 0; i < kParaCount; ++i) {
    if (!PatternOn(pattern.keep, i)) p[static_cast<size_t>(i)] = 0;
  }
  switch (r.kind) {
    case kKindBal:
      // Radius and corner height follow from the diameter, whatever the record stores for them: D
      // 10 gives 5 for both.
      p[1] = p[0] / 2;
      p[2] = 0;
      p[3] = p[1];
      break;
    case kKindTap:
      // Here the diameter is the derived value, worked out from the ball radius and the side
      // angle.
      p[0] = TaperBallDiameter(p[1], p[5]);
      p[2] = 0;
      p[3] = p[1];
      break;
    case kKindBul:
      // The height comes first because the width is what it leaves of the half diameter: D 20 with
      // R 3 gives height 3 and width 10 - 3 = 7. The absolute value lets a negative radius give
      // the same corner.
      p[3] = std::fabs(p[1]);
      p[2] = p[0] / 2 - p[3];
      break;
    case kKindCut:
      // With R at zero or above, the corner height is the rest of the half diameter: D 10 with R 2
      // gives 3. A negative R keeps the stored height and drops both angles instead.
      if (p[1] >= 0) {
        p[3] = p[0] / 2 - p[1];
      } else {
        p[4] = 0;
        p[5] = 0;
      }
      break;
    default: break;
  }
  // A negative radius needs a corner at least as high as itself: R -3 with height 2 raises the
  // height to 3.
  if (p[1] < 0 && std::fabs(p[1]) > p[3]) p[3] = std::fabs(p[1]);

  ViewInput in;
  // The view input holds texts, as the editor's boxes do, so each number passes through
  // FormatSingle and is drawn with the rounding the editor shows.
  for (size_t i = 0; i < p.size(); ++i) in.para[i] = FormatSingle(p[i]);
  in.length = FormatSingle(r.projLength);
  // Relies on the codes of LengthForm being in order, with the forms that have a shank from
  // OneTaper upwards. Without a shank the fields repeat the tool's diameter and length and the
  // taper is zero.
  const bool shank = r.lengthKind >= CodeOf(LengthForm::OneTaper);
  in.shD = shank ? FormatSingle(r.shankDiameter) : in.para[0];
  in.shN = shank ? FormatSingle(r.shankN) : in.length;
  in.shT = shank ? FormatSingle(r.shankT) : "0";
  const bool second = r.lengthKind == CodeOf(LengthForm::TwoTapers);
  in.shNb = second ? FormatSingle(r.shankNb) : "0";
  in.shTb = second ? FormatSingle(r.shankTb) : "0";
  in.shift = r.shiftOn != 0 ? FormatSingle(r.shift) : "0";
  // Slots count from 0, magazine numbers from 1.
  in.magNo = std::to_string(slot + 1);
  // The constructor has already dropped negative kinds, so in practice the clamp catches codes
  // above the last kind. Unknown length and holder codes fall back to 0 in the lines below.
  in.tool = std::clamp<int>(r.kind, 0, kKindCount - 1);
  in.lenDef = LengthFormOf(r.lengthKind) ? r.lengthKind : 0;
  in.arbor = HolderKindOf(r.arborKind) ? r.arborKind : 0;
  in.viewScale = 1;
  in.editArborD = r.arborD;
  in.editArborH = r.arborH;
  in.editArborFlag = r.arborFlag;
  // The record's own holder and the batch holder both go in; CollectViewParams settles which one
  // the drawing shows.
  in.batchArborKind = batchKind;
  in.batchArborD = batchD;
  in.batchArborH = batchH;
  in.batchArborFlag = batchFlag;
  return in;
}

// Starts inside out, with infinities on the wrong sides, so that the first point added sets all
// four edges. A NaN coordinate loses the comparisons in min and max and leaves the edges as they
// are.
struct Bounds {
  double left = std::numeric_limits<double>::infinity();
  double right = -std::numeric_limits<double>::infinity();
  double bottom = std::numeric_limits<double>::infinity();
  double top = -std::numeric_limits<double>::infinity();
  void Add(double x, double y) {
    left = std::min(left, x);
    right = std::max(right, x);
    bottom = std::min(bottom, y);
    top = std::max(top, y);
  }
  // The negated comparisons are true for bounds that never got a point. A single point is not
  // empty, as its edges are equal.
  bool empty() const { return !(left <= right) || !(bottom <= top); }
};

// The extent of what was drawn, dimension texts included.
Bounds BoundsOf(const DisplayList& list) {
  Bounds b;
  for (const Primitive& p : list.primitives) {
    switch (p.op) {
      case PrimitiveOp::Line:
        b.Add(p.x1, p.y1);
        b.Add(p.x2, p.y2);
        break;
      case PrimitiveOp::Arc:
      case PrimitiveOp::Circle: {
        // An arc counts with its full circle, whatever part of it is drawn, so the bounds can be
        // larger than the visible curve but not smaller.
        const double r = std::fabs(p.r);
        b.Add(p.cx - r, p.cy - r);
        b.Add(p.cx + r, p.cy + r);
        break;
      }
      case PrimitiveOp::Point: b.Add(p.x1, p.y1); break;
      case PrimitiveOp::Dimension: {
        DimensionMark mark;
        mark.kind = p.dimension;
        mark.x1 = p.x1;
        mark.y1 = p.y1;
        mark.x2 = p.x2;
        mark.y2 = p.y2;
        mark.offset = p.offset;
        mark.textX = p.textX;
        mark.textY = p.textY;
        mark.textHeight = p.textHeight;
        mark.text = p.text;
        // The text box can reach past the two measured points, so both the points and the box are
        // added; otherwise a drawing could be centred without regard to its figures.
        const ViewBox text = DimensionTextBox(mark);
        b.Add(p.x1, p.y1);
        b.Add(p.x2, p.y2);
        b.Add(text.left, text.bottom);
        b.Add(text.right, text.top);
        break;
      }
    }
  }
  return b;
}

// Base units of a drawing box, and the paper scale (drawing length per tool length) of a
// mapping's base units per length unit.
constexpr double kBaseUnitsPerMm = kPointsPerMm / kSheetDrawingUnit;
// Dimension texts at 5.5 points, whatever the scale of the tool.
constexpr double kDimensionText = 5.5 / kSheetDrawingUnit;

// FitOf and DrawAt both take their options from here, so the fit is worked out with the same
// dimension texts as are then drawn.
ToolViewOptions SheetViewOptions(bool dimensions) {
  ToolViewOptions options;
  options.dimensions = dimensions;
  options.textHeight = kDimensionText;
  return options;
}

// The largest paper scale at which the tool, with its dimensions, fills a box of w x h base
// units; 0 when there is nothing to fit.
double FitOf(const ViewInput& input, double w, double h, bool dimensions) {
  ViewInput fitted = input;
  // RecordInput sets a view scale of 1; it is cleared on a copy here, and the caller's input stays
  // as it was for DrawAt.
  fitted.viewScale = 0;
  const ViewParams v = CollectViewParams(fitted);
  const std::optional<ViewMapping> m = FitDrawing(v, fitted.tool, MagazineNumber(fitted.magNo) > 0,
                                                  w, h, SheetViewOptions(dimensions));
  // Written as a negated comparison so that a NaN scale also counts as nothing to fit.
  if (!m || !(m->s > 0) || !std::isfinite(m->s)) return 0;
  // Dividing by the base units per mm turns the mapping into a paper scale, which DrawAt
  // multiplies back.
  return std::min(kMaxScale, m->s / kBaseUnitsPerMm);
}

// The parameters are kept beside the drawing because ToolPage lists the holder stages from them,
// so that the table shows the same holder as the picture.
struct ToolDrawing {
  DisplayList list;
  ViewParams params;
};

// The tool at scale in a box of w x h base units: the drawing centred across the box, its lowest
// point (the tip or the D below it) on the bottom margin, so the tools of a page stand on one
// line.
ToolDrawing DrawAt(const ViewInput& input, double scale, double w, double h, bool dimensions) {
  ToolDrawing d;
  RecordingCanvas canvas(w, h);
  ToolViewOptions options = SheetViewOptions(dimensions);
  // At scale 1 a millimetre of tool covers kBaseUnitsPerMm units, about 2.835 points on paper; at
  // 0.5 it covers half of that.
  options.scale = static_cast<float>(scale * kBaseUnitsPerMm);
  d.params = DrawToolView(input, canvas, options).params;
  d.list = canvas.list();
  const Bounds b = BoundsOf(d.list);
  // With nothing drawn there is no centre to work out, and the list keeps the window the canvas
  // gave it.
  if (b.empty()) return d;
  const double centre = (b.left + b.right) / 2;
  // The window is moved, not resized: it stays exactly w by h, so the scale set above holds. With
  // h = 400 the lowest point lies 0.025 * 400 = 10 units above the bottom edge.
  d.list.left = centre - w / 2;
  d.list.right = centre + w / 2;
  d.list.bottom = b.bottom - 0.025 * h;
  d.list.top = d.list.bottom + h;
  return d;
}

// Appends texts and lines to a page it only refers to, so the page must outlive the writer.
class PageWriter {
 public:
  explicit PageWriter(SheetPage& page) : page_(page) {}
  void Text(double x, double y, double w, double h, std::string text, double size,
            bool bold = false, SheetAlign align = SheetAlign::Left) {
    // An empty text adds nothing, so callers can pass blank cells or a missing date without
    // testing for them.
    if (text.empty()) return;
    page_.texts.push_back({x, y, w, h, std::move(text), size, bold, align});
  }
  void Line(double x1, double y1, double x2, double y2, double width = 0.5) {
    page_.lines.push_back({x1, y1, x2, y2, width});
  }
  void Box(double x, double y, double w, double h, double width = 0.5) {
    Line(x, y, x + w, y, width);
    Line(x + w, y, x + w, y + h, width);
    Line(x + w, y + h, x, y + h, width);
    Line(x, y + h, x, y, width);
  }

 private:
  SheetPage& page_;
};

// Splits at CR LF, strips trailing spaces and drops blank lines, but keeps leading spaces because
// they are the indent: "  a  \r\n\r\nb" adds "  a" and "b". Lines are appended to what out already
// holds.
void SplitLines(std::string_view text, std::vector<std::string>& out) {
  while (!text.empty()) {
    const size_t end = text.find("\r\n");
    std::string line(text.substr(0, end));
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (!TrimSpaces(line).empty()) out.push_back(std::move(line));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 2);
  }
}

// An unknown code counts as no projection, just like None.
bool HasProjection(int16_t lengthKind) {
  const std::optional<LengthForm> form = LengthFormOf(lengthKind);
  return form && *form != LengthForm::None;
}

}  // namespace

std::string SheetWord(const MessageTables& texts, int number) {
  // An entry that is present but empty is treated as missing and gives the English word; a number
  // in neither place gives an empty text.
  std::string text = texts.GetMsg("SHEET", "Text" + std::to_string(number));
  if (!text.empty()) return text;
  for (const auto& [n, english] : kEnglishSheet) {
    if (n == number) return std::string(english);
  }
  return {};
}

double NiceScale(double scale) {
  // The negated comparison also turns NaN away; log10 below needs a positive, finite value.
  if (!(scale > 0) || !std::isfinite(scale)) return 0;
  double decade = std::pow(10.0, std::floor(std::log10(scale)));
  // A scale a hair below a round one (0.49999 from rounding) is that round one.
  scale *= 1 + 1e-9;
  // The steps go from large to small, so the first that fits is the largest. For 0.37 the decade
  // is 0.1: 0.5 is too large, 0.2 fits and is returned.
  for (double step : {5.0, 2.0, 1.0}) {
    if (step * decade <= scale) return step * decade;
  }
  // Reached only when rounding in log10 or pow leaves the decade itself above the scale.
  return decade;
}

std::string ScaleText(double scale) {
  if (!(scale > 0)) return "-";
  if (scale >= 1) return FormatDouble(std::round(scale * 1000) / 1000) + ":1";
  // Scales below 1 are turned round: 0.2 gives 1000 / 0.2 = 5000, then 5, shown as "1:5". Rounding
  // to three decimals removes the noise of the division.
  return "1:" + FormatDouble(std::round(1000 / scale) / 1000);
}

SheetDocument::SheetDocument(const ToolTable& table, MessageTables texts, KindTexts kinds,
                             SheetRequest request)
    : batchArborKind_(table.batchArborKind),
      batchArborD_(table.batchArborD),
      batchArborH_(table.batchArborH),
      batchArborFlag_(table.batchArborFlag),
      texts_(std::move(texts)),
      kinds_(std::move(kinds)),
      request_(std::move(request)),
      paper_(PaperPoints(request_.paper)) {
  // Must come before the page count below, which divides by perPage.
  request_.perPage = std::clamp(request_.perPage, kSheetPerPageMin, kSheetPerPageMax);
  for (int slot : request_.slots) {
    // The check has to precede the indexing of records. Tools keep the order of the request, and a
    // slot asked for twice is printed twice.
    if (!table.IsSlot(slot)) continue;
    const ToolRecord* r = &table.records[static_cast<size_t>(slot)];
    for (const auto& [at, record] : request_.edited) {
      // An edited record replaces the table's for its slot; if several name the same slot, the
      // last one wins.
      if (at == slot) r = &record;
    }
    if (r->kind < 0) continue;
    tools_.push_back({slot, *r});
  }
  // The records used were copied into tools_, so the edited ones can go; clearing any earlier
  // would leave r pointing at nothing.
  request_.edited.clear();
  const int n = toolCount();
  // Rounds up: 7 tools at 4 a page give (7 + 3) / 4 = 2 pages. No tools give no tool page, but the
  // summary below still has one, so the document is never without a page.
  toolPages_ = (n + request_.perPage - 1) / request_.perPage;
  const int rows = SummaryRowsPerPage();
  summaryPages_ = std::max(1, (n + rows - 1) / rows);
}

int SheetDocument::SummaryRowsPerPage() const {
  // Two summary lines are set aside for the title and the column heads. On paper 842 points high
  // this leaves (842 - 36 - 86) / 10 = 72 rows.
  const double top = kMargin + kHeaderHeight + 2 * kSummaryLine;
  // At least one row, since the constructor divides by this number. SummaryPage calls the same
  // method, which keeps its slices in step with the page count.
  return std::max(1, static_cast<int>((paper_.height - kMargin - top) / kSummaryLine));
}

SheetPage SheetDocument::Page(int index) const {
  SheetPage page;
  page.width = paper_.width;
  page.height = paper_.height;
  if (index < 0 || index >= pageCount()) return page;
  Header(page, index);
  if (index < toolPages_) {
    ToolPage(page, index);
  } else {
    SummaryPage(page, index - toolPages_);
  }
  return page;
}

void SheetDocument::Header(SheetPage& page, int index) const {
  PageWriter w(page);
  const double x = kMargin;
  const double width = paper_.width - 2 * kMargin;
  w.Text(x, kMargin, width * 0.7, 13, request_.fileName, 10, true);
  const std::string pageText =
      Replace(Replace(SheetWord(texts_, 0), "%1", std::to_string(index + 1)), "%2",
              std::to_string(pageCount()));
  w.Text(x + width * 0.7, kMargin, width * 0.3, 13, pageText, 9, false, SheetAlign::Right);
  w.Text(x, kMargin + 14, width * 0.4, 11, request_.date, 8);
  // Tested here because the label would otherwise be printed with no name after it.
  if (!request_.machine.empty()) {
    w.Text(x + width * 0.4, kMargin + 14, width * 0.6, 11,
           Replace(SheetWord(texts_, 1), "%1", request_.machine), 8, false, SheetAlign::Right);
  }
  w.Line(x, kMargin + kHeaderHeight - 2, x + width, kMargin + kHeaderHeight - 2, 0.8);
}

SheetSummaryRow SheetDocument::SummaryRow(size_t tool) const {
  SheetSummaryRow row;
  if (tool >= tools_.size()) return row;
  const Tool& t = tools_[tool];
  const ToolRecord& r = t.record;
  row.number = std::to_string(t.slot + 1);
  row.kind = CellText(r, t.slot, 1, kinds_, {});
  row.d = FormatSingle(r.diameter);
  // A ball's radius is taken as half its diameter, not from the stored radius: D 12 shows 6.
  row.r = FormatSingle(r.kind == kKindBal ? r.diameter / 2 : r.radius);
  row.l = FormatSingle(r.cutLength);
  row.name = r.name;
  if (HasProjection(r.lengthKind)) {
    row.projection = FormatSingle(r.projLength);
    // The view parameters are collected only to learn which holder counts, its own or the batch
    // one. Projection 50 with stages of 20 and 30 high gives a gauge length of 100; without a
    // drawn holder it equals the projection.
    const ViewParams v = CollectViewParams(
        RecordInput(r, t.slot, batchArborKind_, batchArborD_, batchArborH_, batchArborFlag_));
    float holder = 0;
    if (v.drawHolder && v.holderKind > 0) {
      for (float h : v.stageH) holder += h;
    }
    row.gauge = FormatSingle(r.projLength + holder);
  } else {
    row.projection = "-";
    row.gauge = "-";
  }
  return row;
}

void SheetDocument::SummaryPage(SheetPage& page, int index) const {
  PageWriter w(page);
  const double x = kMargin;
  const double width = paper_.width - 2 * kMargin;
  double y = kMargin + kHeaderHeight;
  w.Text(x, y, width, kSummaryLine + 2, SheetWord(texts_, 6), 9, true);
  y += kSummaryLine + 2;
  // Column starts as shares of the width; the name takes what is left.
  static constexpr double kColumns[] = {0, 0.06, 0.14, 0.23, 0.32, 0.41, 0.52, 0.63};
  // Writes one line of the table at y and moves y on, so calls must come in reading order. A cell
  // ends 3 points short of the next column, the last one at the margin; kind and name are set
  // left, the numbers right.
  const auto row = [&](const std::array<std::string, 8>& cells, bool bold) {
    for (size_t c = 0; c < cells.size(); ++c) {
      const double left = x + kColumns[c] * width;
      const double right = c + 1 < cells.size() ? x + kColumns[c + 1] * width - 3 : x + width;
      const SheetAlign align = c == 1 || c == 7 ? SheetAlign::Left : SheetAlign::Right;
      w.Text(left, y, right - left, kSummaryLine, cells[c], 7.5, bold, align);
    }
    y += kSummaryLine;
  };
  row({SheetWord(texts_, 7), SheetWord(texts_, 8), SheetWord(texts_, 9), SheetWord(texts_, 10),
       SheetWord(texts_, 11), SheetWord(texts_, 12), SheetWord(texts_, 13), SheetWord(texts_, 14)},
      true);
  w.Line(x, y, x + width, y, 0.4);
  if (tools_.empty()) {
    w.Text(x, y, width, kSummaryLine, SheetWord(texts_, 26), 7.5);
    return;
  }
  const size_t rows = static_cast<size_t>(SummaryRowsPerPage());
  const size_t first = static_cast<size_t>(index) * rows;
  for (size_t i = first; i < std::min(tools_.size(), first + rows); ++i) {
    const SheetSummaryRow s = SummaryRow(i);
    row({s.number, s.kind, s.d, s.r, s.l, s.projection, s.gauge, s.name}, false);
    // Counted over the whole list, not per page: with 72 rows a page, the second page gets its
    // first rule after its third row, tool 75.
    if ((i + 1) % 5 == 0) w.Line(x, y, x + width, y, 0.2);
  }
}

void SheetDocument::ToolPage(SheetPage& page, int index) const {
  PageWriter w(page);
  const int perPage = request_.perPage;
  // Two columns at most: a third would leave the values too narrow to read.
  const int columns = perPage <= 3 ? 1 : 2;
  // Rows come from perPage and not from the tools left, so blocks on a half-filled last page keep
  // their size. Five a page gives two columns and (5 + 1) / 2 = 3 rows, with one cell empty.
  const int rows = (perPage + columns - 1) / columns;
  const double areaX = kMargin;
  const double areaY = kMargin + kHeaderHeight + 2;
  const double areaW = paper_.width - 2 * kMargin;
  const double areaH = paper_.height - kMargin - areaY;
  const double blockW = (areaW - (columns - 1) * kGap) / columns;
  const double blockH = (areaH - (rows - 1) * kGap) / rows;
  const double innerW = blockW - 2 * kPad;
  const double innerH = blockH - 2 * kPad;
  // The drawing takes 40 or 45 percent of the block but no more than 220 points; the rest of the
  // width goes to the values.
  const double drawW = std::min(innerW * (columns == 1 ? 0.4 : 0.45), 220.0);
  const double drawH = innerH - kTitleHeight - kScaleLabelHeight;

  const size_t first = static_cast<size_t>(index) * static_cast<size_t>(perPage);
  const size_t last = std::min(tools_.size(), first + static_cast<size_t>(perPage));
  const double baseW = drawW / kSheetDrawingUnit;
  const double baseH = drawH / kSheetDrawingUnit;
  // Both lists run parallel to the tools of this page and are indexed by i - first.
  std::vector<ViewInput> inputs;
  std::vector<double> fits;
  for (size_t i = first; i < last; ++i) {
    const Tool& t = tools_[i];
    inputs.push_back(RecordInput(t.record, t.slot, batchArborKind_, batchArborD_, batchArborH_,
                                 batchArborFlag_));
    fits.push_back(FitOf(inputs.back(), baseW, baseH, request_.dimensions));
  }
  double pageScale = 0;
  std::vector<double> sorted;
  for (double f : fits) {
    // A tool with nothing to fit has fit 0 and would otherwise drag the common scale down to
    // nothing.
    if (f > 0) sorted.push_back(f);
  }
  if (!sorted.empty()) {
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    // Fits of 0.3, 1.1 and 1.5 have the median 1.1, so the limit is max(0.3, 0.55) = 0.55 and the
    // page scale 0.5. The tool at 0.3 is then drawn at 0.2, marked as smaller. With 0.9 in place
    // of 0.3 all three share 0.5.
    pageScale = NiceScale(std::max(sorted.front(), median / kPageScaleSpread));
  }

  for (size_t i = first; i < last; ++i) {
    const Tool& t = tools_[i];
    const ToolRecord& r = t.record;
    const double fit = fits[i - first];
    const int cell = static_cast<int>(i - first);
    const int column = cell % columns;
    const int row = cell / columns;
    const double bx = areaX + column * (blockW + kGap);
    const double by = areaY + row * (blockH + kGap);
    const double ix = bx + kPad;
    const double iy = by + kPad;
    w.Box(bx, by, blockW, blockH, 0.6);

    // The title: magazine number and name, the kind on the right.
    const std::string kind = CellText(r, t.slot, 1, kinds_, {});
    w.Text(ix, iy, innerW * 0.8, kTitleHeight, std::to_string(t.slot + 1) + "  " + r.name, 9, true);
    w.Text(ix + innerW * 0.8, iy, innerW * 0.2, kTitleHeight, kind, 8, true, SheetAlign::Right);
    w.Line(ix, iy + kTitleHeight, ix + innerW, iy + kTitleHeight, 0.3);

    // The drawing and its scale.
    const double dy = iy + kTitleHeight + 1;
    const bool smaller = fit > 0 && fit < pageScale;
    const double scale = smaller ? NiceScale(fit) : pageScale;
    ToolDrawing d;
    if (scale > 0) {
      d = DrawAt(inputs[i - first], scale, baseW, baseH, request_.dimensions);
      std::string label = Replace(SheetWord(texts_, 2), "%1", ScaleText(scale));
      if (smaller) label += ", " + SheetWord(texts_, 3);
      w.Text(ix, dy + drawH, drawW, kScaleLabelHeight, label, 6, smaller);
      // Only the list is moved out; d.params stays intact for the holder table below.
      page.drawings.push_back({ix, dy, drawW, drawH, std::move(d.list), scale});
    } else {
      // Without a scale there is no picture, yet the holder table still needs the parameters.
      d.params = CollectViewParams(inputs[i - first]);
    }

    // The values, in a monospaced column beside the drawing.
    std::vector<std::string> lines;
    const std::string dText = CellText(r, t.slot, 2, kinds_, {});
    const std::string rText = CellText(r, t.slot, 3, kinds_, {});
    std::string sizes;
    if (!dText.empty()) sizes += SheetWord(texts_, 9) + " " + dText;
    if (!rText.empty()) sizes += (sizes.empty() ? "" : "   ") + SheetWord(texts_, 10) + " " + rText;
    if (!sizes.empty()) lines.push_back("  " + sizes);
    SplitLines(MakeParamString(r, texts_), lines);
    if (r.limitFlags == 0) lines.push_back("  " + SheetWord(texts_, 24));
    std::string penShift = "  " + SheetWord(texts_, 20) + " " + std::to_string(r.pen) + "   " +
                           SheetWord(texts_, 21) + " " +
                           (r.shiftOn != 0 ? FormatSingle(r.shift) : SheetWord(texts_, 25));
    lines.push_back(std::move(penShift));
    const bool feeds =
        std::any_of(r.optFeedOn.begin(), r.optFeedOn.end(), [](int16_t on) { return on != 0; });
    lines.push_back("  " + SheetWord(texts_, feeds ? 22 : 23));

    // The holder as drawn: its own, or the batch holder for a tool without one.
    const ViewParams& v = d.params;
    std::vector<std::array<std::string, 4>> stages;
    std::string holderTitle;
    // The upper limit also guards the index into arborKindText.
    if (v.drawHolder && v.holderKind > 0 && v.holderKind <= CodeOf(HolderKind::PerStage)) {
      // An unknown holder code counts as None, so such a tool is titled with the batch holder.
      const bool own = HolderKindOf(r.arborKind).value_or(HolderKind::None) != HolderKind::None;
      holderTitle = SheetWord(texts_, own ? 15 : 16) + ": " +
                    kinds_.arborKindText[static_cast<size_t>(v.holderKind)];
      for (int s = 0; s < kArborStages; ++s) {
        const auto u = static_cast<size_t>(s);
        // Unused stages are left out, but the rest keep their own numbers: with stage 2 empty the
        // table shows 1 and 3.
        if (v.stageH[u] == 0 && v.stageD[u] == 0) continue;
        std::string type;
        if (v.holderKind == CodeOf(HolderKind::PerStage))
          type = kinds_.stageTypeText[v.stageFlag[u] != 0 ? 1 : 0];
        stages.push_back(
            {std::to_string(s + 1), FormatSingle(v.stageD[u]), FormatSingle(v.stageH[u]), type});
      }
    }

    const double tx = ix + drawW + 6;
    const double tw = innerW - drawW - 6;
    double widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, TextColumns(line));
    // Half an em per column in the monospaced face: the longest line fits the column.
    const double size = std::clamp(tw / std::max(1.0, widest * 0.5 * 1.05), 4.0, 7.0);
    const double lineH = size * 1.25;
    double y = iy + kTitleHeight + 2;
    const double bottom = iy + innerH - kCheckHeight;
    bool cut = false;
    // The last line stays free for the mark of a text cut short.
    const auto room = [&](double h) { return y + h <= bottom - lineH; };
    for (const std::string& line : lines) {
      if (!room(lineH)) {
        cut = true;
        break;
      }
      w.Text(tx, y, tw, lineH, line, size);
      y += lineH;
    }
    // Title and column heads go in together or not at all, hence room for two lines.
    if (!holderTitle.empty() && !cut && room(2 * lineH)) {
      y += lineH * 0.3;
      w.Text(tx, y, tw, lineH, "  " + holderTitle, size, true);
      y += lineH;
      const double cols[] = {0.12, 0.3, 0.3, 0.28};
      const std::array<std::string, 4> head = {
          SheetWord(texts_, 17), SheetWord(texts_, 18), SheetWord(texts_, 19), {}};
      const auto stageRow = [&](const std::array<std::string, 4>& cells, bool bold) {
        // Indented by one em, which is two columns of the monospaced face, to match the two spaces
        // before the title.
        double cx = tx + size;
        for (size_t c = 0; c < cells.size(); ++c) {
          const double cw = (tw - size) * cols[c];
          w.Text(cx, y, cw - 2, lineH, cells[c], size * 0.95, bold,
                 c == 3 ? SheetAlign::Left : SheetAlign::Right);
          cx += cw;
        }
        y += lineH;
      };
      stageRow(head, false);
      for (const auto& s : stages) {
        if (!room(lineH)) {
          cut = true;
          break;
        }
        stageRow(s, false);
      }
    }
    // Uses the line that room kept free, so the mark stays above the tick box.
    if (cut) w.Text(tx, y, tw, lineH, "  …", size);

    // The box the setter ticks, and a line for the initials.
    const double cy = iy + innerH - kCheckHeight + 3;
    w.Box(tx, cy, 9, 9, 0.6);
    w.Text(tx + 12, cy - 1, tw * 0.35, 11, SheetWord(texts_, 4), 7);
    const double lx = tx + 12 + tw * 0.35;
    w.Text(lx, cy - 1, tw * 0.25, 11, SheetWord(texts_, 5), 6);
    w.Line(lx + tw * 0.2, cy + 9, tx + tw, cy + 9, 0.4);
  }
}

}  // namespace pelkano
