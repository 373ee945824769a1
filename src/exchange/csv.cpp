// CSV (RFC 4180, UTF-8): a header of the dump's field names, arrays as name[i], one row per used
// slot and one of magazine 0 for the table's batch arbor and start magazine. Every value is
// written as the shortest text that reads back as the same float, so the way back is lossless.
#include <bit>
#include <charconv>
#include <cmath>
#include <map>
#include <set>

#include "app/list_rows.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "exchange/exchange.h"
#include "exchange/fields.h"
#include "exchange/table_formats.h"

namespace pelkano::exchange {

namespace {

constexpr const char* kMagazine = "magazine";
constexpr const char* kIniMagazine = "iniMagazine";

// A column: a record field value, the magazine or the start magazine.
struct Column {
  // Unknown is the default, so a header name that ReadCsv can't find needs no further marking. The
  // field pointer is set for Value columns only and must not be read for the others.
  enum Kind { Magazine, IniMagazine, Value, Unknown } kind = Unknown;
  const Field* field = nullptr;
  size_t index = 0;
  std::string name;
};

// The order here is the file's column order. ExportCsv writes tool rows by walking RecordFields
// itself, not this list, so a column added or moved here must be changed there as well. A field
// count of 0 means a single value and still takes one column.
std::vector<Column> WrittenColumns() {
  std::vector<Column> cols;
  cols.push_back({Column::Magazine, nullptr, 0, kMagazine});
  for (const Field& f : RecordFields()) {
    const size_t n = f.count == 0 ? 1 : f.count;
    for (size_t i = 0; i < n; ++i) cols.push_back({Column::Value, &f, i, FieldKey(f, i)});
  }
  cols.push_back({Column::IniMagazine, nullptr, 0, kIniMagazine});
  return cols;
}

const std::vector<Column>& Columns() {
  static const std::vector<Column> cols = WrittenColumns();
  return cols;
}

// Quotes only where a separator, quote or line break demands it, and doubles inner quotes: 6"
// mill, long becomes "6"" mill, long".
void PutCell(std::string& out, std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += text;
    return;
  }
  out += '"';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void PutNumber(std::string& out, double v) {
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, static_cast<long>(v));
  out.append(buf, res.ptr);
}

// The texts of the floats written last, by their bits: a magazine holds the same few hundred
// values over and over (diameters, stages, feed rates), each formatted once.
class FloatTexts {
 public:
  FloatTexts() : slots_(kSize) {}
  char* Put(char* p, float v) {
    const uint32_t bits = std::bit_cast<uint32_t>(v);
    // The hash picks one slot and a newer value simply replaces the one there, so a collision
    // costs a second formatting but never gives a wrong text, as the full bits are compared. The
    // length test is needed because 0.0 has all bits zero and would otherwise match a slot never
    // filled. Comparing bits also keeps -0.0 apart from 0.0.
    Slot& s = slots_[(bits * 2654435761u) >> (32 - kBits)];
    if (s.length == 0 || s.bits != bits) {
      s.bits = bits;
      s.length = static_cast<uint8_t>(PutFloatText(s.text, v) - s.text);
    }
    return std::copy(s.text, s.text + s.length, p);
  }

