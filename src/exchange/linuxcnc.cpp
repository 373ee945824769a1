// LinuxCNC tool tables: one line per tool of words (T, P, D, Z, ...) and a comment after ';'.
// The table carries no unit: it is in the machine's, which the caller says.
#include <charconv>

#include "app/list_rows.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "common/text_file.h"
#include "exchange/exchange.h"
#include "exchange/fields.h"
#include "exchange/table_formats.h"
#include "toolfile/layout.h"

namespace pelkano::exchange {

namespace {

// The words of a line besides T, P, D and Z: offsets, angles, the orientation.
constexpr std::string_view kOtherLetters = "XYABCUVWIJQR";

// The position in kKindCodes is the kind number itself, so the order of that list must match the
// kind constants that ToolOfLine compares with. Case is ignored; a word that is no code gives
// nullopt and stays part of the name.
std::optional<int> KindOfCode(std::string_view word) {
  for (size_t k = 0; k < toolfile::kKindCodes.size(); ++k) {
    if (EqualsNoCase(word, toolfile::kKindCodes[k])) return static_cast<int>(k);
  }
  return std::nullopt;
}

// The fewest decimals that give the float back when the line is read in the same unit; never an
// exponent, which not every reader of these tables takes.
std::string UnitText(float mm, Units units) {
  const bool inch = units == Units::Inch;
  const double v = inch ? static_cast<double>(mm) / 25.4 : static_cast<double>(mm);
  char buf[400];
  // Tries 0, 1, 2, ... decimals until the text, read back and turned into mm, is the same float
  // again. 6.35 mm in inches: "0" and "0.2" fail, "0.25" gives 0.25 * 25.4 = 6.35 and is taken.
  // The limit of 60 ends the loop for a NaN, which equals nothing; even the largest float, with 39
  // digits before the point, then fits the buffer.
  for (int decimals = 0;; ++decimals) {
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    if (res.ec != std::errc()) return FormatDouble(v);
    double back = 0;
    std::from_chars(buf, res.ptr, back);
    if (static_cast<float>(inch ? back * 25.4 : back) == mm || decimals >= 60) {
      // "6.000" is "6": trailing zeros say nothing.
      std::string text(buf, res.ptr);
      // Without a point the zeros count: "100" must not become "1".
      if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
      }
      return text;
    }
  }
}

// One tool from the words and comment of a line; nullopt for a line without words.
std::optional<SourceTool> ToolOfLine(std::string_view line, long lineNumber, Units units) {
  std::string_view words = line;
  std::string_view comment;
  if (size_t semi = line.find(';'); semi != std::string_view::npos) {
    words = line.substr(0, semi);
    comment = TrimBlanks(line.substr(semi + 1));
  }
  words = TrimBlanks(words);
  // Blank lines and lines with a comment alone are no tools, so they are not reported as skipped
  // either.
  if (words.empty()) return std::nullopt;

  SourceTool t;
  t.record = NewToolRecord();
  // The table has no word for the kind. This is the default until the comment names another one.
  t.record.kind = kKindFla;
  t.record.radius = 0;
  const std::string at = "line " + std::to_string(lineNumber) + ": ";
  std::optional<long> number, pocket;
  std::optional<double> diameter, length;
  std::string diameterText;
  size_t i = 0;
  while (i < words.size()) {
    while (i < words.size() && (words[i] == ' ' || words[i] == '\t')) ++i;
    size_t end = i;
    while (end < words.size() && words[end] != ' ' && words[end] != '\t') ++end;
    if (end == i) break;
    const std::string_view word = words.substr(i, end - i);
    i = end;
    // Clearing bit 0x20 makes an ASCII letter upper case: 't' (0x74) becomes 'T' (0x54), so "t5"
    // reads like "T5".
    const char letter = static_cast<char>(word[0] & ~0x20);
    const std::string_view text = word.substr(1);
    auto value = IsNumeric(text) && text.find_first_of(" \t") == std::string_view::npos
                     ? ToNumber(text)
                     : std::nullopt;
    if (!value) {
      // The first problem of a line is the one kept as the reason. Reading goes on after it, so
      // that number, name and notes are still filled in for the report.
      if (!t.skipped) t.skipped = at + "the word \"" + std::string(word) + "\" is unreadable";
      continue;
    }
    switch (letter) {
      case 'T':
      case 'P': {
        // The upper limit is the largest 32-bit int, which lets the casts to int below keep the
        // value.
        auto n = WholeNumber(*value, 0, 2147483647L);
        if (!n) {
          if (!t.skipped) t.skipped = at + std::string(word) + " is no tool or pocket number";
        } else {
          (letter == 'T' ? number : pocket) = *n;
        }
        break;
      }
      case 'D':
        diameter = *value;
        // Kept as written, since the name check below compares text: "6.0" and "6" are the same
        // diameter but not the same name.
        diameterText = std::string(text);
        break;
      case 'Z': length = *value; break;
      default:
        if (kOtherLetters.find(letter) == std::string_view::npos) {
          if (!t.skipped) t.skipped = at + "the word \"" + std::string(word) + "\" is unreadable";
        } else {
          // A known word without a field in the record does not spoil the line; it is listed for
          // the user as not carried.
          t.notCarried.push_back(std::string(1, letter) + " " + std::string(text));
        }
    }
  }
  // P wins over T: "T5 P3" goes to magazine 3. T counts when there is no P, and a line with
  // neither is skipped.
  if (pocket) {
    t.number = static_cast<int>(*pocket);
  } else if (number) {
    t.number = static_cast<int>(*number);
  } else if (!t.skipped) {
    t.skipped = at + "neither T nor P";
  }

  // The comment names the tool; a kind code in front of it says the kind.
  std::string_view name = comment;
  const size_t space = comment.find_first_of(" \t");
  // The first word is taken as a kind if it is a code, and the rest is the name. If it is no code,
  // the whole comment is the name and the kind stays at its default.
  if (auto kind = KindOfCode(comment.substr(0, space))) {
    t.record.kind = static_cast<int16_t>(*kind);
    name = space == std::string_view::npos ? std::string_view() : TrimBlanks(comment.substr(space));
    // What export writes for a tool without a name.
    if (!diameterText.empty() && name == "D" + diameterText) name = {};
  }
  t.record.name = std::string(name);
  // What the reports call the tool: the whole comment, kind code included, or else "T" with the
  // tool number, the pocket number or 0.
  t.sourceName = !comment.empty() ? std::string(comment)
                                  : "T" + std::to_string(number.value_or(pocket.value_or(0)));
  if (diameter) t.record.diameter = StoreValue(*diameter, units, "D", t);
  if (t.record.kind == kKindBal) t.record.radius = t.record.diameter / 2;
  // D6 gives radius 3 and diameter 0. LineOf doubles the radius again, so the tap goes out as D6.
  if (t.record.kind == kKindTap) {
    // A tap is given by its radius alone.
    t.record.radius = t.record.diameter / 2;
    t.record.diameter = 0;
  }
  if (length) {
    // A projection length has to be positive. Zero or a negative Z leaves the length form unset
    // and becomes a note.
    if (*length > 0) {
      t.record.projLength = StoreValue(*length, units, "Z", t);
      t.record.lengthKind = CodeOf(LengthForm::Projection);
    } else {
      t.notCarried.push_back("Z " + FormatDouble(*length) + " (no projection length)");
    }
  }
  // The fields this line gives. When the slot already holds a tool of the same kind, PlanImport
  // copies these and leaves the others as they are, so an empty name or a missing Z must not be
  // listed: it would wipe the slot's value.
  std::vector<std::string> carried = {"kind", "diameter"};
  if (!t.record.name.empty()) carried.emplace_back("name");
  if (t.record.kind == kKindBal || t.record.kind == kKindTap) carried.emplace_back("radius");
  if (t.record.lengthKind != CodeOf(LengthForm::None)) carried.emplace_back("projLength");
  t.carried = std::move(carried);
  // Has to come after the steps above, which still ask for the kind that was read.
  if (t.skipped) t.record.kind = kKindEmpty;
  return t;
}

// The inverse of ToolOfLine. T and P both get the magazine number, so it does not matter which one
// a reader goes by. A tool without a name gets "D" and its diameter in the comment, which
// ToolOfLine recognises and turns back into an empty name.
std::string LineOf(const ToolRecord& r, int magazine, const ExportOptions& o) {
  const std::string m = std::to_string(magazine);
  const std::string d = UnitText(r.kind == kKindTap ? 2 * r.radius : r.diameter, o.units);
  std::string line = "T" + m + " P" + m + " D" + d;
  if (o.withZ && r.lengthKind != CodeOf(LengthForm::None))
    line += " Z" + UnitText(r.projLength, o.units);
  line += " ;" + KindText(r.kind) + " " + (r.name.empty() ? "D" + d : r.name);
  return line;
}

}  // namespace

