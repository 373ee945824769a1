// The import plan: where each source tool goes and what it changes there, its lines, and the
// one history step that applies it; the compare of two tables uses the same change texts.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <span>

#include "common/numbers.h"
#include "common/strings.h"
#include "editor/input_rules.h"
#include "editor/record_fields.h"
#include "editor/tool_editer_form.h"
#include "exchange/exchange.h"
#include "exchange/fields.h"

namespace pelkano::exchange {

// Converts to millimetres, brings the value into the float's range and adds a note to the tool
// when the stored value differs visibly. 0.25 in is 6.35 mm; the float is not exactly that, but
// its text "6.35" reads back as the same double, so no note is made.
float StoreValue(double value, Units units, const char* field, SourceTool& tool) {
  const double mm = units == Units::Inch ? value * 25.4 : value;
  constexpr double kMax = std::numeric_limits<float>::max();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  if (!std::isfinite(mm)) {
    tool.approximated.push_back(std::string(field) + " is no finite number: stored as 0");
    return 0;
  }
  // The limits are applied before the cast, because converting a double outside the float's range
  // is undefined. Such a value is stored as the largest float of its sign and gets the note below.
  const float stored = static_cast<float>(mm > kMax ? kMax : mm < -kMax ? -kMax : mm);
  // Unchanged: the float is the double itself, or its decimals are the double's but for the
  // last bits, the noise the ×25.4 in double leaves.
  bool same = static_cast<double>(stored) == mm;
  if (!same) {
    char text[40];
    double back = 0;
    std::from_chars(text, PutFloatText(text, stored), back);
    // The distance from mm to the next larger double is the size of its last bit; up to four of
    // these count as equal.
    same = std::fabs(back - mm) <= 4 * (std::nextafter(std::fabs(mm), kInf) - std::fabs(mm));
  }
  if (!same) {
    // Millimetres stand for any value taken as it is: angles too.
    const bool inch = units == Units::Inch;
    tool.approximated.push_back(std::string(field) + " " + FormatDouble(value) +
                                (inch ? " in -> " : " -> ") + FloatText(stored) +
                                (inch ? " mm" : ""));
  }
  return stored;
}

const char* StatusText(PlanStatus status) {
  switch (status) {
    case PlanStatus::New: return "NEW";
    case PlanStatus::Changed: return "CHANGED";
    case PlanStatus::Unchanged: return "UNCHANGED";
    case PlanStatus::Conflict: return "CONFLICT";
    case PlanStatus::Skipped: return "SKIPPED";
  }
  return "";
}

// Counts the conflicts that will not be applied; the table's own values count as one more. A plan
// made with replace has none, because its conflicts are marked to apply.
size_t ImportPlan::RefusedConflicts() const {
  size_t n = 0;
  for (const PlanEntry& e : entries) n += e.status == PlanStatus::Conflict && !e.apply ? 1 : 0;
  if (tableValues && tableValues->status == PlanStatus::Conflict && !tableValues->apply) ++n;
  return n;
}

namespace {

// The characters the name box refuses, and those the file cannot encode, are left out; the rest
// is cut to the box's length as the editor's save cuts it.
std::string NameAsStored(const std::string& given, bool ownFormat, const TextEncoding* encoding,
                         std::vector<std::string>& notes) {
  std::string name;
  std::string refused;
  // In a string that is no valid UTF-8, a character that starts with a byte from 0x80 up is left
  // out, because its meaning is unknown: "Fräser" in Latin-1 becomes "Frser".
  bool badUtf8 = !IsValidUtf8(given);
  for (size_t i = 0; i < given.size();) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so i to end is one whole character,
    // which is kept or dropped as a unit.
    size_t end = i + 1;
    while (end < given.size() && (static_cast<unsigned char>(given[end]) & 0xC0) == 0x80) ++end;
    const std::string_view ch(given.data() + i, end - i);
    // The rule is the one for keys typed into the name box. Backspace is ruled out separately, so
    // that it cannot end up in a name as a character.
    const bool passes = !badUtf8 ? KeyPasses(KeyRule::Name, ch) && ch != "\b"
                                 : static_cast<unsigned char>(ch[0]) < 0x80 &&
                                       KeyPasses(KeyRule::Name, ch) && ch != "\b";
    if (passes) {
      name += ch;
    } else {
      refused += ch;
    }
    i = end;
  }
  if (badUtf8) notes.emplace_back("name: bytes that are no UTF-8 left out");
  if (!refused.empty() && !badUtf8)
    notes.emplace_back("name: the quote and control characters left out");
  // The whole name is tried first, and the single characters are tested just when that fails. A
  // null encoding means there is no limit to check against.
  if (encoding != nullptr && !EncodeText(name, *encoding)) {
    std::string kept;
    for (size_t i = 0; i < name.size();) {
      size_t end = i + 1;
      while (end < name.size() && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) ++end;
      const std::string ch = name.substr(i, end - i);
      if (EncodeText(ch, *encoding)) kept += ch;
      i = end;
    }
    const std::string enc = encoding->kind == TextEncodingKind::Utf8     ? "UTF-8"
                            : encoding->kind == TextEncodingKind::Latin1 ? "Latin-1"
                                                                         : encoding->codePage;
    notes.push_back("name: characters that " + enc + " cannot hold left out");
    name = kept;
  }
  if (ownFormat) {
    // The table's own value: kept, as the file holds it, but said, since the editor cuts it.
    if (Utf8Length(name) > kToolNameMax)
      notes.push_back("name longer than the editor's " + std::to_string(kToolNameMax) +
                      " characters: kept");
    return name;
  }
  std::string stored = StoredName(name, kToolNameMax);
  // Measured without the outer blanks: a name that becomes shorter by losing those alone gets no
  // note.
  if (Utf8Length(TrimSpaces(name)) > kToolNameMax)
    notes.push_back("name shortened to " + std::to_string(kToolNameMax) + " characters: \"" +
                    stored + "\"");
  return stored;
}

std::string Brief(const ToolRecord& r) {
  std::string s = KindText(r.kind) + " D" + FloatText(r.diameter);
  s += " \"" + r.name + "\"";
  return s;
}

std::string Join(const std::vector<std::string>& items) {
  std::string s;
  for (const auto& item : items) s += (s.empty() ? "" : ", ") + item;
  return s;
}

// Arbor and start magazine still at their defaults hold nothing a user has set, so PlanImport does
// not treat other values as a conflict.
bool IsDefault(const BatchArbor& arbor, int16_t ini) { return arbor == BatchArbor{} && ini == 0; }

// prefix "batch arbor ": "batch arbor kind 0 -> 1", "batch arbor D[0] 0 -> 30".
std::vector<std::string> TableChanges(const BatchArbor& a, int16_t iniA, const BatchArbor& b,
                                      int16_t iniB, const std::string& prefix) {
  std::vector<std::string> out;
  if (iniA != iniB)
    out.push_back("start magazine " + std::to_string(iniA) + " -> " + std::to_string(iniB));
  if (a.kind != b.kind)
    out.push_back(prefix + "kind " + std::to_string(a.kind) + " -> " + std::to_string(b.kind));
  // Floats are compared by their text, so no change is listed that would read "30 -> 30".
  auto floats = [&](const char* key, std::span<const float> x, std::span<const float> y) {
    for (size_t i = 0; i < x.size(); ++i)
      if (FloatText(x[i]) != FloatText(y[i]))
        out.push_back(prefix + key + "[" + std::to_string(i) + "] " + FloatText(x[i]) + " -> " +
                      FloatText(y[i]));
  };
  floats("D", a.d, b.d);
  floats("H", a.h, b.h);
  for (size_t i = 0; i < a.flag.size(); ++i)
    if (a.flag[i] != b.flag[i])
      out.push_back(prefix + "flag[" + std::to_string(i) + "] " + std::to_string(a.flag[i]) +
                    " -> " + std::to_string(b.flag[i]));
  return out;
}

}  // namespace

