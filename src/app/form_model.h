#pragma once
// One shape for the core of every window: its controls as a table by name, and the user's input
// addressed by control name. A window's form adds each of its controls once (Add, AddArray); the
// Qt windows make one widget per control of the table and mirror it, the command line's steps and
// reports reach every window the same way, and so do the tests.
//
// The inputs have a plain default (a box takes any text, a list is picked, a check box toggles, a
// button is clicked, a scroll bar moves, each only while the control is enabled); a window whose
// controls follow rules of their own overrides the input it needs. Nothing here fails: a name
// the table does not hold is no control, and an input for it does nothing.

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/form.h"

namespace pelkano {

// A control's name as a window names its control arrays: "Para(3)" is entry 3 of "Para"; a
// plain name such as "MagNo" has index -1.
struct ControlName {
  std::string_view base;
  int index = -1;
};
// nullopt for a name that is empty or has a "(" without an index of one or two digits and ")".
std::optional<ControlName> ParseControlName(std::string_view name);
// "Para(3)" for base "Para" and index 3.
std::string IndexedName(std::string_view base, int index);

enum class ControlKind { Text, List, Check, Button, Scroll, Label };

// What a box offers besides typing, by key or from its context menu.
enum class BoxAction { Undo, Redo, Cut, Copy, Paste, Delete, SelectAll };

// Where the focus goes when rows of boxes scroll: focused is a box of one of the row arrays
// bases ("ArbD" for ArbD(0) ..), whose entries show rows consecutive entries; the rows now show
// entries by later ones. The box that shows the focused entry now, empty when it scrolled out of
// the rows; focused itself when it is no box of the rows.
std::string FocusAfterScroll(const std::string& focused, const std::vector<std::string_view>& bases,
                             int rows, int by);

// One entry of a form's table: a control of one of the kinds of form.h.
class FormControl {
 public:
  using Pointer = std::variant<TextControl*, ListControl*, CheckControl*, ButtonControl*,
                               ScrollControl*, LabelControl*>;

  explicit FormControl(Pointer control) : control_(control) {}

  ControlKind kind() const { return static_cast<ControlKind>(control_.index()); }
  ControlState& state() const;
  const std::string& name() const { return state().name; }
  // The control as a T; null when it is of another kind.
  template <class T>
  T* as() const {
    T* const* p = std::get_if<T*>(&control_);
    return p ? *p : nullptr;
  }

 private:
  Pointer control_;
};

class FormModel {
 public:
  virtual ~FormModel() = default;
  FormModel(const FormModel&) = delete;
  FormModel& operator=(const FormModel&) = delete;

  // The window itself: its name ("ToolEditer") and caption.
  ControlState window;

  // Every control in the order the form added them.
  const std::vector<FormControl>& controls() const { return controls_; }
  // The control of a full name ("Para(3)"); null for none.
  const FormControl* Find(std::string_view name) const;
  template <class T>
  T* Find(std::string_view name) const {
    const FormControl* c = Find(name);
    return c ? c->as<T>() : nullptr;
  }
  TextControl* FindText(std::string_view name) const { return Find<TextControl>(name); }
  ListControl* FindList(std::string_view name) const { return Find<ListControl>(name); }
  CheckControl* FindCheck(std::string_view name) const { return Find<CheckControl>(name); }
  ButtonControl* FindButton(std::string_view name) const { return Find<ButtonControl>(name); }
  ScrollControl* FindScroll(std::string_view name) const { return Find<ScrollControl>(name); }
  LabelControl* FindLabel(std::string_view name) const { return Find<LabelControl>(name); }
  // The entries of the control array base ("Para" for Para(0) ...) in index order; empty when
  // the form has no such array.
  std::vector<const FormControl*> Array(std::string_view base) const;

  // ---- the user's input ------------------------------------------------------------------
  // The key filter of a box for one typed character (a UTF-8 text of one character; "\b"
  // Backspace). False: the key is dropped.
  virtual bool AcceptKey(const std::string& control, std::string_view key);
  // A paste or a drop of text into a box: false refuses it whole.
  virtual bool AcceptPaste(const std::string& control, std::string_view text);
  // The text a box holds after the user's edit.
  virtual void UserEdit(const std::string& control, std::string text);
  // The box is about to lose the focus. False: refused, the focus stays.
  virtual bool Leave(const std::string& control);
  // The user chose entry index of a list; choosing the entry shown runs its handling again.
  virtual void UserPick(const std::string& control, int index);
  // A click of a check box (it toggles) or of a button.
  virtual void UserClick(const std::string& control);
  virtual void UserScroll(const std::string& control, int value);
  // The window's close box.
  virtual void CloseBox() {}
  // Whether a box offers action now. Select-all and copy while the box is enabled; the others
  // while it takes input, a paste only of a text the box would take whole (clipboard). Quiet.
  bool Offers(const std::string& control, BoxAction action, std::string_view clipboard) const;
  // Leaving a box for this control runs no leave check: its click throws the boxes' edits away.
  virtual bool DiscardsEdits(const std::string& /*control*/) const { return false; }
  // The window tells where the focus went: the control that has it, empty for none.
  void UserFocus(const std::string& control) { focused_ = control; }
  const std::string& focused() const { return focused_; }
  // The window became the active one.
  virtual void Activated() {}

 protected:
  FormModel() = default;

  // Adds a control under the name its state holds; a later control of the same name is not
  // found by it.
  void Add(FormControl::Pointer control);
  // Names every entry base(i) and adds it.
  template <class T, size_t N>
  void AddArray(std::array<T, N>& controls, std::string_view base) {
    for (size_t i = 0; i < N; ++i) {
      controls[i].state.name = IndexedName(base, static_cast<int>(i));
      Add(&controls[i]);
    }
  }
  // A box the user can type into: enabled and not read-only.
  static bool TakesInput(const TextControl& box) { return box.state.enabled && !box.readOnly; }
  // Whether box would take text arriving at once, without a sound.
  virtual bool PasteTaken(const TextControl& /*box*/, std::string_view /*text*/) const {
    return true;
  }
  // Some control's value or state changed: the window shows the form anew.
  virtual void Changed() {}

 private:
  std::vector<FormControl> controls_;
  std::string focused_;
  std::map<std::string, size_t, std::less<>> byName_;
};

}  // namespace pelkano
