/*
 * Edits a tool's feed and volume tables in a side dialog, in areas that each have a switch, a
 * scroll bar and a few rows of boxes. The full tables lie in editFeed and editVol, and the boxes
 * are only a window on them that starts at the scroll position. Reload copies a record into these
 * buffers, FillRows shows them, typing goes back through BoxChange and StoreBox, and StoreInto
 * hands the result to a record. Text that is no valid number never enters the buffers, so they can
 * always refill a box.
 */
#include "editor/feed_form.h"

#include "common/numbers.h"
#include "editor/input_rules.h"

namespace pelkano {

namespace {
constexpr std::string_view kFeedSection = "frmFSet";
}  // namespace

ToolFSetForm::ToolFSetForm(AppState& state, Platform platform) : SideDialogForm(state, platform) {
  window.name = "ToolFSet";
  const auto msg = [this](std::string_view key) { return state_.GetMsg(kFeedSection, key); };
  window.caption = msg("Text0");
  // Starts at 1 because Text0 is the window's caption.
  for (size_t i = 1; i < Label.size(); ++i) {
    Label[i].state.name = "Label" + std::to_string(i);
    Label[i].state.caption = msg("Text" + std::to_string(i));
    Add(&Label[i]);
  }
  CanB.state.caption = msg("Text13");
  CanB.onClick = [this] { Hide(); };
  Add(&CanB);
  for (int k = 0; k < kFeedAreas; ++k) {
    FeedArea& a = area[static_cast<size_t>(k)];
    // UserScroll cuts its prefixes from the names built here, "F" and the letter for feeds, with a
    // "V" added for volumes. A change to this pattern has to be made there too.
    const std::string letter(1, kFeedAreaLetters[static_cast<size_t>(k)]);
    a.Check1.state.name = IndexedName("Check1", k);
    Add(&a.Check1);
    a.Check1.state.caption = msg("Text14");
    // k is captured by value, as j is below, because the handlers run long after the loop has
    // ended.
    a.Check1.onClick = [this, k] { AreaClick(k); };
    for (int j = 0; j < kFeedBoxes; ++j) {
      TextControl& box = a.F[static_cast<size_t>(j)];
      box.state.name = IndexedName("F" + letter, j);
      Add(&box);
      box.maxLength = kNumberBoxLength;
      box.onChange = [this, k, j] { BoxChange(k, j, false); };
    }
    for (int j = 0; j < kVolumeBoxes; ++j) {
      TextControl& box = a.V[static_cast<size_t>(j)];
      box.state.name = IndexedName("F" + letter + "V", j);
      Add(&box);
      box.maxLength = kNumberBoxLength;
      box.onChange = [this, k, j] { BoxChange(k, j, true); };
    }
    for (int j = 0; j < kFeedBoxes; ++j) {
      a.N[static_cast<size_t>(j)].state.name = IndexedName("N" + letter, j);
      Add(&a.N[static_cast<size_t>(j)]);
    }
    a.HSc.state.name = "HScF" + letter;
    Add(&a.HSc);
    a.HSc.SetMaximum(kFeedScrollMax);
    a.HSc.onChange = [this, k] { FillRows(k); };
    AreaClick(k);
    FillRows(k);
  }
}

// ---- the editor's calls ----------------------------------------------------------------------

void ToolFSetForm::Reload(int slot) {
  // An unknown slot leaves the buffers and boxes as they are.
  if (!state_.table.IsSlot(slot)) return;
  const ToolRecord& rec = state_.table.records[static_cast<size_t>(slot)];
  editFeed = rec.optFeed;
  editVol = rec.optVol;
  // The buffers are loaded before this point because SetfrmFSet fills the boxes from them.
  for (FeedArea& a : area) a.HSc.SetValue(0);
  SetfrmFSet(slot);
}

// Sets the switches from the record but not the numbers, which Reload has to load first. Without a
// valid slot the switches stay and only the display is renewed.
void ToolFSetForm::SetfrmFSet(int slot) {
  const bool isSlot = state_.table.IsSlot(slot);
  for (int k = 0; k < kFeedAreas; ++k) {
    FeedArea& a = area[static_cast<size_t>(k)];
    if (isSlot) {
      a.Check1.SetChecked(
          state_.table.records[static_cast<size_t>(slot)].optFeedOn[static_cast<size_t>(k)] != 0);
    }
    // The rows follow the switch even when it did not change.
    AreaClick(k);
    FillRows(k);
  }
  Changed();
}

// Turns the areas off but leaves the numbers in the buffers.
void ToolFSetForm::Defaults() {
  for (int k = 0; k < kFeedAreas; ++k) {
    area[static_cast<size_t>(k)].Check1.SetChecked(false);
    AreaClick(k);
  }
  Changed();
}

void ToolFSetForm::StoreInto(ToolRecord& record) const {
  // The switches are stored apart from the numbers, so the tables of a switched-off area are kept
  // in the record as well.
  for (size_t k = 0; k < area.size(); ++k) record.optFeedOn[k] = area[k].Check1.checked() ? 1 : 0;
  record.optFeed = editFeed;
  record.optVol = editVol;
}

TextControl* ToolFSetForm::RefusedBox() {
  for (FeedArea& a : area) {
    for (TextControl& box : a.F) {
      // Boxes of a switched-off area are passed over: AreaClick has already put valid values back
      // into them.
      if (box.state.enabled && !BoxNumber(box.text())) return &box;
    }
    for (TextControl& box : a.V) {
      if (box.state.enabled && !BoxNumber(box.text())) return &box;
    }
  }
  return nullptr;
}

// ---- rows and buffers ------------------------------------------------------------------------

void ToolFSetForm::AreaClick(int k) {
  FeedArea& a = area[static_cast<size_t>(k)];
  const bool on = a.Check1.checked();
  for (TextControl& box : a.F) box.Use(on);
  for (TextControl& box : a.V) box.Use(on);
  a.HSc.state.enabled = on;
  // A switched-off area shows what the save will store.
  if (!on) RestoreInvalid(k);
}

// With the bar at 5 the first box shows entry 5 under the caption 6. The index s + j is not
// checked, so kFeedScrollMax must keep the last row inside the buffers.
void ToolFSetForm::FillRows(int k) {
  FeedArea& a = area[static_cast<size_t>(k)];
  const auto s = static_cast<size_t>(a.HSc.value());
  for (size_t j = 0; j < a.N.size(); ++j) a.N[j].state.caption = std::to_string(s + j + 1);
  {
    // Filling is not typing: BoxChange looks at this flag and would otherwise store the formatted
    // text over the exact values.
    const ScopedFlag filling(fillingRows_);
    for (size_t j = 0; j < a.F.size(); ++j)
      a.F[j].SetText(FormatSingle(editFeed[static_cast<size_t>(k)][s + j]));
    for (size_t j = 0; j < a.V.size(); ++j)
      a.V[j].SetText(FormatSingle(editVol[static_cast<size_t>(k)][s + j]));
  }
  MarkUnwritten(k);
}

void ToolFSetForm::MarkUnwritten(int k) {
  FeedArea& a = area[static_cast<size_t>(k)];
  const auto& f = editFeed[static_cast<size_t>(k)];
  const auto& v = editVol[static_cast<size_t>(k)];
  // The writer keeps the F values up to the first decrease and the volumes between them; the
  // reader fills the rest with 0, so only a value other than 0 there is lost.
  size_t count = f.size();
  for (size_t i = 0; i + 1 < f.size(); ++i) {
    // Equal neighbours do not end the run. Written as a negation, the test also stops at a NaN.
    // For 10, 20, 15, 30 count is 2, so 15 and 30 are marked.
    if (!(f[i] <= f[i + 1])) {
      count = i + 1;
      break;
    }
  }
  const std::string tip = state_.GetMsg(kFeedSection, "Text15");
  const auto s = static_cast<size_t>(a.HSc.value());
  for (size_t j = 0; j < a.F.size(); ++j) {
    // A 0 past the end is left unmarked, so 10, 20, 0, 0 shows no mark.
    a.fUnwritten[j] = s + j >= count && f[s + j] != 0;
    a.F[j].state.toolTip = a.fUnwritten[j] ? tip : std::string();
  }
  for (size_t j = 0; j < a.V.size(); ++j) {
    // Volume i lies between F values i and i + 1 and needs both, hence the + 1. With count 2 only
    // volume 0 is kept.
    a.vUnwritten[j] = s + j + 1 >= count && v[s + j] != 0;
    a.V[j].state.toolTip = a.vUnwritten[j] ? tip : std::string();
  }
}

// Refused text was never stored, so the buffer still has the last valid number for that row. Boxes
// with valid text keep it just as it was typed.
void ToolFSetForm::RestoreInvalid(int k) {
  FeedArea& a = area[static_cast<size_t>(k)];
  const auto s = static_cast<size_t>(a.HSc.value());
  const ScopedFlag filling(fillingRows_);
  for (size_t j = 0; j < a.F.size(); ++j) {
    if (!BoxNumber(a.F[j].text(), NumberRange::NotNegative))
      a.F[j].SetText(FormatSingle(editFeed[static_cast<size_t>(k)][s + j]));
  }
  for (size_t j = 0; j < a.V.size(); ++j) {
    if (!BoxNumber(a.V[j].text(), NumberRange::NotNegative))
      a.V[j].SetText(FormatSingle(editVol[static_cast<size_t>(k)][s + j]));
  }
}

// False means the text was refused and the buffer is unchanged. The row is turned into a table
// index by the scroll position: box 2 with the bar at 3 is entry 5.
bool ToolFSetForm::StoreBox(int k, int j, bool volume) {
  FeedArea& a = area[static_cast<size_t>(k)];
  const TextControl& box = volume ? a.V[static_cast<size_t>(j)] : a.F[static_cast<size_t>(j)];
  const std::optional<float> v = BoxNumber(box.text(), NumberRange::NotNegative);
  if (!v) return false;
  const size_t i = static_cast<size_t>(a.HSc.value()) + static_cast<size_t>(j);
  if (volume) {
    editVol[static_cast<size_t>(k)][i] = *v;
  } else {
    editFeed[static_cast<size_t>(k)][i] = *v;
  }
  // One new F value can move the first decrease, so the whole area is marked again.
  MarkUnwritten(k);
  return true;
}

void ToolFSetForm::BoxChange(int k, int j, bool volume) {
  // The result is ignored on purpose: text may be incomplete while it is being typed, and Leave is
  // what complains.
  if (!fillingRows_) StoreBox(k, j, volume);
}

void ToolFSetForm::Hiding() {
  // Refused text is replaced before the form goes away, so the boxes agree with the buffers when
  // it is shown again.
  for (int k = 0; k < kFeedAreas; ++k) RestoreInvalid(k);
}

// ---- the user's input --------------------------------------------------------------------

bool ToolFSetForm::Leave(const std::string& control) {
  TextControl* box = FindText(control);
  // An unknown name, a hidden form or a disabled box has nothing to check and may be left.
  if (box == nullptr || !visible_ || !box->state.enabled) return true;
  for (int k = 0; k < kFeedAreas; ++k) {
    FeedArea& a = area[static_cast<size_t>(k)];
    for (int j = 0; j < kFeedBoxes; ++j) {
      // The box is found by its address. If its text is refused, the search runs on without
      // another match and ends at the message below.
      if (box == &a.F[static_cast<size_t>(j)] && StoreBox(k, j, false)) return true;
    }
    for (int j = 0; j < kVolumeBoxes; ++j) {
      if (box == &a.V[static_cast<size_t>(j)] && StoreBox(k, j, true)) return true;
    }
  }
  ShowMessage(state_.GetMsg("MSG", "MSG1"), MsgIcon::Exclamation);
  Refocus(*box);
  Changed();
  return false;
}

void ToolFSetForm::UserScroll(const std::string& control, int value) {
  for (FeedArea& a : area) {
    if (a.HSc.state.name != control) continue;
    // Read before the base class moves the bar; the difference afterwards is the number of rows
    // the entries have moved.
    const int before = a.HSc.value();
    SideDialogForm::UserScroll(control, value);
    const std::string& focus = focused();
    const std::string f = a.F[0].state.name.substr(0, 2);
    const std::string v = a.V[0].state.name.substr(0, 3);
    // The volume boxes are one fewer; the last F box's entry has its volume box one row on.
    std::string follow = FocusAfterScroll(focus, {f}, kFeedBoxes, a.HSc.value() - before);
    if (follow == focus)
      follow = FocusAfterScroll(focus, {v}, kVolumeBoxes, a.HSc.value() - before);
    // The focus stays with the entry being edited rather than with the box, which now shows
    // another entry.
    if (follow != focus) FocusTo(follow, true);
    return;
  }
  SideDialogForm::UserScroll(control, value);
}

// Within an area the switch comes first, then the feeds, then the volumes. The scroll bars are not
// in the order.
std::vector<std::string> ToolFSetForm::TabOrder() const {
  std::vector<std::string> order;
  for (const FeedArea& a : area) {
    order.push_back(a.Check1.state.name);
    for (const TextControl& box : a.F) order.push_back(box.state.name);
    for (const TextControl& box : a.V) order.push_back(box.state.name);
  }
  order.push_back(CanB.state.name);
  return order;
}

}  // namespace pelkano
