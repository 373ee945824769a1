#pragma once
// The list window's dialogs for other programs' tool libraries, without their widgets: the
// preview of an import (one row per source tool with its tick, the replace choice), the choice of
// an export's format and the differences of a compare. Each is a form the list window's commands
// make, show through the window and act on when its OK or Close button is clicked; the Qt
// dialogs only mirror them.

#include <array>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_state.h"
#include "app/form_model.h"
#include "exchange/exchange.h"

namespace pelkano {

// A text of [FRMIMPORT] or [FRMCOMPARE], the English the program ships where the file lacks it.
std::string ImportText(const MessageTables& texts, std::string_view key);
std::string CompareText(const MessageTables& texts, std::string_view key);
// text with "%1", "%2" ... replaced by args.
std::string FillIn(std::string text, const std::vector<std::string>& args);

// The texts of one preview row, as the table shows them.
struct ImportRowText {
  std::string status;    // "New", "Conflict" ...
  std::string magazine;  // empty for a skipped tool
  std::string kind;
  std::string diameter;
  std::string name;
  std::vector<std::string> notes;  // what changes and what does not come along, one per line
};

class ImportForm : public FormModel {
 public:
  // The plan of source against the state's table, conflicts unticked.
  ImportForm(AppState& state, std::string sourcePath, const exchange::SourceTools& source);
  // A plan made already (PlanImport's entries and records, in the source's order).
  ImportForm(AppState& state, std::string sourcePath, exchange::SourceTools source,
             exchange::ImportPlan plan);

  size_t RowCount() const { return rows_.size(); }
  const ImportRowText& Row(size_t i) const { return rows_[i]; }
  // Tick(i): whether source tool i is stored at OK. A skipped tool has none that can be ticked,
  // nor, while Replace is not ticked, a conflict.
  CheckControl& Tick(size_t i) { return ticks_[i]; }
  const CheckControl& Tick(size_t i) const { return ticks_[i]; }
  // The plan with the ticks as its entries' apply.
  exchange::ImportPlan TickedPlan() const;
  const exchange::SourceTools& source() const { return source_; }
  const std::string& sourcePath() const { return sourcePath_; }

  // What the buttons do; the list window's commands set them.
  std::function<void()> onOk;
  std::function<void()> onCancel;
  // Some control's state changed: the window shows the form anew.
  std::function<void()> onChanged;
  void CloseBox() override { Cancel.Click(); }

  std::array<LabelControl, 7> Heading;  // Heading(0) the tick's column .. Heading(6) the notes
  LabelControl Summary;                 // how many tools of each status
  LabelControl Warnings;                // the source's own warnings, one per line
  // The start magazine and batch arbor of a library of this program's own: shown only when they
  // differ from the table's, ticked unless they are a conflict.
  CheckControl TableValues{"TableValues"};
  CheckControl Replace{"Replace"};
  ButtonControl OK{"OK"};
  ButtonControl Cancel{"Cancel"};

 private:
  void ReplaceClicked();
  void Changed() override {
    if (onChanged) onChanged();
  }

  AppState& state_;
  std::string sourcePath_;
  exchange::SourceTools source_;
  exchange::ImportPlan plan_;
  std::vector<ImportRowText> rows_;
  std::deque<CheckControl> ticks_;  // stable addresses for the form's table
};

// The formats of the export's list, in its order.
inline constexpr std::array<exchange::Format, 5> kExportFormats = {
    exchange::Format::Json, exchange::Format::Csv, exchange::Format::LinuxCnc,
    exchange::Format::FreeCad, exchange::Format::Fusion};

class ExportForm : public FormModel {
 public:
  explicit ExportForm(const MessageTables& texts);

  exchange::Format format() const;
  exchange::ExportOptions options() const;

  std::function<void()> onOk;
  std::function<void()> onCancel;
  // Some control's state changed: the window shows the form anew.
  std::function<void()> onChanged;
  void CloseBox() override { Cancel.Click(); }

  LabelControl FormatLabel;
  ListControl Format{"Format"};
  // The LinuxCNC table's own choices, usable only for it.
  CheckControl NoZ{"NoZ"};
  CheckControl Inch{"Inch"};
  ButtonControl OK{"OK"};
  ButtonControl Cancel{"Cancel"};

 private:
  void FormatPicked();
  void Changed() override {
    if (onChanged) onChanged();
  }
};

class CompareForm : public FormModel {
 public:
  // The differences of the table (A) against the file compared with (B).
  CompareForm(const MessageTables& texts, const std::string& otherPath,
              std::vector<exchange::DiffLine> lines);

  const std::vector<exchange::DiffLine>& lines() const { return lines_; }
  // The magazine column's text of line i: the number, or the table's own values.
  std::string MagazineText(size_t i) const;

  std::function<void()> onClose;
  void CloseBox() override { Close.Click(); }

  std::array<LabelControl, 2> Heading;  // magazine, difference
  LabelControl Summary;
  ButtonControl Close{"Close"};

 private:
  std::vector<exchange::DiffLine> lines_;
  std::string tableText_;
};

}  // namespace pelkano