// Problems come on two levels: error refuses the whole file and leaves tools empty, while skipped
// on a tool concerns its line alone.
SourceTools ReadLinuxCnc(std::string_view bytes, Units units) {
  SourceTools s;
  if (bytes.size() > kMaxSourceBytes) {
    s.error = "larger than " + std::to_string(kMaxSourceBytes >> 20) + " MB";
    return s;
  }
  // A UTF-8 byte order mark would otherwise become part of the first word and make that line
  // unreadable.
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  RawLines lines(bytes);
  std::string_view line;
  long n = 0;
  while (lines.Next(line)) {
    // Blank and comment lines count too, so the number in a message is the line's place in the
    // file.
    ++n;
    if (line.size() > kMaxLineBytes) {
      s.tools.clear();
      s.error = "line " + std::to_string(n) + " longer than " +
                std::to_string(kMaxLineBytes >> 20) + " MB";
      return s;
    }
    if (auto t = ToolOfLine(line, n, units)) s.tools.push_back(std::move(*t));
    // Skipped lines are in the list as well and count towards the limit.
    if (s.tools.size() > kMaxSourceTools) {
      s.tools.clear();
      s.error = TooManyToolsText();
      return s;
    }
  }
  size_t readable = 0;
  for (const SourceTool& t : s.tools) readable += t.skipped ? 0 : 1;
  // One readable line is enough to take the file as a tool table. If all tool lines fail, the
  // first one's reason becomes the error; a file without tool lines gives an empty list and no
  // error.
  if (readable == 0 && !s.tools.empty()) {
    s.error = "not a LinuxCNC tool table: " + *s.tools.front().skipped;
    s.tools.clear();
  }
  return s;
}

Exported ExportLinuxCnc(const ToolTable& t, std::span<const int> slots, const ExportOptions& o) {
  Exported out;
  std::string text;
  for (int slot : slots) {
    // Slots outside the table and empty slots are passed over without a message.
    if (!t.IsSlot(slot) || t.records[size_t(slot)].kind < 0) continue;
    const ToolRecord& r = t.records[size_t(slot)];
    const std::string line = LineOf(r, slot + 1, o);
    text += line + "\n";
    // What the way back gives is what the table keeps of the tool.
    const SourceTools back = ReadLinuxCnc(line, o.units);
    if (back.tools.size() == 1) {
      for (const std::string& field :
           ChangedFieldNames(UsedFields(r), UsedFields(back.tools[0].record)))
        out.lost.push_back(std::to_string(slot + 1) + ": " + field);
    }
  }
  out.files.push_back({"", std::move(text)});
  return out;
}

}  // namespace pelkano::exchange
