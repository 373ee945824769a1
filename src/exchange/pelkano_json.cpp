/*
 * Writes a tool table as an ordered JSON dump and reads such a dump back into source tools for the
 * import plan. Both ways go by the field list of the record, so keys and list lengths agree
 * without being named twice. Going out, TableJson collects the table's values and one object per
 * used slot, and JsonLine prints them. Coming in, ReadPelkanoJson checks size and nesting before
 * it parses, then takes the table's values and then the slots. Trouble has three levels: error
 * refuses the file, skipped refuses one tool, and a warning leaves out one value or key.
 */
#include "exchange/pelkano_json.h"

#include <set>
#include <string_view>

#include "app/list_rows.h"
#include "exchange/exchange.h"
#include "exchange/fields.h"

namespace pelkano::exchange {

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

template <typename Array>
ordered_json Numbers(const Array& a) {
  // The floats are widened, not rounded to few decimals: 0.1f is printed as 0.10000000149011612,
  // which turns back into the same float.
  auto j = ordered_json::array();
  for (auto v : a) j.push_back(static_cast<double>(v));
  return j;
}

template <typename Array>
ordered_json Integers(const Array& a) {
  // Unlike Numbers, which prints 1 as 1.0, this prints 1.
  auto j = ordered_json::array();
  for (auto v : a) j.push_back(static_cast<int>(v));
  return j;
}

ordered_json SlotJson(const ToolRecord& r, size_t slot) {
  ordered_json j;
  // slot counts from 0 and magazine from 1: slot 4 is magazine 5. The reader goes by magazine and
  // falls back to slot.
  j["slot"] = slot;
  j["magazine"] = slot + 1;
  for (const Field& f : RecordFields()) {
    // The field accessors want a record they may change. Here they are used for reading alone, and
    // this must stay so, since the caller's record is const.
    auto& m = const_cast<ToolRecord&>(r);
    if (f.type == FieldType::Name) {
      j[f.name] = r.name;
    } else if (f.count == 0) {
      // A count of 0 means a single value. Any other count is written as a list, even a count of
      // 1, and TakeField expects exactly that form.
      switch (f.type) {
        case FieldType::Float: j[f.name] = static_cast<double>(*f.floats(m)); break;
        case FieldType::Int16: j[f.name] = *f.int16s(m); break;
        default: j[f.name] = *f.bytes(m); break;
      }
    } else {
      auto a = ordered_json::array();
      for (size_t i = 0; i < f.count; ++i) {
        if (f.type == FieldType::Float) {
          a.push_back(static_cast<double>(f.floats(m)[i]));
        } else {
          a.push_back(static_cast<int>(FieldValue(r, f, i)));
        }
      }
      j[f.name] = std::move(a);
    }
  }
  return j;
}

// Deeper than any dump is hostile: refused before the parser's recursion meets it.
constexpr int kMaxDepth = 64;

// Walks over the bytes without parsing and counts open brackets outside strings. Level 64 passes,
// the 65th is refused. Closing brackets without an opening one can make the depth negative, which
// does no harm: the parser stops at the first of them.
std::optional<std::string> NestingProblem(std::string_view bytes) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (inString) {
      if (c == '\\') {
        // The character after a backslash is passed over, so that \" does not end the string and
        // brackets behind it are not counted.
        ++i;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxDepth) return "nested deeper than " + std::to_string(kMaxDepth) + " levels";
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::nullopt;
}

// A value of the dump into the record; why not, when it does not fit.
std::optional<std::string> TakeField(const json& value, const Field& f, ToolRecord& r) {
  if (f.type == FieldType::Name) {
    if (!value.is_string()) return std::string("name is no text");
    r.name = value.get<std::string>();
    return std::nullopt;
  }
  auto one = [&](const json& v, size_t i) -> std::optional<std::string> {
    if (!v.is_number()) return FieldKey(f, i) + " is no number";
    // The field itself decides whether the number fits; the message then shows the value as it
    // stood in the dump.
    if (!SetFieldValue(r, f, i, v.get<double>()))
      return FieldKey(f, i) + " " + v.dump() + " does not fit the field";
    return std::nullopt;
  };
  if (f.count == 0) return one(value, 0);
  if (!value.is_array()) return std::string(f.name) + " is no list";
  if (value.size() != f.count)
    return std::string(f.name) + " has " + std::to_string(value.size()) + " values, not " +
           std::to_string(f.count);
  // Stops at the first bad element, with the earlier ones already in the record. The caller
  // therefore has to drop the tool when a reason comes back.
  for (size_t i = 0; i < f.count; ++i)
    if (auto why = one(value[i], i)) return why;
  return std::nullopt;
}

}  // namespace

