#include "table/table_history.h"

#include <utility>

namespace pelkano {

BatchArbor BatchArborOf(const ToolTable& table) {
  return {table.batchArborKind, table.batchArborD, table.batchArborH, table.batchArborFlag};
}

void SetBatchArbor(ToolTable& table, const BatchArbor& arbor) {
  table.batchArborKind = arbor.kind;
  table.batchArborD = arbor.d;
  table.batchArborH = arbor.h;
  table.batchArborFlag = arbor.flag;
}

TableHistory::Change::Change(TableHistory& history, ToolTable& table, std::string label)
    : history_(history), table_(table), label_(std::move(label)) {}

TableHistory::Change::~Change() {
  if (!done_) Commit();
}

void TableHistory::Change::Touch(int slot) {
  if (!table_.IsSlot(slot) || before_.count(slot) != 0) return;
  before_.emplace(slot, table_.records[static_cast<size_t>(slot)]);
}

void TableHistory::Change::TouchBatchArbor() {
  if (!arborBefore_) arborBefore_ = BatchArborOf(table_);
}

bool TableHistory::Change::Commit() {
  if (done_) return false;
  done_ = true;
  Step step;
  step.label = std::move(label_);
  for (auto& [slot, record] : before_) {
    if (!table_.IsSlot(slot) || table_.records[static_cast<size_t>(slot)] == record) continue;
    history_.KeepSaved(slot, record);
    step.slots.emplace_back(slot, std::move(record));
  }
  if (arborBefore_ && !(BatchArborOf(table_) == *arborBefore_)) {
    history_.KeepSavedArbor(*arborBefore_);
    step.arbor = *arborBefore_;
  }
  if (step.slots.empty() && !step.arbor) return false;
  history_.Push(std::move(step));
  return true;
}

void TableHistory::Push(Step step) {
  undo_.push_back(std::move(step));
  redo_.clear();
}

void TableHistory::KeepSaved(int slot, const ToolRecord& record) { saved_.emplace(slot, record); }

void TableHistory::KeepSavedArbor(const BatchArbor& arbor) {
  if (!savedArbor_) savedArbor_ = arbor;
}

TableHistory::Applied TableHistory::Swap(Step& step, ToolTable& table) {
  Applied applied;
  applied.label = step.label;
  for (auto& [slot, record] : step.slots) {
    if (!table.IsSlot(slot)) continue;
    ToolRecord& now = table.records[static_cast<size_t>(slot)];
    KeepSaved(slot, now);
    std::swap(now, record);
    applied.slots.push_back(slot);
  }
  if (step.arbor) {
    const BatchArbor now = BatchArborOf(table);
    KeepSavedArbor(now);
    SetBatchArbor(table, *step.arbor);
    step.arbor = now;
    applied.batchArbor = true;
  }
  return applied;
}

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

std::vector<std::string> TableHistory::UndoLabels() const {
  std::vector<std::string> labels;
  for (auto it = undo_.rbegin(); it != undo_.rend(); ++it) labels.push_back(it->label);
  return labels;
}

std::vector<std::string> TableHistory::RedoLabels() const {
  std::vector<std::string> labels;
  for (auto it = redo_.rbegin(); it != redo_.rend(); ++it) labels.push_back(it->label);
  return labels;
}

void TableHistory::Clear() {
  undo_.clear();
  redo_.clear();
  MarkSaved();
}

void TableHistory::MarkSaved() {
  saved_.clear();
  savedArbor_.reset();
}

bool TableHistory::SlotChanged(const ToolTable& table, int slot) const {
  const auto it = saved_.find(slot);
  return it != saved_.end() && table.IsSlot(slot) &&
         !(table.records[static_cast<size_t>(slot)] == it->second);
}

bool TableHistory::BatchArborChanged(const ToolTable& table) const {
  return savedArbor_ && !(BatchArborOf(table) == *savedArbor_);
}

std::vector<int> TableHistory::ChangedSlots(const ToolTable& table) const {
  std::vector<int> slots;
  for (const auto& [slot, record] : saved_) {
    if (SlotChanged(table, slot)) slots.push_back(slot);
  }
  return slots;
}

bool TableHistory::Modified(const ToolTable& table) const {
  if (BatchArborChanged(table)) return true;
  for (const auto& entry : saved_) {
    if (SlotChanged(table, entry.first)) return true;
  }
  return false;
}

size_t TableHistory::MemoryBytes() const {
  const auto recordBytes = [](const ToolRecord& r) {
    size_t bytes = sizeof(ToolRecord) + r.name.capacity();
    return bytes;
  };
  size_t bytes = 0;
  for (const std::vector<Step>* steps : {&undo_, &redo_}) {
    for (const Step& s : *steps) {
      bytes += sizeof(Step) + s.label.capacity();
      for (const auto& entry : s.slots) bytes += sizeof(int) + recordBytes(entry.second);
    }
  }
  // A tree node holds its key, its value and three pointers and a colour.
  for (const auto& entry : saved_) bytes += 4 * sizeof(void*) + recordBytes(entry.second);
  return bytes;
}

}  // namespace pelkano
