#include "ui/dialogs/info.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/form_mirror.h"

namespace pelkano {

Info::Info(InfoForm& form, QWidget* parent) : QDialog(parent), form_(form) {
  setObjectName("Info");
  setModal(false);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  auto* column = new QVBoxLayout(this);
  column->setSizeConstraint(QLayout::SetFixedSize);

  // The program's title lines, then its version, then the credit and contact lines.
  QFont title = font();
  title.setBold(true);
  if (title.pointSizeF() > 0) title.setPointSizeF(title.pointSizeF() * 1.4);
  for (size_t i : {1, 2}) {
    QLabel* l = NewLabel(form_.Label[i]);
    l->setFont(title);
    l->setAlignment(Qt::AlignHCenter);
    column->addWidget(l);
  }
  QLabel* version = NewLabel(form_.Version);
  version->setAlignment(Qt::AlignHCenter);
  column->addWidget(version);
  column->addSpacing(10);
  for (size_t i : {3, 4, 5, 6, 7, 8, 9, 10, 11, 12}) column->addWidget(NewLabel(form_.Label[i]));
  column->addSpacing(10);

  auto* language = new QHBoxLayout;
  rangage_ = new QLabel(this);
  rangage_->setObjectName("Rangage");
  rangage_->setTextFormat(Qt::PlainText);
  rangage_->setFrameShape(QFrame::StyledPanel);
  rangage_->setMinimumWidth(QFontMetrics(rangage_->font()).horizontalAdvance(QString(16, 'M')));
  language->addWidget(rangage_, 1);
  rangB_ = new QPushButton(this);
  rangB_->setObjectName("RangB");
  rangB_->setAutoDefault(false);
  language->addWidget(rangB_);
  column->addLayout(language);

  // The focus holder: takes the focus without showing it.
  dummy_ = new QWidget(this);
  dummy_->setObjectName("Dummy");
  dummy_->setFocusPolicy(Qt::StrongFocus);
  dummy_->setFixedSize(1, 1);
  column->addWidget(dummy_);

  connect(rangB_, &QPushButton::clicked, this,
          [this] { form_.UserClick(form_.RangB.state.name); });
  Mirror();
}

QLabel* Info::NewLabel(LabelControl& control) {
  auto* w = new QLabel(this);
  w->setTextFormat(Qt::PlainText);
  w->setObjectName(Q(control.state.name));
  labels_.emplace_back(&control, w);
  return w;
}

QWidget* Info::control(const std::string& name) const {
  if (name == form_.Rangage.state.name) return rangage_;
  if (name == form_.RangB.state.name) return rangB_;
  if (name == "Dummy") return dummy_;
  for (const auto& [c, w] : labels_) {
    if (c->state.name == name) return w;
  }
  return nullptr;
}

void Info::FormChanged() {
  Mirror();
}

void Info::Mirror() {
  const QString title = Q(form_.window.caption);
  if (windowTitle() != title) setWindowTitle(title);
  for (const auto& [c, w] : labels_) {
    MirrorState(w, c->state);
    const QString caption = Q(c->state.caption);
    if (w->text() != caption) w->setText(caption);
  }
  const QString name = Q(form_.Rangage.text());
  if (rangage_->text() != name) rangage_->setText(name);
  MirrorState(rangB_, form_.RangB.state);
  const QString caption = Q(form_.RangB.state.caption);
  if (rangB_->text() != caption) rangB_->setText(caption);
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

void Info::HideDialog() {
  hide();
}

void Info::reject() {
  form_.Hide();
}

void Info::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible())
    form_.Activated();
}

void Info::closeEvent(QCloseEvent* event) {
  event->ignore();
  form_.Hide();
}

}  // namespace pelkano
