/*
 * Turns the lines of a text definition file into numbered entries per section and answers lookups
 * by section and key. Load fills one sparse map per section; numbered sub-texts from every section
 * go into one shared map, and each entry keeps a list of pairs leading to its own. GetMsg parses
 * its key much as Load parses a line's, then follows that list when a sub-number is asked for.
 * Every Load starts from cleared maps, so pointers obtained from Entry or SubText do not outlive
 * the next one.
 */
#include "texts/messages.h"

#include <sys/stat.h>

#include <cmath>
#include <limits>
#include <optional>

#include "common/numbers.h"
#include "common/strings.h"

namespace pelkano {

namespace {

// A key's number part as an entry index; nullopt when it is not numeric or no valid index.
std::optional<long> IndexOf(std::string_view text) {
  auto v = ToNumber(text);
  if (!v) return std::nullopt;
  // A fraction is rounded, not refused: 2.6 names entry 3.
  double r = std::nearbyint(*v);
  // The upper bound keeps the cast valid where long has only 32 bits.
  if (r < 0 || r > static_cast<double>(std::numeric_limits<int32_t>::max())) return std::nullopt;
  return static_cast<long>(r);
}

// Counts positions from 1, so position 4 of MSG12 gives 12; a position past the end gives an empty
// view instead of an exception from substr.
std::string_view RestFrom(std::string_view s, size_t oneBasedPos) {
  return oneBasedPos - 1 < s.size() ? s.substr(oneBasedPos - 1) : std::string_view();
}

}  // namespace

// 7 is never returned, because that number stands for the shared sub-texts, which have no section
// of their own.
int MessageTables::TableOf(std::string_view sectionName) {
  std::string s = ToUpperAscii(TrimSpaces(sectionName));
  if (s == "FRMLIST") return 1;
  if (s == "FRMFSET") return 2;
  if (s == "FRMEDITOR") return 3;
  if (s == "FRMINFO") return 4;
  if (s == "MSG") return 5;
  if (s == "STRING") return 6;
  if (s == "FRMLIMIT") return 8;
  if (s == "FRMIMPORT") return 9;
  if (s == "FRMCOMPARE") return 10;
  if (s == "SHEET") return 11;
  return 0;
}

// The order matters: the comment goes first so that the closing quote becomes the last character,
// and spaces are trimmed before the quotes so that those inside them survive. A "##" within quotes
// still cuts the value.
std::string CleanMsgValue(std::string_view value) {
  if (size_t c = value.find("##"); c != std::string_view::npos) value = value.substr(0, c);
  value = TrimSpaces(value);
  if (!value.empty() && value.front() == '"') value.remove_prefix(1);
  if (!value.empty() && value.back() == '"') value.remove_suffix(1);
  return std::string(value);
}

void MessageTables::Load(const DecodedText& text) {
  for (auto& t : tables_) t.clear();
  subTexts_.clear();
  long running = 0;
  int current = 0;
  size_t count = std::min(text.lines.size(), kMsgMaxLines);
  for (size_t li = 0; li < count; ++li) {
    std::string_view line = text.lines[li];
    std::string upper = ToUpperAscii(TrimSpaces(line));
    if (!upper.empty() && upper.front() == '[' && upper.back() == ']') {
      // An unknown section sets 0, so its entries are skipped rather than added to the section
      // before it.
      current = TableOf(upper.substr(1, upper.size() - 2));
    }
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    std::string key = ToUpperAscii(TrimSpaces(line.substr(0, eq)));
    bool hasText = key.find("TEXT") != std::string::npos;
    if (!hasText && key.find("MSG") == std::string::npos && key.find("STR") == std::string::npos)
      continue;
    if (current == 0) continue;
    std::string value = CleanMsgValue(line.substr(eq + 1));
    // The number starts at a fixed position, after four letters for TEXT and three for MSG or STR:
    // TEXT12-3 leaves 12-3, read below as entry 12, sub-text 3.
    std::string_view number = RestFrom(key, hasText ? 5 : 4);
    auto& table = tables_[static_cast<size_t>(current)];
    size_t dash = number.find('-');
    if (dash == std::string_view::npos) {
      // A repeated number replaces the text but keeps the sub-texts gathered so far.
      if (auto n = IndexOf(number)) table[*n].text = value;
      continue;
    }
    auto n = IndexOf(number.substr(0, dash));
    auto m = IndexOf(number.substr(dash + 1));
    if (!n || !m) continue;
    // Sub-number 1 is the entry's main text, so MSG5-1 and MSG5 set the same string.
    if (*m == 1) {
      table[*n].text = value;
    } else {
      // The running index is unique across all sections. If TEXT12-3 is the first sub-text of the
      // file, entry 12 gets "3:0," and the text is stored under 0. A repeated sub-number adds a
      // second pair, which GetMsg never reaches.
      table[*n].subList += std::to_string(*m) + ":" + std::to_string(running) + ",";
      subTexts_[running] = value;
      ++running;
    }
  }
}

const MsgEntry* MessageTables::Entry(int table, long number) const {
  if (table < 1 || table > kLastTable) return nullptr;
  const auto& t = tables_[static_cast<size_t>(table)];
  auto it = t.find(number);
  return it == t.end() ? nullptr : &it->second;
}

const std::string* MessageTables::SubText(long k) const {
  auto it = subTexts_.find(k);
  return it == subTexts_.end() ? nullptr : &it->second;
}

// An entry whose text is empty still counts as content.
bool MessageTables::empty() const {
  for (const auto& t : tables_) {
    if (!t.empty()) return false;
  }
  return subTexts_.empty();
}

long MessageTables::LargestNumber(int table) const {
  // Map keys are ordered, so the last one is the largest; 0 can mean either no entries or a
  // largest number of 0.
  if (table == 7) return subTexts_.empty() ? 0 : subTexts_.rbegin()->first;
  if (table < 1 || table > kLastTable) return 0;
  const auto& t = tables_[static_cast<size_t>(table)];
  return t.empty() ? 0 : t.rbegin()->first;
}

std::string MessageTables::GetMsg(std::string_view section, std::string_view key) const {
  std::string sec = ToUpperAscii(TrimSpaces(section));
  std::string k = ToUpperAscii(TrimSpaces(key));
  std::string base = k, sub;
  if (size_t dash = k.find('-'); dash != std::string::npos) {
    base = std::string(TrimSpaces(std::string_view(k).substr(0, dash)));
    sub = std::string(TrimSpaces(std::string_view(k).substr(dash + 1)));
  }
  int table = TableOf(sec);
  if (table == 0) return {};
  std::string_view head = std::string_view(base).substr(0, 3);
  std::string_view rest;
  bool ignoreSub = false;
  if (head == "TEX") {
    // Three letters pick the branch, but TEXT needs its fourth as well, since the number is read
    // from the fifth character.
    if (!StartsWith(base, "TEXT")) return {};
    rest = RestFrom(base, 5);
  } else if (head == "MSG") {
    rest = RestFrom(base, 4);
  } else if (head == "STR") {
    rest = RestFrom(base, 4);
    // A STR key drops its sub-number: Str5-2 returns the main text of entry 5.
    ignoreSub = true;
  } else {
    return {};
  }
  auto n = IndexOf(rest);
  if (!n) return {};
  const MsgEntry* e = Entry(table, *n);
  if (!e) return {};
  auto subNumber = IndexOf(sub);
  // A sub-number that cannot be read falls back to the main text, while a valid one that is not in
  // the list ends in an empty string.
  if (ignoreSub || !subNumber || *subNumber == 1) return e->text;
  // Pairs "m:k," in file order; the first with a matching m wins.
  std::string_view list = e->subList;
  while (!list.empty()) {
    size_t comma = list.find(',');
    std::string_view pair = list.substr(0, comma);
    list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    size_t colon = pair.find(':');
    if (colon == std::string_view::npos) continue;
    auto m = IndexOf(pair.substr(0, colon));
    if (!m || *m != *subNumber) continue;
    auto idx = IndexOf(pair.substr(colon + 1));
    const std::string* s = idx ? SubText(*idx) : nullptr;
    return s ? *s : std::string();
  }
  return {};
}

int16_t LoadMsgFile(const std::string& path, MessageTables& tables, const std::string& codePage) {
  TextReadResult r = ReadTextFile(path, codePage, kMsgMaxLines);
  if (r.status == ReadStatus::NotFound) {
    // A folder or another entry by that name is there but no file to read.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? 2 : 1;
  }
  // Returning before Load leaves the caller's present texts in place when reading fails.
  if (r.status != ReadStatus::Ok) return 2;
  tables.Load(r.text);
  return 0;
}

MessageTables ShippedEnglishTables() {
  MessageTables tables;
  tables.Load(DecodeLines(ShippedEnglishTexts(), kDefaultCodePage, kMsgMaxLines));
  return tables;
}

KindTexts LoadStringTables(const MessageTables& tables) {
  KindTexts k;
  // Index is kind + 1, so kind -1 takes Str0 and kind 9, at index 10, takes Str15; Str10 to Str13
  // are used by the arbor texts below.
  static constexpr const char* kKinds[11] = {"Str0", "Str1", "Str2", "Str3", "Str4", "Str5",
                                             "Str6", "Str7", "Str8", "Str9", "Str15"};
  for (size_t i = 0; i < 11; ++i) k.kindKeyword[i] = tables.GetMsg("String", kKinds[i]);
  for (size_t i = 0; i < 4; ++i)
    k.arborKindText[i] = tables.GetMsg("String", "Str" + std::to_string(10 + i));
  k.stageTypeText[0] = tables.GetMsg("String", "Str20");
  k.stageTypeText[1] = tables.GetMsg("String", "Str21");
  return k;
}

}  // namespace pelkano