// Decides slot, status and changes for each source tool without touching the table. entries and
// records run in parallel, one of each per source tool, skipped ones included; ApplyImport and
// PlanLines rely on the shared index.
ImportPlan PlanImport(const ToolTable& table, const SourceTools& source, const PlanOptions& o) {
  ImportPlan plan;
  const int slots = table.magazineMax();
  // The table does not change during planning, so slots promised to earlier tools are marked here.
  // A slot is free when the table has nothing there and no earlier tool got it.
  std::vector<bool> taken(static_cast<size_t>(slots), false);
  auto isFree = [&](int s) { return table.records[size_t(s)].kind < 0 && !taken[size_t(s)]; };
  int lastPlaced = -1;
  int firstFree = 0;
  while (firstFree < slots && !isFree(firstFree)) ++firstFree;
  // at counts from 1, as magazines do: at 10 starts at index 9. Without it, renumbering starts at
  // the first empty slot; in a full table that is past the end, and nextFree finds nothing.
  const int start = o.at ? *o.at - 1 : (o.renumber ? firstFree : 0);
  // The next empty slot after the last one placed (from the start before any is placed).
  auto nextFree = [&]() -> int {
    // The search does not wrap around: gaps before the last placed tool stay empty even if the
    // tools run out of room. The inner max keeps an at below 1 from giving a negative index.
    for (int s = std::max(lastPlaced + 1, std::max(start, 0)); s < slots; ++s)
      if (isFree(s)) return s;
    return -1;
  };
  // The number that at stands for: that of the first usable tool that has one. The others keep
  // their distance to it.
  std::optional<int> firstNumber;
  for (const SourceTool& t : source.tools) {
    if (!t.skipped && t.number) {
      firstNumber = t.number;
      break;
    }
  }

  for (size_t i = 0; i < source.tools.size(); ++i) {
    const SourceTool& t = source.tools[i];
    PlanEntry e;
    e.sourceIndex = static_cast<int>(i);
    ToolRecord record = t.record;
    // The reason goes into placement, from where PlanLines takes it for the SKIPPED line.
    auto skip = [&](std::string why) {
      e.status = PlanStatus::Skipped;
      e.slot = -1;
      e.apply = false;
      e.placement.push_back(std::move(why));
    };
    // A tool the reader refused still gets its entry and record to keep the lists in step. Its
    // reason stays with the source tool and is not copied.
    if (t.skipped) {
      e.status = PlanStatus::Skipped;
      e.slot = -1;
      e.apply = false;
      plan.entries.push_back(std::move(e));
      plan.records.push_back(std::move(record));
      continue;
    }
    // Done before the comparison with the slot, so that a name that differs just by what gets cut
    // or left out does not count as a change.
    record.name = NameAsStored(record.name, source.ownFormat, o.encoding, e.placement);

    int slot = -1;
    // Renumbering ignores the source's numbers altogether; without it, a tool that has no number
    // is placed the same way, but with a note.
    if (o.renumber || !t.number) {
      slot = nextFree();
      if (slot < 0) {
        skip("no empty slot left");
      } else if (!o.renumber) {
        e.placement.push_back("no number: placed at " + std::to_string(slot + 1));
      }
    } else {
      // With at 10 and a first number of 3, the tool numbered 5 goes to 10 + (5 - 3) = 12.
      // firstNumber is set here, since this tool itself has a number and is not skipped.
      const long wanted = o.at ? long(*o.at) + (long(*t.number) - long(*firstNumber)) : *t.number;
      if (wanted < 1 || wanted > slots) {
        skip("magazine " + std::to_string(wanted) + " outside the table (1 to " +
             std::to_string(slots) + ")");
      } else if (taken[size_t(wanted - 1)]) {
        // Two source tools with the same number: the first keeps it, the later one moves to an
        // empty slot. A slot that is used in the table is no such case; the tool goes there and is
        // compared with what it holds.
        slot = nextFree();
        if (slot < 0) {
          skip("number " + std::to_string(wanted) +
               " taken by an earlier tool, no empty slot left");
        } else {
          e.placement.push_back("number " + std::to_string(wanted) +
                                " taken by an earlier tool: placed at " + std::to_string(slot + 1));
        }
      } else {
        slot = static_cast<int>(wanted - 1);
      }
    }
    if (e.status != PlanStatus::Skipped) {
      e.slot = slot;
      taken[size_t(slot)] = true;
      // Tools placed by their number move this too, so one without a number follows its
      // predecessor in the source.
      lastPlaced = slot;
      const ToolRecord& there = table.records[size_t(slot)];
      if (there.kind >= 0 && there.kind == record.kind && t.carried) {
        // An update of the same tool: what the source does not give stays as the slot has it.
        ToolRecord merged = there;
        // Starts from the slot's tool and lays the given fields over it. A LinuxCNC line without Z
        // thus leaves the slot's length alone.
        CopyFields(record, merged, *t.carried);
        const bool givesLength =
            std::find(t.carried->begin(), t.carried->end(), "projLength") != t.carried->end();
        // A slot without a length form takes the source's, or the new length would have no form to
        // go with it. A slot that has a form keeps it here.
        if (givesLength && there.lengthKind == CodeOf(LengthForm::None))
          merged.lengthKind = record.lengthKind;
        record = std::move(merged);
      }
      if (there.kind < 0) {
        // An empty slot has nothing to compare with, so no changes are listed for it.
        e.status = PlanStatus::New;
      } else if (SameTool(UsedFields(there), UsedFields(record))) {
        // What the file keeps of both is the same: nothing to write.
        e.status = PlanStatus::Unchanged;
        e.apply = false;
      } else {
        e.changes = RecordChanges(UsedFields(there), UsedFields(record));
        // The same kind is the same tool brought up to date; another kind is another tool.
        e.status = there.kind == record.kind ? PlanStatus::Changed : PlanStatus::Conflict;
        // A change of the same kind is applied without asking; a conflict needs replace.
        e.apply = e.status == PlanStatus::Changed || o.replace;
        // Comments the source does not have are kept from the slot, even when another kind of tool
        // replaces the one there.
        if (record.comments.empty()) record.comments = there.comments;
      }
    }
    plan.entries.push_back(std::move(e));
    plan.records.push_back(std::move(record));
  }

  if (source.hasTableValues) {
    TableValuesPlan v;
    v.arbor = {source.batchArborKind, source.batchArborD, source.batchArborH,
               source.batchArborFlag};
    v.iniMagazine = source.iniMagazine;
    const BatchArbor now = BatchArborOf(table);
    v.changes = TableChanges(now, table.iniMagazine, v.arbor, v.iniMagazine, "batch arbor ");
    // The table's own values follow the same pattern as a slot: no difference, defaults that may
    // be overwritten, or values in use that need replace.
    if (v.changes.empty()) {
      v.status = PlanStatus::Unchanged;
    } else if (IsDefault(now, table.iniMagazine)) {
      v.status = PlanStatus::Changed;
      v.apply = true;
    } else {
      v.status = PlanStatus::Conflict;
      v.apply = o.replace;
    }
    plan.tableValues = std::move(v);
  }
  return plan;
}

