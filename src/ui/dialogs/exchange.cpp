/*
 * Three dialogs are built here, each over a headless form: widgets are made by control name, then
 * wired, then filled by a first mirror pass. User input goes to the form, and the form's state is
 * copied back onto the widgets. Escape and the close box both end in the form's CloseBox, so none
 * of these windows hides itself. Table rows are created once, in the constructors.
 */
#include "ui/dialogs/exchange.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/form_mirror.h"

namespace pelkano {

namespace {

// Without the editable and user-checkable flags the cell can only be read and selected. The item
// belongs to nobody until setItem hands it to a table.
QTableWidgetItem* Cell(const std::string& text) {
  auto* item = new QTableWidgetItem(Q(text));
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  return item;
}

// The dialog's buttons at its bottom right, OK (or the only one) the default.
QHBoxLayout* ButtonRow(QPushButton* first, QPushButton* second = nullptr) {
  // The row has no parent until the caller adds it to the dialog's column, which then owns it. The
  // stretch takes the spare width and so keeps the buttons at the right.
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(first);
  if (second) row->addWidget(second);
  first->setDefault(true);
  return row;
}

// Runs before the dialog is shown, because a change of modality has no effect on a visible window.
void SetUp(QDialog& dialog, const char* name, const std::string& caption) {
  dialog.setObjectName(name);
  dialog.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  dialog.setWindowModality(Qt::WindowModal);
  dialog.setWindowTitle(Q(caption));
}

}  // namespace

// ---- the import's preview ----------------------------------------------------------------------

ImportPreview::ImportPreview(ImportForm& form, QWidget* parent)
    : QDialog(parent), form_(form), widgets_(form, *this, true) {
  SetUp(*this, "ImportPreview", form_.window.caption);
  auto* column = new QVBoxLayout(this);
  column->addWidget(widgets_.Make(form_.Summary.state.name, this));
  auto* warnings = widgets_.Make<QLabel>(form_.Warnings.state.name, this);
  warnings->setWordWrap(true);
  column->addWidget(warnings);

  // Sized once from the form. Mirror() later looks up an item for each form row, so the form must
  // not gain rows while this dialog exists.
  table_ = new QTableWidget(static_cast<int>(form_.RowCount()),
                            static_cast<int>(form_.Heading.size()), this);
  table_->setObjectName("Rows");
  QStringList headings;
  for (const LabelControl& h : form_.Heading) headings << Q(h.state.caption);
  table_->setHorizontalHeaderLabels(headings);
  table_->verticalHeader()->setVisible(false);
  table_->setSelectionMode(QAbstractItemView::NoSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (size_t i = 0; i < form_.RowCount(); ++i) {
    const ImportRowText& r = form_.Row(i);
    const int row = static_cast<int>(i);
    // Left blank here; the first Mirror() gives it its flags and its check box.
    table_->setItem(row, 0, new QTableWidgetItem);
    const std::string* texts[] = {&r.status, &r.magazine, &r.kind, &r.diameter, &r.name};
    // Column 0 is the tick, so texts[0], the status, lands in column 1 and texts[4], the name, in
    // column 5. That leaves column 6 for the notes.
    for (int c = 0; c < 5; ++c) table_->setItem(row, c + 1, Cell(*texts[c]));
    std::string notes;
    std::string tip;
    for (const std::string& n : r.notes) {
      // The separator goes in only once there is text before it: notes "a" and "b" become "a; b"
      // in the cell and two lines in the tooltip.
      notes += (notes.empty() ? "" : "; ") + n;
      tip += (tip.empty() ? "" : "\n") + n;
    }
    QTableWidgetItem* item = Cell(notes);
    item->setToolTip(Q(tip));
    table_->setItem(row, 6, item);
  }
  table_->horizontalHeader()->setStretchLastSection(true);
  // Measures the cells, so it has to follow the filling of the rows.
  table_->resizeColumnsToContents();
  table_->setMinimumSize(720, 260);
  column->addWidget(table_, 1);
  // The table has already changed the item when this runs. The signal also comes for changes made
  // by Mirror(), which mirroring_ filters out, and for other columns.
  connect(table_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (mirroring_ || item->column() != 0) return;
    const auto i = static_cast<size_t>(item->row());
    if (i >= form_.RowCount()) return;
    const bool checked = item->checkState() == Qt::Checked;
    // A click is passed on only when the box and the form disagree, as itemChanged does not say
    // which property of the item changed.
    if (checked != form_.Tick(i).checked()) form_.UserClick(form_.Tick(i).state.name);
    // Mirrors even if no click was sent, so that a box whose change the form did not take over
    // goes back to the form's state.
    Mirror();
  });

  column->addWidget(widgets_.Make(form_.Replace.state.name, this));
  column->addLayout(ButtonRow(widgets_.Make<QPushButton>(form_.OK.state.name, this),
                              widgets_.Make<QPushButton>(form_.Cancel.state.name, this)));
  form_.onChanged = [this] { Mirror(); };
  widgets_.Wire([this] { Mirror(); });
  Mirror();
}

// The callback captures this dialog, so it must not outlast it. The form has to outlive the dialog
// for this line to be valid.
ImportPreview::~ImportPreview() { form_.onChanged = nullptr; }

// The flag covers the whole pass, because setFlags and setCheckState emit itemChanged and would
// otherwise come back as user clicks.
void ImportPreview::Mirror() {
  mirroring_ = true;
  widgets_.Mirror();
  for (size_t i = 0; i < form_.RowCount(); ++i) {
    QTableWidgetItem* item = table_->item(static_cast<int>(i), 0);
    const CheckControl& tick = form_.Tick(i);
    // A disabled tick gets no flags at all, which greys the cell and stops the user from toggling
    // it.
    const Qt::ItemFlags flags =
        tick.state.enabled ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable : Qt::ItemFlags();
    if (item->flags() != flags) item->setFlags(flags);
    const Qt::CheckState state = tick.checked() ? Qt::Checked : Qt::Unchecked;
    // An item that never had a check state draws no box, yet checkState() reports Unchecked.
    // Without the null test an unticked row would compare equal on the first pass and stay without
    // a box.
    if (item->data(Qt::CheckStateRole).isNull() || item->checkState() != state)
      item->setCheckState(state);
  }
  mirroring_ = false;
}

// QDialog::reject() is not called, since it would hide the window without the form knowing.
void ImportPreview::reject() { form_.CloseBox(); }

// Ignoring the event keeps the window open until the form hides it.
void ImportPreview::closeEvent(QCloseEvent* event) {
  event->ignore();
  form_.CloseBox();
}

// ---- the export's format -----------------------------------------------------------------------

ExportChoice::ExportChoice(ExportForm& form, QWidget* parent)
    : QDialog(parent), form_(form), widgets_(form, *this, true) {
  SetUp(*this, "ExportChoice", form_.window.caption);
  auto* column = new QVBoxLayout(this);
  auto* format = new QHBoxLayout;
  format->addWidget(widgets_.Make(form_.FormatLabel.state.name, this));
  format->addWidget(widgets_.Make(form_.Format.state.name, this), 1);
  column->addLayout(format);
  column->addWidget(widgets_.Make(form_.NoZ.state.name, this));
  column->addWidget(widgets_.Make(form_.Inch.state.name, this));
  column->addLayout(ButtonRow(widgets_.Make<QPushButton>(form_.OK.state.name, this),
                              widgets_.Make<QPushButton>(form_.Cancel.state.name, this)));
  form_.onChanged = [this] { Mirror(); };
  widgets_.Wire([this] { Mirror(); });
  Mirror();
}

// As in the import's preview, the form must not keep a callback into a destroyed dialog.
ExportChoice::~ExportChoice() { form_.onChanged = nullptr; }

void ExportChoice::Mirror() { widgets_.Mirror(); }

void ExportChoice::reject() { form_.CloseBox(); }

void ExportChoice::closeEvent(QCloseEvent* event) {
  event->ignore();
  form_.CloseBox();
}

// ---- the compare -------------------------------------------------------------------------------

CompareResult::CompareResult(CompareForm& form, QWidget* parent)
    : QDialog(parent), form_(form), widgets_(form, *this, true) {
  SetUp(*this, "CompareResult", form_.window.caption);
  auto* column = new QVBoxLayout(this);
  column->addWidget(widgets_.Make(form_.Summary.state.name, this));
  // The rows are a snapshot of the form's lines; later mirroring does not touch the table.
  const auto rows = static_cast<int>(form_.lines().size());
  table_ = new QTableWidget(rows, static_cast<int>(form_.Heading.size()), this);
  table_->setObjectName("Lines");
  // Reads two headings by index, so the form's Heading must hold at least two.
  table_->setHorizontalHeaderLabels(
      {Q(form_.Heading[0].state.caption), Q(form_.Heading[1].state.caption)});
  table_->verticalHeader()->setVisible(false);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (int i = 0; i < rows; ++i) {
    const auto n = static_cast<size_t>(i);
    table_->setItem(i, 0, Cell(form_.MagazineText(n)));
    table_->setItem(i, 1, Cell(form_.lines()[n].text));
  }
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->resizeColumnsToContents();
  table_->setMinimumSize(480, 240);
  // With no differences the empty grid is hidden, leaving the summary and the button.
  table_->setVisible(rows > 0);
  column->addWidget(table_, 1);
  column->addLayout(ButtonRow(widgets_.Make<QPushButton>(form_.Close.state.name, this)));
  // Mirrors after user input only. Nothing is hooked into the form's onChanged, so there is
  // nothing to undo on destruction.
  widgets_.Wire([this] { widgets_.Mirror(); });
  widgets_.Mirror();
}

void CompareResult::reject() { form_.CloseBox(); }

void CompareResult::closeEvent(QCloseEvent* event) {
  event->ignore();
  form_.CloseBox();
}

}  // namespace pelkano
