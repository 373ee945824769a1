#pragma once
// The undo history of the tool table. Each step keeps only the slots (and the batch arbor) it
// changed, one record per slot: undo and redo swap the kept record with the table's, so memory
// grows with the edits, not with the table. The history also knows which slots differ from the
// table as it was last read or saved, for the modified mark of the title and the rows, without
// keeping a copy of it: the record a slot held then is always in the table or in one step.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "table/tool_table.h"

namespace pelkano {

// The batch arbor of a table, as one value.
struct BatchArbor {
  int16_t kind = 0;
  std::array<float, kArborDiameters> d{};
  std::array<float, kArborStages> h{};
  std::array<uint8_t, kArborStages> flag{};

  bool operator==(const BatchArbor&) const = default;
};
BatchArbor BatchArborOf(const ToolTable& table);
void SetBatchArbor(ToolTable& table, const BatchArbor& arbor);

class TableHistory {
 public:
  // One change of the table, recorded while it is made: Touch every slot before changing it,
  // then Commit. Slots that end as they began are not recorded; a change that changed nothing
  // is no step. Destroyed without Commit, it commits.
  class Change {
   public:
    Change(TableHistory& history, ToolTable& table, std::string label);
    ~Change();
    Change(const Change&) = delete;
    Change& operator=(const Change&) = delete;

    // Before slot changes; the first touch of a slot keeps its record.
    void Touch(int slot);
    void TouchBatchArbor();
    // True when a step was recorded.
    bool Commit();

   private:
    TableHistory& history_;
    ToolTable& table_;
    std::string label_;
    std::map<int, ToolRecord> before_;
    std::optional<BatchArbor> arborBefore_;
    bool done_ = false;
  };

  // What an undo or redo changed.
  struct Applied {
    std::vector<int> slots;  // ascending
    bool batchArbor = false;
    std::string label;
  };
  std::optional<Applied> Undo(ToolTable& table);
  std::optional<Applied> Redo(ToolTable& table);
  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  // Newest first.
  std::vector<std::string> UndoLabels() const;
  std::vector<std::string> RedoLabels() const;

  // A read of another file: no steps, nothing modified.
  void Clear();
  // The table as it stands is the one on disk.
  void MarkSaved();
  // Whether the table differs from the one last read or saved.
  bool Modified(const ToolTable& table) const;
  bool SlotChanged(const ToolTable& table, int slot) const;
  bool BatchArborChanged(const ToolTable& table) const;
  // The slots that differ, ascending.
  std::vector<int> ChangedSlots(const ToolTable& table) const;

  // The heap the steps take, about.
  size_t MemoryBytes() const;

 private:
  struct Step {
    int64_t serial = 0;  // increasing with every step recorded
    std::string label;
    // slot and the record the table does not hold now, ascending by slot: undo and redo swap
    // them.
    std::vector<std::pair<int, ToolRecord>> slots;
    std::optional<BatchArbor> arbor;
  };
  // Where the value a slot held at the last read or save is now: a slot not named holds it in
  // the table; otherwise the step of that serial holds it, or it is gone (kLost) because the
  // step holding it was dropped from the redo list.
  static constexpr int64_t kLost = -1;
  void Push(Step step);
  // The record a step holds for slot; null when the step is gone or holds none.
  const Step* StepOf(int64_t serial) const;
  static void Moved(std::unordered_map<int, int64_t>& holders, int key, int64_t serial);
  Applied Swap(Step& step, ToolTable& table);

  std::vector<Step> undo_;  // oldest first
  std::vector<Step> redo_;  // the next to redo last
  int64_t nextSerial_ = 1;
  std::unordered_map<int, int64_t> savedIn_;
  std::optional<int64_t> arborSavedIn_;
};

}  // namespace pelkano