// The status line comes first, then indented lines with notes and with what was lost or rounded.
// An index outside the plan gives no lines.
std::vector<std::string> PlanLines(const ImportPlan& plan, const SourceTools& source, size_t i) {
  std::vector<std::string> lines;
  if (i >= plan.entries.size()) return lines;
  const PlanEntry& e = plan.entries[i];
  const ToolRecord& r = plan.records[i];
  // Null when the source does not have this index, a negative one included, since it becomes huge
  // as size_t. The lines then do without the source's details.
  const SourceTool* t =
      size_t(e.sourceIndex) < source.tools.size() ? &source.tools[size_t(e.sourceIndex)] : nullptr;
  const std::string magazine = std::to_string(e.slot + 1);
  switch (e.status) {
    case PlanStatus::New: lines.push_back("NEW " + magazine + " " + Brief(r)); break;
    case PlanStatus::Changed: lines.push_back("CHANGED " + magazine + " " + Join(e.changes)); break;
    case PlanStatus::Unchanged: lines.push_back("UNCHANGED " + magazine); break;
    case PlanStatus::Conflict:
      lines.push_back("CONFLICT " + magazine + " " + Brief(r) + ": " + Join(e.changes));
      break;
    case PlanStatus::Skipped: {
      // The reader's reason and those of the planning are joined with "; ". A tool skipped by
      // PlanImport has just the latter.
      std::string why = t && t->skipped ? *t->skipped : std::string();
      for (const auto& p : e.placement) why += (why.empty() ? "" : "; ") + p;
      lines.push_back("SKIPPED \"" + (t ? t->sourceName : r.name) + "\": " + why);
      break;
    }
  }
  // For a skipped tool these texts are already part of its status line.
  if (e.status != PlanStatus::Skipped)
    for (const auto& p : e.placement) lines.push_back("  note: " + p);
  if (t) {
    for (const auto& n : t->notCarried) lines.push_back("  not carried: " + n);
    for (const auto& a : t->approximated) lines.push_back("  approximated: " + a);
  }
  return lines;
}

