/*
 * Sizes and empties the slot list; a cleared slot gets the record's default kind, -1, while a
 * freshly allocated one has kind 0.
 */
#include "table/tool_table.h"

namespace pelkano {

void ToolTable::AllocToolTable(int16_t count) {
  ToolRecord zero;
  zero.kind = 0;
  // A zero or negative count leaves no slots.
  records.assign(count > 0 ? static_cast<size_t>(count) : 0, zero);
}

void ToolTable::ClearToolSlot(int slot) {
  if (!IsSlot(slot)) return;
  records[static_cast<size_t>(slot)] = ToolRecord{};
}

void ToolTable::ClearToolTable() {
  for (auto& r : records) r = ToolRecord{};
  batchArborKind = 0;
  batchArborD.fill(0);
  batchArborH.fill(0);
  batchArborFlag.fill(0);
  leadingComments.clear();
  trailingComments.clear();
}

}  // namespace pelkano
