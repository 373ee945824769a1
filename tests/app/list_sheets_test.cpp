// The list window's tool sheets without a window: what File > Print... and File > Export PDF...
// hand the sheet printer, and what they say when nothing can be printed or written.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/list_commands.h"
#include "app/startup.h"
#include "support/list_test_texts.h"
#include "support/scripted_platform.h"
#include "support/temp_dir.h"

namespace pelkano {
namespace {

using Slots = std::vector<int>;

// ListCommands needs a window to call back. These tests look only at the printer, the file dialog
// and the messages, so each callback does nothing.
class QuietWindow : public ListWindow {
 public:
  void FormChanged() override {}
  void RowsRebuilt() override {}
  void RowChanged(int) override {}
  void ShowSelectedRow(int) override {}
  void FocusStartMagazine() override {}
  void HideForEditor() override {}
  void ShowAfterEditor() override {}
  void Unload() override {}
  void EndProgram() override {}
};

// Slots 1, 2, 3 and 5 of ten hold tools.
constexpr const char* kTools =
    "INI = MAGAZINE01\r\n"
    "MAGAZINE01 = FLA/10,25,\"ten\"\r\n"
    "MAGAZINE02 = BAL/6,20,\"six\"\r\n"
    "MAGAZINE03 = BUL/8,1,30\r\n"
    "MAGAZINE05 = FLA/12,30,\"twelve\"\r\n";

// Every test gets its own folder, state and commands, with the shop file already read. The printer
// is not connected here, so a test that prints must call SetSheetPrinter first.
class ListSheets : public ::testing::Test {
 protected:
  void SetUp() override {
    // The three added messages are the ones the tests compare. %1 is where the PDF writer's error
    // text goes.
    dir_.Write("Pelkano.msg", std::string(test::kListTestMsg) +
                                  "[MSG]\r\nMSG140=Not written: %1\r\nMSG141=Nothing\r\n"
                                  "MSG142=Not printed\r\n");
    // Ten slots keep the rows small in number, and the machine name must turn up in each print
    // request.
    dir_.Write("Pelkano.INI",
               "[Files]\r\nAuto Read=0\r\n[Config]\r\nMagazine Max=10\r\n"
               "[Sheet]\r\nMachine=Mill 3\r\n");
    file_ = dir_.Write("shop.TTL", kTools);
    // The files above have to exist by now. A fatal failure in SetUp makes GoogleTest skip the
    // test body, which would otherwise use a null c_.
    ASSERT_TRUE(RunStartSequence(state_, dir_.path(), platform_.messages));
    c_ = std::make_unique<ListCommands>(state_, platform_.platform(), window_);
    c_->Load({}, dir_.path());
    c_->ToolFileName.SetText(file_);
    c_->Read();
    // Drops whatever the start and the read have shown, so texts() holds just the messages of the
    // test itself.
    platform_.messages.shown.clear();
  }
  test::TempDir dir_;
  test::ScriptedPlatform platform_;
  test::ScriptedSheetPrinter printer_;
  QuietWindow window_;
  AppState state_;
  // Declared after the platform, window and state it is given and after the printer, so it is
  // destroyed before them.
  std::unique_ptr<ListCommands> c_;
  std::string file_;
};

TEST_F(ListSheets, WithoutAPrinterTheItemsAreOff) {
  EXPECT_FALSE(c_->mnuPrint.state.enabled);
  EXPECT_FALSE(c_->mnuExportPdf.state.enabled);
  // The command is still recognised while its item is off. The last check of this test shows that
  // it was not kept back and printed once a printer arrived.
  EXPECT_TRUE(c_->RunCommand("print"));
  c_->SetSheetPrinter(&printer_);
  EXPECT_TRUE(c_->mnuPrint.state.enabled);
  EXPECT_TRUE(c_->mnuExportPdf.state.enabled);
  EXPECT_TRUE(printer_.printed.empty());
}

// Rows count from 1 and slots from 0. Rows 5, 2 and 4 give slots 1 and 4: row 4 is empty and drops
// out, and the rest come in magazine order.
TEST_F(ListSheets, WhatIsPrinted) {
  c_->SetSheetPrinter(&printer_);
  struct Case {
    Slots rows;  // selected, 1-based
    Slots slots;
  };
  const Case cases[] = {
      {{}, {0, 1, 2, 4}},   // nothing selected: every used slot
      {{2}, {0, 1, 2, 4}},  // one row is where the user stands
      {{5, 2, 4}, {1, 4}},  // several: those of them that hold tools
      {{1, 2, 3, 5}, {0, 1, 2, 4}},
  };
  for (const Case& c : cases) {
    // The second argument is the current row: the first one listed, or 0 when nothing is selected.
    c_->UserSelect(c.rows, c.rows.empty() ? 0 : c.rows.front());
    // Cleared for each case, so that entry 0 below belongs to the selection just made.
    printer_.printed.clear();
    c_->RunCommand("print");
    ASSERT_EQ(printer_.printed.size(), 1u);
    const SheetRequest& r = printer_.printed[0];
    EXPECT_EQ(r.slots, c.slots) << testing::PrintToString(c.rows);
    EXPECT_EQ(r.fileName, "shop.TTL");
    EXPECT_EQ(r.machine, "Mill 3");
    // The day changes, so only the length of a date such as YYYY-MM-DD is compared.
    EXPECT_EQ(r.date.size(), 10u);
    EXPECT_EQ(r.perPage, kSheetPerPageDefault);
    EXPECT_TRUE(r.dimensions);
  }
}

TEST_F(ListSheets, NothingToPrintSaysSo) {
  c_->SetSheetPrinter(&printer_);
  // Both rows are empty, and since there are two of them the selection counts instead of falling
  // back to every used slot.
  c_->UserSelect({4, 6}, 4);
  platform_.messages.ExpectOk(2);
  c_->PrintSheets();
  c_->ExportSheetsPdf();
  EXPECT_EQ(platform_.messages.texts(), (std::vector<std::string>{"Nothing", "Nothing"}));
  EXPECT_TRUE(printer_.printed.empty());
  // The check for tools comes before the file dialog, so the user is not asked for a name in vain.
  EXPECT_TRUE(platform_.files.requests.empty());
}

TEST_F(ListSheets, APrinterThatFailsIsReported) {
  c_->SetSheetPrinter(&printer_);
  // No answer is prepared for this call, because a cancelled print shows no message. Only the
  // failure that follows does.
  printer_.outcome = PrintOutcome::Cancelled;
  c_->PrintSheets();
  printer_.outcome = PrintOutcome::Failed;
  platform_.messages.ExpectOk();
  c_->PrintSheets();
  EXPECT_EQ(platform_.messages.texts(), std::vector<std::string>{"Not printed"});
  EXPECT_EQ(platform_.messages.shown[0].icon, MsgIcon::Exclamation);
}

TEST_F(ListSheets, ExportAsksForTheFileThenWrites) {
  c_->SetSheetPrinter(&printer_);
  platform_.files.Answer(std::nullopt);  // cancelled: nothing written
  c_->RunCommand("exportpdf");
  EXPECT_TRUE(printer_.exported.empty());
  ASSERT_EQ(platform_.files.requests.size(), 1u);
  // Refers into the vector of requests, so it is used only before the next export adds an entry.
  const FileDialogRequest& asked = platform_.files.requests[0];
  EXPECT_TRUE(asked.save);
  // The suggestion is the tool file's name with its extension replaced, in the tool file's own
  // folder.
  EXPECT_EQ(asked.initialFile, "shop.pdf");
  EXPECT_EQ(asked.initialFolder, dir_.path());
  EXPECT_EQ(asked.defaultExtension, ".pdf");
  ASSERT_EQ(asked.filters.size(), 1u);
  EXPECT_EQ(asked.filters[0].pattern, "*.pdf");

  platform_.files.Answer(dir_.File("out.pdf"));
  c_->ExportSheetsPdf();
  ASSERT_EQ(printer_.exported.size(), 1u);
  // Each entry pairs the request with the path it was written to.
  EXPECT_EQ(printer_.exported[0].second, dir_.File("out.pdf"));
  EXPECT_EQ(printer_.exported[0].first.slots, (Slots{0, 1, 2, 4}));

  // The writer's error text takes the place of %1 in MSG140.
  printer_.pdfError = "disk full";
  platform_.files.Answer(dir_.File("out.pdf"));
  platform_.messages.ExpectOk();
  c_->ExportSheetsPdf();
  EXPECT_EQ(platform_.messages.texts(), std::vector<std::string>{"Not written: disk full"});
}

}  // namespace
}  // namespace pelkano