std::vector<std::string> TableValuesLines(const ImportPlan& plan) {
  std::vector<std::string> lines;
  if (!plan.tableValues) return lines;
  const TableValuesPlan& v = plan.tableValues.value();
  // One line for all the table's values together; without changes it is just the status and
  // "table".
  std::string line = std::string(StatusText(v.status)) + " table";
  if (!v.changes.empty()) line += " " + Join(v.changes);
  lines.push_back(std::move(line));
  return lines;
}

std::vector<int> ApplyImport(ToolTable& table, TableHistory& history, const ImportPlan& plan,
                             const std::string& label) {
  std::vector<int> stored;
  // Opened before the first write and committed after the last, so the whole import is one step in
  // the history.
  TableHistory::Change change(history, table, label);
  for (size_t i = 0; i < plan.entries.size(); ++i) {
    const PlanEntry& e = plan.entries[i];
    // The slot is checked against the table given here, which keeps the index below valid. Skipped
    // entries have slot -1 and are passed over in any case.
    if (!e.apply || !table.IsSlot(e.slot) || e.status == PlanStatus::Skipped ||
        e.status == PlanStatus::Unchanged)
      continue;
    // Touch comes while the slot still holds its old tool, as TouchBatchArbor does for the arbor
    // below. Keep this order when adding writes.
    change.Touch(e.slot);
    table.records[size_t(e.slot)] = plan.records[i];
    stored.push_back(e.slot);
  }
  if (plan.tableValues && plan.tableValues->apply &&
      plan.tableValues->status != PlanStatus::Unchanged) {
    change.TouchBatchArbor();
    SetBatchArbor(table, plan.tableValues->arbor);
  }
  change.Commit();
  // The tools were stored in the order of the source, which need not be that of the slots. The
  // result holds slot indexes from 0, not magazines.
  std::sort(stored.begin(), stored.end());
  return stored;
}

