#include "ui/list/tool_list.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "app/editor_link.h"
#include "app/list_rows.h"
#include "common/strings.h"
#include "editor/info_form.h"
#include "ui/dialogs/exchange.h"
#include "ui/dialogs/info.h"
#include "ui/form_mirror.h"
#include "ui/list/tool_list_model.h"
#include "ui/list/tool_list_view.h"
#include "ui/view/view.h"

namespace pelkano {

namespace {

// The one local tool definition file of a drop, empty for anything else.
QString DroppedToolFile(const QMimeData* mime) {
  if (!mime || !mime->hasUrls() || mime->urls().size() != 1) return {};
  const QUrl& url = mime->urls().first();
  if (!url.isLocalFile()) return {};
  const QString path = url.toLocalFile();
  return QFileInfo(path).suffix().compare("ttl", Qt::CaseInsensitive) == 0 ? path : QString();
}

// The standard key of each menu item that has one, and whether it edits rows (a box keeps its
// own keys then).
struct Shortcut {
  const char* item;
  QKeySequence::StandardKey key;
  bool rows;
};
constexpr Shortcut kShortcuts[] = {
    {"mnuUndo", QKeySequence::Undo, true},
    {"mnuRedo", QKeySequence::Redo, true},
    {"mnuCut", QKeySequence::Cut, true},
    {"mnuCopy", QKeySequence::Copy, true},
    {"mnuPaste", QKeySequence::Paste, true},
    {"mnuDelete", QKeySequence::Delete, true},
    {"mnuSelectAll", QKeySequence::SelectAll, true},
    {"mnuSave", QKeySequence::Save, false},
    {"mnuSaveAs", QKeySequence::SaveAs, false},
    {"mnuFind", QKeySequence::Find, false},
    {"mnuPrint", QKeySequence::Print, false},
};

}  // namespace

QFont ColumnFont() {
  const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  const auto twoColumns = [](const QFont& f) {
    const QFontMetricsF m(f);
    const qreal column = m.horizontalAdvance(QLatin1Char('0'));
    return std::abs(m.horizontalAdvance(QLatin1Char('M')) - column) < 0.01 &&
           std::abs(m.horizontalAdvance(QString(QChar(0x5E95))) - 2 * column) < 0.01;
  };
  if (twoColumns(fixed)) return fixed;
  // The fallback font of a wide character rarely has twice the Latin width: a font of the
  // Japanese writing system that does keeps the padded columns.
  for (const QString& family : QFontDatabase::families(QFontDatabase::Japanese)) {
    QFont f(family);
    f.setPointSizeF(fixed.pointSizeF());
    if (twoColumns(f)) return f;
  }
  return fixed;
}

std::string ToolListCaption() { return std::string("Pelkano  ver_") + kVersion + "    Tool List"; }

ToolList::ToolList(AppState& state, Platform platform, ToolListOptions options, QWidget* parent)
    : QMainWindow(parent),
      state_(state),
      platform_(platform),
      options_(std::move(options)),
      ownCommands_(std::make_unique<ListCommands>(state, platform)),
      commands_(*ownCommands_),
      widgets_(commands_, *this, false),
      sheetPrinter_(state, this) {
  Build();
}

ToolList::ToolList(ListCommands& commands, AppState& state, Platform platform,
                   ToolListOptions options, QWidget* parent)
    : QMainWindow(parent),
      state_(state),
      platform_(platform),
      options_(std::move(options)),
      commands_(commands),
      widgets_(commands_, *this, false),
      sheetPrinter_(state, this) {
  Build();
}

void ToolList::Build() {
  commands_.SetWindow(this);
  setObjectName("ToolList");
  model_ = new ToolListModel(state_, this);
  BuildControls();
  BuildMenus();
  commands_.SetPreview(&view_->canvas());
  commands_.SetClipboard(&clipboard_);
  commands_.SetSheetPrinter(&sheetPrinter_);
}

ToolList::~ToolList() {
  // The dialog would otherwise go with the window's children, after its form.
  if (infoForm_) infoForm_->SetWindow(nullptr);
  delete info_;
  // Before the commands' forms can go, which they may with this window's own commands.
  for (const ExchangeDialog d :
       {ExchangeDialog::Import, ExchangeDialog::Export, ExchangeDialog::Compare})
    ToolList::ForgetExchange(d);
  commands_.SetWindow(nullptr);
  commands_.SetPreview(nullptr);
  commands_.SetClipboard(nullptr);
  commands_.SetSheetPrinter(nullptr);
  // The model and the view outlive this part of the window: they must not call back into it.
  model_->SetRows({});
  listView_->SetDrops({});
}

void ToolList::BuildControls() {
  // Large fonts can make the controls need more than the screen: they scroll rather than shrink.
  auto* scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  setCentralWidget(scroll);
  auto* central = new QWidget(scroll);
  scroll->setWidget(central);
  content_ = central;
  auto* main = new QVBoxLayout(central);

  auto named = [](QWidget* w, const char* name) {
    w->setObjectName(name);
    return w;
  };

  // File row.
  auto* fileRow = new QHBoxLayout;
  auto* label1 = New<QLabel>("Label1");
  toolFileName_ = New<QLineEdit>("ToolFileName");
  for (size_t i = 1; i < command_.size(); ++i)
    command_[i] = New<QPushButton>("Command" + std::to_string(i));
  label1->setBuddy(toolFileName_);
  // A file dropped on the name box is read as on the rest of the window, not typed in as a URL.
  toolFileName_->setAcceptDrops(false);
  setAcceptDrops(true);
  fileRow->addWidget(label1);
  fileRow->addWidget(toolFileName_, 1);
  fileRow->addWidget(command_[1]);
  fileRow->addWidget(command_[2]);
  main->addLayout(fileRow);

  // Option row: the check box sits on the right, as in the file row's button area.
  auto* optionRow = new QHBoxLayout;
  optionRow->addStretch(1);
  optionRow->addWidget(New("autoRead"));
  main->addLayout(optionRow);

  // Start magazine and batch arbor row.
  auto* magRow = new QHBoxLayout;
  auto* label12 = New<QLabel>("Label12");
  magIni_ = New<QLineEdit>("MagIni");
  label13_ = New<QLabel>("Label13");
  aArbType_ = New<QLineEdit>("aArbType");
  aArbEditB_ = New<QPushButton>("aArbEditB");
  aArbType_->setFocusPolicy(Qt::NoFocus);
  label12->setBuddy(magIni_);
  magRow->addWidget(label12);
  magRow->addWidget(magIni_);
  magRow->addStretch(1);
  magRow->addWidget(label13_);
  magRow->addWidget(aArbType_);
  magRow->addWidget(aArbEditB_);
  main->addLayout(magRow);

  // The find box and the count of the rows it lets through.
  auto* findRow = new QHBoxLayout;
  findBox_ = New<QLineEdit>(commands_.FindBox.state.name);
  findRow->addWidget(findBox_, 1);
  findRow->addWidget(New(commands_.FindCount.state.name));
  main->addLayout(findRow);

  // Column headings: the list's own header, with the magazine label above its first column.
  label11_ = New<QLabel>("Label11");
  main->addWidget(label11_);

  listView_ = static_cast<ToolListView*>(named(new ToolListView(central), "ListV1"));
  model_->SetRows({[this](int n) { return commands_.RowShown(n); },
                   [this](int n) { return commands_.RowModified(n); },
                   [this](int n) { return commands_.RowDiffers(n); }});
  listView_->setModel(model_);
  main->addWidget(listView_, 1);
  listView_->SetDrops(
      {[this] { return SelectedRowsDragData(); },
       [this](const QMimeData* data) { return DropKindOf(data); },
       [this](const QMimeData* data, int row, bool copy) { DropOnRow(data, row, copy); }});
  // The selection, not the current row: a mouse press moves the current row before it selects.
  connect(listView_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { OnRowChanged(); });

  // Bottom area: preview, parameter text, buttons in two columns and the info button.
  auto* bottom = new QHBoxLayout;
  view_ = static_cast<View*>(named(new View(central), "View"));
  param_ = new QPlainTextEdit(central);
  widgets_.Adopt("Param", param_);
  param_->setLineWrapMode(QPlainTextEdit::NoWrap);
  // The items are padded with spaces into columns, which only a fixed-pitch font keeps aligned.
  param_->setFont(ColumnFont());
  buttons_ = new QGridLayout;
  buttons_->addWidget(command_[3], 0, 0);
  buttons_->addWidget(command_[6], 1, 0);
  buttons_->addWidget(command_[7], 2, 0);
  buttons_->addWidget(command_[4], 0, 1);
  buttons_->addWidget(command_[5], 1, 1);
  buttons_->addWidget(command_[8], 2, 1);
  buttons_->addWidget(command_[9], 2, 2);
  bottom->addWidget(view_);
  bottom->addWidget(param_, 1);
  bottom->addLayout(buttons_);
  main->addLayout(bottom);

  // Typed text goes into the form; the form's own writes come back with signals blocked.
  for (QLineEdit* box : {toolFileName_, magIni_}) {
    connect(box, &QLineEdit::textChanged, this, [this, box](const QString& text) {
      commands_.UserEdit(box->objectName().toStdString(), text.toStdString());
    });
  }
  connect(toolFileName_, &QLineEdit::returnPressed, this, [this] { commands_.Read(); });
  connect(findBox_, &QLineEdit::textChanged, this, [this](const QString& text) {
    commands_.UserEdit(commands_.FindBox.state.name, text.toStdString());
  });
  connect(findBox_, &QLineEdit::returnPressed, this, [this] { commands_.OpenFirstMatch(); });
  findBox_->installEventFilter(this);
  connect(listView_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    if (!index.isValid()) return;
    commands_.RowClick(index.data(ToolListModel::kRowNumberRole).toInt());
    commands_.DetailAndEdit();
  });
  magIni_->installEventFilter(this);
  label13_->installEventFilter(this);
  aArbType_->installEventFilter(this);
  aArbEditB_->installEventFilter(this);
  // The buttons and the check box are the form's; Command9 opens the dialog this window holds.
  commands_.SetInfoOpener([this] { ShowInfo(); });
  // A program's toggle of the check box is shown in the form; only the user's click is kept in
  // the settings.
  auto* autoRead = static_cast<QCheckBox*>(widgets_.Widget(commands_.autoRead.state.name));
  connect(autoRead, &QCheckBox::toggled, this,
          [this](bool checked) { commands_.ShowAutoRead(checked); });
  connect(autoRead, &QCheckBox::clicked, this,
          [this](bool checked) { commands_.AutoReadClicked(checked); });
  widgets_.WireClicks([this] { FormChanged(); }, {commands_.autoRead.state.name});
}

