#include "toolfile/writer.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <system_error>

#include "common/numbers.h"
#include "common/strings.h"
#include "common/version.h"
#include "toolfile/layout.h"
#include "toolfile/number_text.h"
#include "toolfile/scan.h"
#include "toolfile/slot_text.h"

namespace pelkano {

namespace {

// The helpers that write a tool are inlined into the loop so that the cursor stays in a register.
#define PELKANO_INLINE inline __attribute__((always_inline))

constexpr std::string_view kIndent = "             ";  // 13 spaces
constexpr std::string_view kLineEnd = "\r\n";
constexpr size_t kHeaderWidth = 24;
// Room for one tool with every field in use: at most 207 numbers with their separators, and the
// keywords, indents and line ends around them; the name and the kind text come on top.
constexpr size_t kToolRoom = 207 * (toolfile::kMaxNumberText + 1) + 512;

// The file text: a buffer asked for room before each part, with a bound of its length, so that
// the writes themselves need no checks. They go through a Cursor, a local copy of the write
// position: a position kept in memory would be reloaded after every character stored, since a
// char store may alias it.
class Cursor {
 public:
  explicit Cursor(char* p) : p_(p) {}
  void Put(char c) { *p_++ = c; }
  void Put(std::string_view s) { p_ = std::copy(s.begin(), s.end(), p_); }
  void Single(float v) { p_ = toolfile::WriteSingle(p_, v); }
  void Int(long v) { p_ = toolfile::WriteInt(p_, v); }
  [[nodiscard]] char* At() const { return p_; }
  void Back(char* p) { p_ = p; }

 private:
  char* p_;
};

// With a sink, the text goes out in parts whenever the buffer has no room for the next, so that a
// file is written from a buffer that stays in the cache instead of a copy of its whole text.
class TextOut {
 public:
  explicit TextOut(size_t expected, const PutBytes* sink = nullptr) : sink_(sink) {
    buf_.resize(expected);
  }
  // A cursor with room for n characters; Done takes its position back.
  Cursor Room(size_t n) {
    if (buf_.size() - used_ < n && sink_ && used_ > 0) Flush();
    if (buf_.size() - used_ < n) buf_.resize(std::max(buf_.size() * 2, used_ + n));
    return Cursor(buf_.data() + used_);
  }
  void Done(const Cursor& c) { used_ = static_cast<size_t>(c.At() - buf_.data()); }
  std::string Take() {
    buf_.resize(used_);
    return std::move(buf_);
  }
  // The rest to the sink; false once the sink took a part no more.
  bool Finish() {
    if (used_ > 0) Flush();
    return !failed_;
  }
  bool failed() const { return failed_; }

