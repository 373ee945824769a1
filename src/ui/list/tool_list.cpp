#include "ui/list/tool_list.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>

#include "app/command_line.h"
#include "app/failure_texts.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "common/text_file.h"
#include "settings/settings.h"
#include "toolfile/reader.h"
#include "toolfile/writer.h"
#include "ui/list/editor_link.h"
#include "ui/list/list_inputs.h"
#include "ui/list/list_rows.h"
#include "ui/list/tool_list_model.h"
#include "ui/list/tool_list_view.h"

namespace pelkano {

namespace {

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

QFont SizedFont(QFont font, int16_t pointSize) {
  // A size of 0 or less in the settings would make Qt complain and fall back anyway.
  if (pointSize > 0) font.setPointSize(pointSize);
  return font;
}

}  // namespace

std::string ToolListCaption() {
  return std::string("Pelkano  ver_") + kVersion + "    Tool List";
}

ToolList::ToolList(AppState& state, Platform platform, ToolListOptions options, QWidget* parent)
    : QMainWindow(parent), state_(state), platform_(platform), options_(std::move(options)) {
  setObjectName("ToolList");
  model_ = new ToolListModel(state_, this);
  BuildControls();
}

ToolList::~ToolList() = default;

void ToolList::BuildControls() {
  auto* central = new QWidget(this);
  setCentralWidget(central);
  auto* main = new QVBoxLayout(central);

  auto named = [](QWidget* w, const char* name) {
    w->setObjectName(name);
    return w;
  };

  // File row.
  auto* fileRow = new QHBoxLayout;
  label1_ = static_cast<QLabel*>(named(new QLabel(central), "Label1"));
  toolFileName_ = static_cast<QLineEdit*>(named(new QLineEdit(central), "ToolFileName"));
  static const char* const kCommandNames[] = {nullptr,    "Command1", "Command2", "Command3",
                                              "Command4", "Command5", "Command6", "Command7",
                                              "Command8", "Command9"};
  for (int i = 1; i <= 9; ++i)
    command_[i] = static_cast<QPushButton*>(named(new QPushButton(central), kCommandNames[i]));
  label1_->setBuddy(toolFileName_);
  fileRow->addWidget(label1_);
  fileRow->addWidget(toolFileName_, 1);
  fileRow->addWidget(command_[1]);
  fileRow->addWidget(command_[2]);
  main->addLayout(fileRow);

  // Option row: the check box sits on the right, as in the file row's button area.
  auto* optionRow = new QHBoxLayout;
  autoRead_ = static_cast<QCheckBox*>(named(new QCheckBox(central), "autoRead"));
  optionRow->addStretch(1);
  optionRow->addWidget(autoRead_);
  main->addLayout(optionRow);

  // Start magazine and batch arbor row.
  auto* magRow = new QHBoxLayout;
  label12_ = static_cast<QLabel*>(named(new QLabel(central), "Label12"));
  magIni_ = static_cast<QLineEdit*>(named(new QLineEdit(central), "MagIni"));
  label13_ = static_cast<QLabel*>(named(new QLabel(central), "Label13"));
  aArbType_ = static_cast<QLineEdit*>(named(new QLineEdit(central), "aArbType"));
  aArbEditB_ = static_cast<QPushButton*>(named(new QPushButton(central), "aArbEditB"));
  aArbType_->setReadOnly(true);
  aArbType_->setFocusPolicy(Qt::NoFocus);
  label12_->setBuddy(magIni_);
  magRow->addWidget(label12_);
  magRow->addWidget(magIni_);
  magRow->addStretch(1);
  magRow->addWidget(label13_);
  magRow->addWidget(aArbType_);
  magRow->addWidget(aArbEditB_);
  main->addLayout(magRow);

  // Column headings: the list's own header, with the magazine label above its first column.
  label11_ = static_cast<QLabel*>(named(new QLabel(central), "Label11"));
  main->addWidget(label11_);

  listView_ = static_cast<ToolListView*>(named(new ToolListView(central), "ListV1"));
  listView_->setModel(model_);
  main->addWidget(listView_, 1);
  // The selection, not the current row: a mouse press moves the current row before it selects.
  connect(listView_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { OnRowChanged(); });

  // Bottom area: preview, parameter text, buttons in two columns and the info button.
  auto* bottom = new QHBoxLayout;
  view_ = static_cast<QFrame*>(named(new QFrame(central), "View"));
  view_->setFrameShape(QFrame::StyledPanel);
  view_->setFrameShadow(QFrame::Sunken);
  view_->setAutoFillBackground(true);
  QPalette viewPalette = view_->palette();
  viewPalette.setColor(QPalette::Window, Qt::white);
  view_->setPalette(viewPalette);
  param_ = static_cast<QPlainTextEdit*>(named(new QPlainTextEdit(central), "Param"));
  param_->setReadOnly(true);
  param_->setLineWrapMode(QPlainTextEdit::NoWrap);
  // The items are padded with spaces into columns, which only a fixed-pitch font keeps aligned.
  param_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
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

  connect(command_[1], &QPushButton::clicked, this, [this] { Browse(); });
  connect(command_[2], &QPushButton::clicked, this, [this] { ReadCommand(); });
  connect(command_[4], &QPushButton::clicked, this, [this] { SaveAndExit(); });
  connect(command_[5], &QPushButton::clicked, this, [this] { CancelAndExit(); });
  connect(command_[8], &QPushButton::clicked, this, [this] { Help(); });
  connect(autoRead_, &QCheckBox::clicked, this,
          [this](bool checked) { OnAutoReadClicked(checked); });
}

void ToolList::ApplyFonts() {
  const QFont base = font();
  const QFont textBox = SizedFont(base, state_.textBoxFontSize);
  magIni_->setFont(textBox);
  aArbType_->setFont(textBox);
  listView_->setFont(SizedFont(base, state_.listViewFontSize));
  const QFont header = SizedFont(base, state_.columnHeaderFontSize);
  listView_->header()->setFont(header);
  label11_->setFont(header);
  QFont button = SizedFont(base, state_.buttonFontSize);
  button.setBold(state_.buttonFontBold);
  for (int i = 1; i <= 9; ++i) command_[i]->setFont(button);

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
  param_->setFixedHeight(side);
  // Two items and the limit line (about 57 characters) fit without scrolling.
  param_->setMinimumWidth(QFontMetrics(param_->font()).horizontalAdvance(QString(60, '0')) +
                          2 * param_->frameWidth());
}

void ToolList::ApplyCaptions() {
  setWindowTitle(Q(ToolListCaption()));
  label1_->setText(Q(state_.GetMsg("frmList", "Text1")));
  label11_->setText(Q(state_.GetMsg("frmList", "Text11")));
  label12_->setText(Q(state_.GetMsg("frmList", "Text12")));
  label13_->setText(Q(state_.GetMsg("frmList", "Text13")));
  aArbEditB_->setText(Q(state_.GetMsg("frmList", "Text14")));
  autoRead_->setText(Q(state_.GetMsg("frmList", "Text15")));
  command_[1]->setText(Q(state_.GetMsg("frmList", "Text21")));
  command_[2]->setText(Q(state_.GetMsg("frmList", "Text22")));
  command_[3]->setText(Q(state_.GetMsg("frmList", "Text23")));
  command_[4]->setText(Q(state_.GetMsg("frmList", "Text24")));
  command_[5]->setText(Q(state_.GetMsg("frmList", "Text25")));
  command_[6]->setText(Q(state_.GetMsg("frmList", "Text26")));
  command_[7]->setText(Q(state_.GetMsg("frmList", "Text27")));
  command_[8]->setText(Q(state_.GetMsg("frmList", "Text28")));
  command_[9]->setText(Q(state_.GetMsg("frmList", "Text29")));
  // The column headings Text2..Text10 are the model's header texts.
  emit model_->headerDataChanged(Qt::Horizontal, 0, kListColumns - 1);
}

void ToolList::Load() {
  autoReading_ = false;
  ApplyFonts();
  ApplyCaptions();
  listView_->ApplyColumnFractions();

  const std::string commandLine(TrimBlanks(options_.commandLine));
  if (commandLine.empty()) {
    toolFileName_->setText(Q(state_.settings().ReadIni("Files", "TTL File", kDefaultToolFile)));
    state_.fileFromCommandLine = false;
  } else {
    state_.workDir = WorkDirOf(options_.currentDir);
    toolFileName_->setText(Q(ToolFileFromCommandLine(commandLine, state_.workDir)));
    state_.fileFromCommandLine = true;
  }

  const std::optional<double> autoValue =
      ToNumber(state_.settings().ReadIni("Files", "Auto Read", "1"));
  autoRead_->setChecked(autoValue && *autoValue != 0);
  selectedItem_ = 0;

  if (autoRead_->isChecked() || state_.fileFromCommandLine) {
    autoReading_ = true;
    ReadCommand();
    autoReading_ = false;
  }
  EnableSaveByRows(2);
  resize(QSize(800, 540).expandedTo(minimumSizeHint()));
}

// ---- rows and texts ----------------------------------------------------------------------------

void ToolList::RefreshToolList() {
  // Rebuilt after every read: a file without a start magazine must not leave the old rows shown.
  const int16_t ini = state_.table.iniMagazine;
  magIni_->setText(ini >= 1 ? QString::number(ini) : QString());
  selectingRow_ = true;
  model_->Rebuild();
  listView_->clearSelection();
  listView_->setCurrentIndex(QModelIndex());
  selectingRow_ = false;
  ShowBatchArborKind();
}

void ToolList::RefreshRow(int slot) {
  model_->RefreshRow(slot);
}

void ToolList::ShowBatchArborKind() {
  aArbType_->setText(Q(BatchArborKindText(state_.table, state_.kindTexts, state_.texts)));
}

void ToolList::SelectRow(int16_t n) {
  if (n <= 0 || n > model_->rowCount()) return;
  const QModelIndex index = model_->index(n - 1, 0);
  selectingRow_ = true;
  listView_->setCurrentIndex(index);
  listView_->selectionModel()->select(
      index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  selectingRow_ = false;
  listView_->scrollTo(index, QAbstractItemView::EnsureVisible);
  if (!listView_->isVisible()) scrollOnShow_ = true;
}

std::string ToolList::MakeParamString() const {
  if (!state_.table.IsSlot(state_.table.curSlot)) return {};
  return pelkano::MakeParamString(state_.table.records[static_cast<size_t>(state_.table.curSlot)],
                                  state_.texts);
}

void ToolList::NewDataSet(int16_t slot) {
  pelkano::NewDataSet(state_.table, slot);
}

void ToolList::SetParamText(const std::string& text) {
  paramText_ = text;
  param_->setPlainText(Q(text).replace("\r\n", "\n"));
}

void ToolList::ShowSelectedParam() {
  // After a read the parameter text belongs to the selected row of the new table, or is empty.
  const int n = listView_->SelectedRowNumber();
  SetParamText(n > 0 ? pelkano::MakeParamString(state_.table.records[static_cast<size_t>(n - 1)],
                                                state_.texts)
                     : std::string());
}

void ToolList::RowClick() {
  const int n = listView_->SelectedRowNumber();
  selectedItem_ = n;
  if (n <= 0) return;
  state_.table.curSlot = static_cast<int16_t>(n - 1);
  SetParamText(MakeParamString());
  if (!editor_) return;
  state_.flags.redrawFromList = true;
  editor_->SetMagazineNumber(std::to_string(n));
  editor_->DrawPreview(*view_);
  state_.flags.redrawFromList = false;
}

void ToolList::OnRowChanged() {
  if (!selectingRow_) RowClick();
}

void ToolList::EnableSaveByRows(int minimumRows) {
  command_[4]->setEnabled(model_->rowCount() >= minimumRows);
}

// ---- file commands -----------------------------------------------------------------------------

void ToolList::Browse() {
  const std::string fileName = toolFileName_->text().toStdString();
  const std::string tools = state_.GetMsg("MSG", "MSG3");
  FileDialogRequest request;
  request.title = state_.GetMsg("MSG", "MSG2");
  request.filters = {{tools + " (*.TTL)", "*.TTL"}, {tools + " (*.*)", "*.*"}};
  request.defaultExtension = ".TTL";
  request.initialFile = fileName;
  request.initialFolder = BrowseStartFolder(fileName, state_.appPath);
  const std::optional<std::string> chosen = platform_.files.OpenFile(request);
  if (!chosen) return;
  toolFileName_->setText(Q(*chosen));
  ReadCommand();
}

void ToolList::ReadCommand() {
  const std::string path = toolFileName_->text().toStdString();
  ReadReport report;
  const int16_t result = ReadToolFile(path, state_.table, state_.codePage, &report);
  if (result == 1) {
    if (path == kDefaultToolFile && autoReading_) return;
    if (!DirExists(PathOf(path))) {
      platform_.messages.Show(state_.GetMsg("MSG", "MSG6") + state_.GetMsg("MSG", "MSG10"),
                              MsgIcon::Exclamation, MsgButtons::Ok);
      return;
    }
    if (platform_.messages.Show(state_.GetMsg("MSG", "MSG5") + state_.GetMsg("MSG", "MSG9"),
                                MsgIcon::Question, MsgButtons::YesNo,
                                kProgramTitle) != MsgResult::Yes)
      return;
    // Append mode creates the file without ever truncating one that appeared meanwhile; a
    // failure shows at the save, which reports why.
    if (std::FILE* f = std::fopen(path.c_str(), "ab")) std::fclose(f);
  }

  RefreshToolList();
  SelectRow(state_.table.iniMagazine);
  ShowSelectedParam();
  listView_->viewport()->update();
  EnableSaveByRows(1);

  if (result != 0 && result != 1) {
    // A half-read table is shown as it is, and saving it first keeps the file as a backup.
    state_.table.foreignFile = true;
    ShowReadFormatError(report.errorLine);
  }
}

void ToolList::ShowReadFormatError(long line) {
  std::string text = state_.GetMsg("MSG", "MSG7");
  if (line > 0) text += "\r\n" + state_.GetMsg("MSG", "MSG33") + std::to_string(line);
  platform_.messages.Show(text, MsgIcon::Exclamation, MsgButtons::Ok);
}

void ToolList::SaveAndExit() {
  const std::optional<int16_t> start =
      StartMagazineOf(magIni_->text().toStdString(), state_.magazineMax());
  if (!start) {
    platform_.messages.Show(state_.GetMsg("MSG", "MSG17-1") + " " +
                                std::to_string(state_.magazineMax()) + " " +
                                state_.GetMsg("MSG", "MSG17-2"),
                            MsgIcon::Exclamation, MsgButtons::Ok);
    magIni_->setFocus();
    magIni_->selectAll();
    // The message box hands the focus back to the button when it closes; take it after that.
    QTimer::singleShot(0, magIni_, [box = magIni_] { box->setFocus(); });
    return;
  }

  const std::string path(TrimSpaces(toolFileName_->text().toStdString()));
  const ToolWriteOptions options{&state_.kindTexts, state_.GetMsg("String", "Str80"), *start};
  const ToolWriteResult written = WriteToolFile(path, state_.table, options);
  if (!written.ok) {
    // The window and the table stay as they are, so nothing typed is lost.
    std::string text = state_.GetMsg("MSG", "MSG30");
    if (const std::string why = WriteFailureText(path, written, &state_.texts); !why.empty())
      text += "\r\n" + why;
    platform_.messages.Show(text, MsgIcon::Exclamation, MsgButtons::Ok);
    return;
  }

  WriteFileSettings();
  Unload();
  if (!state_.fileFromCommandLine) {
    const MsgResult answer =
        platform_.messages.Show(state_.GetMsg("MSG", "MSG11") + state_.GetMsg("MSG", "MSG12"),
                                MsgIcon::Question, MsgButtons::YesNo, kProgramTitle);
    const std::string editor = state_.settings().ReadIni("Exe", "Text Editer", "Notepad.exe");
    if (answer == MsgResult::Yes && !StartTextEditor(editor, path)) {
      platform_.messages.Show(state_.GetMsg("MSG", "MSG5") + state_.GetMsg("MSG", "MSG13"),
                              MsgIcon::Exclamation, MsgButtons::Ok);
    }
  }
  EndProgram();
}

void ToolList::CancelAndExit() {
  WriteFileSettings();
  Unload();
  EndProgram();
}

void ToolList::Help() {
  const std::string helpPath = state_.appPath + kHelpFileName;
  if (!FileExists(helpPath)) {
    platform_.messages.Show(state_.GetMsg("MSG", "MSG16"), MsgIcon::None, MsgButtons::Ok);
    return;
  }
  const std::string editor = state_.settings().ReadIni("Exe", "Text Editer", "NotePad.exe");
  if (!StartTextEditor(editor, helpPath)) {
    platform_.messages.Show(state_.GetMsg("MSG", "MSG5") + state_.GetMsg("MSG", "MSG13"),
                            MsgIcon::Exclamation, MsgButtons::Ok);
  }
}

bool ToolList::StartTextEditor(const std::string& command, const std::string& path) {
  // The path is one argument of its own: no shell ever sees it, so spaces and shell characters
  // in it name exactly that file.
  std::vector<std::string> words = SplitCommandLine(command);
  if (words.empty()) return false;
  const std::string program = words.front();
  words.erase(words.begin());
  words.push_back(path);
  return platform_.processes.StartDetached(program, words);
}

void ToolList::OnAutoReadClicked(bool checked) {
  state_.settings().WriteIni("Files", "Auto Read", checked ? "1" : "0");
}

void ToolList::WriteFileSettings() {
  const Settings settings = state_.settings();
  settings.WriteIni("Files", "TTL File", toolFileName_->text().toStdString());
  settings.WriteIni("Files", "Auto Read", autoRead_->isChecked() ? "1" : "0");
}

// ---- window events -----------------------------------------------------------------------------

void ToolList::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() != QEvent::ActivationChange || !isActiveWindow()) return;
  // Coming back from the editor or a message box shows the selected slot again.
  if (!state_.flags.startingUp && listView_->SelectedRowNumber() > 0) RowClick();
}

void ToolList::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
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

void ToolList::closeEvent(QCloseEvent* event) {
  Unload();
  EndProgram();
  event->accept();
}

void ToolList::Unload() {
  if (unloaded_) return;
  unloaded_ = true;
  hide();
  if (editor_) editor_->CloseDialogs();
}

void ToolList::EndProgram() {
  if (ended_) return;
  ended_ = true;
  if (options_.endProgram) options_.endProgram();
}

}  // namespace pelkano