void ToolList::BuildMenus() {
  for (const ListMenu& m : ListMenus()) {
    QMenu* menu = menuBar()->addMenu(QString());
    menu->setObjectName(Q(m.title));
    if (const LabelControl* title = commands_.FindLabel(m.title)) menus_.emplace_back(title, menu);
    const bool edit = m.title == commands_.MenuTitle[1].state.name;
    if (edit) {
      rowMenu_ = new QMenu(this);
      rowMenu_->setObjectName("RowMenu");
    }
    for (const std::string& item : m.items) {
      const ButtonControl* button = item.empty() ? nullptr : commands_.FindButton(item);
      if (!button) {
        menu->addSeparator();
        if (edit) rowMenu_->addSeparator();
        continue;
      }
      auto* action = new QAction(this);
      action->setObjectName(Q(item));
      connect(action, &QAction::triggered, this, [this, item] { commands_.UserClick(item); });
      menu->addAction(action);
      if (edit) rowMenu_->addAction(action);
      actions_.emplace_back(button, action);
    }
  }
  for (const Shortcut& s : kShortcuts) {
    auto* action = findChild<QAction*>(s.item, Qt::FindDirectChildrenOnly);
    if (!action) continue;
    action->setShortcuts(s.key);
    // Some desktops have no Save As key; the common one then.
    if (action->shortcuts().isEmpty() && s.key == QKeySequence::SaveAs)
      action->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    if (s.rows) {
      action->setShortcutContext(Qt::WidgetShortcut);
      listView_->addAction(action);
    }
  }
  auto* duplicate =
      findChild<QAction*>(Q(commands_.mnuDuplicate.state.name), Qt::FindDirectChildrenOnly);
  duplicate->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
  duplicate->setShortcutContext(Qt::WidgetShortcut);
  listView_->addAction(duplicate);
  // Enter on a row opens it as the details button does.
  auto* open = new QAction(this);
  open->setObjectName("OpenRow");
  open->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
  open->setShortcutContext(Qt::WidgetShortcut);
  connect(open, &QAction::triggered, this, [this] { commands_.UserClick("Command3"); });
  listView_->addAction(open);

  listView_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(listView_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { rowMenu_->popup(listView_->viewport()->mapToGlobal(at)); });
}

