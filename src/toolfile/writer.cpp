#include "toolfile/writer.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "app/app_state.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "toolfile/layout.h"
#include "toolfile/number_text.h"
#include "toolfile/scan.h"

namespace pelkano {

namespace {

using toolfile::AppendInt;
using toolfile::AppendSingle;

constexpr const char* kIndent = "             ";  // 13 spaces
constexpr const char* kLineEnd = "\r\n";
constexpr size_t kHeaderWidth = 24;

std::string EncodingName(const TextEncoding& e) {
  switch (e.kind) {
    case TextEncodingKind::Utf8:
      return "UTF-8";
    case TextEncodingKind::Latin1:
      return "Latin-1";
    case TextEncodingKind::CodePage:
      return e.codePage;
  }
  return e.codePage;
}

// The kind texts as written: the [STRING] text when the reader can take it back (it begins with
// the kind's code, holds no "/" and fits the file's encoding), else the code itself.
std::array<std::string, kKindCount> KindKeywords(const ToolWriteOptions& options,
                                                 const TextEncoding& encoding,
                                                 std::vector<std::string>& notes) {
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
      if (!text.empty())
        notes.push_back("kind text \"" + text + "\" cannot be read back; " + code + " written");
      encoded = code;
    }
    out[k] = std::move(*encoded);
  }
  return out;
}

// The stage rule. Returns the number of stages written.
int AppendStages(std::string& out, int16_t kind, const std::array<float, kArborDiameters>& d,
                 const std::array<float, kArborStages>& h,
                 const std::array<uint8_t, kArborStages>& flag) {
  double lowerBound = 0.001;
  int stages = 0;
  for (size_t i = 0; i < kArborDiameters; ++i) {
    if (d[i] < lowerBound) break;
    // A negative height ends the list before its diameter, for the batch holder as for a tool's:
    // a diameter written without its height would read back with height 0.
    if (i < kArborStages && h[i] < 0) break;
    if (i > 0) out += ',';
    AppendSingle(out, d[i]);
    ++stages;
    if (i == kArborDiameters - 1) break;
    out += ',';
    AppendSingle(out, h[i]);
    if (kind == 3) {
      out += ',';
      AppendInt(out, flag[i]);
    }
    lowerBound = d[i];
  }
  return stages;
}

const char* HolderKeyword(int16_t kind) {
  return kind == 2 ? "ARBOR2/" : kind == 3 ? "ARBOR3/" : "ARBOR/";
}

// The feed rule: F values while they do not decrease, each followed by its volume.
void AppendFeed(std::string& out, const std::array<float, kFeedValues>& f,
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
      out += ',';
      AppendSingle(out, v[j - 1]);
      out += ',';
    }
    AppendSingle(out, f[j]);
  }
}

void AppendFloats(std::string& out, const ToolRecord& r, const toolfile::FloatField* fields,
                  size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (i > 0) out += ',';
    if (fields[i]) {
      AppendSingle(out, r.*fields[i]);
      continue;
    }
    AppendSingle(out, r.sideAngle);
    if (r.sideAngle > 0 && r.tipWidth != 0) {
      out += ';';
      AppendSingle(out, r.tipWidth);
    }
  }
}

// The name as it goes into the file, or the reason it cannot.
std::optional<std::string> NameBytes(std::string_view name, const TextEncoding& encoding,
                                     std::string& why) {
  if (name.find_first_of("\"\r\n") != std::string_view::npos) {
    why = "holds a double quote or a line break, which the file cannot hold";
    return std::nullopt;
  }
  auto bytes = EncodeText(name, encoding);
  if (!bytes) why = "cannot be written in the file's encoding (" + EncodingName(encoding) + ")";
  return bytes;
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
  struct stat st {};
  return ::lstat(candidate.c_str(), &st) == 0;
}