 private:
  static constexpr int kBits = 12;
  static constexpr size_t kSize = size_t(1) << kBits;
  struct Slot {
    uint32_t bits = 0;
    uint8_t length = 0;
    char text[40];
  };
  std::vector<Slot> slots_;
};

// The batch arbor's columns of the record fields, for the row of magazine 0.
bool IsArborColumn(const Column& c) {
  // Must come first, since field is null for the other kinds.
  if (c.kind != Column::Value) return false;
  const std::string_view n = c.field->name;
  return n == "arborKind" || n == "arborD" || n == "arborH" || n == "arborFlag";
}

// RFC 4180 records, a quoted cell may hold line breaks; LF alone ends a record as well.
class Records {
 public:
  explicit Records(std::string_view bytes) : s_(bytes) {}
  // False at the end; error set for a record too long or a quote left open.
  bool Next(std::vector<std::string>& cells, std::optional<std::string>& error) {
    cells.clear();
    // A file that ends with a line break has nothing left here, so no empty record follows the
    // last one.
    if (pos_ >= s_.size()) return false;
    ++record_;
    const size_t start = pos_;
    std::string cell;
    bool quoted = false;
    bool wasQuoted = false;
    while (true) {
      // The limit counts raw bytes, quotes and line breaks included, and is tested at every byte.
      // A quote left open early in a big file therefore stops at the limit and doesn't gather the
      // rest into one cell.
      if (pos_ - start > kMaxLineBytes) {
        error = "row " + std::to_string(record_) + " longer than " +
                std::to_string(kMaxLineBytes >> 20) + " MB";
        return false;
      }
      if (pos_ >= s_.size()) {
        if (quoted) {
          error = "row " + std::to_string(record_) + ": a quote is not closed";
          return false;
        }
        // The last record needs no line break at its end.
        cells.push_back(std::move(cell));
        return true;
      }
      const char c = s_[pos_++];
      if (quoted) {
        if (c == '"') {
          // Inside quotes a doubled quote is one character of the text; a single one ends the
          // quoted part.
          if (pos_ < s_.size() && s_[pos_] == '"') {
            cell += '"';
            ++pos_;
          } else {
            quoted = false;
          }
        } else {
          cell += c;
        }
      } else if (c == '"' && cell.empty() && !wasQuoted) {
        // A quote opens a quoted cell only at its very start; in 6" mill it is ordinary text.
        quoted = wasQuoted = true;
      } else if (c == ',') {
        cells.push_back(std::move(cell));
        cell.clear();
        wasQuoted = false;
      } else if (c == '\n' || (c == '\r' && pos_ < s_.size() && s_[pos_] == '\n')) {
        // A carriage return without a line feed after it is kept as text of the cell.
        if (c == '\r') ++pos_;
        cells.push_back(std::move(cell));
        return true;
      } else {
        cell += c;
      }
    }
  }
  long record() const { return record_; }

 private:
  std::string_view s_;
  size_t pos_ = 0;
  long record_ = 0;
};

}  // namespace

// Slots count from 0 and magazines from 1, which leaves magazine 0 free for the table's own row.
// That row comes first and is written apart, because most of its cells stay empty.
Exported ExportCsv(const ToolTable& t, std::span<const int> slots) {
  Exported out;
  std::string s;
  const auto& cols = Columns();
  for (size_t c = 0; c < cols.size(); ++c) {
    if (c > 0) s += ',';
    PutCell(s, cols[c].name);
  }
  s += "\r\n";
  const BatchArbor arbor = BatchArborOf(t);
  // With a default arbor and start magazine the row is left out, and ReadCsv then never sets
  // hasTableValues.
  if (!(arbor == BatchArbor{}) || t.iniMagazine != 0) {
    // A scratch record lets ValueText format the arbor like any tool's. Its other fields are not
    // written, as ReadCsv warns about them in this row.
    ToolRecord r;
    r.arborKind = arbor.kind;
    r.arborD = arbor.d;
    r.arborH = arbor.h;
    r.arborFlag = arbor.flag;
    for (size_t c = 0; c < cols.size(); ++c) {
      if (c > 0) s += ',';
      if (cols[c].kind == Column::Magazine) {
        s += '0';
      } else if (cols[c].kind == Column::IniMagazine) {
        PutNumber(s, t.iniMagazine);
      } else if (IsArborColumn(cols[c])) {
        s += ValueText(r, *cols[c].field, cols[c].index);
      }
    }
    s += "\r\n";
  }
  // A row is written into room made for its longest form, then appended as it came out.
  s.reserve(s.size() + slots.size() * 1600);
  constexpr size_t kCellRoom = 34;
  // The loop below writes through a bare pointer with no check for space, so this bound has to
  // hold for a whole row. The name is added per tool at twice its length plus two, the most
  // PutCell can make of it. A new field type with longer text needs a larger kCellRoom.
  const size_t room = Columns().size() * kCellRoom;
  std::string row;
  FloatTexts texts;
  for (int slot : slots) {
    // Indices outside the table and empty slots are passed over silently.
    if (!t.IsSlot(slot) || t.records[size_t(slot)].kind < 0) continue;
    const ToolRecord& r = t.records[size_t(slot)];
    // The field accessors are called with a non-const record; this loop only reads through the
    // pointers they return.
    auto& m = const_cast<ToolRecord&>(r);
    // The buffer only grows, and the bytes of earlier rows left in it don't matter because just
    // the part up to p is appended.
    if (row.size() < room + r.name.size() * 2 + 2) row.resize(room + r.name.size() * 2 + 2);
    char* p = row.data();
    p = std::to_chars(p, p + 8, slot + 1).ptr;
    for (const Field& f : RecordFields()) {
      const size_t n = f.count == 0 ? 1 : f.count;
      switch (f.type) {
        case FieldType::Float: {
          const float* v = f.floats(m);
          for (size_t i = 0; i < n; ++i) {
            *p++ = ',';
            p = texts.Put(p, v[i]);
          }
          break;
        }
        case FieldType::Int16: {
          const int16_t* v = f.int16s(m);
          for (size_t i = 0; i < n; ++i) {
            *p++ = ',';
            p = std::to_chars(p, p + 8, v[i]).ptr;
          }
          break;
        }
        case FieldType::UInt8: {
          const uint8_t* v = f.bytes(m);
          for (size_t i = 0; i < n; ++i) {
            *p++ = ',';
            p = std::to_chars(p, p + 8, v[i]).ptr;
          }
          break;
        }
        case FieldType::Name: {
          *p++ = ',';
          std::string cell;
          PutCell(cell, r.name);
          p = std::copy(cell.begin(), cell.end(), p);
          break;
        }
      }
    }
    *p++ = ',';  // the start magazine: row 0 only
    *p++ = '\r';
    *p++ = '\n';
    s.append(row.data(), size_t(p - row.data()));
  }
  out.files.push_back({"", std::move(s)});
  return out;
}