void ToolList::ApplyFonts() {
  const QFont base = font();
  const QFont textBox = SizedFont(base, state_.textBoxFontSize);
  // Every box, label and check box of the window in the boxes' size; the headings' label and
  // the parameter text have fonts of their own.
  for (QWidget* w : content_->findChildren<QWidget*>()) {
    if (w == label11_) continue;
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QLabel*>(w) || qobject_cast<QCheckBox*>(w))
      w->setFont(textBox);
  }
  listView_->setFont(SizedFont(base, state_.listViewFontSize));
  const QFont header = SizedFont(base, state_.columnHeaderFontSize);
  listView_->header()->setFont(header);
  label11_->setFont(header);
  QFont button = SizedFont(base, state_.buttonFontSize);
  button.setBold(state_.buttonFontBold);
  for (size_t i = 1; i < command_.size(); ++i) command_[i]->setFont(button);

  // The box widths follow the design's proportions in characters of their own font.
  const QFontMetrics boxMetrics(textBox);
  magIni_->setMinimumWidth(boxMetrics.horizontalAdvance(QString(8, '0')));
  magIni_->setMaximumWidth(boxMetrics.horizontalAdvance(QString(10, '0')));
  aArbType_->setMinimumWidth(boxMetrics.horizontalAdvance(QString(14, 'M')));
  SizeBottomArea();
}

