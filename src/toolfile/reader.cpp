#include "toolfile/reader.h"

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>
#include <system_error>
#include <utility>

#include "common/numbers.h"
#include "common/strings.h"
#include "toolfile/layout.h"
#include "toolfile/scan.h"
#include "toolfile/slot_text.h"

namespace pelkano {

namespace {

using namespace toolscan;
using toolfile::FloatField;

constexpr size_t kExcerptChars = 24;
constexpr long kNumberMax = 32767;

// The length of the printable UTF-8 character at s[at], or 0 for a control character (C0, DEL,
// C1) or a byte that starts no valid sequence.
size_t PrintableLength(std::string_view s, size_t at) {
  const auto c = static_cast<unsigned char>(s[at]);
  if (c < 0x20 || c == 0x7F) return 0;
  if (c < 0x80) return 1;
  const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
  if (length == 0 || c > 0xF4 || at + length > s.size()) return 0;
  uint32_t cp = c & (0x7Fu >> length);
  for (size_t i = 1; i < length; ++i) {
    const auto cc = static_cast<unsigned char>(s[at + i]);
    if ((cc & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (cc & 0x3Fu);
  }
  constexpr uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kLeast[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return cp <= 0x9F ? 0 : length;
}

// A piece of a line for a warning, quoted: at most kExcerptChars characters, cut between two of
// them. Warnings reach terminals, so each byte of anything not printable is written as \xNN; the
// text is then printable UTF-8 whatever the line held, and no NUL ends it early.
std::string Quoted(std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  size_t at = 0;
  for (size_t chars = 0; at < s.size() && chars < kExcerptChars; ++chars) {
    if (const size_t length = PrintableLength(s, at); length > 0) {
      out.append(s.substr(at, length));
      at += length;
      continue;
    }
    const auto b = static_cast<unsigned char>(s[at++]);
    out += "\\x";
    out += kHex[b >> 4];
    out += kHex[b & 0xF];
  }
  if (at < s.size()) out += "...";
  out += '"';
  return out;
}

// The run of digits at offset from: its value (saturated above kNumberMax) and its length.
struct DigitRun {
  long value = 0;
  size_t length = 0;
  bool tooLarge = false;
};

DigitRun Digits(std::string_view s, size_t from) {
  DigitRun d;
  for (size_t i = from; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    ++d.length;
    if (!d.tooLarge) {
      d.value = d.value * 10 + (s[i] - '0');
      if (d.value > kNumberMax) d.tooLarge = true;
    }
  }
  return d;
}

// The n-th character (0-based code point) of text upper-cased, or 0 when it is missing or not
// ASCII (no keyword holds such a character).
char UpperAt(std::string_view text, size_t n) {
  size_t at = OffsetOfChar(text, n);
  if (at >= text.size()) return 0;
  const auto c = static_cast<unsigned char>(text[at]);
  if (c >= 0x80) return 0;
  return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
}

// The upper-cased ASCII characters from code point first on, at most count of them.
std::string UpperChars(std::string_view text, size_t first, size_t count) {
  std::string out;
  for (size_t i = 0; i < count; ++i) {
    char c = UpperAt(text, first + i);
    if (c == 0) break;
    out += c;
  }
  return out;
}

enum class Step { Next, LineDone, Fault };

// The line the writer writes before its mark: "#" and 20 stars, then the header text.
bool IsHeaderTextLine(std::string_view line) {
  const std::string_view rest = TrimSpaces(line);
  return rest.size() > 20 && rest[0] == '#' && rest.find_first_not_of('*', 1) > 20;
}

// Reads lines into a table, or with text into the slots a text names (the table then takes
// the values beside the slots only).
class ToolTextReader {
 public:
  ToolTextReader(ToolTable& table, ReadReport* report, toolfile::TextSlots* text = nullptr)
      : table_(table),
        report_(report),
        text_(text),
        slotCount_(text ? static_cast<long>(toolfile::kMagazineNumbers)
                        : static_cast<long>(table.records.size())) {
    slotOk_ = slotCount_ > 0;
    if (text) {
      rec_ = &text->Ahead();
    } else if (slotOk_) {
      rec_ = &table.records[0];
    }
  }

  template <typename Lines>
  ReadResult Run(Lines& lines, const TextEncoding& encoding) {
    const bool codePage = encoding.kind == TextEncodingKind::CodePage;
    // Out of line, so that the loop is inlined as it was without it.
    auto noteKept = [&]() __attribute__((noinline, cold)) {
      report_->undecodedLines.push_back(lineNo_);
      Warn("line is not valid " + encoding.codePage + "; kept as bytes");
    };
    for (long i = 0; lines.Next(line_); ++i) {
      lineNo_ = i + 1;
      if (report_) {
        // Lines decoded beforehand carry no mark; in a code page file only a line kept as bytes
        // holds the code points of kept bytes.
        bool kept = false;
        if constexpr (requires { lines.keptAsBytes(); })
          kept = lines.keptAsBytes();
        else
          kept = codePage && HoldsRawBytes(line_);
        if (kept) noteKept();
      }
      std::string_view rest = TrimSpaces(line_);
      if (rest.empty()) continue;
      if (rest[0] == '#') {
        Comment(rest);
        continue;
      }
      if (!magSeen_ && !pending_.empty()) CommentsAhead(rest);
      bool atStart = true;
      while (HasChars(rest, 3)) {
        Step s = Token(rest, atStart);
        if (s == Step::Fault) return ReadResult::Failed;
        if (s == Step::LineDone) {
          rest = {};
          break;
        }
        atStart = false;
      }
      if (!rest.empty() && !atStart) Warn("rest of line ignored: " + Quoted(rest));
    }
    return ReadResult::Read;
  }

  // After the last line read: tools skipped beyond the table would vanish at the next save, so
  // the table counts as foreign and the save keeps the old file, whatever header mark it has.
  void Finish() {
    if (skippedSlots_ > 0) table_.foreignFile = true;
    table_.trailingComments = std::move(pending_);
    pending_.clear();
    if (report_) {
      report_->skippedSlots = skippedSlots_;
      report_->highestMagazine = highestMagazine_;
    }
  }

  bool magazineSeen() const { return magSeen_; }

 private:
  // The record of slot_, when slotOk_.
  ToolRecord& Rec() { return *rec_; }

  // A comment line waits for the tool whose "MAGAZINE" comes next. The header mark and the header
  // text line directly before it are the writer's own, written anew at every save.
  __attribute__((noinline)) void Comment(std::string_view rest) {
    if (ContainsNoCase(rest, "EDITED WITH PELKANO")) {
      table_.foreignFile = false;
      if (!pending_.empty() && pendingLine_ == lineNo_ - 1 && IsHeaderTextLine(pending_.back()))
        pending_.pop_back();
      return;
    }
    pending_.emplace_back(line_);
    pendingLine_ = lineNo_;
  }

  // Comments ahead of the start magazine, the batch arbor or any other line before the first
  // "MAGAZINE" are the file's, not its first tool's.
  __attribute__((noinline)) void CommentsAhead(std::string_view rest) {
    auto upper = [&rest](size_t i) { return rest.size() > i ? rest[i] & ~0x20 : 0; };
    if (upper(0) == 'M' && upper(1) == 'A' && upper(2) == 'G') return;
    auto& leading = table_.leadingComments;
    leading.insert(leading.end(), std::make_move_iterator(pending_.begin()),
                   std::make_move_iterator(pending_.end()));
    pending_.clear();
  }

  // The waiting comments go to the slot a "MAGAZINE" token designates, or with it when it
  // designates none.
  __attribute__((noinline)) void GiveComments(bool toSlot) {
    if (toSlot) {
      auto& comments = Rec().comments;
      comments.insert(comments.end(), std::make_move_iterator(pending_.begin()),
                      std::make_move_iterator(pending_.end()));
    }
    pending_.clear();
  }

  void Warn(std::string text) {
    if (!report_) return;
    if (report_->warnings.size() >= kMaxReadWarnings) {
      ++report_->moreWarnings;
      return;
    }
    report_->warnings.push_back({lineNo_, std::move(text)});
  }

  Step Fault(std::string_view token, std::string text) {
    if (report_) {
      const auto offset = static_cast<size_t>(token.data() - line_.data());
      report_->errorLine = lineNo_;
      report_->errorColumn = static_cast<long>(Utf8Length(line_.substr(0, offset))) + 1;
      report_->errorText = std::move(text);
    }
    return Step::Fault;
  }

  // Inlined, so that a caller's local copy of the rest can stay in registers.
  __attribute__((always_inline)) float Num(std::string_view& rest) {
    std::string_view before = rest;
    NumberScan s = ScanNumber(rest);
    if (s.outOfRange && report_) OutOfRange(before, FormatSingle(s.value));
    return s.value;
  }

  uint8_t Byte(std::string_view& rest) {
    std::string_view before = rest;
    bool outOfRange = false;
    uint8_t b = ReadByte(rest, report_ ? &outOfRange : nullptr);
    if (outOfRange) OutOfRange(before, std::to_string(b));
    return b;
  }

  void OutOfRange(std::string_view text, const std::string& readAs) {
    std::string_view number = text.substr(0, text.find_first_of(", "));
    Warn("value out of range, read as " + readAs + ": " + Quoted(number));
  }

  Step Token(std::string_view& rest, bool atStart) {
    const std::string_view token = rest;
    // At least three characters are there; a non-ASCII one among them matches no keyword.
    char k[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < 3; ++i) {
      const auto c = static_cast<unsigned char>(rest[i]);
      if (c >= 0x80) break;
      k[i] = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    const std::string_view key(k, 3);
    auto is = [&k](const char* w) { return k[0] == w[0] && k[1] == w[1] && k[2] == w[2]; };
    // The start magazine belongs to no slot, and the batch holder to none before any "MAG".
    const bool ownSlot = !(is("MAG") || is("INI") || (is("ARB") && !magSeen_));
    if (ownSlot && !slotOk_) {
      if (!skipWarned_) {
        Warn("magazine " + std::to_string(slot_ + 1) + " does not exist: tokens skipped");
        skipWarned_ = true;
      }
      return Step::LineDone;
    }
    if (is("OPT")) return Feed(rest, token);
    if (is("ARB")) return Holder(rest, token);
    if (is("MAG")) return Mag(rest, token);
    if (is("LEN")) return Length(rest, token);
    if (is("LIM")) return Limit(rest, token);
    if (is("PEN")) {
      if (!CutAfter(rest, '/')) return Missing('/', token, key);
      std::string_view before = rest;
      NumberScan s = ScanNumber(rest);
      double nearest = std::nearbyint(static_cast<double>(s.value));
      Rec().pen = ToInt16(s.value);
      if (s.outOfRange || nearest < -32768 || nearest > 32767)
        OutOfRange(before, std::to_string(Rec().pen));
      return Step::Next;
    }
    if (is("SHI")) {
      if (!CutAfter(rest, '/')) return Missing('/', token, "SHIFT");
      Rec().shiftOn = 1;
      Rec().shift = Num(rest);
      return Step::Next;
    }
    if (is("INI")) return Ini(rest, token);
    for (int kind = 0; kind < kKindCount; ++kind) {
      if (is(toolfile::kKindCodes[static_cast<size_t>(kind)])) return Kind(rest, token, kind);
    }
    Warn(atStart ? "unknown keyword, line ignored: " + Quoted(token)
                 : "rest of line ignored: " + Quoted(token));
    return Step::LineDone;
  }

  Step Missing(char separator, std::string_view token, std::string_view key) {
    return Fault(token, std::string("\"") + separator + "\" missing after " + std::string(key));
  }

  Step Ini(std::string_view& rest, std::string_view token) {
    if (!CutAfter(rest, '=')) return Missing('=', token, "INI");
    if (rest.size() < 8 || !EqualsNoCase(rest.substr(0, 8), "MAGAZINE"))
      return Fault(token, "\"INI =\" not followed by MAGAZINE");
    DigitRun d = Digits(rest, 8);
    table_.iniMagazine = 0;
    if (d.tooLarge) {
      Warn("start magazine number out of range, read as 0: " +
           Quoted(rest.substr(0, 8 + d.length)));
    } else {
      table_.iniMagazine = static_cast<int16_t>(d.value);
    }
    rest = TrimSpaces(rest.substr(8 + d.length));
    return Step::Next;
  }

  Step Mag(std::string_view& rest, std::string_view token) {
    magSeen_ = true;
    skipWarned_ = false;
    DigitRun d = Digits(rest, OffsetOfChar(rest, 8));
    // Without digits, with 0 or beyond 16 bits there is no slot: the tokens up to the next
    // "MAG" are skipped, as for a number above the table's size.
    const bool valid = d.length > 0 && !d.tooLarge && d.value > 0;
    slot_ = valid ? static_cast<int>(d.value) - 1 : -1;
    if (!CutAfter(rest, '=')) return Missing('=', token, "MAGAZINE");
    if (valid) highestMagazine_ = std::max(highestMagazine_, d.value);
    slotOk_ = valid && slot_ < slotCount_;
    if (slotOk_)
      rec_ = text_ ? &text_->Designate(slot_) : &table_.records[static_cast<size_t>(slot_)];
    if (!pending_.empty()) GiveComments(slotOk_);
    if (!valid) {
      Warn(
          "no magazine number 1 to 32767 at the ninth character: tokens skipped up to the next "
          "MAGAZINE: " +
          Quoted(token));
      skipWarned_ = true;
    } else if (!slotOk_) {
      Warn("magazine " + std::to_string(d.value) + " is beyond the " + std::to_string(slotCount_) +
           " slots: tokens skipped");
      skipWarned_ = true;
      NoteSkipped(d.value);
    }
    return Step::Next;
  }

  // A number named twice is one tool lost, not two.
  void NoteSkipped(long magazine) {
    if (skipped_.empty()) skipped_.resize(kNumberMax + 1);
    if (skipped_[static_cast<size_t>(magazine)]) return;
    skipped_[static_cast<size_t>(magazine)] = true;
    ++skippedSlots_;
  }

  Step Kind(std::string_view& rest, std::string_view token, int kind) {
    ToolRecord& r = Rec();
    r.kind = static_cast<int16_t>(kind);
    if (!CutAfter(rest, '/')) return Missing('/', token, toolfile::kKindCodes[size_t(kind)]);
    const toolfile::KindLayout& layout = toolfile::KindLayouts()[static_cast<size_t>(kind)];
    for (size_t i = 0; i < layout.count; ++i) {
      FloatField f = layout.fields[i];
      if (f) {
        r.*f = Num(rest);
        continue;
      }
      std::string_view before = rest;
      PairScan p = ScanValueAndOption(rest);
      r.sideAngle = p.value;
      if (p.optionGiven) r.tipWidth = p.option;
      if (p.outOfRange) OutOfRange(before, FormatSingle(p.value));
      if (p.restIgnored)
        Warn("no comma after the angle pair: rest of line ignored: " + Quoted(before));
    }
    // The name step: a name ends the line's tokens.
    if (!rest.empty() && rest[0] == '"') {
      size_t close = std::string_view::npos;
      r.name = std::string(ReadQuotedName(rest, &close));
      if (close == std::string_view::npos) {
        Warn("name without closing quote ignored: " + Quoted(rest));
      } else if (std::string_view after = TrimSpaces(rest.substr(close + 1)); !after.empty()) {
        Warn("rest of line ignored after the name: " + Quoted(after));
      }
      return Step::LineDone;
    }
    return Step::Next;
  }

  Step Length(std::string_view& rest, std::string_view token) {
    const char seventh = UpperAt(rest, 6);
    const LengthForm form = seventh == '2'   ? LengthForm::OneTaper
                            : seventh == '3' ? LengthForm::TwoTapers
                                             : LengthForm::Projection;
    ToolRecord& r = Rec();
    r.lengthKind = CodeOf(form);
    if (!CutAfter(rest, '/')) return Missing('/', token, "LENGTH");
    const toolfile::LengthLayout& layout =
        toolfile::LengthLayouts()[static_cast<size_t>(r.lengthKind - 1)];
    for (size_t i = 0; i < layout.count; ++i) r.*(layout.fields[i]) = Num(rest);
    return Step::Next;
  }

  Step Holder(std::string_view& rest, std::string_view token) {
    const char sixth = UpperAt(rest, 5);
    const HolderKind kind = sixth == '2'   ? HolderKind::Inclined
                            : sixth == '3' ? HolderKind::PerStage
                                           : HolderKind::Stepped;
    const bool batch = !magSeen_;
    int16_t& arborKind = batch ? table_.batchArborKind : Rec().arborKind;
    auto& d = batch ? table_.batchArborD : Rec().arborD;
    auto& h = batch ? table_.batchArborH : Rec().arborH;
    auto& flag = batch ? table_.batchArborFlag : Rec().arborFlag;
    arborKind = CodeOf(kind);
    // A second holder token replaces the first as a whole instead of mixing their stages.
    d.fill(0);
    h.fill(0);
    flag.fill(0);
    if (!CutAfter(rest, '/')) return Missing('/', token, "ARBOR");
    // The batch holder starts from 0 too: it does not depend on whatever tool slot 0 holds.
    float lowerBound = 0;
    for (size_t i = 0; i < kArborDiameters; ++i) {
      if (rest.empty()) break;
      float di = Num(rest);
      if (di < lowerBound) break;
      d[i] = di;
      if (rest.empty() || i == kArborDiameters - 1) break;
      h[i] = Num(rest);
      if (rest.empty()) break;
      if (kind == HolderKind::PerStage) flag[i] = Byte(rest);
      lowerBound = di;
    }
    return Step::Next;
  }

  // Out of line, so that its loop inlines the number scan.
  __attribute__((noinline)) Step Feed(std::string_view& rest, std::string_view token) {
    // The usual token is ASCII: its characters are its bytes, taken without counting code points.
    char upper[4] = {0, 0, 0, 0};
    size_t length = 0;
    if (rest.size() >= 8 && IsAscii(rest.substr(0, 8))) {
      for (size_t i = 0; i < 4; ++i) {
        const char c = rest[4 + i];
        upper[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
      }
      length = 4;
    } else {
      const std::string chars = UpperChars(rest, 4, 4);
      std::copy(chars.begin(), chars.end(), upper);
      length = chars.size();
    }
    std::string_view area(upper, length);
    if (area.size() >= 2 && area[1] == '/') area = "F(A)";
    int index = -1;
    for (int a = 0; a < kFeedAreas; ++a) {
      if (area == std::string_view(toolfile::kFeedAreaTexts[static_cast<size_t>(a)], 4)) index = a;
    }
    if (!CutAfter(rest, '/')) return Missing('/', token, "OPT-F");
    if (index < 0) {
      Warn("unknown feed area, values dropped: " + Quoted(token));
      for (int i = 0; i < kFeedValues; ++i) Num(rest);
      return Step::Next;
    }
    ToolRecord& r = Rec();
    auto& feed = r.optFeed[static_cast<size_t>(index)];
    auto& vol = r.optVol[static_cast<size_t>(index)];
    // A second table for the same area replaces the first as a whole.
    feed.fill(0);
    vol.fill(0);
    r.optFeedOn[static_cast<size_t>(index)] = 1;
    // A local copy of the rest: the caller's would be stored and reloaded at every number.
    std::string_view values = rest;
    for (size_t i = 0; i < kFeedValues; ++i) {
      feed[i] = Num(values);
      // A volume may be negative or start with a point; anything else ends the table.
      if (!StartsNumber(values) || i == kFeedValues - 1) break;
      vol[i] = Num(values);
    }
    rest = values;
    return Step::Next;
  }

  Step Limit(std::string_view& rest, std::string_view token) {
    // LIMIT or LIMITS, either with a P after it.
    const char first = UpperAt(rest, 5), second = UpperAt(rest, 6);
    const LimitKind kind = first == 'S' ? LimitKind::PerTime : LimitKind::PerMovement;
    const char afterKind = kind == LimitKind::PerTime ? second : first;
    const LimitAction action =
        afterKind == 'P' ? LimitAction::OutputToFile : LimitAction::StopSimulation;
    LimitValues values = LimitValues::Common;
    ToolRecord& r = Rec();
    if (!CutAfter(rest, '/')) {
      r.limitFlags = LimitFlags(kind, action, values);
      return Missing('/', token, "LIMIT");
    }
    r.limitValue.fill(0);
    if (!rest.empty()) {
      // Four values only when a comma follows the first: a comma further on may belong to the
      // next token on the line ("LIMIT/50 OPT-F(A)/500,1000,800").
      std::string_view before = rest;
      NumberScan first = ScanNumber(rest);
      r.limitValue[0] = first.value;
      if (first.outOfRange) OutOfRange(before, FormatSingle(first.value));
      if (first.cutAtComma) values = LimitValues::PerArea;
      for (size_t i = 1; i < kLimitValues && !rest.empty(); ++i) r.limitValue[i] = Num(rest);
    }
    r.limitFlags = LimitFlags(kind, action, values);
    return Step::Next;
  }

  ToolTable& table_;
  ReadReport* report_;
  toolfile::TextSlots* text_;
  long slotCount_;
  bool slotOk_ = false;
  ToolRecord* rec_ = nullptr;
  std::string_view line_;
  long lineNo_ = 0;
  std::vector<std::string> pending_;  // comment lines not yet given to a tool
  long pendingLine_ = 0;              // the line of the last of them
  int slot_ = 0;                      // tokens before the first "MAGAZINE" belong to slot 0
  bool magSeen_ = false;
  bool skipWarned_ = false;
  long highestMagazine_ = 0;
  long skippedSlots_ = 0;
  std::vector<bool> skipped_;  // by magazine number, sized at the first skip
};

template <typename Lines>
ReadResult ReadLines(Lines& lines, const TextEncoding& encoding, ToolTable& table,
                     ReadReport* report) {
  if (report) *report = ReadReport{};
  table.foreignFile = true;
  table.ClearToolTable();
  table.iniMagazine = 0;
  table.fileEncoding = encoding;
  ToolTextReader reader(table, report);
  const ReadResult result = reader.Run(lines, encoding);
  reader.Finish();
  // The start magazine's slot when the file names one the table has; never a slot outside it.
  table.curSlot = table.IsSlot(table.iniMagazine - 1) ? static_cast<int16_t>(table.iniMagazine - 1)
                                                      : int16_t{0};
  return result;
}

// The decoded lines, one by one.
class StringLines {
 public:
  explicit StringLines(const std::vector<std::string>& lines) : lines_(lines) {}
  bool Next(std::string_view& line) {
    if (next_ == lines_.size()) return false;
    line = lines_[next_++];
    return true;
  }

 private:
  const std::vector<std::string>& lines_;
  size_t next_ = 0;
};

// The whole file in one read into a buffer that is neither zero-filled first nor copied as it
// grows; a file that grew meanwhile is still read to its end.
std::error_code ReadWhole(const std::string& path, std::unique_ptr<char[]>& buffer, size_t& size) {
  std::error_code ec;
  size_t capacity = static_cast<size_t>(std::filesystem::file_size(path, ec)) + 1;
  if (ec) return ec;
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::error_code(errno != 0 ? errno : EACCES, std::generic_category());
  buffer.reset(new char[capacity]);
  size = 0;
  for (;;) {
    in.read(buffer.get() + size, static_cast<std::streamsize>(capacity - size));
    size += static_cast<size_t>(in.gcount());
    if (!in) break;
    auto bigger = std::make_unique<char[]>(capacity * 2);
    std::copy(buffer.get(), buffer.get() + size, bigger.get());
    buffer = std::move(bigger);
    capacity *= 2;
  }
  if (in.bad()) return std::make_error_code(std::errc::io_error);
  return {};
}

// The lines of an ASCII file, the usual one, read through one buffer that is used again and
// again: a file read whole first would fault in fresh memory for every byte, and be copied into
// it cold. The bytes are hashed as they come. A byte beyond ASCII stops the lines
// (nonAscii): such a file is read whole, its encoding chosen on all its bytes.
class AsciiFileLines {
 public:
  explicit AsciiFileLines(int fd) : fd_(fd), buf_(new char[kChunk]), capacity_(kChunk) {}

  // The first part of the file; false when it cannot be read (error) or is no ASCII.
  bool Start() { return Fill(); }

  bool Next(std::string_view& line) {
    for (;;) {
      const char* at = buf_.get() + pos_;
      if (const auto* nl = static_cast<const char*>(std::memchr(at, '\n', end_ - pos_))) {
        const char* e = nl > at && nl[-1] == '\r' ? nl - 1 : nl;
        line = std::string_view(at, static_cast<size_t>(e - at));
        pos_ = static_cast<size_t>(nl + 1 - buf_.get());
        ++count_;
        return true;
      }
      if (eof_) {
        if (pos_ == end_) return false;
        const char* e = buf_.get() + end_;
        if (e[-1] == '\r') --e;
        line = std::string_view(at, static_cast<size_t>(e - at));
        pos_ = end_;
        ++count_;
        return true;
      }
      if (!Fill()) return false;
    }
  }
  bool keptAsBytes() const { return false; }

  // The rest of the file after a read that stopped early, so that the hash and the ASCII test
  // cover every byte.
  void Drain() {
    pos_ = end_;
    while (!eof_ && Fill()) pos_ = end_;
  }

  bool nonAscii() const { return nonAscii_; }
  int error() const { return error_; }
  long count() const { return count_; }  // the lines given
  uint64_t hash() const { return hasher_.Finish(); }

 private:
  static constexpr size_t kChunk = size_t{1} << 18;

  bool Fill() {
    // The unfinished line moves to the front; a line longer than the buffer makes it grow.
    const size_t keep = end_ - pos_;
    std::memmove(buf_.get(), buf_.get() + pos_, keep);
    pos_ = 0;
    end_ = keep;
    if (end_ == capacity_) {
      auto bigger = std::make_unique<char[]>(capacity_ * 2);
      std::memcpy(bigger.get(), buf_.get(), end_);
      buf_ = std::move(bigger);
      capacity_ *= 2;
    }
    ssize_t n = 0;
    do {
      n = ::read(fd_, buf_.get() + end_, capacity_ - end_);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
      error_ = errno;
      return false;
    }
    if (n == 0) {
      eof_ = true;
      return true;
    }
    const std::string_view got(buf_.get() + end_, static_cast<size_t>(n));
    if (!IsAscii(got)) {
      nonAscii_ = true;
      return false;
    }
    hasher_.Add(got);
    end_ += static_cast<size_t>(n);
    return true;
  }

  int fd_;
  std::unique_ptr<char[]> buf_;
  size_t capacity_;
  size_t pos_ = 0, end_ = 0;
  bool eof_ = false;
  bool nonAscii_ = false;
  int error_ = 0;
  long count_ = 0;
  ContentHasher hasher_;
};

}  // namespace

ReadResult toolfile::ReadTextSlots(std::string_view text,
                                   std::vector<std::pair<int, ToolRecord>>& tools,
                                   ReadReport& report) {
  report = ReadReport{};
  const TextEncoding utf8{TextEncodingKind::Utf8, kDefaultCodePage, false};
  // The start magazine, the batch holder and the comments of no tool land here, unused.
  ToolTable beside;
  beside.fileEncoding = utf8;
  toolfile::TextSlots slots(text.size());
  ToolTextReader reader(beside, &report, &slots);
  // Read where it lies, as the usual file is.
  EncodingChoice choice;
  choice.encoding = utf8;
  choice.text = text;
  choice.asIs = true;
  LineReader lines(choice);
  const ReadResult result = reader.Run(lines, utf8);
  reader.Finish();
  tools = slots.Take(reader.magazineSeen(), std::move(beside.leadingComments));
  return result;
}

ReadResult ReadToolText(const DecodedText& text, ToolTable& table, ReadReport* report) {
  StringLines lines(text.lines);
  return ReadLines(lines, text.encoding, table, report);
}

ReadResult ReadToolBytes(std::string_view bytes, ToolTable& table, const std::string& codePage,
                         ReadReport* report) {
  // Decoded line by line as it is read, never as a whole second copy of the file; plain ASCII,
  // the usual file, is read where it lies.
  const EncodingChoice choice = ChooseEncoding(bytes, codePage);
  LineReader lines(choice);
  return ReadLines(lines, choice.encoding, table, report);
}

ReadResult ReadToolFile(const std::string& path, ToolTable& table, const std::string& codePage,
                        ReadReport* report) {
  if (report) *report = ReadReport{};
  auto failed = [&](std::string why, FileFailure failure) {
    if (report) {
      report->errorText = std::move(why);
      report->failure = std::move(failure);
    }
    return ReadResult::Failed;
  };
  if (path.empty()) return failed("no file name", {FileProblem::EmptyName, 0, path});
  if (path.find('\0') != std::string::npos)
    return failed("invalid path", {FileProblem::InvalidName, 0, path});
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (status.type() == std::filesystem::file_type::not_found) return ReadResult::NoSuchFile;
  // The existence test itself failed.
  if (ec) return failed(ec.message(), SystemFailure(ec.value(), path));
  if (status.type() == std::filesystem::file_type::directory)
    return failed("is a folder", {FileProblem::IsFolder, 0, path});
  if (status.type() != std::filesystem::file_type::regular)
    return failed("not a file", {FileProblem::NotAFile, 0, path});
  // The file is read whole before the table is cleared, so a file that cannot be read leaves
  // the table as it was.
  // Taken before the read: a change while it runs then shows as a change.
  const std::optional<FileIdentity> identity = IdentityOf(path);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    const int err = errno;
    if (err == ENOENT) return ReadResult::NoSuchFile;
    return failed(std::strerror(err), SystemFailure(err, path));
  }
  {
    AsciiFileLines lines(fd);
    // The first part is read before the table is cleared, so that a file that cannot be read
    // at all leaves it as it was.
    const bool started = lines.Start();
    if (!started && lines.error() != 0) {
      ::close(fd);
      return failed(std::strerror(lines.error()), SystemFailure(lines.error(), path));
    }
    if (started) {
      TextEncoding ascii;
      ascii.codePage = codePage.empty() ? kDefaultCodePage : codePage;
      const ReadResult result = ReadLines(lines, ascii, table, report);
      lines.Drain();
      if (!lines.nonAscii()) {
        ::close(fd);
        // A read that fails on the way has filled the table up to there: that is said as a
        // fault at the next line, so the table is shown as half read and its save keeps the file.
        if (lines.error() != 0) {
          table.foreignFile = true;
          if (report) {
            report->errorLine = lines.count() + 1;
            report->errorColumn = 1;
            report->errorText =
                std::string("the file could not be read on: ") + std::strerror(lines.error());
          }
          return ReadResult::Failed;
        }
        if (report) {
          report->identity = identity;
          report->contentHash = lines.hash();
        }
        return result;
      }
    }
  }
  ::close(fd);
  std::unique_ptr<char[]> buffer;
  size_t size = 0;
  if (std::error_code err = ReadWhole(path, buffer, size)) {
    if (err == std::errc::no_such_file_or_directory) return ReadResult::NoSuchFile;
    return failed(err.message(), SystemFailure(err.value(), path));
  }
  const std::string_view bytes(buffer.get(), size);
  const ReadResult result = ReadToolBytes(bytes, table, codePage, report);
  if (report) {
    report->identity = identity;
    report->contentHash = ContentHash(bytes);
  }
  return result;
}

}  // namespace pelkano