// Keeps the file at path also under backup: a second link to the same file, or a copy where the
// file system has no links. The file at path is never moved or removed here.
bool KeepBackup(const std::string& path, const std::string& backup, std::string& why) {
  if (::linkat(AT_FDCWD, path.c_str(), AT_FDCWD, backup.c_str(), AT_SYMLINK_FOLLOW) == 0)
    return true;
  if (errno == ENAMETOOLONG || errno == EEXIST || errno == ENOENT || errno == ENOTDIR) {
    why = std::strerror(errno);
    return false;
  }
  struct stat st {};
  auto bytes = ReadFileBytes(path);
  if (!bytes || ::stat(path.c_str(), &st) != 0) {
    why = std::strerror(errno);
    return false;
  }
  int fd = ::open(backup.c_str(), O_WRONLY | O_CREAT | O_EXCL, st.st_mode & 0777);
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  const char* p = bytes->data();
  size_t left = bytes->size();
  bool ok = true;
  while (left > 0) {
    ssize_t w = ::write(fd, p, left);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      ok = false;
      break;
    }
    p += w;
    left -= static_cast<size_t>(w);
  }
  if (ok && ::fsync(fd) != 0) ok = false;
  if (!ok) why = std::strerror(errno);
  if (::close(fd) != 0 && ok) {
    ok = false;
    why = std::strerror(errno);
  }
  if (!ok) ::unlink(backup.c_str());
  return ok;
}

}  // namespace

ToolFileBytes FormatToolFile(const ToolTable& table, const ToolWriteOptions& options) {
  ToolFileBytes result;
  if (options.startMagazine < 0) {
    result.error = "the start magazine number is below 0";
    return result;
  }
  const TextEncoding& encoding = table.fileEncoding;
  const auto keywords = KindKeywords(options, encoding, result.notes);
  std::string headerText = options.headerText;
  std::optional<std::string> header = EncodeText(headerText, encoding);
  if (!header || headerText.find_first_of("\r\n") != std::string::npos) {
    result.notes.push_back("header text cannot be written in the file's encoding; left out");
    headerText.clear();
    header = std::string();
  }

  std::string& out = result.bytes;
  out.reserve(256 + table.records.size() * 96);
  if (encoding.kind == TextEncodingKind::Utf8 && encoding.bom) out += "\xEF\xBB\xBF";
  const std::string stars(20, '*');
  out += '#';
  out += stars;
  out += "   ";
  out += *header;
  const size_t headerChars = Utf8Length(headerText);
  if (headerChars < kHeaderWidth) out.append(kHeaderWidth - headerChars, ' ');
  out += stars;
  out += kLineEnd;
  out += '#';
  out += stars;
  out += "     edited with Pelkano   ";
  out += std::string(7, '*');
  out += 'V';
  out += kVersion;
  out += std::string(8, '*');
  out += kLineEnd;
  out += "INI = MAGAZINE";
  out += FormatMagazine(options.startMagazine);
  out += kLineEnd;

  if (table.batchArborKind >= 1) {
    out += HolderKeyword(table.batchArborKind);
    AppendStages(out, table.batchArborKind, table.batchArborD, table.batchArborH,
                 table.batchArborFlag);
    out += kLineEnd;
  }

  const auto& layouts = toolfile::KindLayouts();
  for (size_t slot = 0; slot < table.records.size(); ++slot) {
    const ToolRecord& r = table.records[slot];
    if (r.kind < 0) continue;
    const int magazine = static_cast<int>(slot) + 1;
    // A kind code the format does not know has no keyword; such a slot is not written.
    if (r.kind >= kKindCount) {
      result.notes.push_back("magazine " + std::to_string(magazine) + " has kind " +
                             std::to_string(r.kind) + ", which the file cannot hold; left out");
      continue;
    }
    out += "MAGAZINE";
    out += FormatMagazine(magazine);
    out += " = ";
    out += keywords[static_cast<size_t>(r.kind)];
    out += '/';
    const auto& layout = layouts[static_cast<size_t>(r.kind)];
    AppendFloats(out, r, layout.fields.data(), layout.count);
    std::string_view name = TrimSpaces(r.name);
    if (!name.empty()) {
      std::string why;
      auto bytes = NameBytes(name, encoding, why);
      if (!bytes) {
        result.bytes.clear();
        result.badMagazine = magazine;
        result.error = "the name of magazine " + std::to_string(magazine) + " " + why;
        return result;
      }
      out += ",\"";
      out += *bytes;
      out += '"';
    }
    out += kLineEnd;

    if (r.lengthKind >= 1 && r.lengthKind <= 3) {
      out += kIndent;
      out += r.lengthKind == 1 ? "LENGTH/" : r.lengthKind == 2 ? "LENGTH2/" : "LENGTH3/";
      const auto& l = toolfile::LengthLayouts()[static_cast<size_t>(r.lengthKind - 1)];
      AppendFloats(out, r, l.fields.data(), l.count);
      out += kLineEnd;
    }
    if (r.arborKind > 0 && r.arborD[0] > 0) {
      const size_t before = out.size();
      out += kIndent;
      out += HolderKeyword(r.arborKind);
      // A holder line without a stage would read back as a holder that the next save drops.
      if (AppendStages(out, r.arborKind, r.arborD, r.arborH, r.arborFlag) == 0) {
        out.resize(before);
      } else {
        out += kLineEnd;
      }
    }
    if (r.shiftOn != 0) {
      out += kIndent;
      out += "SHIFT/";
      AppendSingle(out, r.shift);
      out += kLineEnd;
    }
    if (r.pen > 0) {
      out += kIndent;
      out += "PEN/";
      AppendInt(out, r.pen);
      out += kLineEnd;
    }
    for (size_t a = 0; a < kFeedAreas; ++a) {
      if (r.optFeedOn[a] == 0) continue;
      out += kIndent;
      out += "OPT-";
      out += toolfile::kFeedAreaTexts[a];
      out += '/';
      AppendFeed(out, r.optFeed[a], r.optVol[a]);
      out += kLineEnd;
    }
    const uint8_t limitKind = r.limitFlags & kLimitKindMask;
    if (limitKind != 0) {
      out += kIndent;
      out += "LIMIT";
      if (limitKind == 2) out += 'S';
      if (r.limitFlags & kLimitFileOutput) out += 'P';
      out += '/';
      AppendSingle(out, r.limitValue[0]);
      if (r.limitFlags & kLimitFourValues) {
        for (size_t i = 1; i < kLimitValues; ++i) {
          out += ',';
          AppendSingle(out, r.limitValue[i]);
        }
      }
      out += kLineEnd;
    }
  }
  result.ok = true;
  return result;
}

