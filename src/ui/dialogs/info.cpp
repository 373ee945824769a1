/*
 * Builds the dialog's widgets once and afterwards only copies the form's state onto them. The form
 * shows, hides and focuses the window through the SideDialogWindow methods. In return, Escape, the
 * close box and a gained activation are reported to the form, which decides what follows.
 */
#include "ui/dialogs/info.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/form_mirror.h"

namespace pelkano {

Info::Info(InfoForm& form, QWidget* parent)
    : QDialog(parent), form_(form), widgets_(form, *this, true) {
  setObjectName("Info");
  setModal(false);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  auto* column = new QVBoxLayout(this);
  // The window follows its layout's size hint, so it refits when a text changes length and the
  // user cannot resize it.
  column->setSizeConstraint(QLayout::SetFixedSize);

  // The program's title lines, then its version, then the credit and contact lines.
  QFont title = font();
  title.setBold(true);
  // A font sized in pixels reports -1 points and is only made bold; one of 10 points becomes 14.
  if (title.pointSizeF() > 0) title.setPointSizeF(title.pointSizeF() * 1.4);
  for (size_t i : {1, 2}) {
    auto* l = widgets_.Make<QLabel>(form_.Label[i].state.name, this);
    l->setFont(title);
    l->setAlignment(Qt::AlignHCenter);
    column->addWidget(l);
  }
  auto* version = widgets_.Make<QLabel>(form_.Version.state.name, this);
  version->setAlignment(Qt::AlignHCenter);
  column->addWidget(version);
  column->addSpacing(10);
  for (size_t i : {3, 4, 5, 6, 7, 8, 9, 10, 11, 12})
    column->addWidget(widgets_.Make(form_.Label[i].state.name, this));
  column->addSpacing(10);

  auto* language = new QHBoxLayout;
  auto* rangage = new QLabel(this);
  // Markup characters in the shown name appear literally instead of being read as rich text.
  rangage->setTextFormat(Qt::PlainText);
  rangage->setFrameShape(QFrame::StyledPanel);
  rangage->setMinimumWidth(QFontMetrics(rangage->font()).horizontalAdvance(QString(16, 'M')));
  // Made by hand for its frame and width, then adopted so that widgets_ can find it by name like
  // the others.
  widgets_.Adopt(form_.Rangage.state.name, rangage);
  language->addWidget(rangage, 1);
  language->addWidget(widgets_.Make(form_.RangB.state.name, this));
  column->addLayout(language);

  // The focus holder: takes the focus without showing it.
  dummy_ = new QWidget(this);
  dummy_->setObjectName("Dummy");
  dummy_->setFocusPolicy(Qt::StrongFocus);
  dummy_->setFixedSize(1, 1);
  column->addWidget(dummy_);

  widgets_.Wire([this] { Mirror(); });
  Mirror();
}

// The focus holder is not registered with widgets_, so its name is answered here.
QWidget* Info::control(const std::string& name) const {
  return name == "Dummy" ? dummy_ : widgets_.Widget(name);
}

void Info::FormChanged() { Mirror(); }

void Info::Mirror() {
  const QString title = Q(form_.window.caption);
  if (windowTitle() != title) setWindowTitle(title);
  widgets_.Mirror();
}

void Info::FocusControl(const std::string& name) {
  QWidget* w = control(name);
  if (w == nullptr) return;
  // After the file dialog or a message box has handed the focus back.
  QTimer::singleShot(0, w, [this, w] {
    if (isVisible()) w->setFocus(Qt::OtherFocusReason);
  });
}

void Info::ShowDialog() {
  show();
  raise();
  activateWindow();
}

// Hides directly, whereas reject() and closeEvent() go through the form.
void Info::HideDialog() { hide(); }

void Info::reject() { form_.Hide(); }

void Info::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // The event comes for both gaining and losing activation; only a gain while visible is reported.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible())
    form_.Activated();
}

void Info::closeEvent(QCloseEvent* event) {
  event->ignore();
  form_.Hide();
}

}  // namespace pelkano
