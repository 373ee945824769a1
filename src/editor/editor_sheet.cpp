// The editor's "Print current tool": the tool as its boxes hold it, on a sheet of its own.
#include "app/failure_texts.h"
#include "app/sheet_request.h"
#include "editor/tool_editer_form.h"

namespace pelkano {

void ToolEditerForm::SetSheetPrinter(SheetPrinter* printer) {
  sheetPrinter_ = printer;
  Changed();
}

void ToolEditerForm::PrintCurrentTool() {
  const std::optional<int> magazine = StoreMagazine();
  // The batch arbor is no tool of its own to print.
  if (sheetPrinter_ == nullptr || !magazine || *magazine <= 0) return;
  const int slot = *magazine - 1;
  const ToolRecord* base =
      state_.table.IsSlot(slot) ? &state_.table.records[static_cast<size_t>(slot)] : nullptr;
  SheetRequest request = list_ ? list_->SheetRequestFor({slot}) : SheetRequest{};
  if (!list_) {
    request.slots = {slot};
    request.date = TodayText();
    request.paper = LocalePaper();
  }
  request.edited = {{slot, StoredRecord(base ? *base : ToolRecord{})}};
  if (sheetPrinter_->Print(request) == PrintOutcome::Failed)
    ShowMessage(MsgText(&state_.texts, "MSG142"), MsgIcon::Exclamation);
}

}  // namespace pelkano