 private:
  void Flush() {
    if (!failed_ && !(*sink_)(std::string_view(buf_.data(), used_))) failed_ = true;
    used_ = 0;
  }
  const PutBytes* sink_;
  std::string buf_;
  size_t used_ = 0;
  bool failed_ = false;
};

// The buffer of a file written in parts.
constexpr size_t kWritePart = size_t{1} << 18;

std::string EncodingName(const TextEncoding& e) {
  switch (e.kind) {
    case TextEncodingKind::Utf8: return "UTF-8";
    case TextEncodingKind::Latin1: return "Latin-1";
    case TextEncodingKind::CodePage: return e.codePage;
  }
  return e.codePage;
}

// The kind texts as written: the [STRING] text when the reader can take it back (it begins with
// the kind's code, holds no "/" and fits the file's encoding), else the code itself.
std::array<std::string, kKindCount> KindKeywords(const ToolWriteOptions& options,
                                                 const TextEncoding& encoding,
                                                 std::vector<WriteNote>& notes) {
  std::array<std::string, kKindCount> out;
  for (size_t k = 0; k < kKindCount; ++k) {
    const std::string code = toolfile::kKindCodes[k];
    std::string text;
    if (options.kindTexts) text = std::string(TrimSpaces(options.kindTexts->kindKeyword[k + 1]));
    std::optional<std::string> encoded;
    if (!text.empty() && ToUpperAscii(text.substr(0, 3)) == code &&
        text.find('/') == std::string::npos)
      encoded = EncodeText(text, encoding);
    if (!encoded) {
      if (!text.empty()) notes.push_back({WriteNoteKind::KindTextAsCode, 0, int(k), text, code});
      encoded = code;
    }
    out[k] = std::move(*encoded);
  }
  return out;
}

// The stage rule. Returns the number of stages written.
PELKANO_INLINE int AppendStages(Cursor& out, int16_t kind,
                                const std::array<float, kArborDiameters>& d,
                                const std::array<float, kArborStages>& h,
                                const std::array<uint8_t, kArborStages>& flag) {
  double lowerBound = 0.001;
  int stages = 0;
  for (size_t i = 0; i < kArborDiameters; ++i) {
    if (d[i] < lowerBound) break;
    // A negative height ends the list before its diameter, for the batch holder as for a tool's:
    // a diameter written without its height would read back with height 0.
    if (i < kArborStages && h[i] < 0) break;
    if (i > 0) out.Put(',');
    out.Single(d[i]);
    ++stages;
    if (i == kArborDiameters - 1) break;
    out.Put(',');
    out.Single(h[i]);
    if (kind == CodeOf(HolderKind::PerStage)) {
      out.Put(',');
      out.Int(flag[i]);
    }
    lowerBound = d[i];
  }
  return stages;
}

// A kind of a hand-made table the format does not know is written as the stepped holder.
std::string_view HolderKeyword(int16_t kind) {
  const std::optional<HolderKind> holder = HolderKindOf(kind);
  return holder == HolderKind::Inclined   ? "ARBOR2/"
         : holder == HolderKind::PerStage ? "ARBOR3/"
                                          : "ARBOR/";
}

// The feed rule: F values while they do not decrease, each followed by its volume.
PELKANO_INLINE void AppendFeed(Cursor& out, const std::array<float, kFeedValues>& f,
                               const std::array<float, kFeedVolumes>& v) {
  size_t count = kFeedValues;
  for (size_t j = 0; j + 1 < kFeedValues; ++j) {
    if (!(f[j] <= f[j + 1])) {
      count = j + 1;
      break;
    }
  }
  // Trailing zero pairs are what the reader fills in anyway; writing them would make the next
  // save longer than this one (a table that ends in 0 reads back as zeros up to 20 values).
  while (count > 1 && f[count - 1] == 0 && v[count - 2] == 0) --count;
  for (size_t j = 0; j < count; ++j) {
    if (j > 0) {
      out.Put(',');
      out.Single(v[j - 1]);
      out.Put(',');
    }
    out.Single(f[j]);
  }
}

PELKANO_INLINE void AppendFloats(Cursor& out, const ToolRecord& r,
                                 const toolfile::FloatField* fields, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (i > 0) out.Put(',');
    if (fields[i]) {
      out.Single(r.*fields[i]);
      continue;
    }
    out.Single(r.sideAngle);
    if (r.sideAngle > 0 && r.tipWidth != 0) {
      out.Put(';');
      out.Single(r.tipWidth);
    }
  }
}

// The name as it goes into the file, or the reason it cannot.
std::optional<std::string> NameBytes(std::string_view name, const TextEncoding& encoding,
                                     WriteProblem& why) {
  if (name.find_first_of("\"\r\n") != std::string_view::npos) {
    why = WriteProblem::NameNotWritable;
    return std::nullopt;
  }
  auto bytes = EncodeText(name, encoding);
  if (!bytes) why = WriteProblem::NameNotEncodable;
  return bytes;
}

// A line that reads back as the comment it is: one line, its first non-blank character '#'.
bool IsCommentLine(std::string_view line) {
  if (line.find_first_of("\r\n") != std::string_view::npos) return false;
  const std::string_view rest = TrimSpaces(line);
  return !rest.empty() && rest[0] == '#';
}

// Out of line: most tools have no comments, and the tool loop stays as it is without them.
__attribute__((noinline)) void AppendComments(TextOut& text,
                                              const std::vector<std::string>& comments,
                                              int magazine, const TextEncoding& encoding,
                                              std::string_view lineEnd,
                                              std::vector<WriteNote>& notes) {
  for (const std::string& comment : comments) {
    std::optional<std::string> bytes;
    if (IsCommentLine(comment)) bytes = EncodeText(comment, encoding);
    if (!bytes) {
      notes.push_back({WriteNoteKind::CommentLeftOut, magazine, 0, comment, {}});
      continue;
    }
    Cursor out = text.Room(bytes->size() + lineEnd.size());
    out.Put(*bytes);
    out.Put(lineEnd);
    text.Done(out);
  }
}

// About the characters a tool's lines take (its numbers are rarely longer than six digits), for
// a buffer that grows on when it is too small.
size_t TextEstimate(const ToolRecord& r) {
  size_t n = 160 + r.name.size();
  for (const std::string& comment : r.comments) n += comment.size() + 1;
  for (const float d : r.arborD) n += d > 0 ? 20 : 0;
  for (size_t a = 0; a < kFeedAreas; ++a) {
    if (r.optFeedOn[a] == 0) continue;
    n += 24;
    for (const float f : r.optFeed[a]) n += f != 0 ? 12 : 0;
  }
  return n;
}

enum class SlotOutcome { Written, LeftOut, NameRefused };

// One used slot as the format has it: its comments, its MAGAZINE line and its continuation
// lines, in encoding, each line ended by CR LF (the file) or LF (the tools' text). A name the
// format or the encoding cannot hold writes nothing and says why.
template <bool kCrLf>
PELKANO_INLINE SlotOutcome AppendSlot(TextOut& text, const ToolRecord& r, int magazine,
                                      const std::array<std::string, kKindCount>& keywords,
                                      const TextEncoding& encoding, std::vector<WriteNote>& notes,
                                      WriteProblem& why) {
  constexpr std::string_view kEnd = kCrLf ? kLineEnd : std::string_view("\n");
  // A kind code the format does not know has no keyword; such a slot is not written.
  if (r.kind >= kKindCount) {
    notes.push_back({WriteNoteKind::MagazineLeftOut, magazine, r.kind, {}, {}});
    return SlotOutcome::LeftOut;
  }
  std::string_view name = TrimSpaces(r.name);
  std::optional<std::string> nameBytes;
  if (!name.empty()) {
    nameBytes = NameBytes(name, encoding, why);
    if (!nameBytes) return SlotOutcome::NameRefused;
  }
  if (!r.comments.empty()) AppendComments(text, r.comments, magazine, encoding, kEnd, notes);
  const std::string& keyword = keywords[static_cast<size_t>(r.kind)];
  Cursor out = text.Room(kToolRoom + keyword.size() + (nameBytes ? nameBytes->size() : 0));

  out.Put("MAGAZINE");
  out.Put(FormatMagazine(magazine));
  out.Put(" = ");
  out.Put(keyword);
  out.Put('/');
  const auto& layout = toolfile::KindLayouts()[static_cast<size_t>(r.kind)];
  AppendFloats(out, r, layout.fields.data(), layout.count);
  if (nameBytes) {
    out.Put(",\"");
    out.Put(*nameBytes);
    out.Put('"');
  }
  out.Put(kEnd);

  if (const std::optional<LengthForm> form = LengthFormOf(r.lengthKind);
      form && *form != LengthForm::None) {
    out.Put(kIndent);
    out.Put(*form == LengthForm::Projection ? "LENGTH/"
            : *form == LengthForm::OneTaper ? "LENGTH2/"
                                            : "LENGTH3/");
    const auto& l = toolfile::LengthLayouts()[static_cast<size_t>(r.lengthKind - 1)];
    AppendFloats(out, r, l.fields.data(), l.count);
    out.Put(kEnd);
  }
  if (r.arborKind > 0 && r.arborD[0] > 0) {
    char* const before = out.At();
    out.Put(kIndent);
    out.Put(HolderKeyword(r.arborKind));
    // A holder line without a stage would read back as a holder that the next save drops.
    if (AppendStages(out, r.arborKind, r.arborD, r.arborH, r.arborFlag) == 0) {
      out.Back(before);
    } else {
      out.Put(kEnd);
    }
  }
  if (r.shiftOn != 0) {
    out.Put(kIndent);
    out.Put("SHIFT/");
    out.Single(r.shift);
    out.Put(kEnd);
  }
  if (r.pen > 0) {
    out.Put(kIndent);
    out.Put("PEN/");
    out.Int(r.pen);
    out.Put(kEnd);
  }
  for (size_t a = 0; a < kFeedAreas; ++a) {
    if (r.optFeedOn[a] == 0) continue;
    out.Put(kIndent);
    out.Put("OPT-");
    out.Put(toolfile::kFeedAreaTexts[a]);
    out.Put('/');
    AppendFeed(out, r.optFeed[a], r.optVol[a]);
    out.Put(kEnd);
  }
  // A kind of a file's own (kept from its read) is written as LIMIT.
  if (LimitKindCode(r.limitFlags) != 0) {
    out.Put(kIndent);
    out.Put("LIMIT");
    if (LimitKindOf(r.limitFlags) == LimitKind::PerTime) out.Put('S');
    if (LimitActionOf(r.limitFlags) == LimitAction::OutputToFile) out.Put('P');
    out.Put('/');
    out.Single(r.limitValue[0]);
    if (LimitValuesOf(r.limitFlags) == LimitValues::PerArea) {
      for (size_t i = 1; i < kLimitValues; ++i) {
        out.Put(',');
        out.Single(r.limitValue[i]);
      }
    }
    out.Put(kEnd);
  }
  text.Done(out);
  return SlotOutcome::Written;
}

std::string BackupBase(const std::string& path) {
  size_t sep = path.find_last_of("/\\");
  std::string_view name = std::string_view(path).substr(sep == std::string::npos ? 0 : sep + 1);
  size_t nameChars = Utf8Length(name);
  // Without room for a name before the extension, the whole name stays ("a.tt_org1.TTL").
  if (nameChars <= 4) return path;
  size_t keep = toolscan::OffsetOfChar(name, nameChars - 4);
  return path.substr(0, path.size() - name.size() + keep);
}

// Any entry counts, a folder or a dangling link too; a name that cannot be tested is taken as free
// and fails when the backup is made, which reports why.
bool NameTaken(const std::string& candidate) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(candidate, ec));
}

