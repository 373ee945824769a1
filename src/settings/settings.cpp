#include "settings/settings.h"

#include <cerrno>
#include <optional>
#include <utility>

#include "common/strings.h"
#include "common/text_file.h"
#include "settings/profile.h"

namespace pelkano {

namespace {

// The code page named in the raw bytes of a settings file. The key is ASCII, so the lines can be
// looked at before the file's encoding is known.
std::string CodePageOf(std::string_view bytes) {
  std::vector<std::string> raw;
  size_t pos = 0;
  while (pos <= bytes.size()) {
    size_t nl = bytes.find('\n', pos);
    size_t end = nl == std::string_view::npos ? bytes.size() : nl;
    std::string line(bytes.substr(pos, end - pos));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    raw.push_back(std::move(line));
    if (nl == std::string_view::npos) break;
    pos = nl + 1;
  }
  std::optional<std::string> cp = ProfileDocument(std::move(raw)).Get("Config", "CODE PAGE");
  return cp && !cp->empty() ? *cp : std::string(kDefaultCodePage);
}

struct LoadedProfile {
  ProfileDocument doc;
  TextEncoding encoding;
  bool readable = true;
  int readError = 0;  // errno of a file that could not be read
};

LoadedProfile Load(const std::string& path) {
  LoadedProfile p;
  if (!FileExists(path)) return p;
  errno = 0;
  auto bytes = ReadFileBytes(path);
  if (!bytes) {
    p.readable = false;
    p.readError = errno != 0 ? errno : EIO;
    return p;
  }
  DecodedText text = DecodeLines(*bytes, CodePageOf(*bytes));
  p.doc = ProfileDocument(std::move(text.lines));
  p.encoding = text.encoding;
  return p;
}

// The lines of a code page file for the same file in UTF-8, which the reader takes first: decoded
// lines as their text, lines kept as bytes as those bytes. nullopt when such bytes are no UTF-8,
// as the line could then not stay the same.
std::optional<std::vector<std::string>> AsUtf8Lines(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  out.reserve(lines.size());
  for (const std::string& line : lines) {
    if (!HoldsRawBytes(line)) {
      out.push_back(line);
      continue;
    }
    std::string bytes = RestoreRawBytes(line);
    if (!IsValidUtf8(bytes)) return std::nullopt;
    out.push_back(std::move(bytes));
  }
  return out;
}

}  // namespace

std::string Settings::Peek(std::string_view section, std::string_view key) const {
  LoadedProfile p = Load(iniPath_);
  std::string v = p.doc.Get(section, key).value_or("");
  return Utf8Prefix(v, kIniReadMax);
}

std::string Settings::ReadIni(std::string_view section, std::string_view key,
                              std::string_view def) const {
  std::string v = Peek(section, key);
  if (v.empty()) {
    if (!readOnly_) WriteIni(section, key, def);
    v = std::string(def);
  }
  // A NUL ends the text, as it ends a C buffer.
  if (size_t nul = v.find('\0'); nul != std::string::npos) v.resize(nul);
  return v;
}

int16_t Settings::WriteIni(std::string_view section, std::string_view key, std::string_view value,
                           FileFailure* why) const {
  if (readOnly_) return 0;
  LoadedProfile p = Load(iniPath_);
  if (!p.readable) {
    if (why) *why = SystemFailure(p.readError, iniPath_);
    return 0;
  }
  p.doc.Set(section, key, Utf8Prefix(value, kIniWriteMax));
  EncodeResult enc = EncodeLines(p.doc.lines(), p.encoding);
  if (!enc.ok && p.encoding.kind == TextEncodingKind::CodePage) {
    if (auto lines = AsUtf8Lines(p.doc.lines())) {
      enc = EncodeLines(*lines, TextEncoding{TextEncodingKind::Utf8, p.encoding.codePage, false});
    }
  }
  if (!enc.ok) {
    if (why) *why = {};
    return 0;
  }
  WriteResult written = WriteFileAtomic(iniPath_, enc.bytes);
  if (!written.ok && why) *why = std::move(written.failure);
  return written.ok ? 1 : 0;
}

std::string Settings::CodePage() const {
  auto bytes = ReadFileBytes(iniPath_);
  return bytes ? CodePageOf(*bytes) : std::string(kDefaultCodePage);
}

std::string ReadMsgIni(std::string_view section, std::string_view key, const std::string& file) {
  LoadedProfile p = Load(file);
  std::string v = Utf8Prefix(p.doc.Get(section, key).value_or(""), kIniReadMax);
  if (size_t nul = v.find('\0'); nul != std::string::npos) v.resize(nul);
  return v;
}

std::string PathOf(std::string_view path) {
  size_t i = path.find_last_of("\\/");
  return i == std::string_view::npos ? std::string() : std::string(path.substr(0, i + 1));
}

std::string FileNameOf(std::string_view path) {
  size_t i = path.find_last_of("\\/");
  return i == std::string_view::npos ? std::string() : std::string(path.substr(i + 1));
}

std::string SheetMachine(const Settings& settings) { return settings.Peek("Sheet", "Machine"); }

}  // namespace pelkano
