/*
 * Lays tool sheets out as a SheetDocument and sends its pages to the screen, a printer or a PDF.
 * Print runs SheetPreview modally and returns its outcome; the preview asks the document for a
 * page when ShowPage moves to it, and for the whole run of pages when printing. A change of paper
 * in the print dialog replaces the document before printing. ExportPdf builds a document of its
 * own and opens no window. The application state is held by reference and must outlive the printer
 * and the preview.
 */
#include "ui/platform/qt_sheet_printer.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

#include "app/list_commands.h"
#include "render/sheet_painter.h"

namespace pelkano {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// A menu caption without its access key.
QString Plain(std::string caption) {
  // The first ampersand goes: "&Print..." becomes "Print...".
  if (const size_t amp = caption.find('&'); amp != std::string::npos) caption.erase(amp, 1);
  return Q(caption);
}

// A [frmList] text, the English the program ships where the file has none.
std::string EnglishOr(const AppState& state, std::string_view key) {
  std::string text = state.GetMsg("frmList", key);
  return text.empty() ? std::string(EnglishListText(key)) : text;
}

QPageSize PageSizeOf(Paper paper) {
  return QPageSize(paper == Paper::Letter ? QPageSize::Letter : QPageSize::A4);
}

}  // namespace

void SheetPageView::SetPage(SheetPage page) {
  page_ = std::move(page);
  // The preferred height depends on the page's proportions, so the layout has to ask again when
  // the page changes.
  updateGeometry();
  update();
}

int SheetPageView::heightForWidth(int width) const {
  // Before a page is set, A4's 210 by 297 stands in: a width of 420 gives 594. The negated test
  // also catches a width that is not a number.
  if (!(page_.width > 0)) return width * 297 / 210;
  return static_cast<int>(std::lround(width * page_.height / page_.width));
}

void SheetPageView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  if (!(page_.width > 0)) return;
  // The smaller ratio lets the whole page fit: a widget twice the page's width but 1.5 times its
  // height draws at 1.5.
  const double scale = std::min(width() / page_.width, height() / page_.height);
  PaintSheetPage(painter, page_, scale);
}

SheetPreview::SheetPreview(const AppState& state, SheetRequest request, QWidget* parent)
    : QDialog(parent), state_(state), request_(std::move(request)) {
  setObjectName("SheetPreview");
  setWindowTitle(Plain(EnglishOr(state_, "Text84")));
  // Built from request_, since the constructor's parameter has been moved from by now.
  document_ =
      std::make_unique<SheetDocument>(state_.table, state_.texts, state_.kindTexts, request_);
  auto* layout = new QVBoxLayout(this);
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  view_ = new SheetPageView(scroll);
  view_->setObjectName("SheetPage");
  scroll->setWidget(view_);
  layout->addWidget(scroll, 1);

  auto* bar = new QHBoxLayout;
  pageBox_ = new QSpinBox(this);
  pageBox_->setObjectName("PageNumber");
  pageCount_ = new QLabel(this);
  bar->addWidget(pageBox_);
  bar->addWidget(pageCount_);
  bar->addStretch(1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  QPushButton* print =
      buttons->addButton(Plain(EnglishOr(state_, "Text80")), QDialogButtonBox::AcceptRole);
  print->setObjectName("PrintButton");
  bar->addWidget(buttons);
  layout->addLayout(bar);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(print, &QPushButton::clicked, this, [this] { PrintFromDialog(); });
  // The box counts pages from 1, ShowPage from 0.
  connect(pageBox_, &QSpinBox::valueChanged, this, [this](int n) { ShowPage(n - 1); });
  // The lower bound of 1 keeps the range valid for a document without pages. Raising the box from
  // its initial 0 already signals page 1, in which case the ShowPage(0) below finds it shown and
  // returns.
  pageBox_->setRange(1, std::max(1, document_->pageCount()));
  pageCount_->setText(QStringLiteral("/ %1").arg(document_->pageCount()));
  ShowPage(0);
  resize(640, 860);
}

void SheetPreview::ShowPage(int index) {
  // shown_ starts at -1, so the first call for page 0 gets past this test.
  if (index < 0 || index >= document_->pageCount() || index == shown_) return;
  shown_ = index;
  // Only the page shown is laid out and drawn: a thousand tools open at once.
  view_->SetPage(document_->Page(index));
  // Keeps setValue from signalling back into ShowPage when the page was changed by code and not by
  // the box.
  const QSignalBlocker block(pageBox_);
  pageBox_->setValue(index + 1);
}

void SheetPreview::PrintFromDialog() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageSize(PageSizeOf(request_.paper));
  printer.setPageOrientation(QPageLayout::Portrait);
  // Puts the origin at the corner of the paper instead of the corner of the printable area.
  printer.setFullPage(true);
  printer.setDocName(Q(request_.fileName));
  QPrintDialog dialog(&printer, this);
  // Cancelling here returns to the open preview, with the outcome still Cancelled.
  if (dialog.exec() != QDialog::Accepted) return;
  // The paper chosen in the dialog lays the pages out anew.
  const Paper paper =
      printer.pageLayout().pageSize().id() == QPageSize::Letter ? Paper::Letter : Paper::A4;
  if (paper != request_.paper) {
    request_.paper = paper;
    document_ =
        std::make_unique<SheetDocument>(state_.table, state_.texts, state_.kindTexts, request_);
    // Forgets the page shown; otherwise ShowPage(0) would return early when page 0 was showing,
    // and the view would keep the old layout.
    shown_ = -1;
    pageBox_->setRange(1, std::max(1, document_->pageCount()));
    pageCount_->setText(QStringLiteral("/ %1").arg(document_->pageCount()));
    ShowPage(0);
  }
  // Taken after the possible rebuild, because a reference to the replaced document would dangle.
  const SheetDocument& doc = *document_;
  const bool printed =
      PrintSheetPages(printer, doc.pageCount(), [&doc](int index) { return doc.Page(index); });
  // A failed print closes the preview as well; the caller tells the two apart by the outcome.
  outcome_ = printed ? PrintOutcome::Printed : PrintOutcome::Failed;
  accept();
}

PrintOutcome QtSheetPrinter::Print(const SheetRequest& request) {
  SheetPreview preview(state_, request, parent_);
  preview.exec();
  return preview.outcome();
}

std::optional<std::string> QtSheetPrinter::ExportPdf(const SheetRequest& request,
                                                     const std::string& path) {
  const SheetDocument doc(state_.table, state_.texts, state_.kindTexts, request);
  const ExportResult written = ExportSheetPdf(
      doc.pageCount(), [&doc](int index) { return doc.Page(index); }, path, request.fileName);
  // The optional holds the error, so nullopt means the file was written.
  if (written.ok) return std::nullopt;
  return written.error;
}

}  // namespace pelkano