// Reads the header into a list of columns, then each row cell by cell against it. A bad value
// spoils only its own tool, which stays in the list with the reason in skipped, while an error in
// the file's structure or too many tools discards all of them.
SourceTools ReadCsv(std::string_view bytes) {
  SourceTools s;
  s.ownFormat = true;
  if (bytes.size() > kMaxSourceBytes) {
    s.error = "larger than " + std::to_string(kMaxSourceBytes >> 20) + " MB";
    return s;
  }
  // A byte order mark would otherwise become part of the first column's name and make it unknown.
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  if (!IsValidUtf8(bytes)) {
    s.error = "not UTF-8 (save the CSV file as UTF-8)";
    return s;
  }
  Records records(bytes);
  std::vector<std::string> cells;
  std::optional<std::string> error;
  if (!records.Next(cells, error)) {
    s.error = error ? *error : "empty: no header row";
    return s;
  }
  // The header: every name read as the writer writes it.
  std::map<std::string, Column, std::less<>> known;
  for (const Column& c : Columns()) known[c.name] = c;
  std::vector<Column> header;
  std::set<std::string> seen;
  bool anyKnown = false;
  for (const std::string& name : cells) {
    // Header names are trimmed before the lookup but must match in case.
    const std::string key(TrimBlanks(name));
    Column c;
    if (auto it = known.find(key); it != known.end()) c = it->second;
    c.name = key;
    if (c.kind != Column::Unknown && !seen.insert(key).second) {
      s.warnings.push_back("column \"" + key + "\" given twice: the first taken");
      c.kind = Column::Unknown;
      c.name.clear();  // said once already
    } else if (c.kind == Column::Unknown) {
      s.warnings.push_back("unknown column \"" + key + "\" left out");
    } else {
      anyKnown = true;
    }
    // Unknown and repeated columns are kept too, so that header[c] stays beside cells[c].
    header.push_back(c);
  }
  // One known column is enough, and magazine counts as one.
  if (!anyKnown) {
    s.error = "not a Pelkano CSV: the header names no field of a tool";
    return s;
  }

  bool wideRowSaid = false;
  while (records.Next(cells, error)) {
    const long row = records.record();
    // A line holding only an empty quoted cell looks the same here and is passed over as well.
    if (cells.size() == 1 && cells[0].empty()) continue;  // a blank line
    if (cells.size() > header.size() && !wideRowSaid) {
      s.warnings.push_back("row " + std::to_string(row) +
                           " has more cells than the header: those left out");
      wideRowSaid = true;
    }
    const std::string rowText = "row " + std::to_string(row) + ": ";
    // The magazine first: it tells a tool from the table's row.
    std::optional<long> magazine;
    std::optional<std::string> skipped;
    // Cells missing at the end of a short row are never reached and so act like empty ones.
    for (size_t c = 0; c < header.size() && c < cells.size(); ++c) {
      if (header[c].kind != Column::Magazine) continue;
      const std::string_view text = TrimBlanks(cells[c]);
      // An empty magazine is no error: the tool is read without a number.
      if (text.empty()) break;
      auto v = ToNumber(text);
      // The range keeps the later cast to int from overflowing.
      magazine = v ? WholeNumber(*v, -2147483647L, 2147483647L) : std::nullopt;
      if (!magazine)
        skipped = rowText + "magazine \"" + std::string(text) + "\" is no whole number";
    }
    if (magazine && *magazine == 0) {
      s.hasTableValues = true;
      // Collects the arbor through the same field setter as a tool; only its four arbor fields are
      // copied out.
      ToolRecord arbor;
      for (size_t c = 0; c < header.size() && c < cells.size(); ++c) {
        const Column& col = header[c];
        const std::string_view text = TrimBlanks(cells[c]);
        if (text.empty() || col.kind == Column::Magazine) continue;
        auto v = ToNumber(text);
        if (col.kind == Column::IniMagazine) {
          auto n = v ? WholeNumber(*v, -32768, 32767) : std::nullopt;
          if (n) {
            s.iniMagazine = static_cast<int16_t>(*n);
          } else {
            s.warnings.push_back(rowText + "iniMagazine \"" + std::string(text) + "\" left out");
          }
        } else if (IsArborColumn(col)) {
          if (!v || !SetFieldValue(arbor, *col.field, col.index, *v))
            s.warnings.push_back(rowText + col.name + " \"" + std::string(text) + "\" left out");
        } else if (col.kind == Column::Value) {
          s.warnings.push_back(rowText + "magazine 0 holds the batch arbor only: " + col.name +
                               " left out");
        }
      }
      s.batchArborKind = arbor.arborKind;
      s.batchArborD = arbor.arborD;
      s.batchArborH = arbor.arborH;
      s.batchArborFlag = arbor.arborFlag;
      continue;
    }

    SourceTool t;
    t.record = NewToolRecord();
    // The list is created even if it stays empty, so a row that gives no values differs from a
    // tool without such a list.
    t.carried.emplace();
    if (magazine) t.number = static_cast<int>(*magazine);
    // A row with a bad magazine is still walked, so its name and its unknown values are collected;
    // only the conversion of its values is left out.
    t.skipped = skipped;
    for (size_t c = 0; c < header.size() && c < cells.size(); ++c) {
      const Column& col = header[c];
      const std::string& cell = cells[c];
      // An empty cell gives nothing: a new tool's value, or the slot's own in an update.
      if (col.kind == Column::Value && col.field->type == FieldType::Name) {
        // The name is taken untrimmed, so blanks at its ends survive the way out and back.
        t.record.name = cell;
        t.sourceName = cell;
        if (!cell.empty()) t.carried->push_back(col.name);
        continue;
      }
      const std::string_view text = TrimBlanks(cell);
      if (text.empty()) continue;
      if (col.kind == Column::Value) t.carried->push_back(col.name);
      if (col.kind == Column::Unknown) {
        // A repeated column has had its name cleared, so its values are not listed here.
        if (!col.name.empty()) t.notCarried.push_back(col.name + " " + std::string(text));
        continue;
      }
      if (col.kind != Column::Value || t.skipped) continue;
      auto v = ToNumber(text);
      if (!v) {
        t.skipped = rowText + col.name + " \"" + std::string(text) + "\" is no number";
      } else if (col.field->type == FieldType::Float) {
        const std::string key = col.name;
        col.field->floats(t.record)[col.index] = StoreValue(*v, Units::Millimetre, key.c_str(), t);
      } else if (!SetFieldValue(t.record, *col.field, col.index, *v)) {
        t.skipped = rowText + col.name + " " + std::string(text) + " does not fit the field";
      }
    }
    if (t.sourceName.empty() && t.number) t.sourceName = "magazine " + std::to_string(*t.number);
    // The kind can stand in any column, so it is checked only after the whole row, and an earlier
    // reason is not overwritten.
    if (!t.skipped && (t.record.kind < 0 || t.record.kind >= kKindCount))
      t.skipped = rowText + "not importable: kind " + std::to_string(t.record.kind);
    // A skipped tool is still added, but with the empty kind, so its partly filled record doesn't
    // pass for a usable one.
    if (t.skipped) t.record.kind = kKindEmpty;
    s.tools.push_back(std::move(t));
    // Tested after the push: exactly kMaxSourceTools tools are accepted and one more fails the
    // read.
    if (s.tools.size() > kMaxSourceTools) {
      error = TooManyToolsText();
      break;
    }
  }
  // Set by the limit above or by Next, which returns false for a broken record just as at the end
  // of the file. Without this test a file cut off inside a quote would look complete.
  if (error) {
    s.tools.clear();
    s.error = *error;
  }
  return s;
}

}  // namespace pelkano::exchange
