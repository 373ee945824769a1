/*
 * Pairs each control of a form with a Qt widget and carries state both ways between them. Make and
 * Adopt fill widgets_, and the later steps walk that list: Mirror copies the form outward, while
 * Wire or WireClicks connects signals that report back to the form by control name. Widgets
 * therefore have to be added before wiring; one added afterwards is mirrored but not connected.
 * Picks and clicks pass through AfterLeave, so the check of a box just left comes first, except
 * for a button that discards edits.
 */
#include "ui/form_widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>

#include "ui/form_mirror.h"

namespace pelkano {

namespace {

void MirrorScroll(QScrollBar* w, const ScrollControl& c) {
  MirrorState(w, c.state);
  // valueChanged is wired to UserScroll, so an unblocked write here would come back to the form as
  // a scroll by the user.
  const QSignalBlocker blocker(w);
  // The range goes first because a scroll bar clamps its value: with an old maximum of 10 and a
  // new state of 30 out of 50, setting the value first would leave it at 10.
  if (w->maximum() != c.maximum()) w->setRange(0, c.maximum());
  if (w->value() != c.value()) w->setValue(c.value());
}

void MirrorLines(QPlainTextEdit* w, const TextControl& c) {
  MirrorState(w, c.state);
  if (w->isReadOnly() != c.readOnly) w->setReadOnly(c.readOnly);
  // The form keeps the file's line ends; the widget shows lines.
  const QString text = Q(c.text()).replace("\r\n", "\n");
  // setPlainText resets the cursor and the undo history, so an equal text must not be written
  // again.
  if (w->toPlainText() == text) return;
  const QSignalBlocker blocker(w);
  w->setPlainText(text);
}

// A text control may sit on any of three widget classes, hence the checked casts. The other kinds
// are cast unchecked, so an adopted widget must match its control's kind.
void MirrorOne(const FormControl& c, QWidget* w) {
  switch (c.kind()) {
    case ControlKind::Text:
      if (auto* box = qobject_cast<QLineEdit*>(w)) {
        MirrorBox(box, *c.as<TextControl>());
      } else if (auto* lines = qobject_cast<QPlainTextEdit*>(w)) {
        MirrorLines(lines, *c.as<TextControl>());
      } else if (auto* shown = qobject_cast<QLabel*>(w)) {
        // A text only the program writes, shown as a label.
        MirrorState(shown, c.state());
        const QString text = Q(c.as<TextControl>()->text());
        if (shown->text() != text) shown->setText(text);
      }
      return;
    case ControlKind::List: MirrorList(static_cast<QComboBox*>(w), *c.as<ListControl>()); return;
    case ControlKind::Check: MirrorCheck(static_cast<QCheckBox*>(w), *c.as<CheckControl>()); return;
    case ControlKind::Button:
      MirrorButton(static_cast<QPushButton*>(w), *c.as<ButtonControl>());
      return;
    case ControlKind::Scroll:
      MirrorScroll(static_cast<QScrollBar*>(w), *c.as<ScrollControl>());
      return;
    case ControlKind::Label: MirrorLabel(static_cast<QLabel*>(w), *c.as<LabelControl>()); return;
  }
}

}  // namespace

FormWidgets::FormWidgets(FormModel& form, QWidget& window, bool escapeToDialog)
    : form_(form), window_(window), input_(window, form, escapeToDialog) {}

QWidget* FormWidgets::Make(std::string_view name, QWidget* parent) {
  const FormControl* c = form_.Find(name);
  if (c == nullptr) return nullptr;
  QWidget* w = nullptr;
  switch (c->kind()) {
    case ControlKind::Text: w = new QLineEdit(parent); break;
    case ControlKind::List: w = new QComboBox(parent); break;
    case ControlKind::Check: w = new QCheckBox(parent); break;
    case ControlKind::Button: {
      auto* button = new QPushButton(parent);
      // Inside a dialog a push button is auto-default unless told otherwise, and Enter could press
      // it.
      button->setAutoDefault(false);
      button->setDefault(false);
      w = button;
      break;
    }
    case ControlKind::Scroll: w = new QScrollBar(Qt::Vertical, parent); break;
    case ControlKind::Label: {
      auto* label = new QLabel(parent);
      // With Qt's automatic format, a caption that looks like markup would be rendered as rich
      // text.
      label->setTextFormat(Qt::PlainText);
      w = label;
      break;
    }
  }
  Adopt(name, w);
  return w;
}

void FormWidgets::Adopt(std::string_view name, QWidget* widget) {
  const FormControl* c = form_.Find(name);
  if (c == nullptr || widget == nullptr) return;
  widget->setObjectName(Q(c->name()));
  // Only the pointers are kept, so control and widget must both live as long as Mirror may run.
  widgets_.emplace_back(c, widget);
}

QWidget* FormWidgets::Widget(std::string_view name) const {
  for (const auto& [c, w] : widgets_) {
    if (c->name() == name) return w;
  }
  return nullptr;
}

template <class F>
void FormWidgets::AfterLeave(F&& deliver) {
  // A click that took the focus from a box comes after that box's check, and only when the box
  // let the focus go; the widget clicked then shows the form's state again.
  if (!input_.RunPendingLeave()) {
    // Qt has already toggled the check box or changed the list's entry by now; without this the
    // widget would show a choice the form never got.
    if (remirror_) remirror_();
    return;
  }
  deliver();
}

void FormWidgets::Wire(std::function<void()> remirror) {
  for (const auto& [c, w] : widgets_) {
    if (auto* box = qobject_cast<QLineEdit*>(w)) input_.AddBox(*c->as<TextControl>(), box);
  }
  WireClicks(std::move(remirror));
}

void FormWidgets::WireClicks(std::function<void()> remirror,
                             const std::vector<std::string_view>& own) {
  remirror_ = std::move(remirror);
  for (const auto& [c, w] : widgets_) {
    const std::string name = c->name();
    // Skipped controls stay in widgets_, so Mirror still updates them.
    if (std::find(own.begin(), own.end(), name) != own.end()) continue;
    if (auto* list = qobject_cast<QComboBox*>(w)) {
      input_.AddList(list);
      // activated comes only from a user's choice, unlike currentIndexChanged, so program writes
      // do not end up in UserPick.
      connect(list, &QComboBox::activated, this,
              [this, name](int index) { AfterLeave([&] { form_.UserPick(name, index); }); });
    } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
      connect(check, &QCheckBox::clicked, this,
              [this, name] { AfterLeave([&] { form_.UserClick(name); }); });
    } else if (auto* button = qobject_cast<QPushButton*>(w)) {
      connect(button, &QPushButton::clicked, this, [this, name] {
        // A cancel throws the box's text away unchecked.
        if (form_.DiscardsEdits(name)) {
          input_.DropPendingLeave();
          form_.UserClick(name);
        } else {
          AfterLeave([&] { form_.UserClick(name); });
        }
      });
    } else if (auto* bar = qobject_cast<QScrollBar*>(w)) {
      connect(bar, &QScrollBar::valueChanged, this,
              [this, name](int value) { form_.UserScroll(name, value); });
    }
  }
}

void FormWidgets::SetTabOrder(const std::vector<std::string>& names) const {
  QWidget* previous = nullptr;
  for (const std::string& name : names) {
    QWidget* w = Widget(name);
    if (w == nullptr) continue;
    // Links each widget to the last one found: for A, X, B with no widget for X, the order runs
    // from A to B.
    if (previous) QWidget::setTabOrder(previous, w);
    previous = w;
  }
}

void FormWidgets::Mirror() const {
  for (const auto& [c, w] : widgets_) MirrorOne(*c, w);
}

}  // namespace pelkano