void ToolList::SizeBottomArea() {
  // The preview is square and as high as the button block; the list takes every other growth.
  const int side = std::max(buttons_->sizeHint().height(), 80);
  view_->setFixedSize(side, side);
  // The longest parameter text, seven lines, fits without scrolling.
  const int paramLines = 7 * QFontMetrics(param_->font()).lineSpacing() + 2 * param_->frameWidth() +
                         2 * static_cast<int>(param_->document()->documentMargin());
  param_->setFixedHeight(std::max(side, paramLines));
  // Two items and the limit line (about 57 characters) fit without scrolling.
  param_->setMinimumWidth(QFontMetrics(param_->font()).horizontalAdvance(QString(60, '0')) +
                          2 * param_->frameWidth());
}

void ToolList::ApplyCaptions() {
  MirrorWindow();
  // The column headings Text2..Text10 are the model's header texts.
  emit model_->headerDataChanged(Qt::Horizontal, 0, kListColumns - 1);
}

void ToolList::SizeColumns() {
  // A cell's widest text comes with the texts: the kind keywords, the holder texts.
  std::array<std::vector<QString>, kListColumns> samples;
  const std::string feedOn = state_.GetMsg("String", "Str31");
  for (int c = 0; c < kListColumns; ++c) {
    for (const std::string& text : ColumnSamples(c, state_.kindTexts, feedOn))
      samples[static_cast<size_t>(c)].push_back(Q(text));
  }
  // The names are the table's own.
  const std::string name = WidestNameCell(state_.table);
  widestName_ = DisplayWidth(name);
  samples[kNameColumn].push_back(Q(name));
  listView_->SetColumnSamples(std::move(samples));
}

void ToolList::Load() {
  // Captions first: the fonts step sizes the bottom area from the buttons' texts.
  ApplyCaptions();
  ApplyFonts();
  SizeColumns();
  commands_.Load(options_.commandLine, options_.currentDir);
  resize(FittedSize());
}

