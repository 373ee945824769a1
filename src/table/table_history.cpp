/*
 * Keeps undo and redo steps for a tool table, and tells which values differ from the saved ones. A
 * Change collects values before they are edited and commits them as one step; Undo and Redo then
 * exchange the step's values with the table's and move the step to the other list. Beside this,
 * savedIn_ names for a slot the serial of the step holding its saved value: no entry means the
 * table still has it, kLost that it is gone. arborSavedIn_ does the same for the batch arbor.
 */
#include "table/table_history.h"

#include <algorithm>
#include <utility>

namespace pelkano {

BatchArbor BatchArborOf(const ToolTable& table) {
  return {table.batchArborKind, table.batchArborD, table.batchArborH, table.batchArborFlag};
}

// Has to cover the same fields as BatchArborOf, or undo would leave one of them behind.
void SetBatchArbor(ToolTable& table, const BatchArbor& arbor) {
  table.batchArborKind = arbor.kind;
  table.batchArborD = arbor.d;
  table.batchArborH = arbor.h;
  table.batchArborFlag = arbor.flag;
}

TableHistory::Change::Change(TableHistory& history, ToolTable& table, std::string label)
    : history_(history), table_(table), label_(std::move(label)) {}

// Leaving the scope commits what was touched, so the history and the table must outlive the
// change.
TableHistory::Change::~Change() {
  if (!done_) Commit();
}

// Call this before editing the slot. Later calls for the same slot do nothing, so the step keeps
// the value from before the first edit.
void TableHistory::Change::Touch(int slot) {
  if (!table_.IsSlot(slot) || before_.count(slot) != 0) return;
  before_.emplace(slot, table_.records[static_cast<size_t>(slot)]);
}

void TableHistory::Change::TouchBatchArbor() {
  if (!arborBefore_) arborBefore_ = BatchArborOf(table_);
}

// Only the first call has an effect. It returns false, and leaves the redo list alone, when all
// touched values are back to what they were.
bool TableHistory::Change::Commit() {
  if (done_) return false;
  done_ = true;
  Step step;
  step.label = std::move(label_);
  for (auto& [slot, record] : before_) {
    if (!table_.IsSlot(slot) || table_.records[static_cast<size_t>(slot)] == record) continue;
    // Slots must be added in ascending order, because SlotChanged finds them by binary search.
    step.slots.emplace_back(slot, std::move(record));
  }
  if (arborBefore_ && !(BatchArborOf(table_) == *arborBefore_)) step.arbor = *arborBefore_;
  if (step.slots.empty() && !step.arbor) return false;
  history_.Push(std::move(step));
  return true;
}

void TableHistory::Push(Step step) {
  // The steps undone are gone, and with them the saved values they held.
  if (!redo_.empty()) {
    // The last step undone has the lowest serial in redo_. After steps 1, 2 and 3 and two undos,
    // redo_ holds 3 and 2, so a saved value in step 2 or later is lost.
    const int64_t oldestUndone = redo_.back().serial;
    for (auto& entry : savedIn_) {
      if (entry.second >= oldestUndone) entry.second = kLost;
    }
    if (arborSavedIn_ && *arborSavedIn_ >= oldestUndone) arborSavedIn_ = kLost;
    redo_.clear();
  }
  // Serials are not reused, so an old reference cannot match a new step, and undo_ stays sorted
  // for StepOf.
  step.serial = nextSerial_++;
  // A slot whose saved value was in the table hands it to this step.
  for (const auto& entry : step.slots) savedIn_.try_emplace(entry.first, step.serial);
  // An existing holder is kept: the saved value then lies in an earlier step or is lost, not in
  // this one.
  if (step.arbor && !arborSavedIn_) arborSavedIn_ = step.serial;
  undo_.push_back(std::move(step));
}

// Call once per exchanged slot. Say step 5 took the saved value: undoing it erases the entry,
// redoing it adds the entry again. An entry with another serial stays, as this exchange did not
// move the saved value.
void TableHistory::Moved(std::unordered_map<int, int64_t>& holders, int key, int64_t serial) {
  const auto [it, inserted] = holders.try_emplace(key, serial);
  // Saved value in the table went into the step; the step's came back to the table.
  if (!inserted && it->second == serial) holders.erase(it);
}

// An exchange is its own inverse, so the same code serves both directions: afterwards the step
// holds what the table had.
TableHistory::Applied TableHistory::Swap(Step& step, ToolTable& table) {
  Applied applied;
  applied.label = step.label;
  applied.slots.reserve(step.slots.size());
  for (auto& [slot, record] : step.slots) {
    if (!table.IsSlot(slot)) continue;
    std::swap(table.records[static_cast<size_t>(slot)], record);
    Moved(savedIn_, slot, step.serial);
    applied.slots.push_back(slot);
  }
  if (step.arbor) {
    const BatchArbor now = BatchArborOf(table);
    SetBatchArbor(table, *step.arbor);
    step.arbor = now;
    // Follows the rule of Moved for the single arbor value.
    if (!arborSavedIn_) {
      arborSavedIn_ = step.serial;
    } else if (*arborSavedIn_ == step.serial) {
      arborSavedIn_.reset();
    }
    applied.batchArbor = true;
  }
  return applied;
}

// The step moves to redo_ with its serial unchanged, which keeps the references in savedIn_ valid.
std::optional<TableHistory::Applied> TableHistory::Undo(ToolTable& table) {
  if (undo_.empty()) return std::nullopt;
  Step step = std::move(undo_.back());
  undo_.pop_back();
  Applied applied = Swap(step, table);
  redo_.push_back(std::move(step));
  return applied;
}

std::optional<TableHistory::Applied> TableHistory::Redo(ToolTable& table) {
  if (redo_.empty()) return std::nullopt;
  Step step = std::move(redo_.back());
  redo_.pop_back();
  Applied applied = Swap(step, table);
  undo_.push_back(std::move(step));
  return applied;
}

// Newest first, so the first label is the step the next Undo takes back.
std::vector<std::string> TableHistory::UndoLabels() const {
  std::vector<std::string> labels;
  labels.reserve(undo_.size());
  for (size_t i = undo_.size(); i > 0; --i) labels.push_back(undo_[i - 1].label);
  return labels;
}

// The first label is the step the next Redo applies.
std::vector<std::string> TableHistory::RedoLabels() const {
  std::vector<std::string> labels;
  labels.reserve(redo_.size());
  for (size_t i = redo_.size(); i > 0; --i) labels.push_back(redo_[i - 1].label);
  return labels;
}

// Marking as saved is needed too, since the saved-value entries would otherwise name steps that no
// longer exist.
void TableHistory::Clear() {
  undo_.clear();
  redo_.clear();
  MarkSaved();
}

// The steps stay, so an undo after saving moves the saved value into its step and the slot then
// shows as changed.
void TableHistory::MarkSaved() {
  savedIn_.clear();
  arborSavedIn_.reset();
}

// The pointer is good only until either list changes.
const TableHistory::Step* TableHistory::StepOf(int64_t serial) const {
  // Serials increase along the undo list and decrease along the redo list.
  const auto inUndo = std::lower_bound(undo_.begin(), undo_.end(), serial,
                                       [](const Step& s, int64_t v) { return s.serial < v; });
  if (inUndo != undo_.end() && inUndo->serial == serial) return &*inUndo;
  const auto inRedo = std::lower_bound(redo_.begin(), redo_.end(), serial,
                                       [](const Step& s, int64_t v) { return s.serial > v; });
  if (inRedo != redo_.end() && inRedo->serial == serial) return &*inRedo;
  return nullptr;
}

bool TableHistory::SlotChanged(const ToolTable& table, int slot) const {
  const auto it = savedIn_.find(slot);
  if (it == savedIn_.end() || !table.IsSlot(slot)) return false;
  const Step* step = it->second == kLost ? nullptr : StepOf(it->second);
  // With the saved value gone there is nothing to compare, so the slot counts as changed even if
  // it was edited back by hand.
  if (!step) return true;
  const auto held = std::lower_bound(step->slots.begin(), step->slots.end(), slot,
                                     [](const auto& entry, int s) { return entry.first < s; });
  if (held == step->slots.end() || held->first != slot) return true;
  // Changed and changed back by later steps: as saved.
  return !(table.records[static_cast<size_t>(slot)] == held->second);
}

bool TableHistory::BatchArborChanged(const ToolTable& table) const {
  if (!arborSavedIn_) return false;
  const Step* step = *arborSavedIn_ == kLost ? nullptr : StepOf(*arborSavedIn_);
  if (!step || !step->arbor) return true;
  return !(BatchArborOf(table) == *step->arbor);
}

std::vector<int> TableHistory::ChangedSlots(const ToolTable& table) const {
  std::vector<int> slots;
  for (const auto& entry : savedIn_) {
    if (SlotChanged(table, entry.first)) slots.push_back(entry.first);
  }
  // The hash map has no useful order; callers get ascending slots.
  std::sort(slots.begin(), slots.end());
  return slots;
}

bool TableHistory::Modified(const ToolTable& table) const {
  if (BatchArborChanged(table)) return true;
  for (const auto& entry : savedIn_) {
    if (SlotChanged(table, entry.first)) return true;
  }
  return false;
}

// An estimate that counts reserved capacity rather than used size. With 8-byte pointers, a
// savedIn_ entry counts as 8 + 16 = 24 bytes, plus 8 for each bucket.
size_t TableHistory::MemoryBytes() const {
  size_t bytes = 0;
  for (const std::vector<Step>* steps : {&undo_, &redo_}) {
    bytes += steps->capacity() * sizeof(Step);
    for (const Step& s : *steps) {
      bytes += s.label.capacity() + s.slots.capacity() * sizeof(std::pair<int, ToolRecord>);
      for (const auto& entry : s.slots) {
        bytes += entry.second.name.capacity();
        for (const std::string& c : entry.second.comments)
          bytes += sizeof(std::string) + c.capacity();
      }
    }
  }
  // A hash node holds its key, its value and a link; the buckets one pointer each.
  bytes += savedIn_.size() * (sizeof(void*) + 2 * sizeof(int64_t)) +
           savedIn_.bucket_count() * sizeof(void*);
  return bytes;
}

}  // namespace pelkano
