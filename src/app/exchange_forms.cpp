#include "app/exchange_forms.h"

#include <utility>

#include "app/list_rows.h"

namespace pelkano {

namespace {

using Texts = std::pair<std::string_view, std::string_view>;

// The texts of the dialogs, for a text definition file that lacks them.
constexpr Texts kEnglishImport[] = {
    {"Text0", "Import of %1"},
    {"Text1", "Import"},
    {"Text2", "Status"},
    {"Text3", "Magazine"},
    {"Text4", "Kind"},
    {"Text5", "Diameter"},
    {"Text6", "Name"},
    {"Text7", "Not carried / approximated"},
    {"Text8", "Replace the tools in conflicting magazines"},
    {"Text9", "OK"},
    {"Text10", "Cancel"},
    {"Text11", "%1 new, %2 changed, %3 unchanged, %4 conflicts, %5 skipped"},
    {"Text12", "New"},
    {"Text13", "Changed"},
    {"Text14", "Unchanged"},
    {"Text15", "Conflict"},
    {"Text16", "Skipped"},
    {"Text17", "not carried:"},
    {"Text18", "approximated:"},
    {"Text19", "All tool libraries"},
    {"Text20", "Export"},
    {"Text21", "Format"},
    {"Text22", "Pelkano JSON"},
    {"Text23", "CSV"},
    {"Text24", "LinuxCNC tool table"},
    {"Text25", "FreeCAD tool bits"},
    {"Text26", "Fusion tool library"},
    {"Text27", "Leave out the projection length (Z)"},
    {"Text28", "Lengths in inches"},
    {"Text29", "OK"},
    {"Text30", "Cancel"},
    {"Text31", "All files"},
    {"Text32", "Start magazine and batch arbor:"},
};

constexpr Texts kEnglishCompare[] = {
    {"Text0", "Compare with %1"}, {"Text1", "Magazine"},
    {"Text2", "Difference"},      {"Text3", "Close"},
    {"Text4", "%1 differences"},  {"Text5", "The two tables are equal."},
    {"Text6", "Table"},
};

template <size_t N>
std::string TextOf(const MessageTables& texts, std::string_view section, const Texts (&english)[N],
                   std::string_view key) {
  std::string text = texts.GetMsg(section, key);
  if (!text.empty()) return text;
  for (const auto& [k, e] : english) {
    if (k == key) return std::string(e);
  }
  return {};
}

std::string Joined(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
  return text;
}

}  // namespace

std::string ImportText(const MessageTables& texts, std::string_view key) {
  return TextOf(texts, "frmImport", kEnglishImport, key);
}

std::string CompareText(const MessageTables& texts, std::string_view key) {
  return TextOf(texts, "frmCompare", kEnglishCompare, key);
}

std::string FillIn(std::string text, const std::vector<std::string>& args) {
  // One pass, so that a value holding a mark is never filled itself; "%12" is mark 12 when there
  // are twelve values, else mark 1 and a "2".
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto digit = [&text](size_t at) {
      return at < text.size() && text[at] >= '0' && text[at] <= '9' ? text[at] - '0' : -1;
    };
    const int first = text[i] == '%' ? digit(i + 1) : -1;
    if (first <= 0) {
      out += text[i];
      continue;
    }
    size_t n = static_cast<size_t>(first);
    size_t length = 2;
    if (const int second = digit(i + 2); second >= 0 && n * 10 + second <= args.size()) {
      n = n * 10 + static_cast<size_t>(second);
      length = 3;
    }
    if (n > args.size()) {
      out += text[i];
      continue;
    }
    out += args[n - 1];
    i += length - 1;
  }
  return out;
}

// ---- the import's preview ----------------------------------------------------------------------

namespace {

exchange::ImportPlan PlanOf(const AppState& state, const exchange::SourceTools& source) {
  exchange::PlanOptions options;
  options.encoding = &state.table.fileEncoding;
  return exchange::PlanImport(state.table, source, options);
}

}  // namespace

ImportForm::ImportForm(AppState& state, std::string sourcePath, const exchange::SourceTools& source)
    : ImportForm(state, std::move(sourcePath), source, PlanOf(state, source)) {}

