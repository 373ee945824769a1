// The tool sheets' preview with its real widgets, offscreen: it lays out and draws the page it
// shows, and steps through the pages by its page number box.
#include "ui/platform/qt_sheet_printer.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QSpinBox>
#include <QTest>
#include <algorithm>

#include "support/list_test_texts.h"

namespace pelkano {
namespace {

class SheetPreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    state_.texts.Load(DecodeLines(test::kListTestMsg));
    state_.kindTexts = LoadStringTables(state_.texts);
    state_.table.AllocToolTable(20);
    for (ToolRecord& r : state_.table.records) {
      r.kind = kKindFla;
      r.diameter = 10;
      r.cutLength = 25;
      r.name = "Flat";
    }
  }
  SheetRequest Request() const {
    SheetRequest r;
    r.slots = UsedSlots(state_.table);
    r.fileName = "Atc.ttl";
    return r;
  }
  static bool Holds(const SheetPage& page, const std::string& text) {
    return std::any_of(page.texts.begin(), page.texts.end(),
                       [&](const SheetText& t) { return t.text == text; });
  }
  AppState state_;
};

TEST_F(SheetPreviewTest, ShowsThePageItsNumberNames) {
  SheetPreview preview(state_, Request());
  preview.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
  // Twenty tools at six a page and the summary.
  ASSERT_EQ(preview.document().pageCount(), 5);
  auto* number = preview.findChild<QSpinBox*>("PageNumber");
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->maximum(), 5);
  auto* page = preview.findChild<SheetPageView*>("SheetPage");
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(Holds(page->page(), "Page 1 of 5"));

  number->setValue(5);
  EXPECT_EQ(preview.pageShown(), 4);
  EXPECT_TRUE(Holds(page->page(), "Page 5 of 5"));
  EXPECT_TRUE(Holds(page->page(), "Tools of this sheet"));

  // The page is painted: more than the white paper.
  number->setValue(1);
  const QImage image = page->grab().toImage();
  bool ink = false;
  for (int y = 0; y < image.height() && !ink; y += 2)
    for (int x = 0; x < image.width() && !ink; x += 2) ink = image.pixelColor(x, y) != Qt::white;
  EXPECT_TRUE(ink);
  preview.reject();
  EXPECT_EQ(preview.outcome(), PrintOutcome::Cancelled);
}

}  // namespace
}  // namespace pelkano
