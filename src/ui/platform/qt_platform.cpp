/*
 * Carries the platform interfaces over to Qt, turning std::string into QString on the way in and
 * back on the way out. Show builds a new box per call, adds the buttons, renames them from the
 * text tables, runs it modally and maps the answer to a MsgResult. Tools pass through one pair of
 * functions: ToolsMimeData writes the text in two formats and ToolsOf reads back the
 * kToolsMimeType one, so the clipboard service and a drag can share them. A dialog that is
 * cancelled comes back as nullopt.
 */
#include "ui/platform/qt_platform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <utility>

namespace pelkano {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Without a default label a compiler can warn when MsgIcon gains a value; None ends at NoIcon
// below the switch.
QMessageBox::Icon IconOf(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::None: break;
  }
  return QMessageBox::NoIcon;
}

// The standard buttons in the language of the text definition file.
void NameButtons(QMessageBox& box, const MessageTables& texts) {
  const std::pair<QMessageBox::StandardButton, std::string> names[] = {
      {QMessageBox::Ok, texts.GetMsg("String", "Str100")},
      {QMessageBox::Cancel, texts.GetMsg("String", "Str101")},
      {QMessageBox::Yes, texts.GetMsg("String", "Str102")},
      {QMessageBox::No, texts.GetMsg("String", "Str103")}};
  for (const auto& [which, name] : names) {
    // Null for a button the box does not have, so the table can name four buttons for a box that
    // shows one.
    QAbstractButton* button = box.button(which);
    if (button && !name.empty()) button->setText(Q(name));
  }
}

}  // namespace

MsgResult QtMessageService::Show(const std::string& text, MsgIcon icon, MsgButtons buttons,
                                 const std::string& title) {
  // An empty title becomes the program's. The text's CRLF pairs become single line feeds, and with
  // no active window the parent is null, which makes the box a top-level window.
  QMessageBox box(IconOf(icon), title.empty() ? QString(kProgramTitle) : Q(title),
                  Q(text).replace("\r\n", "\n"), QMessageBox::NoButton,
                  QApplication::activeWindow());
  switch (buttons) {
    case MsgButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case MsgButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MsgButtons::YesNoDefaultNo:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      // Enter then answers No, so a Yes has to be chosen on purpose.
      box.setDefaultButton(QMessageBox::No);
      break;
    case MsgButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MsgButtons::YesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      box.setDefaultButton(QMessageBox::Cancel);
      break;
  }
  // Has to follow the switch: button() finds what setStandardButtons has already added.
  if (texts_) NameButtons(box, *texts_);
  switch (box.exec()) {
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    case QMessageBox::Cancel: return MsgResult::Cancel;
    default: break;
  }
  // Closing the box with its close button counts as the negative answer.
  if (box.clickedButton() == nullptr)
    return AsksYesNo(buttons) ? MsgResult::No
           : buttons == MsgButtons::OkCancel || buttons == MsgButtons::YesNoCancel
               ? MsgResult::Cancel
               : MsgResult::Ok;
  return MsgResult::Ok;
}

// A folder request goes to Qt's static folder dialog, where filters, save and the default
// extension play no part; other requests set up a QFileDialog for one file.
std::optional<std::string> QtFileDialogService::OpenFile(const FileDialogRequest& request) {
  QStringList filters;
  // Qt takes the patterns from the parentheses in this text, so the description has to contain
  // them.
  for (const auto& f : request.filters) filters << Q(f.description);
  if (request.folder) {
    const QString folder = QFileDialog::getExistingDirectory(
        QApplication::activeWindow(), Q(request.title), Q(request.initialFolder));
    if (folder.isEmpty()) return std::nullopt;
    return folder.toStdString();
  }
  QFileDialog dialog(QApplication::activeWindow(), Q(request.title), Q(request.initialFolder));
  // AnyFile accepts a name that does not exist yet, as saving needs; ExistingFile insists on one
  // that does.
  dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setNameFilters(filters);
  QString ext = Q(request.defaultExtension);
  // ".abc" and "abc" both end as the suffix "abc", which Qt appends to a typed name that has none.
  if (ext.startsWith('.')) ext.remove(0, 1);
  dialog.setDefaultSuffix(ext);
  // The path is cut off, so "a/b.abc" selects "b.abc" and the dialog stays in initialFolder.
  if (!request.initialFile.empty()) dialog.selectFile(QFileInfo(Q(request.initialFile)).fileName());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first().toStdString();
}

bool QtProcessLauncher::StartDetached(const std::string& program,
                                      const std::vector<std::string>& args) {
  QStringList list;
  for (const auto& a : args) list << Q(a);
  // The arguments go as a list, so one with spaces in it stays one argument. True means the
  // process started and says nothing of how it ends.
  return QProcess::startDetached(Q(program), list);
}

void QtBeeper::Beep() { QApplication::beep(); }

// The caller owns the result until it hands it on, as SetTools does to the clipboard.
QMimeData* ToolsMimeData(const std::string& text) {
  auto* data = new QMimeData;
  data->setText(Q(text));
  // The bytes are stored as they are, so ToolsOf returns the same text without a pass through
  // QString.
  data->setData(kToolsMimeType, QByteArray::fromStdString(text));
  return data;
}

std::optional<std::string> ToolsOf(const QMimeData* data) {
  // Null data counts as having no tools; plain text alone does too, even if it came from a tool.
  if (!data || !data->hasFormat(kToolsMimeType)) return std::nullopt;
  return data->data(kToolsMimeType).toStdString();
}

std::string QtClipboardService::Text() {
  return QGuiApplication::clipboard()->text().toStdString();
}

std::optional<std::string> QtClipboardService::ToolsText() {
  return ToolsOf(QGuiApplication::clipboard()->mimeData());
}

void QtClipboardService::SetTools(const std::string& text) {
  // The clipboard takes ownership of the data, so nothing is deleted here.
  QGuiApplication::clipboard()->setMimeData(ToolsMimeData(text));
}

}  // namespace pelkano