ordered_json TableJson(const ToolTable& t, int result, std::span<const int> slots) {
  ordered_json j;
  j["result"] = result;
  j["iniMagazine"] = t.iniMagazine;
  j["curSlot"] = t.curSlot;
  j["foreignFile"] = t.foreignFile;
  j["batchArborKind"] = t.batchArborKind;
  j["batchArborD"] = Numbers(t.batchArborD);
  j["batchArborH"] = Numbers(t.batchArborH);
  j["batchArborFlag"] = Integers(t.batchArborFlag);
  auto list = ordered_json::array();
  if (slots.empty()) {
    for (size_t i = 0; i < t.records.size(); ++i) {
      if (t.records[i].kind >= 0) list.push_back(SlotJson(t.records[i], i));
    }
  } else {
    // The given slots are written in the caller's order. Those that are unused or outside the
    // table are left out silently.
    for (int s : slots) {
      if (t.IsSlot(s) && t.records[size_t(s)].kind >= 0)
        list.push_back(SlotJson(t.records[size_t(s)], size_t(s)));
    }
  }
  j["slots"] = std::move(list);
  return j;
}

std::string JsonLine(const ordered_json& j) {
  // With the replace handler, invalid UTF-8 in a name becomes the replacement character; the
  // default handler would throw instead.
  return j.dump(-1, ' ', false, ordered_json::error_handler_t::replace) + "\n";
}

