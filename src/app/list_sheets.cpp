// The list window's tool sheets: File > Print... and File > Export PDF....
#include "app/failure_texts.h"
#include "app/list_commands.h"
#include "app/sheet_request.h"
#include "settings/settings.h"

namespace pelkano {

void ListCommands::AddSheetMenuControls() {
  mnuPrint.state.caption = ListText("Text80");
  mnuPrint.onClick = [this] { PrintSheets(); };
  Add(&mnuPrint);
  mnuExportPdf.state.caption = ListText("Text81");
  mnuExportPdf.onClick = [this] { ExportSheetsPdf(); };
  Add(&mnuExportPdf);
}

void ListCommands::UpdateSheetMenus() {
  // Needs both a printer and at least one row. The click handlers test the printer and the slots
  // again for themselves.
  const bool can = sheetPrinter_ != nullptr && RowCount() > 0;
  mnuPrint.state.enabled = can;
  mnuExportPdf.state.enabled = can;
}

void ListCommands::SetSheetPrinter(SheetPrinter* printer) {
  sheetPrinter_ = printer;
  ShowForm();
}

// With no row or a single one selected, the used slots of the whole table are returned; from two
// selected rows on, the selection decides.
std::vector<int> ListCommands::SheetSlots() const {
  // One selected row is where the user happens to stand, not a choice of tools.
  if (selected_.size() > 1) return SelectedUsedSlots();
  return UsedSlots(state_.table);
}

SheetRequest ListCommands::SheetRequestFor(std::vector<int> slots) const {
  SheetRequest request;
  request.slots = std::move(slots);
  const std::string path = readPath_.empty() ? ToolFileName.text() : readPath_;
  // A path with no file name part, for which FileNameOf gives nothing, goes into the header whole.
  request.fileName = FileNameOf(path).empty() ? path : FileNameOf(path);
  request.date = TodayText();
  request.machine = SheetMachine(state_.settings());
  request.paper = LocalePaper();
  return request;
}

void ListCommands::PrintSheets() {
  if (sheetPrinter_ == nullptr) return;
  std::vector<int> slots = SheetSlots();
  // UpdateSheetMenus looks at RowCount(), not at the slots, so the list can still come out empty
  // here.
  if (slots.empty()) {
    ShowMessage(MsgText(&state_.texts, "MSG141"), MsgIcon::Information);
    return;
  }
  // Cancelled stays as silent as Printed; only Failed brings a message.
  if (sheetPrinter_->Print(SheetRequestFor(std::move(slots))) == PrintOutcome::Failed)
    ShowMessage(MsgText(&state_.texts, "MSG142"), MsgIcon::Exclamation);
}

void ListCommands::ExportSheetsPdf() {
  if (sheetPrinter_ == nullptr) return;
  std::vector<int> slots = SheetSlots();
  if (slots.empty()) {
    ShowMessage(MsgText(&state_.texts, "MSG141"), MsgIcon::Information);
    return;
  }
  const std::string path = readPath_.empty() ? ToolFileName.text() : readPath_;
  std::string name = FileNameOf(path).empty() ? path : FileNameOf(path);
  // Only the last extension goes: "tools.v2.TTL" becomes "tools.v2". A leading dot is part of the
  // name, so ".TTL" stays whole instead of shrinking to nothing.
  if (const size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
  FileDialogRequest dialog;
  dialog.title = ListText("Text83");
  dialog.filters = {{ListText("Text82"), "*.pdf"}};
  dialog.defaultExtension = ".pdf";
  // Without a name the box starts empty, not with a bare ".pdf".
  dialog.initialFile = name.empty() ? std::string() : name + ".pdf";
  dialog.initialFolder = PathOf(path);
  dialog.save = true;
  const std::optional<std::string> chosen = platform_.files.OpenFile(dialog);
  if (!chosen) return;
  // The slots were taken before the dialog opened, so the PDF holds the tools selected at the
  // click. A returned value is the reason for failure and goes into the message; nullopt means the
  // file was written.
  if (const std::optional<std::string> error =
          sheetPrinter_->ExportPdf(SheetRequestFor(std::move(slots)), *chosen))
    ShowMessage(MsgText(&state_.texts, "MSG140", {*error}), MsgIcon::Exclamation);
}

}  // namespace pelkano
