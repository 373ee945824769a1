#pragma once
// The tool sheets on the desktop: a preview that draws each page when it is shown, Qt's print
// dialog from it, and the PDF export. The pages are laid out by the core (editor/sheet_layout.h)
// from the table as it stands when asked.

#include <QDialog>
#include <memory>

#include "app/app_state.h"
#include "app/platform.h"
#include "editor/sheet_layout.h"

class QLabel;
class QSpinBox;

namespace pelkano {

// One page of a sheet, scaled to the widget's width.
class SheetPageView : public QWidget {
 public:
  explicit SheetPageView(QWidget* parent = nullptr) : QWidget(parent) {}
  void SetPage(SheetPage page);
  const SheetPage& page() const { return page_; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override { return {420, heightForWidth(420)}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  SheetPage page_;
};

// The preview: a page at a time, the page number to step through them, Print... and Close.
class SheetPreview : public QDialog {
 public:
  SheetPreview(const AppState& state, SheetRequest request, QWidget* parent = nullptr);
  int pageShown() const { return shown_; }
  void ShowPage(int index);
  const SheetDocument& document() const { return *document_; }
  // Print... ends the preview with this outcome; Close with Cancelled.
  PrintOutcome outcome() const { return outcome_; }

 private:
  void PrintFromDialog();

  const AppState& state_;
  SheetRequest request_;
  std::unique_ptr<SheetDocument> document_;
  SheetPageView* view_ = nullptr;
  QSpinBox* pageBox_ = nullptr;
  QLabel* pageCount_ = nullptr;
  int shown_ = -1;
  PrintOutcome outcome_ = PrintOutcome::Cancelled;
};

class QtSheetPrinter : public SheetPrinter {
 public:
  explicit QtSheetPrinter(const AppState& state, QWidget* parent = nullptr)
      : state_(state), parent_(parent) {}
  PrintOutcome Print(const SheetRequest& request) override;
  std::optional<std::string> ExportPdf(const SheetRequest& request,
                                       const std::string& path) override;

 private:
  const AppState& state_;
  QWidget* parent_;
};

}  // namespace pelkano