// Keeps the file at path also under backup: a second link to the same file, or a copy where the
// file system has no links. The file at path is never moved or removed here. Through a symbolic
// link it is the file the link ends at: a link to the link would follow it to its next save.
bool KeepBackup(const std::string& path, const std::string& backup, FileFailure& why) {
  std::error_code ec;
  const std::filesystem::path file = std::filesystem::canonical(path, ec);
  if (ec) {
    why = SystemFailure(ec.value(), path);
    return false;
  }
  std::filesystem::create_hard_link(file, backup, ec);
  if (!ec) return true;
  if (ec == std::errc::filename_too_long || ec == std::errc::file_exists ||
      ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory) {
    why = SystemFailure(ec.value(), backup);
    return false;
  }
  std::error_code copyError;
  if (std::filesystem::copy_file(file, backup, std::filesystem::copy_options::none, copyError))
    return true;
  why = SystemFailure(copyError ? copyError.value() : ec.value(), backup);
  std::filesystem::remove(backup, copyError);
  return false;
}

// The existing backup NAME_orgN.TTL of base with the highest N, empty when there is none.
std::string NewestBackup(const std::string& base) {
  namespace fs = std::filesystem;
  const size_t sep = base.find_last_of('/');
  const std::string folder = sep == std::string::npos ? "." : base.substr(0, sep + 1);
  const std::string stem = base.substr(sep == std::string::npos ? 0 : sep + 1) + "_org";
  std::string newest;
  unsigned long newestNumber = 0;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() <= stem.size() + 4 || !name.starts_with(stem) || !name.ends_with(".TTL"))
      continue;
    const std::string_view digits =
        std::string_view(name).substr(stem.size(), name.size() - stem.size() - 4);
    if (digits.size() > 9 || digits.front() == '0' ||
        digits.find_first_not_of("0123456789") != std::string_view::npos)
      continue;
    const unsigned long n = std::stoul(std::string(digits));
    if (n > newestNumber) {
      newestNumber = n;
      newest = base + "_org" + std::string(digits) + ".TTL";
    }
  }
  return newest;
}