ImportForm::ImportForm(AppState& state, std::string sourcePath, exchange::SourceTools source,
                       exchange::ImportPlan plan)
    : state_(state),
      sourcePath_(std::move(sourcePath)),
      source_(std::move(source)),
      plan_(std::move(plan)) {
  const MessageTables& t = state_.texts;
  const auto text = [&t](int n) { return ImportText(t, "Text" + std::to_string(n)); };
  window.name = "Import";
  window.caption = FillIn(text(0), {sourcePath_});
  for (size_t i = 0; i < Heading.size(); ++i) {
    Heading[i].state.name = IndexedName("Heading", static_cast<int>(i));
    Heading[i].state.caption = text(1 + static_cast<int>(i));
    Add(&Heading[i]);
  }
  Summary.state.name = "Summary";
  Add(&Summary);
  Warnings.state.name = "Warnings";
  for (const std::string& w : source_.warnings)
    Warnings.state.caption += (Warnings.state.caption.empty() ? "" : "\n") + w;
  Warnings.state.visible = !source_.warnings.empty();
  Add(&Warnings);
  TableValues.state.visible = false;
  if (const auto& v = plan_.tableValues; v && v->status != exchange::PlanStatus::Unchanged) {
    const bool conflict = v->status == exchange::PlanStatus::Conflict;
    TableValues.state.visible = true;
    TableValues.state.enabled = !conflict;
    TableValues.state.caption =
        text(32) + " " + text(12 + static_cast<int>(v->status)) + ": " + Joined(v->changes);
    TableValues.SetChecked(v->apply && !conflict);
  }
  Add(&TableValues);
  Replace.state.caption = text(8);
  Replace.onClick = [this] { ReplaceClicked(); };
  Add(&Replace);
  OK.state.caption = text(9);
  OK.onClick = [this] {
    if (onOk) onOk();
  };
  Add(&OK);
  Cancel.state.caption = text(10);
  Cancel.onClick = [this] {
    if (onCancel) onCancel();
  };
  Add(&Cancel);

  std::array<int, 5> counts{};
  const std::string empty;
  for (size_t i = 0; i < plan_.entries.size(); ++i) {
    const exchange::PlanEntry& e = plan_.entries[i];
    const ToolRecord& record = i < plan_.records.size() ? plan_.records[i] : ToolRecord{};
    const exchange::SourceTool* tool =
        e.sourceIndex >= 0 && static_cast<size_t>(e.sourceIndex) < source_.tools.size()
            ? &source_.tools[static_cast<size_t>(e.sourceIndex)]
            : nullptr;
    const auto status = static_cast<size_t>(e.status);
    ++counts[status];
    ImportRowText row;
    row.status = text(12 + static_cast<int>(status));
    const bool skipped = e.status == exchange::PlanStatus::Skipped;
    if (!skipped && state_.table.IsSlot(e.slot)) {
      row.magazine = std::to_string(e.slot + 1);
      row.kind = CellText(record, e.slot, 1, state_.kindTexts, empty);
      row.diameter = CellText(record, e.slot, 2, state_.kindTexts, empty);
      row.name = record.name;
    } else if (tool) {
      row.name = tool->sourceName;
    }
    if (skipped && tool && tool->skipped) row.notes.push_back(*tool->skipped);
    for (const std::string& c : e.changes) row.notes.push_back(c);
    for (const std::string& p : e.placement) row.notes.push_back(p);
    if (tool && !tool->notCarried.empty())
      row.notes.push_back(text(17) + " " + Joined(tool->notCarried));
    if (tool && !tool->approximated.empty())
      row.notes.push_back(text(18) + " " + Joined(tool->approximated));
    rows_.push_back(std::move(row));

    CheckControl& tick = ticks_.emplace_back(IndexedName("Tick", static_cast<int>(i)));
    tick.state.enabled = !skipped && e.status != exchange::PlanStatus::Conflict;
    tick.SetChecked(!skipped && e.apply);
    Add(&tick);
  }
  Summary.state.caption = FillIn(
      text(11), {std::to_string(counts[0]), std::to_string(counts[1]), std::to_string(counts[2]),
                 std::to_string(counts[3]), std::to_string(counts[4])});
  // Nothing to replace: the choice would do nothing.
  Replace.state.enabled = counts[static_cast<size_t>(exchange::PlanStatus::Conflict)] > 0 ||
                          (TableValues.state.visible && !TableValues.state.enabled);
}

