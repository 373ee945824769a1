// The list window's find box and its undo history on a full 32767-slot table: a keystroke in the
// find box re-filters every slot (a part of a name, in ASCII and in other scripts, and a range
// with a kind); undo and redo of one slot and of the whole table; the history's memory after a
// thousand single-slot edits. Run from build/bin: ./app_bench
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "app/tool_find.h"
#include "table/table_history.h"
#include "table/tool_table.h"

namespace pelkano {
namespace {

constexpr int kSlots = 32767;

// Every slot used, the kinds in turn, diameters 1 to 20.5 and names of about twenty characters;
// with otherScripts the names are Cyrillic, Greek and Japanese, each letter folded by the C
// library instead of the ASCII path.
ToolTable FullTable(bool otherScripts) {
  static const char* const kAscii[] = {"Flat end mill", "Ball nose",     "Drill",
                                       "Chamfer 45",    "Tap M6 spiral", "Corner radius"};
  static const char* const kOther[] = {"Фреза концевая",  "Сверло Ø",         "ΚΟΠΤΗΣ ΣΦΑΙΡΑΣ",
                                       "エンドミル 超硬", "ボールエンドミル", "Зенковка 90°"};
  ToolTable table;
  table.AllocToolTable(kSlots);
  for (int s = 0; s < kSlots; ++s) {
    ToolRecord& r = table.records[static_cast<size_t>(s)];
    r.kind = static_cast<int16_t>(s % kKindCount);
    r.diameter = 1.0f + static_cast<float>(s % 40) * 0.5f;
    r.radius = static_cast<float>(s % 5) * 0.25f;
    r.cutLength = 10.0f + static_cast<float>(s % 30);
    r.name = std::string(otherScripts ? kOther[s % 6] : kAscii[s % 6]) + " T" + std::to_string(s);
  }
  return table;
}

// A keystroke: the box's text read again and every row's visibility computed.
void BM_FindKeystroke(benchmark::State& state, bool otherScripts, const char* text) {
  const ToolTable table = FullTable(otherScripts);
  std::vector<uint8_t> shown;
  int count = 0;
  for (auto _ : state) {
    count = FilterRows(ParseFind(text), table, shown);
    benchmark::DoNotOptimize(shown.data());
  }
  state.counters["shown"] = count;
}
BENCHMARK_CAPTURE(BM_FindKeystroke, NameAscii, false, "nose")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindKeystroke, NameAsciiTwoTerms, false, "END t12")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindKeystroke, NameOtherScripts, true, "фреза")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindKeystroke, NameOtherScriptsGreek, true, "σφαιρας")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindKeystroke, RangeAndKind, false, "d:6-10 BAL")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindKeystroke, RangeKindAndName, true, "d:6-10 BAL сверло")
    ->Unit(benchmark::kMillisecond);

// The history's table: every slot a flat end mill of its own diameter and name.
const ToolTable& HistoryTable() {
  static const ToolTable table = [] {
    ToolTable t;
    t.AllocToolTable(kSlots);
    for (int s = 0; s < kSlots; ++s) {
      ToolRecord& r = t.records[static_cast<size_t>(s)];
      r.kind = kKindFla;
      r.diameter = 1.0f + static_cast<float>(s % 200) * 0.1f;
      r.cutLength = 20;
      r.lengthKind = 1;
      r.projLength = 50;
      r.name = "Flat " + std::to_string(s);
    }
    return t;
  }();
  return table;
}

void BM_UndoRedoOneSlot(benchmark::State& state) {
  ToolTable table = HistoryTable();
  TableHistory history;
  {
    TableHistory::Change change(history, table, "D");
    change.Touch(1234);
    table.records[1234].diameter = 99;
  }
  for (auto _ : state) {
    history.Undo(table);
    history.Redo(table);
  }
  state.counters["bytes"] = static_cast<double>(history.MemoryBytes());
}
BENCHMARK(BM_UndoRedoOneSlot)->Unit(benchmark::kMicrosecond);

void BM_UndoRedoWholeTable(benchmark::State& state) {
  ToolTable table = HistoryTable();
  TableHistory history;
  {
    TableHistory::Change change(history, table, "Paste");
    for (int s = 0; s < kSlots; ++s) {
      change.Touch(s);
      ToolRecord& r = table.records[static_cast<size_t>(s)];
      r.kind = kKindBal;
      r.diameter += 1;
      r.name += " new";
    }
  }
  for (auto _ : state) {
    history.Undo(table);
    history.Redo(table);
  }
  state.counters["bytes"] = static_cast<double>(history.MemoryBytes());
}
BENCHMARK(BM_UndoRedoWholeTable)->Unit(benchmark::kMillisecond);

// A thousand edits of one field each on random slots, every one a new value; the time is that
// of the thousand edits, the counter the memory they leave.
void BM_ThousandSingleSlotEdits(benchmark::State& state) {
  constexpr int kEdits = 1000;
  ToolTable table = HistoryTable();
  TableHistory history;
  size_t bytes = 0;
  for (auto _ : state) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> slotOf(0, kSlots - 1);
    for (int i = 0; i < kEdits; ++i) {
      const int slot = slotOf(random);
      TableHistory::Change change(history, table, "Edit");
      change.Touch(slot);
      ToolRecord& r = table.records[static_cast<size_t>(slot)];
      const float value = 100.0f + static_cast<float>(i) * 0.5f;
      switch (i % 4) {
        case 0: r.diameter = value; break;
        case 1: r.radius = value; break;
        case 2: r.cutLength = value; break;
        default: r.projLength = value; break;
      }
    }
    state.PauseTiming();
    bytes = history.MemoryBytes();
    while (history.Undo(table)) {
    }
    history.Clear();
    state.ResumeTiming();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["record_bytes"] = sizeof(ToolRecord);
}
BENCHMARK(BM_ThousandSingleSlotEdits)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pelkano

BENCHMARK_MAIN();