// The two files hold the same bytes.
bool SameContent(const std::string& a, const std::string& b) {
  std::error_code ec1, ec2;
  if (std::filesystem::file_size(a, ec1) != std::filesystem::file_size(b, ec2) || ec1 || ec2)
    return false;
  const std::optional<std::string> x = ReadFileBytes(a);
  const std::optional<std::string> y = x ? ReadFileBytes(b) : std::nullopt;
  return x && y && *x == *y;
}

}  // namespace

namespace {

// The file text of table into text, its notes and a refused name into result. False when a name
// cannot be written or the sink of text fails; the text is then incomplete.
bool FormatInto(const ToolTable& table, const ToolWriteOptions& options, TextOut& text,
                ToolFileBytes& result) {
  const TextEncoding& encoding = table.fileEncoding;
  const auto keywords = KindKeywords(options, encoding, result.notes);
  std::string headerText = options.headerText;
  std::optional<std::string> header = EncodeText(headerText, encoding);
  if (!header || headerText.find_first_of("\r\n") != std::string::npos) {
    result.notes.push_back({WriteNoteKind::HeaderLeftOut, 0, 0, {}, {}});
    headerText.clear();
    header = std::string();
  }

  Cursor out = text.Room(512 + header->size() + kToolRoom);
  if (encoding.kind == TextEncodingKind::Utf8 && encoding.bom) out.Put("\xEF\xBB\xBF");
  const std::string stars(20, '*');
  out.Put('#');
  out.Put(stars);
  out.Put("   ");
  out.Put(*header);
  const size_t headerChars = Utf8Length(headerText);
  if (headerChars < kHeaderWidth) out.Put(std::string(kHeaderWidth - headerChars, ' '));
  out.Put(stars);
  out.Put(kLineEnd);
  out.Put('#');
  out.Put(stars);
  out.Put("     edited with Pelkano   ");
  out.Put(std::string(7, '*'));
  out.Put('V');
  out.Put(kVersion);
  out.Put(std::string(8, '*'));
  out.Put(kLineEnd);
  if (!table.leadingComments.empty()) {
    text.Done(out);
    AppendComments(text, table.leadingComments, 0, encoding, kLineEnd, result.notes);
    out = text.Room(512 + kToolRoom);
  }
  out.Put("INI = MAGAZINE");
  out.Put(FormatMagazine(options.startMagazine));
  out.Put(kLineEnd);

  if (table.batchArborKind >= 1) {
    out.Put(HolderKeyword(table.batchArborKind));
    AppendStages(out, table.batchArborKind, table.batchArborD, table.batchArborH,
                 table.batchArborFlag);
    out.Put(kLineEnd);
  }
  text.Done(out);

  for (size_t slot = 0; slot < table.records.size(); ++slot) {
    const ToolRecord& r = table.records[slot];
    if (r.kind < 0) continue;
    const int magazine = static_cast<int>(slot) + 1;
    WriteProblem why = WriteProblem::None;
    if (AppendSlot<true>(text, r, magazine, keywords, encoding, result.notes, why) ==
        SlotOutcome::NameRefused) {
      result.badMagazine = magazine;
      result.problem = why;
      result.encodingName = EncodingName(encoding);
      return false;
    }
    if (text.failed()) return false;
  }
  if (!table.trailingComments.empty())
    AppendComments(text, table.trailingComments, 0, encoding, kLineEnd, result.notes);
  return true;
}

// A used slot whose name the file cannot hold, as FormatInto would refuse it; 0 for none.
int FirstRefusedName(const ToolTable& table) {
  for (size_t slot = 0; slot < table.records.size(); ++slot) {
    const ToolRecord& r = table.records[slot];
    if (r.kind < 0 || r.kind >= kKindCount) continue;
    const std::string_view name = TrimSpaces(r.name);
    if (name.empty()) continue;
    // Plain ASCII without quotes or line ends, the usual name, fits every encoding.
    if (IsAscii(name) && name.find_first_of("\"\r\n") == std::string_view::npos) continue;
    WriteProblem why = WriteProblem::None;
    if (!NameBytes(name, table.fileEncoding, why)) return static_cast<int>(slot) + 1;
  }
  return 0;
}

}  // namespace