QSize ToolList::FittedSize() const {
  // Before the first show the children count as hidden, and their new texts and fonts leave the
  // layouts' cached sizes as they were.
  for (QLayout* layout : content_->findChildren<QLayout*>()) layout->invalidate();
  const QSize wanted = QSize(800, 540).expandedTo(content_->minimumSizeHint());
  const QScreen* shownOn = screen();
  if (!shownOn) return wanted;
  // The frame is known only once the window is shown; before that it counts as none.
  const QSize frame = frameGeometry().size() - geometry().size();
  return wanted.boundedTo(shownOn->availableGeometry().size() - frame);
}

// ---- the form ---------------------------------------------------------------------------------

void ToolList::FormChanged() { MirrorWindow(); }

void ToolList::MirrorWindow() {
  widgets_.Mirror();
  const QString placeholder = Q(commands_.FindBox.state.caption);
  if (findBox_->placeholderText() != placeholder) findBox_->setPlaceholderText(placeholder);
  for (const auto& [title, menu] : menus_) {
    const QString caption = Q(title->state.caption);
    if (menu->title() != caption) menu->setTitle(caption);
    menu->menuAction()->setVisible(title->state.visible);
    menu->setEnabled(title->state.enabled);
  }
  for (const auto& [button, action] : actions_) {
    const QString caption = Q(button->state.caption);
    if (action->text() != caption) action->setText(caption);
    action->setEnabled(button->state.enabled);
    action->setVisible(button->state.visible);
  }
  // The modified mark ("[*]") is the platform's; a caption without one gets it at the end.
  const std::string& caption = commands_.window.caption;
  QString title = Q(caption.empty() ? ToolListCaption() : caption);
  if (!title.contains("[*]")) title += "[*]";
  if (windowTitle() != title) setWindowTitle(title);
  const bool modified = commands_.Modified();
  if (isWindowModified() != modified) setWindowModified(modified);
  // A save takes every row's mark away; the rows are painted anew, not refreshed one by one.
  if (modified != shownModified_) {
    shownModified_ = modified;
    listView_->viewport()->update();
  }
}

void ToolList::RowsRebuilt() {
  const ScopedFlag selecting(selectingRow_);
  model_->Rebuild();
  // The rows' own height replaces the estimate of the list's minimum.
  listView_->updateGeometry();
  listView_->clearSelection();
  listView_->setCurrentIndex(QModelIndex());
  listView_->viewport()->update();
  SizeColumns();
}

void ToolList::RowChanged(int slot) {
  model_->RefreshRow(slot);
  // Only a name wider than every other one widens its column.
  if (!state_.table.IsSlot(slot)) return;
  const std::string& name = state_.table.records[static_cast<size_t>(slot)].name;
  if (name.size() > widestName_ && DisplayWidth(Utf8Prefix(name, kListNameLength)) > widestName_)
    SizeColumns();
}