SourceTools ReadPelkanoJson(std::string_view bytes) {
  SourceTools s;
  // Tells PlanImport that names come from a table of our own, so an overlong one is kept and not
  // cut.
  s.ownFormat = true;
  if (bytes.size() > kMaxSourceBytes) {
    s.error = "larger than " + std::to_string(kMaxSourceBytes >> 20) + " MB";
    return s;
  }
  if (auto why = NestingProblem(bytes)) {
    s.error = "not a Pelkano dump: " + *why;
    return s;
  }
  json j;
  try {
    j = json::parse(bytes.begin(), bytes.end());
  } catch (const json::exception& e) {
    s.error = std::string("not JSON: ") + e.what();
    return s;
  }
  // The order of the tests matters: indexing with "slots" is valid only once j is known to be an
  // object that has the key.
  if (!j.is_object() || !j.contains("slots") || !j["slots"].is_array()) {
    s.error = "not a Pelkano dump: no list of slots";
    return s;
  }
  // A missing result is accepted. One that is no number or not 0 gives a warning, and the slots
  // are still read.
  if (auto r = j.find("result"); r != j.end() && (!r->is_number() || r->get<double>() != 0))
    s.warnings.push_back("the dump says its file was not read to the end (result " + r->dump() +
                         ")");

  // The table's own values; a dump always has them, a hand-made file may not.
  static const std::set<std::string, std::less<>> kTableKeys = {
      "result",      "iniMagazine", "curSlot",        "foreignFile", "batchArborKind",
      "batchArborD", "batchArborH", "batchArborFlag", "slots",       "error"};
  for (const auto& [key, value] : j.items()) {
    if (!kTableKeys.contains(key)) s.warnings.push_back("unknown key \"" + key + "\" left out");
  }
  auto tableInt = [&](const char* key, long lo, long hi, auto& into) {
    auto it = j.find(key);
    if (it == j.end()) return;
    // Set as soon as the key is there; PlanImport plans the table's own values when it sees this
    // flag.
    s.hasTableValues = true;
    std::optional<long> n = it->is_number() ? WholeNumber(it->get<double>(), lo, hi) : std::nullopt;
    if (!n) {
      s.warnings.push_back(std::string(key) + " " + it->dump() + " does not fit: left out");
      return;
    }
    into = static_cast<std::remove_reference_t<decltype(into)>>(*n);
  };
  tableInt("iniMagazine", -32768, 32767, s.iniMagazine);
  tableInt("batchArborKind", -32768, 32767, s.batchArborKind);
  auto tableArray = [&](const char* key, auto& into, bool integer) {
    auto it = j.find(key);
    if (it == j.end()) return;
    s.hasTableValues = true;
    // A list of the wrong length is left out as a whole, while one bad element below costs that
    // element alone.
    if (!it->is_array() || it->size() != into.size()) {
      s.warnings.push_back(std::string(key) + " is no list of " + std::to_string(into.size()) +
                           " numbers: left out");
      return;
    }
    for (size_t i = 0; i < into.size(); ++i) {
      const json& v = (*it)[i];
      std::optional<long> n =
          v.is_number() && integer ? WholeNumber(v.get<double>(), 0, 255) : std::nullopt;
      if (!v.is_number() || (integer && !n)) {
        s.warnings.push_back(std::string(key) + " " + v.dump() + " does not fit: left out");
        continue;
      }
      if (integer) {
        into[i] = static_cast<std::remove_reference_t<decltype(into[i])>>(*n);
      } else {
        // Goes through the diameter field of a scratch record, so that these numbers become floats
        // by the same SetFieldValue as those of the slots.
        ToolRecord scratch;
        SetFieldValue(scratch, *FieldNamed("diameter"), 0, v.get<double>());
        into[i] = static_cast<std::remove_reference_t<decltype(into[i])>>(scratch.diameter);
      }
    }
  };
  tableArray("batchArborD", s.batchArborD, false);
  tableArray("batchArborH", s.batchArborH, false);
  tableArray("batchArborFlag", s.batchArborFlag, true);

  // Checked before the first tool is built.
  if (j["slots"].size() > kMaxSourceTools) {
    s.error = TooManyToolsText();
    return s;
  }
  // Collected as a set, so a key that occurs in a thousand slots gives one warning.
  std::set<std::string, std::less<>> unknown;
  for (const json& slot : j["slots"]) {
    SourceTool t;
    t.record = NewToolRecord();
    if (!slot.is_object()) {
      t.skipped = "a slot that is no object";
      t.record.kind = kKindEmpty;
      s.tools.push_back(std::move(t));
      continue;
    }
    if (auto n = slot.find("name"); n != slot.end() && n->is_string())
      t.sourceName = n->get<std::string>();
    // A magazine that does not fit skips the tool. Without a magazine the slot number plus 1 is
    // used, and its upper limit is one lower so that the sum still fits an int. If neither gives a
    // number, PlanImport looks for an empty slot.
    if (auto m = slot.find("magazine"); m != slot.end()) {
      auto n =
          m->is_number() ? WholeNumber(m->get<double>(), -2147483647L, 2147483647L) : std::nullopt;
      if (n) {
        t.number = static_cast<int>(*n);
      } else {
        t.skipped = "magazine " + m->dump() + " is no whole number";
      }
    } else if (auto sl = slot.find("slot"); sl != slot.end() && sl->is_number()) {
      if (auto n = WholeNumber(sl->get<double>(), -1, 2147483646L))
        t.number = static_cast<int>(*n + 1);
    }
    std::vector<std::string> carried;
    for (const auto& [key, value] : slot.items()) {
      if (key == "slot" || key == "magazine") continue;
      const Field* f = FieldNamed(key);
      if (f == nullptr) {
        unknown.insert(key);
        continue;
      }
      // Noted before the value is read. After a failure the loop runs on without reading values,
      // so that unknown keys are still found.
      carried.push_back(key);
      if (t.skipped) continue;
      if (auto why = TakeField(value, *f, t.record)) t.skipped = *why;
    }
    // Negative kinds are empty slots and those from kKindCount up are unknown. The kind is set to
    // empty after this, as the message still needs the one that was read.
    if (!t.skipped && (t.record.kind < 0 || t.record.kind >= kKindCount))
      t.skipped = "not importable: kind " + std::to_string(t.record.kind);
    if (t.skipped) t.record.kind = kKindEmpty;
    t.carried = std::move(carried);
    s.tools.push_back(std::move(t));
  }
  for (const auto& key : unknown) s.warnings.push_back("unknown slot key \"" + key + "\" left out");
  return s;
}

}  // namespace pelkano::exchange