std::vector<DiffLine> DiffTables(const ToolTable& a, const ToolTable& b) {
  std::vector<DiffLine> out;
  // Lines about the table as a whole carry the number 0; magazines start at 1.
  if (a.iniMagazine != b.iniMagazine)
    out.push_back({0, "start magazine: " + std::to_string(a.iniMagazine) + " -> " +
                          std::to_string(b.iniMagazine)});
  const BatchArbor arborA = BatchArborOf(a);
  const BatchArbor arborB = BatchArborOf(b);
  if (!(arborA == arborB)) {
    // Both start magazines are passed as 0, so that TableChanges does not repeat the difference
    // already reported above.
    out.push_back({0, "batch arbor: " + Join(TableChanges(arborA, 0, arborB, 0, ""))});
  }
  const size_t n = std::max(a.records.size(), b.records.size());
  // Stands for the slots that the shorter table does not have.
  static const ToolRecord kNone;
  for (size_t s = 0; s < n; ++s) {
    const ToolRecord& ra = s < a.records.size() ? a.records[s] : kNone;
    const ToolRecord& rb = s < b.records.size() ? b.records[s] : kNone;
    const bool inA = ra.kind >= 0;
    const bool inB = rb.kind >= 0;
    // Unused on both sides is equal, whatever else the two records still hold.
    if (!inA && !inB) continue;
    const int magazine = static_cast<int>(s + 1);
    if (!inB) {
      out.push_back({magazine, "only in A"});
    } else if (!inA) {
      out.push_back({magazine, "only in B"});
    } else if (!(ra == rb)) {
      auto changes = RecordChanges(UsedFields(ra), UsedFields(rb));
      // A difference in the comments is mentioned just when no used field differs. Records that
      // differ solely in fields their kind does not use give no line.
      if (changes.empty() && ra.comments != rb.comments) changes.emplace_back("comments");
      if (!changes.empty()) out.push_back({magazine, Join(changes)});
    }
  }
  return out;
}

}  // namespace pelkano::exchange