ToolFileBytes FormatToolFile(const ToolTable& table, const ToolWriteOptions& options) {
  ToolFileBytes result;
  if (options.startMagazine < 0) {
    result.problem = WriteProblem::StartMagazineNegative;
    return result;
  }
  // Room for a tool with every field in use, so that the text is not copied as it grows.
  size_t tools = 0;
  for (const auto& r : table.records) tools += r.kind >= 0 ? 1 : 0;
  TextOut text(1024 + tools * 1600);
  if (!FormatInto(table, options, text, result)) return result;
  result.bytes = text.Take();
  result.ok = true;
  return result;
}

std::string toolfile::FormatSlotsText(const ToolTable& table, const std::vector<int>& slots,
                                      const ToolWriteOptions& options,
                                      std::vector<WriteNote>& notes) {
  // A clipboard's text is UTF-8, whatever the file it came from.
  const TextEncoding utf8{TextEncodingKind::Utf8, kDefaultCodePage, false};
  const auto keywords = KindKeywords(options, utf8, notes);
  // Sized by what the tools hold: the room of as many full tools would be zero-filled, page by
  // page, for a text of a few lines each.
  size_t expected = 256;
  for (const int slot : slots) expected += TextEstimate(table.records[static_cast<size_t>(slot)]);
  TextOut text(expected);
  for (const int slot : slots) {
    const ToolRecord& r = table.records[static_cast<size_t>(slot)];
    WriteProblem why = WriteProblem::None;
    if (AppendSlot<false>(text, r, slot + 1, keywords, utf8, notes, why) ==
        SlotOutcome::NameRefused)
      notes.push_back({WriteNoteKind::NameLeftOut, slot + 1, r.kind, {}, {}});
  }
  return text.Take();
}