void ToolList::ShowSelectedRow(int n) {
  const int row = model_->RowOf(n - 1);
  if (row < 0) return;
  const QModelIndex index = model_->index(row, 0);
  {
    const ScopedFlag selecting(selectingRow_);
    listView_->setCurrentIndex(index);
    listView_->selectionModel()->select(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
  listView_->scrollTo(index, QAbstractItemView::EnsureVisible);
  if (!listView_->isVisible()) scrollOnShow_ = true;
}

void ToolList::SelectionChanged() { ShowSelection(); }

void ToolList::ShowSelection() {
  const std::vector<int>& rows = commands_.SelectedRows();
  const int current = commands_.CurrentRow();
  // A selection the user just made comes back as it is; selecting it anew would break a Shift
  // or a drag selection under way.
  if (listView_->SelectedRowNumbers() == rows && listView_->CurrentRowNumber() == current) return;
  QItemSelection selection;
  int first = -1;
  int last = -1;
  const auto flush = [&] {
    if (first >= 0) selection.select(model_->index(first, 0), model_->index(last, 0));
  };
  for (const int n : rows) {
    const int row = model_->RowOf(n - 1);
    if (row < 0) continue;
    if (first >= 0 && row == last + 1) {
      last = row;
      continue;
    }
    flush();
    first = last = row;
  }
  flush();
  const int currentRow = model_->RowOf(current - 1);
  const QModelIndex currentIndex = currentRow >= 0 ? model_->index(currentRow, 0) : QModelIndex();
  {
    const ScopedFlag selecting(selectingRow_);
    // The view's own setCurrentIndex, so that a Shift click or Shift and an arrow extend from it.
    if (currentIndex.isValid()) listView_->setCurrentIndex(currentIndex);
    listView_->selectionModel()->select(
        selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
  if (!currentIndex.isValid()) return;
  listView_->scrollTo(currentIndex, QAbstractItemView::EnsureVisible);
  if (!listView_->isVisible()) scrollOnShow_ = true;
}

void ToolList::RowsFiltered() {
  {
    const ScopedFlag selecting(selectingRow_);
    model_->Refilter();
  }
  ShowSelection();
}

QDialog*& ToolList::ExchangeWindow(ExchangeDialog d) {
  return exchangeDialogs_[static_cast<size_t>(d)];
}

void ToolList::ShowExchange(ExchangeDialog d) {
  QDialog*& dialog = ExchangeWindow(d);
  delete dialog;
  dialog = nullptr;
  switch (d) {
    case ExchangeDialog::Import:
      if (ImportForm* f = commands_.importForm()) dialog = new ImportPreview(*f, this);
      break;
    case ExchangeDialog::Export:
      if (ExportForm* f = commands_.exportForm()) dialog = new ExportChoice(*f, this);
      break;
    case ExchangeDialog::Compare:
      if (CompareForm* f = commands_.compareForm()) dialog = new CompareResult(*f, this);
      break;
  }
  if (!dialog) return;
  dialog->show();
  dialog->raise();
  dialog->activateWindow();
}

void ToolList::HideExchange(ExchangeDialog d) {
  if (QDialog* dialog = ExchangeWindow(d)) dialog->hide();
}

void ToolList::ForgetExchange(ExchangeDialog d) {
  QDialog*& dialog = ExchangeWindow(d);
  delete dialog;
  dialog = nullptr;
}

void ToolList::RowsMarked() { listView_->viewport()->update(); }

void ToolList::FocusFind() {
  findBox_->setFocus(Qt::ShortcutFocusReason);
  findBox_->selectAll();
}

void ToolList::FocusStartMagazine() {
  magIni_->setFocus();
  magIni_->selectAll();
  // The message box hands the focus back to the button when it closes; take it after that.
  QTimer::singleShot(0, magIni_, [box = magIni_] { box->setFocus(); });
}

void ToolList::NewDataSet(int16_t slot) { pelkano::NewDataSet(state_.table, slot); }

void ToolList::RowClick() { commands_.RowClick(listView_->SelectedRowNumber()); }

void ToolList::OnRowChanged() {
  if (selectingRow_) return;
  commands_.UserSelect(listView_->SelectedRowNumbers(), listView_->SelectedRowNumber());
}

// ---- window events -----------------------------------------------------------------------------

void ToolList::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() != QEvent::ActivationChange || !isActiveWindow()) return;
  commands_.Activated();
  // The commands click the selected row again, which may leave it the only one selected.
  ShowSelection();
}

void ToolList::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!shownOnce_) {
    shownOnce_ = true;
    // Only a shown window knows its frame, which must fit on the screen too.
    QTimer::singleShot(0, this, [this] { resize(FittedSize()); });
  }
  if (!scrollOnShow_) return;
  // A row selected while the window was hidden was scrolled to before the list had its size;
  // scroll again once the layout has given it one.
  QTimer::singleShot(0, this, [this] {
    scrollOnShow_ = false;
    const QModelIndex current = listView_->currentIndex();
    if (!current.isValid()) return;
    listView_->scrollToTop();
    listView_->scrollTo(current, QAbstractItemView::EnsureVisible);
  });
}