void ImportForm::ReplaceClicked() {
  const bool replace = Replace.checked();
  for (size_t i = 0; i < ticks_.size(); ++i) {
    if (plan_.entries[i].status != exchange::PlanStatus::Conflict) continue;
    ticks_[i].state.enabled = replace;
    ticks_[i].SetChecked(replace);
  }
  if (plan_.tableValues && plan_.tableValues->status == exchange::PlanStatus::Conflict) {
    TableValues.state.enabled = replace;
    TableValues.SetChecked(replace);
  }
  Changed();
}

exchange::ImportPlan ImportForm::TickedPlan() const {
  exchange::ImportPlan plan = plan_;
  for (size_t i = 0; i < plan.entries.size(); ++i) {
    exchange::PlanEntry& e = plan.entries[i];
    // A conflict goes in only with Replace, whatever its box says.
    const bool allowed = e.status != exchange::PlanStatus::Skipped &&
                         (e.status != exchange::PlanStatus::Conflict || Replace.checked());
    e.apply = allowed && ticks_[i].checked();
  }
  if (plan.tableValues) {
    exchange::TableValuesPlan& v = *plan.tableValues;
    v.apply = v.status != exchange::PlanStatus::Unchanged && TableValues.checked() &&
              (v.status != exchange::PlanStatus::Conflict || Replace.checked());
  }
  return plan;
}

// ---- the export's format -----------------------------------------------------------------------

ExportForm::ExportForm(const MessageTables& texts) {
  const auto text = [&texts](int n) { return ImportText(texts, "Text" + std::to_string(n)); };
  window.name = "Export";
  window.caption = text(20);
  FormatLabel.state.name = "FormatLabel";
  FormatLabel.state.caption = text(21);
  Add(&FormatLabel);
  for (int i = 0; i < static_cast<int>(kExportFormats.size()); ++i) Format.AddItem(text(22 + i));
  Format.onClick = [this] { FormatPicked(); };
  Add(&Format);
  NoZ.state.caption = text(27);
  Add(&NoZ);
  Inch.state.caption = text(28);
  Add(&Inch);
  OK.state.caption = text(29);
  OK.onClick = [this] {
    if (onOk) onOk();
  };
  Add(&OK);
  Cancel.state.caption = text(30);
  Cancel.onClick = [this] {
    if (onCancel) onCancel();
  };
  Add(&Cancel);
  Format.SetIndex(0);
}

void ExportForm::FormatPicked() {
  const bool linuxCnc = format() == exchange::Format::LinuxCnc;
  NoZ.state.enabled = linuxCnc;
  Inch.state.enabled = linuxCnc;
  OK.state.enabled = Format.index() >= 0;
  Changed();
}

exchange::Format ExportForm::format() const {
  const int i = Format.index();
  return i >= 0 && static_cast<size_t>(i) < kExportFormats.size()
             ? kExportFormats[static_cast<size_t>(i)]
             : exchange::Format::Auto;
}

exchange::ExportOptions ExportForm::options() const {
  exchange::ExportOptions o;
  o.format = format();
  // The choices of another format are not its own.
  const bool linuxCnc = o.format == exchange::Format::LinuxCnc;
  o.withZ = !(linuxCnc && NoZ.checked());
  o.units = linuxCnc && Inch.checked() ? exchange::Units::Inch : exchange::Units::Millimetre;
  return o;
}

// ---- the compare -------------------------------------------------------------------------------

CompareForm::CompareForm(const MessageTables& texts, const std::string& otherPath,
                         std::vector<exchange::DiffLine> lines)
    : lines_(std::move(lines)) {
  const auto text = [&texts](int n) { return CompareText(texts, "Text" + std::to_string(n)); };
  window.name = "Compare";
  window.caption = FillIn(text(0), {otherPath});
  for (size_t i = 0; i < Heading.size(); ++i) {
    Heading[i].state.name = IndexedName("Heading", static_cast<int>(i));
    Heading[i].state.caption = text(1 + static_cast<int>(i));
    Add(&Heading[i]);
  }
  Summary.state.name = "Summary";
  Summary.state.caption =
      lines_.empty() ? text(5) : FillIn(text(4), {std::to_string(lines_.size())});
  Add(&Summary);
  Close.state.caption = text(3);
  Close.onClick = [this] {
    if (onClose) onClose();
  };
  Add(&Close);
  tableText_ = text(6);
}

std::string CompareForm::MagazineText(size_t i) const {
  const int m = lines_[i].magazine;
  return m > 0 ? std::to_string(m) : tableText_;
}

}  // namespace pelkano