ToolWriteResult WriteToolFile(const std::string& path, ToolTable& table,
                              const ToolWriteOptions& options) {
  ToolWriteResult result;
  // What a refused write says is what the text made in memory says: its problem and the notes
  // up to it. Such a text is made only then; a write that goes ahead makes it as it writes.
  auto refused = [&](WriteProblem problem) -> ToolWriteResult& {
    ToolFileBytes text = FormatToolFile(table, options);
    result.notes = std::move(text.notes);
    if (!text.ok) {
      result.problem = text.problem;
      result.badMagazine = text.badMagazine;
      result.encodingName = std::move(text.encodingName);
    } else {
      result.problem = problem;
    }
    return result;
  };
  if (options.startMagazine < 0 || FirstRefusedName(table) != 0) return refused(WriteProblem::None);
  if (path.empty() || path.find('\0') != std::string::npos) {
    result.file = {path.empty() ? FileProblem::EmptyName : FileProblem::InvalidName, 0, path};
    return refused(WriteProblem::InvalidPath);
  }

  // A file from elsewhere is kept under the first free name NAME_orgN.TTL before it is replaced.
  // If it cannot be kept, nothing is written: the file at path is then the only copy.
  std::string backup;
  // A backup like the newest one there is would keep nothing more: a save that failed after
  // making it, or a file saved from elsewhere again unchanged.
  bool keep = table.foreignFile && FileExists(path);
  if (keep) {
    const std::string newest = NewestBackup(BackupBase(path));
    keep = newest.empty() || !SameContent(path, newest);
  }
  if (keep) {
    const std::string base = BackupBase(path);
    for (long n = 1; n <= 1000000 && backup.empty(); ++n) {
      std::string candidate = base + "_org" + std::to_string(n) + ".TTL";
      if (!NameTaken(candidate)) backup = std::move(candidate);
    }
    if (backup.empty()) return refused(WriteProblem::NoBackupName);
    if (!KeepBackup(path, backup, result.file)) return refused(WriteProblem::BackupFailed);
  }

  ContentHasher hasher;
  ToolFileBytes made;
  const PutBytes hashed = [&hasher](std::string_view part) {
    hasher.Add(part);
    return true;
  };
  bool gaveUp = false;
  WriteResult written = WriteFileAtomicParts(
      path,
      [&](const PutBytes& put) {
        const PutBytes sink = [&](std::string_view part) { return hashed(part) && put(part); };
        TextOut text(kWritePart + kToolRoom, &sink);
        return FormatInto(table, options, text, made) && text.Finish();
      },
      &gaveUp);
  result.notes = std::move(made.notes);
  if (!written.ok) {
    // The old file is still at path, so the backup made for this save is not needed.
    if (!backup.empty()) {
      std::error_code ec;
      std::filesystem::remove(backup, ec);
    }
    // A name refused on the way, which the check before should have found.
    if (gaveUp && made.problem != WriteProblem::None) {
      result.problem = made.problem;
      result.badMagazine = made.badMagazine;
      result.encodingName = std::move(made.encodingName);
      return result;
    }
    result.problem = WriteProblem::CannotWrite;
    result.file = written.failure;
    return result;
  }
  for (auto& r : table.records) {
    if (r.lengthKind > CodeOf(LengthForm::TwoTapers)) r.lengthKind = CodeOf(LengthForm::None);
  }
  result.backupPath = backup;
  result.identity = IdentityOf(path);
  result.contentHash = hasher.Finish();
  result.ok = true;
  return result;
}

}  // namespace pelkano