void ToolList::dragEnterEvent(QDragEnterEvent* event) {
  if (!DroppedToolFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void ToolList::dropEvent(QDropEvent* event) {
  const QString path = DroppedToolFile(event->mimeData());
  if (path.isEmpty()) return;
  event->acceptProposedAction();
  ReadDroppedFile(path);
}

void ToolList::ReadDroppedFile(const QString& path) {
  // Read after the drop has ended: a message box of the read must not hold the drag source.
  QTimer::singleShot(0, this, [this, file = path.toStdString()] {
    commands_.ToolFileName.SetText(file);
    FormChanged();
    commands_.Read();
  });
}

QByteArray ToolList::DragMark() const {
  // Another copy of the program, or another window of this one, marks its drags otherwise.
  return QByteArray::number(QCoreApplication::applicationPid()) + ':' +
         QByteArray::number(reinterpret_cast<quintptr>(this));
}

QMimeData* ToolList::SelectedRowsDragData() const {
  const std::string text = commands_.SelectedToolsText();
  if (text.empty()) return nullptr;
  QMimeData* data = ToolsMimeData(text);
  data->setData(kListRowsMimeType, DragMark());
  return data;
}

ToolListView::DropKind ToolList::DropKindOf(const QMimeData* data) const {
  using Kind = ToolListView::DropKind;
  if (!data) return Kind::None;
  if (!DroppedToolFile(data).isEmpty()) return Kind::File;
  // Other files are no tools, whatever text names them.
  if (data->hasUrls()) return Kind::None;
  if (data->data(kListRowsMimeType) == DragMark()) return Kind::Rows;
  if (data->hasFormat(kToolsMimeType) || data->hasText()) return Kind::Tools;
  return Kind::None;
}

void ToolList::DropOnRow(const QMimeData* data, int row, bool copy) {
  const QString path = DroppedToolFile(data);
  if (!path.isEmpty()) return ReadDroppedFile(path);
  if (row <= 0) return;
  // As a file's, the commands run after the drop has ended; the data goes with the drag.
  if (DropKindOf(data) == ToolListView::DropKind::Rows) {
    QTimer::singleShot(0, this, [this, row, copy] { commands_.DropRows(row, copy); });
    return;
  }
  const std::string text = ToolsOf(data).value_or(data->text().toStdString());
  QTimer::singleShot(0, this, [this, row, text] { commands_.DropText(row, text); });
}

void ToolList::closeEvent(QCloseEvent* event) {
  // The unsaved-changes question may be answered with Cancel: the window stays.
  commands_.CloseBox();
  if (commands_.ended()) {
    event->accept();
  } else {
    event->ignore();
  }
}

bool ToolList::eventFilter(QObject* watched, QEvent* event) {
  if (watched == findBox_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    commands_.UserEdit(commands_.FindBox.state.name, std::string());
    return true;
  }
  if (watched == aArbEditB_ && event->type() == QEvent::FocusIn) {
    // Coming back to the window with the button focused draws nothing anew.
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::ActiveWindowFocusReason) commands_.BatchArborFocus();
  }
  if (event->type() == QEvent::MouseButtonPress && (watched == label13_ || watched == aArbType_)) {
    aArbEditB_->setFocus(Qt::MouseFocusReason);
    return false;
  }
  if (watched == magIni_ && event->type() == QEvent::FocusOut && isVisible()) {
    // Another window or a popup taking the focus is no leaving of the box; save and exit checks
    // the number itself, so going to its button asks once, not twice.
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    const bool leaving = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
    if (leaving && QApplication::focusWidget() != command_[4]) {
      QTimer::singleShot(0, this, [this] {
        if (isVisible()) commands_.Leave(commands_.MagIni.state.name);
      });
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void ToolList::HideForEditor() { hide(); }

void ToolList::ShowAfterEditor() {
  show();
  raise();
  activateWindow();
}

void ToolList::Unload() {
  hide();
  if (infoForm_) infoForm_->Hide();
}

void ToolList::ShowInfo() {
  if (!infoForm_) {
    if (options_.infoForm) {
      infoForm_ = &options_.infoForm();
    } else {
      ownInfoForm_ = std::make_unique<InfoForm>(state_, platform_);
      infoForm_ = ownInfoForm_.get();
    }
    info_ = new Info(*infoForm_, this);
    infoForm_->SetWindow(info_);
  }
  infoForm_->Show();
}

void ToolList::EndProgram() {
  if (options_.endProgram) options_.endProgram();
}

}  // namespace pelkano
