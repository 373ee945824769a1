// "Print current tool" on the editor's drawing: the tool as the boxes hold it, stored or not.
#include <gtest/gtest.h>

#include "editor_fixture.h"

namespace pelkano::test {
namespace {

TEST_F(EditorTest, PrintCurrentToolPrintsTheBoxesNotTheStoredRecord) {
  slot(2) = Tool(kKindFla, {10, 0, 0, 0, 0, 0, 25, 0});
  slot(2).name = "stored";
  ScriptedSheetPrinter printer;
  Open(2);
  EXPECT_FALSE(form().mnuPrintTool.state.enabled);
  form().SetSheetPrinter(&printer);
  EXPECT_TRUE(form().mnuPrintTool.state.enabled);
  Type("Para(0)", "16");
  form().UserEdit("ToolName", "edited");
  form().UserClick("mnuPrintTool");
  ASSERT_EQ(printer.printed.size(), 1u);
  const SheetRequest& r = printer.printed[0];
  EXPECT_EQ(r.slots, std::vector<int>{2});
  ASSERT_EQ(r.edited.size(), 1u);
  EXPECT_EQ(r.edited[0].first, 2);
  EXPECT_EQ(r.edited[0].second.diameter, 16);
  EXPECT_EQ(r.edited[0].second.name, "edited");
  EXPECT_EQ(r.edited[0].second.kind, kKindFla);
  // The table keeps what was stored.
  EXPECT_EQ(slot(2).diameter, 10);
  EXPECT_EQ(slot(2).name, "stored");

  // A new tool in an empty slot prints as well.
  Open(5);
  form().UserClick("mnuPrintTool");
  ASSERT_EQ(printer.printed.size(), 2u);
  EXPECT_EQ(printer.printed[1].edited.at(0).second.kind, kKindBal);

  printer.outcome = PrintOutcome::Failed;
  platform_.messages.ExpectOk();
  form().PrintCurrentTool();
  EXPECT_EQ(platform_.messages.shown.size(), 1u);
}

}  // namespace
}  // namespace pelkano::test
