// The list window's File > Import..., Export... and Compare with...: other programs' tool
// libraries in and out, and the differences to another tool file.
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "app/exchange_forms.h"
#include "app/failure_texts.h"
#include "app/list_commands.h"
#include "app/list_inputs.h"
#include "common/strings.h"
#include "common/text_file.h"
#include "settings/settings.h"
#include "toolfile/reader.h"

namespace pelkano {

namespace {

// A message lists this many lines of what a format could not carry, then "…".
constexpr size_t kLostLinesShown = 30;

// The enumerator's own value is the position in exchangeShown_, so each dialog has one flag that
// says whether it is up.
size_t Index(ExchangeDialog d) { return static_cast<size_t>(d); }

// The file dialog's filter of an export's format, and the extension it adds.
FileFilter ExportFilter(const MessageTables& texts, exchange::Format format) {
  // Format names are looked up by number: name(23) asks for the text "Text23".
  const auto name = [&texts](int n) { return ImportText(texts, "Text" + std::to_string(n)); };
  switch (format) {
    case exchange::Format::Csv: return {name(23) + " (*.csv)", "*.csv"};
    case exchange::Format::LinuxCnc: return {name(24) + " (*.tbl)", "*.tbl"};
    // This export goes into a folder, so the pattern has no extension. FinishExport cuts the
    // default extension from the dot of the other patterns; a new single-file format must have a
    // dot there, or substr would throw.
    case exchange::Format::FreeCad: return {name(25), "*"};
    case exchange::Format::Fusion: return {name(26) + " (*.json)", "*.json"};
    // Auto has no filter of its own and shares the JSON one after the switch.
    case exchange::Format::Json:
    case exchange::Format::Auto: break;
  }
  return {name(22) + " (*.json)", "*.json"};
}

// Writes an export's files below out (the file itself for a path left empty); the reason of the
// first failure, nullopt when all were written.
std::optional<std::string> WriteExport(const std::string& out, const exchange::Exported& ex,
                                       bool folder, const MessageTables& texts) {
  namespace fs = std::filesystem;
  // The error_code overloads report a failure here instead of throwing, so it can be handed back
  // as text.
  std::error_code ec;
  if (folder) {
    fs::create_directories(out, ec);
    if (ec) return ec.message();
    // No error from create_directories is not taken as proof; the folder itself is looked for
    // before files are written below it.
    if (!DirExists(out)) return MsgText(&texts, "MSG65");
  }
  for (const exchange::ExportFile& f : ex.files) {
    // With out "lib" and f.path "Bit/a.fctb" the file goes to "lib/Bit/a.fctb"; an empty f.path
    // writes to "lib" itself.
    const std::string path = f.path.empty() ? out : (fs::path(out) / f.path).string();
    if (!f.path.empty()) {
      const fs::path parent = fs::path(path).parent_path();
      // The result is not tested here: without its parent folder the write below fails, and that
      // reason is the one reported.
      if (!parent.empty()) fs::create_directories(parent, ec);
    }
    const WriteResult written = WriteFileAtomic(path, f.bytes);
    // The first failure ends the export. Files written before it stay on disk.
    if (!written.ok) return "\"" + path + "\": " + FileReasonText(written.failure, &texts);
  }
  return std::nullopt;
}

}  // namespace

// Defined here, where exchange_forms.h makes the form types complete, which deleting the owned
// forms requires.
ListCommands::~ListCommands() = default;

void ListCommands::AddExchangeMenuControls() {
  // The handlers capture this, so the buttons must not run them after the ListCommands object is
  // gone.
  const auto item = [this](ButtonControl& b, int text, std::function<void()> run) {
    b.state.caption = ListText("Text" + std::to_string(text));
    b.onClick = std::move(run);
    Add(&b);
  };
  item(mnuImport, 70, [this] { Import(); });
  item(mnuExport, 71, [this] { Export(); });
  item(mnuCompare, 72, [this] { CompareWith(); });
}

// The form counts as present only while its flag is set. The object itself outlives the dialog:
// FinishImport is called from the form's own callback, so it only clears the flag, and the form is
// replaced at the next import.
ImportForm* ListCommands::importForm() const {
  return exchangeShown_[Index(ExchangeDialog::Import)] ? import_.get() : nullptr;
}
ExportForm* ListCommands::exportForm() const {
  return exchangeShown_[Index(ExchangeDialog::Export)] ? export_.get() : nullptr;
}
CompareForm* ListCommands::compareForm() const {
  return exchangeShown_[Index(ExchangeDialog::Compare)] ? compare_.get() : nullptr;
}

// Rows count from 1 while differs_ counts from 0. A row number below 1 or past the end of
// differs_, as when no marks are held, is reported as not different.
bool ListCommands::RowDiffers(int n) const {
  return n >= 1 && static_cast<size_t>(n) <= differs_.size() &&
         differs_[static_cast<size_t>(n - 1)] != 0;
}

std::string ListCommands::ExchangeFolder() const {
  return BrowseStartFolder(TrimSpaces(ToolFileName.text()), state_.appPath);
}

// ---- import ------------------------------------------------------------------------------------

void ListCommands::Import() {
  if (RowCount() == 0) return;
  const MessageTables& t = state_.texts;
  const auto name = [&t](int n) { return ImportText(t, "Text" + std::to_string(n)); };
  FileDialogRequest request;
  request.title = MsgText(&t, "MSG128");
  request.filters = {
      {name(19) + " (*.json *.csv *.tbl *.fctl *.fctb *.tools)",
       "*.json *.csv *.tbl *.fctl *.fctb *.tools"},
      {name(22) + " (*.json)", "*.json"},
      {name(23) + " (*.csv)", "*.csv"},
      {name(24) + " (*.tbl)", "*.tbl"},
      {name(25) + " (*.fctl *.fctb)", "*.fctl *.fctb"},
      {name(26) + " (*.json *.tools)", "*.json *.tools"},
      {name(31) + " (*)", "*"},
  };
  request.initialFolder = ExchangeFolder();
  const std::optional<std::string> chosen = platform_.files.OpenFile(request);
  if (!chosen) return;
  // The outcomes are tested before any form is touched: file missing, file unreadable with a
  // reason, then no tools in it. Each shows its message and leaves the table and an earlier form
  // as they were.
  exchange::ReadOutcome read = exchange::ReadSource(*chosen, exchange::ReadOptions{});
  if (read.missing) {
    ShowMessage(MsgText(&t, "MSG121", {*chosen}), MsgIcon::Exclamation);
    return;
  }
  if (read.source.error) {
    ShowMessage(MsgText(&t, "MSG120", {*chosen, *read.source.error}), MsgIcon::Exclamation);
    return;
  }
  if (read.source.tools.empty()) {
    ShowMessage(MsgText(&t, "MSG132", {*chosen}), MsgIcon::Exclamation);
    return;
  }
  // The assignment below destroys the form of an earlier import, so the window must let go of it
  // first.
  window_->ForgetExchange(ExchangeDialog::Import);
  import_ = std::make_unique<ImportForm>(state_, *chosen, read.source);
  import_->onOk = [this] { FinishImport(true); };
  import_->onCancel = [this] { FinishImport(false); };
  // Set before the window is asked to show the form, so that importForm() already returns it by
  // then.
  exchangeShown_[Index(ExchangeDialog::Import)] = true;
  window_->ShowExchange(ExchangeDialog::Import);
}

void ListCommands::FinishImport(bool ok) {
  // A second OK or Cancel finds the flag cleared and does nothing, so one plan cannot be applied
  // twice.
  if (!importForm()) return;
  exchangeShown_[Index(ExchangeDialog::Import)] = false;
  window_->HideExchange(ExchangeDialog::Import);
  if (!ok) return;
  // Read through import_, because importForm() returns null once the flag is cleared.
  const exchange::ImportPlan plan = import_->TickedPlan();
  size_t ticked = 0;
  for (const exchange::PlanEntry& e : plan.entries) ticked += e.apply ? 1 : 0;
  const bool tableValues = plan.tableValues && plan.tableValues->apply;
  // Table values can be ticked without any tool, so a tool count of zero alone does not end the
  // import.
  if (ticked == 0 && !tableValues) return;
  const std::vector<int> slots =
      exchange::ApplyImport(state_.table, state_.history, plan,
                            MsgText(&state_.texts, "MSG125", {std::to_string(ticked)}));
  // A library of this program's own carries the start magazine too, which the list keeps in its
  // box until the save, as one typed there.
  if (tableValues) {
    const int16_t start = plan.tableValues->iniMagazine;
    // A start of 5 puts "5" into the box; 0 or a negative number empties it.
    MagIni.SetText(start >= 1 ? std::to_string(start) : std::string());
  }
  TableChanged(slots, tableValues);
  // An import of table values alone may change no slot. front() must not be called on an empty
  // list, so -1 is passed then.
  SelectRows(slots, slots.empty() ? -1 : slots.front());
}

// ---- export ------------------------------------------------------------------------------------

void ListCommands::Export() {
  if (RowCount() == 0) return;
  bool used = false;
  // A negative kind marks an empty slot; one used slot is enough to go on.
  for (const ToolRecord& r : state_.table.records) used = used || r.kind >= 0;
  if (!used) {
    ShowMessage(MsgText(&state_.texts, "MSG127"), MsgIcon::Exclamation);
    return;
  }
  // The same order as in Import: the window forgets the old form before the assignment destroys
  // it, and the flag is set before the new one is shown.
  window_->ForgetExchange(ExchangeDialog::Export);
  export_ = std::make_unique<ExportForm>(state_.texts);
  export_->onOk = [this] { FinishExport(true); };
  export_->onCancel = [this] { FinishExport(false); };
  exchangeShown_[Index(ExchangeDialog::Export)] = true;
  window_->ShowExchange(ExchangeDialog::Export);
}

void ListCommands::FinishExport(bool ok) {
  if (!exportForm()) return;
  exchangeShown_[Index(ExchangeDialog::Export)] = false;
  window_->HideExchange(ExchangeDialog::Export);
  if (!ok) return;
  const exchange::ExportOptions options = export_->options();
  // This one choice decides between a folder and a file in the dialog, in the suggested name and
  // in WriteExport, so the three must agree.
  const bool folder = options.format == exchange::Format::FreeCad;
  const MessageTables& t = state_.texts;
  FileDialogRequest request;
  request.title = MsgText(&t, folder ? "MSG130" : "MSG129");
  request.filters = {ExportFilter(t, options.format)};
  request.folder = folder;
  request.save = true;
  if (!folder) {
    const std::string& pattern = request.filters.front().pattern;
    // "*.csv" gives ".csv": everything from the first dot on.
    request.defaultExtension = pattern.substr(pattern.find('.'));
    std::string base = FileNameOf(TrimSpaces(ToolFileName.text()));
    // Only the last extension is dropped: "a.b.TTL" becomes "a.b", and a CSV export suggests
    // "a.b.csv". A name whose only dot comes first is kept whole.
    if (const size_t dot = base.rfind('.'); dot != std::string::npos && dot > 0) base.resize(dot);
    if (!base.empty()) request.initialFile = base + request.defaultExtension;
  }
  request.initialFolder = ExchangeFolder();
  const std::optional<std::string> chosen = platform_.files.OpenFile(request);
  if (!chosen) return;
  // Slots count from 0 and empty ones are left out, so the exporter gets the used slots in rising
  // order.
  std::vector<int> slots;
  for (int s = 0; s < state_.magazineMax(); ++s) {
    if (state_.table.records[static_cast<size_t>(s)].kind >= 0) slots.push_back(s);
  }
  const exchange::Exported ex = exchange::ExportTable(state_.table, slots, options);
  if (const std::optional<std::string> failed = WriteExport(*chosen, ex, folder, t)) {
    ShowMessage(MsgText(&t, "MSG124", {*chosen, *failed}), MsgIcon::Exclamation);
    return;
  }
  // What the format could not carry is no failure: the files are written by now, and the message
  // only adds the list.
  if (ex.lost.empty()) {
    ShowMessage(MsgText(&t, "MSG122", {*chosen}), MsgIcon::Information);
    return;
  }
  std::string text = MsgText(&t, "MSG123", {*chosen});
  for (size_t i = 0; i < ex.lost.size() && i < kLostLinesShown; ++i) text += "\r\n" + ex.lost[i];
  if (ex.lost.size() > kLostLinesShown) text += "\r\n…";
  ShowMessage(text, MsgIcon::Information);
}

// ---- compare -----------------------------------------------------------------------------------

void ListCommands::CompareWith() {
  if (RowCount() == 0) return;
  const std::string tools = state_.GetMsg("MSG", "MSG3");
  FileDialogRequest request;
  request.title = MsgText(&state_.texts, "MSG131");
  request.filters = {{tools + " (*.TTL)", "*.TTL"}, {tools + " (*.*)", "*.*"}};
  request.defaultExtension = ".TTL";
  request.initialFolder = ExchangeFolder();
  const std::optional<std::string> chosen = platform_.files.OpenFile(request);
  if (!chosen) return;
  ToolTable other;
  // The other table gets as many slots as this one has magazines, so the two can be compared slot
  // by slot.
  other.AllocToolTable(state_.magazineMax());
  ReadReport report;
  const ReadResult result = ReadToolFile(*chosen, other, state_.codePage, &report);
  // A failure to get at the file is told apart from a fault in its content, which is reported
  // below with its line number and text.
  if (result == ReadResult::NoSuchFile || report.failure) {
    ShowMessage(ReadFailureText(*chosen, report, &state_.texts), MsgIcon::Exclamation);
    return;
  }
  if (result == ReadResult::Failed) {
    ShowMessage(MsgText(&state_.texts, "MSG126",
                        {*chosen, state_.GetMsg("MSG", "MSG33") + std::to_string(report.errorLine) +
                                      ": " + report.errorText}),
                MsgIcon::Exclamation);
    return;
  }
  std::vector<exchange::DiffLine> lines = exchange::DiffTables(state_.table, other);
  // Tools beyond this table's slots were not read: the compare must not pass them over in silence.
  if (std::string skipped = SkippedSlotsText(report, state_.magazineMax(), &state_.texts);
      !skipped.empty())
    lines.insert(lines.begin(), exchange::DiffLine{0, std::move(skipped)});
  // Marks of an earlier compare are wiped and the size follows the present row count. This must
  // happen before the lines are moved into the form.
  differs_.assign(static_cast<size_t>(RowCount()), 0);
  for (const exchange::DiffLine& line : lines) {
    // The range test also passes over the skipped-slots line, whose magazine is 0. A line for
    // magazine 3 sets differs_[2], which RowDiffers(3) reads.
    if (line.magazine >= 1 && line.magazine <= RowCount())
      differs_[static_cast<size_t>(line.magazine - 1)] = 1;
  }
  // The window is told only when all marks are set, as it would otherwise draw from a half-filled
  // list.
  window_->RowsMarked();
  window_->ForgetExchange(ExchangeDialog::Compare);
  compare_ = std::make_unique<CompareForm>(state_.texts, *chosen, std::move(lines));
  compare_->onClose = [this] { FinishCompare(); };
  exchangeShown_[Index(ExchangeDialog::Compare)] = true;
  window_->ShowExchange(ExchangeDialog::Compare);
}

// There is no result to apply. differs_ is not touched here, so closing the dialog does not by
// itself clear the row marks.
void ListCommands::FinishCompare() {
  if (!compareForm()) return;
  exchangeShown_[Index(ExchangeDialog::Compare)] = false;
  window_->HideExchange(ExchangeDialog::Compare);
}

}  // namespace pelkano