ToolWriteResult WriteToolFile(const std::string& path, ToolTable& table,
                              const ToolWriteOptions& options) {
  ToolWriteResult result;
  ToolFileBytes text = FormatToolFile(table, options);
  result.notes = std::move(text.notes);
  if (!text.ok) {
    result.error = std::move(text.error);
    result.badMagazine = text.badMagazine;
    return result;
  }
  if (path.empty() || path.find('\0') != std::string::npos) {
    result.error = "invalid path";
    return result;
  }

  // A file from elsewhere is kept under the first free name NAME_orgN.TTL before it is replaced.
  // If it cannot be kept, nothing is written: the file at path is then the only copy.
  std::string backup;
  if (table.foreignFile && FileExists(path)) {
    const std::string base = BackupBase(path);
    for (long n = 1; n <= 1000000 && backup.empty(); ++n) {
      std::string candidate = base + "_org" + std::to_string(n) + ".TTL";
      if (!NameTaken(candidate)) backup = std::move(candidate);
    }
    std::string why = "no free backup name";
    if (backup.empty() || !KeepBackup(path, backup, why)) {
      result.error = "cannot keep the file as a backup" +
                     (backup.empty() ? std::string() : " " + backup) + ": " + why +
                     "; nothing was written";
      return result;
    }
  }

  WriteResult written = WriteFileAtomic(path, text.bytes);
  if (!written.ok) {
    // The old file is still at path, so the backup made for this save is not needed.
    if (!backup.empty()) ::unlink(backup.c_str());
    result.error = "cannot write " + path + ": " + written.error;
    return result;
  }
  for (auto& r : table.records) {
    if (r.lengthKind > 3) r.lengthKind = 0;
  }
  result.backupPath = backup;
  result.ok = true;
  return result;
}

}  // namespace pelkano
