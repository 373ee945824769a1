#include "ui/form_mirror.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace pelkano {

std::string TypedCharacter(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Backspace: return "\b";
    case Qt::Key_Return:
    case Qt::Key_Enter: return "\r";
    case Qt::Key_Escape: return "\x1b";
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete: return {};
    default: break;
  }
  const Qt::KeyboardModifiers m = event.modifiers();
  // Ctrl+V and the like type control characters, which the filter refuses; not every platform
  // puts them into the event's text.
  if ((m & Qt::ControlModifier) && !(m & Qt::AltModifier) && event.key() >= Qt::Key_A &&
      event.key() <= Qt::Key_Z)
    return std::string(1, static_cast<char>(event.key() - Qt::Key_A + 1));
  const QString text = event.text();
  if (text.isEmpty() || text == QChar(0x7f)) return {};
  return text.toStdString();
}

QFont SizedFont(QFont font, int pointSize) {
  // Qt would complain of a size of 0 or less and fall back anyway.
  if (pointSize > 0) font.setPointSize(pointSize);
  return font;
}

QString InsertedText(const QString& before, const QString& after, int* at) {
  const int shorter = static_cast<int>(std::min(before.size(), after.size()));
  int prefix = 0;
  while (prefix < shorter && before[prefix] == after[prefix]) ++prefix;
  int suffix = 0;
  while (suffix < shorter - prefix &&
         before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
    ++suffix;
  *at = prefix;
  return after.mid(prefix, after.size() - prefix - suffix);
}

void MirrorState(QWidget* w, const ControlState& s) {
  if (w->isEnabled() != s.enabled) w->setEnabled(s.enabled);
  if (w->isHidden() == s.visible) w->setVisible(s.visible);
  const QString tip = Q(s.toolTip);
  if (w->toolTip() != tip) w->setToolTip(tip);
}

void MirrorBackground(QWidget* w, Background background, bool list) {
  const QColor wanted = background == Background::White ? QColor(Qt::white)
                        : background == Background::Invalid
                            ? QColor(255, 200, 200)
                            : QApplication::palette().color(QPalette::Active, QPalette::Button);
  QPalette p = w->palette();
  const QPalette::ColorRole role = list ? QPalette::Button : QPalette::Base;
  if (p.color(QPalette::Active, role) == wanted && p.color(QPalette::Disabled, role) == wanted)
    return;
  p.setColor(role, wanted);
  // A non-editable list shows its face in the button colour and its entries on the base.
  if (list) p.setColor(QPalette::Base, wanted);
  w->setPalette(p);
}

void MirrorBox(QLineEdit* w, const TextControl& c) {
  MirrorState(w, c.state);
  MirrorBackground(w, c.state.background, false);
  if (w->isReadOnly() != c.readOnly) w->setReadOnly(c.readOnly);
  const QString text = Q(c.text());
  // QLineEdit's own default is 32767. The limit is the user's: it must not cut what the program
  // shows (the batch arbor's title in the name box).
  const int maxLength = c.maxLength > 0
                            ? std::max(static_cast<int>(c.maxLength), static_cast<int>(text.size()))
                            : 32767;
  if (w->maxLength() != maxLength) w->setMaxLength(maxLength);
  if (w->text() != text) {
    const QSignalBlocker blocker(w);
    // A text the form rewrote in place (a comma made the point) keeps the cursor where it was.
    const int at = w->cursorPosition();
    const bool inPlace = w->text().size() == text.size();
    w->setText(text);
    if (inPlace) w->setCursorPosition(at);
  }
  MirrorWarning(w, c.warning);
}

QAction* WarningMark(const QLineEdit* w) {
  return w->findChild<QAction*>(kWarningMarkName, Qt::FindDirectChildrenOnly);
}

void MirrorWarning(QLineEdit* w, const std::string& warning) {
  QAction* mark = WarningMark(w);
  if (warning.empty() && mark == nullptr) return;
  if (mark == nullptr) {
    // Made at the first doubt, so that a box that never has one looks as it always did.
    const QIcon icon = w->style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, w);
    mark = w->addAction(icon, QLineEdit::TrailingPosition);
    mark->setObjectName(kWarningMarkName);
  }
  const QString tip = Q(warning);
  if (mark->toolTip() != tip) mark->setToolTip(tip);
  if (mark->isVisible() == warning.empty()) mark->setVisible(!warning.empty());
}

void MirrorList(QComboBox* w, const ListControl& c) {
  MirrorState(w, c.state);
  MirrorBackground(w, c.state.background, true);
  const std::vector<std::string>& entries = c.entries();
  bool same = w->count() == static_cast<int>(entries.size());
  for (int i = 0; same && i < w->count(); ++i)
    same = w->itemText(i) == Q(entries[static_cast<size_t>(i)]);
  const QSignalBlocker blocker(w);
  if (!same) {
    w->clear();
    for (const std::string& e : entries) w->addItem(Q(e));
  }
  // Filling selects entry 0; the form may say none.
  if (w->currentIndex() != c.index()) w->setCurrentIndex(c.index());
}

void MirrorCheck(QCheckBox* w, const CheckControl& c) {
  MirrorState(w, c.state);
  const QString caption = Q(c.state.caption);
  if (w->text() != caption) w->setText(caption);
  if (w->isChecked() != c.checked()) {
    const QSignalBlocker blocker(w);
    w->setChecked(c.checked());
  }
}

void MirrorButton(QPushButton* w, const ButtonControl& c) {
  MirrorState(w, c.state);
  const QString caption = Q(c.state.caption);
  if (w->text() != caption) w->setText(caption);
}

void MirrorLabel(QLabel* w, const LabelControl& c) {
  MirrorState(w, c.state);
  const QString caption = Q(c.state.caption);
  if (w->text() != caption) w->setText(caption);
  QPalette p = w->palette();
  const QColor text = ColourOf(c.foreground);
  const QColor back = c.viewBackground ? ColourOf(kViewBackground)
                                       : QApplication::palette().color(QPalette::Window);
  if (p.color(QPalette::WindowText) != text || p.color(QPalette::Window) != back) {
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Window, back);
    w->setPalette(p);
  }
  if (w->autoFillBackground() != c.viewBackground) w->setAutoFillBackground(c.viewBackground);
}

}  // namespace pelkano
