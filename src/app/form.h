#pragma once
// The controls of a window as plain values: a text box, a drop-down list, a check box, a
// button, a scroll bar and a label, each with the state a window shows (enabled, visible, caption,
// tool tip, background). A write of a value goes through one setter that compares and stores it
// and, only when the value changed, runs the control's handler at once, as a window's change and
// click events do; the user's input reaches the same setter. Handlers that must not run in a phase
// are kept away with the shared flags (ScopedFlag), never by skipping the setter. Nothing here
// fails.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "view/canvas.h"

namespace pelkano {

// An enabled box or list is white; a disabled one has the button-face colour.
// Invalid: a box whose text the form cannot use, shown red.
enum class Background { White, ButtonFace, Invalid };

struct ControlState {
  std::string name;  // the design's name, such as "MagNo" or "Para(3)"
  bool enabled = true;
  bool visible = true;
  std::string caption;
  std::string toolTip;
  Background background = Background::White;
};

class TextControl {
 public:
  explicit TextControl(std::string name = {}, std::string text = {}) : text_(std::move(text)) {
    state.name = std::move(name);
  }
  const std::string& text() const { return text_; }
  // Stores text; the change handler runs only when it differs from what the box holds.
  void SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    if (onChange) onChange();
  }
  // Enabled with the white background, or disabled with the button-face one.
  void Use(bool enabled) {
    state.enabled = enabled;
    state.background = enabled ? Background::White : Background::ButtonFace;
  }

  ControlState state;
  // Shown and enabled but typed into by nobody (the program writes it).
  bool readOnly = false;
  // A doubt about the value, never a refusal: a mark beside the box shows it as its tool tip.
  // Empty: no mark.
  std::string warning;
  // The characters the user's input keeps (0: any). It bounds the cost of a keystroke too, as
  // the window lays out the box's whole text on each.
  size_t maxLength = 0;
  std::function<void()> onChange;

 private:
  std::string text_;
};

class ListControl {
 public:
  explicit ListControl(std::string name = {}) { state.name = std::move(name); }
  int index() const { return index_; }
  const std::vector<std::string>& entries() const { return entries_; }
  // Selects entry index (-1 for none; an index beyond the entries selects none); the click
  // handler runs only when the selection changes.
  void SetIndex(int index) {
    if (index < -1 || index >= static_cast<int>(entries_.size())) index = -1;
    if (index == index_) return;
    index_ = index;
    if (onClick) onClick();
  }
  // Filling the list selects nothing and runs no handler; clearing it drops the selection
  // the same way.
  void Clear() {
    entries_.clear();
    index_ = -1;
  }
  void AddItem(std::string entry) { entries_.push_back(std::move(entry)); }
  void Use(bool enabled) {
    state.enabled = enabled;
    state.background = enabled ? Background::White : Background::ButtonFace;
  }

  ControlState state;
  std::function<void()> onClick;

 private:
  std::vector<std::string> entries_;
  int index_ = -1;
};

class CheckControl {
 public:
  explicit CheckControl(std::string name = {}) { state.name = std::move(name); }
  bool checked() const { return checked_; }
  // The click handler runs only when the check changes, whoever changes it.
  void SetChecked(bool checked) {
    if (checked == checked_) return;
    checked_ = checked;
    if (onClick) onClick();
  }

  ControlState state;
  std::function<void()> onClick;

 private:
  bool checked_ = false;
};

class ButtonControl {
 public:
  explicit ButtonControl(std::string name = {}) { state.name = std::move(name); }
  // A click of a disabled button does nothing.
  void Click() {
    if (state.enabled && onClick) onClick();
  }

  ControlState state;
  std::function<void()> onClick;
};

// A scroll bar: its change handler runs only when the value changes.
class ScrollControl {
 public:
  explicit ScrollControl(std::string name = {}) { state.name = std::move(name); }
  int value() const { return value_; }
  int maximum() const { return maximum_; }
  void SetMaximum(int maximum) { maximum_ = maximum; }
  // The value is kept within 0..maximum.
  void SetValue(int value) {
    if (value < 0) value = 0;
    if (value > maximum_) value = maximum_;
    if (value == value_) return;
    value_ = value;
    if (onChange) onChange();
  }

  ControlState state;
  std::function<void()> onChange;

 private:
  int value_ = 0;
  int maximum_ = 0;
};

// A label: only its shown state, plus the text colour and the background.
struct LabelControl {
  ControlState state;
  Colour foreground = kBlack;
  bool viewBackground = false;  // the background of the tool view (Label19 after a load)
  bool bold = false;
};

}  // namespace pelkano
