/*
 * Turns file bytes into UTF-8 lines and back, and replaces files on disk in one step. A read runs
 * from ReadTextFile through DecodeLines: ChooseEncoding settles the encoding from the content,
 * then LineReader takes lines from RawLines and sends those that need it through a LineDecoder. A
 * write runs the other way, from EncodeLines through EncodeText to WriteFileAtomicParts, which
 * fills a locked temporary file and renames it. The encoding found on reading has to be handed
 * back on writing, because it says how kept bytes and the byte-order mark are written.
 */
#include "common/text_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <iconv.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

#include "common/strings.h"

namespace pelkano {

namespace {

// Converts all of in with an open descriptor, from its initial state; false on any invalid or
// incomplete sequence, or a character glibc would replace.
bool ConvertWith(iconv_t cd, std::string_view in, std::string& out) {
  // The descriptor is reused from line to line, so a state left by an earlier conversion, even a
  // failed one, is cleared first.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  // Only a first guess, 56 bytes for 10 of input; the loop doubles it when iconv reports E2BIG.
  out.resize(in.size() * 4 + 16);
  char* inPtr = const_cast<char*>(in.data());
  size_t inLeft = in.size();
  char* outPtr = out.data();
  size_t outLeft = out.size();
  while (inLeft > 0) {
    size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    if (r == static_cast<size_t>(-1)) {
      if (errno != E2BIG) return false;
      // Taken as an offset before the resize, which may move the buffer and leave outPtr dangling.
      // iconv has already advanced inPtr, so the next round goes on where this one stopped.
      size_t used = static_cast<size_t>(outPtr - out.data());
      out.resize(out.size() * 2);
      outPtr = out.data() + used;
      outLeft = out.size() - used;
      continue;
    }
    // glibc counts characters it replaced irreversibly; those would change bytes.
    if (r > 0) return false;
  }
  // With no input iconv writes the bytes that bring an encoding with shift states back to its
  // initial state.
  if (iconv(cd, nullptr, nullptr, &outPtr, &outLeft) == static_cast<size_t>(-1)) return false;
  out.resize(static_cast<size_t>(outPtr - out.data()));
  return true;
}

// For a single text: opens and closes its own descriptor. An unknown encoding name and a text that
// does not convert both give nullopt.
std::optional<std::string> Convert(std::string_view in, const char* to, const char* from) {
  iconv_t cd = iconv_open(to, from);
  if (reinterpret_cast<std::intptr_t>(cd) == -1) return std::nullopt;
  std::string out;
  const bool ok = ConvertWith(cd, in, out);
  iconv_close(cd);
  if (!ok) return std::nullopt;
  return out;
}

// Cannot fail, since each Latin-1 byte is its own code point. 0xE9 becomes C3 A9: 0xC0 | 3, then
// 0x80 | 0x29.
std::string Latin1ToUtf8(std::string_view in) {
  std::string out;
  out.reserve(in.size() * 2);
  for (char ch : in) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out += ch;
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Expects valid UTF-8, which EncodeText checks first; the second byte of a pair is not tested
// here. Lead bytes C2 and C3 cover U+0080 to U+00FF, and any other lead byte is a character
// Latin-1 lacks.
std::optional<std::string> Utf8ToLatin1(std::string_view in) {
  std::string out;
  out.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(in[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if ((c == 0xC2 || c == 0xC3) && i + 1 < in.size()) {
      unsigned char c2 = static_cast<unsigned char>(in[++i]);
      // C3 A9 gives 0xC0 | 0x29 = 0xE9.
      out += static_cast<char>(((c & 0x03) << 6) | (c2 & 0x3F));
    } else {
      return std::nullopt;
    }
  }
  return out;
}

// A kept byte b is U+EF00 + b, in UTF-8 EE BE|BF 80..BF.
bool IsRawByteAt(std::string_view s, size_t i) {
  return i + 2 < s.size() && static_cast<unsigned char>(s[i]) == 0xEE &&
         (static_cast<unsigned char>(s[i + 1]) & 0xFE) == 0xBE &&
         (static_cast<unsigned char>(s[i + 2]) & 0xC0) == 0x80;
}

// Call only where IsRawByteAt holds. Bit 6 of the byte is the lowest bit of the second UTF-8 byte
// and bits 0 to 5 are in the third: EE BF A0 gives 0x80 | 0x40 | 0x20 = 0xE0.
char RawByteAt(std::string_view s, size_t i) {
  return static_cast<char>(0x80 | ((s[i + 1] & 1) << 6) | (s[i + 2] & 0x3F));
}

// In valid UTF-8 0xEE is only ever a lead byte, so a hit starts a character; other characters with
// that lead byte are passed over.
size_t NextRawByte(std::string_view s, size_t from) {
  for (size_t i = s.find('\xEE', from); i != std::string_view::npos; i = s.find('\xEE', i + 1)) {
    if (IsRawByteAt(s, i)) return i;
  }
  return std::string_view::npos;
}

void KeepAsBytes(std::string_view bytes, std::string& out) {
  out.clear();
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out += ch;
      continue;
    }
    // 0x81 becomes U+EF81, written EE BE 81.
    const unsigned cp = 0xEF00u + c;
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The code page text of utf8, with its kept bytes written as those bytes.
std::optional<std::string> EncodeWithRawBytes(std::string_view utf8, const char* codePage) {
  iconv_t cd = iconv_open(codePage, "UTF-8");
  if (reinterpret_cast<std::intptr_t>(cd) == -1) return std::nullopt;
  std::string out, part;
  bool ok = true;
  size_t from = 0;
  while (ok && from < utf8.size()) {
    const size_t raw = NextRawByte(utf8, from);
    // When no kept byte is left, raw is npos and the huge count is cut by substr to the end of the
    // text.
    std::string_view text = utf8.substr(from, raw - from);
    if (IsAscii(text)) {
      out += text;
    } else if ((ok = ConvertWith(cd, text, part))) {
      out += part;
    }
    if (raw == std::string_view::npos) break;
    out += RawByteAt(utf8, raw);
    // A kept byte takes three bytes of UTF-8.
    from = raw + 3;
  }
  iconv_close(cd);
  if (!ok) return std::nullopt;
  return out;
}

}  // namespace

bool HoldsRawBytes(std::string_view utf8) { return NextRawByte(utf8, 0) != std::string_view::npos; }

std::string RestoreRawBytes(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size(); ++i) {
    if (IsRawByteAt(utf8, i)) {
      out += RawByteAt(utf8, i);
      // With the loop's own step this passes all three bytes of the kept one.
      i += 2;
    } else {
      out += utf8[i];
    }
  }
  return out;
}

LineDecoder::LineDecoder(TextEncoding encoding) : encoding_(std::move(encoding)) {
  // UTF-8 and Latin-1 need no converter, and both read ASCII as itself.
  if (encoding_.kind != TextEncodingKind::CodePage) {
    keepsAscii_ = true;
    return;
  }
  const char* cp = encoding_.codePage.empty() ? kDefaultCodePage : encoding_.codePage.c_str();
  iconv_t to = iconv_open("UTF-8", cp);
  iconv_t from = iconv_open(cp, "UTF-8");
  if (reinterpret_cast<std::intptr_t>(to) != -1) toUtf8_ = to;
  if (reinterpret_cast<std::intptr_t>(from) != -1) fromUtf8_ = from;
  // keepsAscii_ stays false here, so a code page iconv does not know is never read line by line.
  if (!toUtf8_ || !fromUtf8_) return;
  // A code page with shift states or wide units (ISO-2022, UTF-7, UTF-16) reads some ASCII
  // bytes otherwise; such a file is decoded whole instead.
  std::string ascii;
  for (int c = 0; c < 0x80; ++c) ascii += static_cast<char>(c);
  ascii += "\x1B$B\x1B(B\x1B$)C\x0E\x0F+AGE-~{~}";  // shifts of ISO-2022, UTF-7 and HZ
  std::string out;
  // A converter with shift states swallows the escape sequences or reads them as something else,
  // so its output differs from the input.
  keepsAscii_ = ConvertWith(static_cast<iconv_t>(toUtf8_), ascii, out) && out == ascii;
}

LineDecoder::~LineDecoder() {
  if (toUtf8_) iconv_close(static_cast<iconv_t>(toUtf8_));
  if (fromUtf8_) iconv_close(static_cast<iconv_t>(fromUtf8_));
}

// After false, utf8 may hold part of a text and must not be used; LineReader overwrites it with
// the kept bytes.
bool LineDecoder::Decode(std::string_view bytes, std::string& utf8) {
  switch (encoding_.kind) {
    case TextEncodingKind::Utf8:
      if (!IsValidUtf8(bytes)) return false;
      utf8.assign(bytes);
      return true;
    case TextEncodingKind::Latin1: utf8 = Latin1ToUtf8(bytes); return true;
    case TextEncodingKind::CodePage:
      // Right only for a code page that keeps ASCII, which ChooseEncoding makes sure of before it
      // lets lines be decoded one by one.
      if (IsAscii(bytes)) {
        utf8.assign(bytes);
        return true;
      }
      if (!toUtf8_ || !fromUtf8_) return false;
      // Decoding alone is not enough: CP932 has characters with two codes, so a line can decode
      // well and still come back as other bytes. The last test refuses characters that a later
      // write would take for kept bytes.
      return ConvertWith(static_cast<iconv_t>(toUtf8_), bytes, utf8) &&
             ConvertWith(static_cast<iconv_t>(fromUtf8_), utf8, back_) && back_ == bytes &&
             !HoldsRawBytes(utf8);
  }
  return false;
}

// "a\r\nb" gives "a" and "b". After "a\n" p_ has reached end_, so no empty line follows, while
// "\n\n" gives two empty lines.
bool RawLines::Next(std::string_view& line) {
  if (p_ == end_) return false;
  const auto* nl = static_cast<const char*>(std::memchr(p_, '\n', static_cast<size_t>(end_ - p_)));
  const char* e = nl ? nl : end_;
  // The test e > p_ keeps the look back inside this line. One CR at most is dropped, so "a\r\r\n"
  // gives "a\r".
  const char* lineEnd = e > p_ && e[-1] == '\r' ? e - 1 : e;
  line = std::string_view(p_, static_cast<size_t>(lineEnd - p_));
  p_ = nl ? nl + 1 : end_;
  return true;
}

// The tests run from the surest sign to the weakest: byte-order mark, plain ASCII, valid UTF-8,
// code page, and Latin-1 as the last resort. Except for a text decoded whole, the choice only
// views the caller's bytes, which must outlive it.
EncodingChoice ChooseEncoding(std::string_view bytes, const std::string& codePage) {
  EncodingChoice c;
  c.encoding.codePage = codePage.empty() ? kDefaultCodePage : codePage;
  c.text = bytes;
  static constexpr std::string_view kBom = "\xEF\xBB\xBF";
  // A mark followed by invalid UTF-8 does not count; its three bytes then stay in the text and are
  // read like the others.
  if (StartsWith(bytes, kBom) && IsValidUtf8(bytes.substr(kBom.size()))) {
    c.encoding.kind = TextEncodingKind::Utf8;
    c.encoding.bom = true;
    c.text.remove_prefix(kBom.size());
    c.asIs = true;
    return c;
  }
  if (IsAscii(bytes)) {
    // Plain ASCII reads the same in every encoding; it stays in the code page.
    c.encoding.kind = TextEncodingKind::CodePage;
    c.asIs = true;
    return c;
  }
  if (IsValidUtf8(bytes)) {
    c.encoding.kind = TextEncodingKind::Utf8;
    c.asIs = true;
    return c;
  }
  // Line by line, a line the code page cannot read is kept as bytes; a code page read whole
  // must give the same bytes back to be used to write the file again.
  c.encoding.kind = TextEncodingKind::CodePage;
  LineDecoder decoder(c.encoding);
  // asIs is still false, which tells LineReader to decode each line itself.
  if (decoder.keepsAscii()) return c;
  if (auto text = Convert(bytes, "UTF-8", c.encoding.codePage.c_str())) {
    auto back = Convert(*text, c.encoding.codePage.c_str(), "UTF-8");
    // The same three conditions LineDecoder::Decode sets for a line, here for the whole text.
    if (back && *back == bytes && !HoldsRawBytes(*text)) {
      c.decoded = std::move(text);
      c.text = *c.decoded;
      c.asIs = true;
      return c;
    }
  }
  c.encoding.kind = TextEncodingKind::Latin1;
  return c;
}

LineReader::LineReader(const EncodingChoice& choice) : raw_(choice.text) {
  if (!choice.asIs) decoder_.emplace(choice.encoding);
}

// The line given is a view, either into the choice's text or into scratch_, and in the second case
// the next call overwrites it. Copy it to keep it, as DecodeLines does.
bool LineReader::Next(std::string_view& line) {
  std::string_view bytes;
  // Cleared before anything else, so the flag never tells of an earlier line.
  kept_ = false;
  if (!raw_.Next(bytes)) return false;
  if (!decoder_ || IsAscii(bytes)) {
    line = bytes;
    return true;
  }
  if (!decoder_->Decode(bytes, scratch_)) {
    KeepAsBytes(bytes, scratch_);
    kept_ = true;
  }
  line = scratch_;
  return true;
}

DecodedText DecodeLines(std::string_view bytes, const std::string& codePage, size_t maxLines) {
  DecodedText out;
  const EncodingChoice choice = ChooseEncoding(bytes, codePage);
  out.encoding = choice.encoding;
  LineReader reader(choice);
  std::string_view line;
  // The limit is tested first, so no line is taken and then thrown away. The encoding is still
  // chosen from all the bytes, whatever maxLines is.
  while (out.lines.size() < maxLines && reader.Next(line)) {
    out.lines.emplace_back(line);
    // The line is already in the list, so the size is its 1-based number.
    if (reader.keptAsBytes()) out.undecodedLines.push_back(static_cast<long>(out.lines.size()));
  }
  return out;
}

std::optional<std::string> EncodeText(std::string_view utf8, const TextEncoding& encoding) {
  if (!IsValidUtf8(utf8)) return std::nullopt;
  switch (encoding.kind) {
    case TextEncodingKind::Utf8: return std::string(utf8);
    case TextEncodingKind::Latin1: return Utf8ToLatin1(utf8);
    case TextEncodingKind::CodePage:
      if (IsAscii(utf8)) return std::string(utf8);
      // Kept bytes are given back for a code page only. In a UTF-8 file the same code points are
      // ordinary characters and are written as such.
      if (HoldsRawBytes(utf8)) return EncodeWithRawBytes(utf8, encoding.codePage.c_str());
      return Convert(utf8, encoding.codePage.c_str(), "UTF-8");
  }
  return std::nullopt;
}

EncodeResult EncodeLines(const std::vector<std::string>& lines, const TextEncoding& encoding) {
  EncodeResult r;
  if (encoding.kind == TextEncodingKind::Utf8 && encoding.bom) r.bytes = "\xEF\xBB\xBF";
  for (size_t i = 0; i < lines.size(); ++i) {
    auto enc = EncodeText(lines[i], encoding);
    if (!enc) {
      r.badLine = static_cast<long>(i);
      r.error = "line " + std::to_string(i + 1) + " cannot be written in the file's encoding";
      r.bytes.clear();
      return r;
    }
    r.bytes += *enc;
    r.bytes += "\r\n";
  }
  r.ok = true;
  return r;
}

std::optional<std::string> ReadFileBytes(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return std::nullopt;
  std::string data;
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
  // fread returns 0 at the end and on an error alike; only ferror tells them apart, and it has to
  // be asked before the stream is closed.
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return std::nullopt;
  return data;
}

TextReadResult ReadTextFile(const std::string& path, const std::string& codePage, size_t maxLines) {
  TextReadResult r;
  // Tested first so that a missing file is told from an unreadable one. A folder is NotFound too,
  // since FileExists accepts regular files only.
  if (!FileExists(path)) {
    r.status = ReadStatus::NotFound;
    return r;
  }
  auto bytes = ReadFileBytes(path);
  if (!bytes) {
    r.status = ReadStatus::Failed;
    r.error = std::strerror(errno);
    return r;
  }
  r.text = DecodeLines(*bytes, codePage, maxLines);
  r.status = ReadStatus::Ok;
  return r;
}

namespace {

// Where a write to path lands: the end of its chain of symbolic links, an entry that is no link
// or does not exist yet. nullopt with errno set when the chain cannot be followed.
std::optional<std::string> FollowLinks(const std::string& path) {
  std::string at = path;
  // The limit ends a circle of links, such as a to b and back to a, with ELOOP.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    // lstat looks at the link itself, where stat would already have followed it.
    if (::lstat(at.c_str(), &st) != 0) {
      if (errno == ENOENT) return at;
      return std::nullopt;
    }
    if (!S_ISLNK(st.st_mode)) return at;
    // st_size is the length of the target, but some file systems report 0, hence the 255. The
    // extra byte shows a cut-off result: a target of 10 bytes is read into 11, and 11 bytes read
    // means it did not fit.
    std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    ssize_t n = ::readlink(at.c_str(), target.data(), target.size());
    if (n < 0) return std::nullopt;
    if (static_cast<size_t>(n) == target.size()) {
      errno = ENAMETOOLONG;
      return std::nullopt;
    }
    target.resize(static_cast<size_t>(n));
    // A relative target counts from the folder of the link.
    size_t sep = at.find_last_of('/');
    // A link /a/b to c/d leads to /a/c/d. An absolute target, or a link named without a folder,
    // needs nothing put in front.
    if (target.front() == '/' || sep == std::string::npos) {
      at = target;
    } else {
      at.resize(sep + 1);
      at += target;
    }
  }
  errno = ELOOP;
  return std::nullopt;
}

constexpr std::string_view kTemporarySuffix = ".tmpXXXXXX";

// A name mkstemp made from path + kTemporarySuffix: the six characters letters or digits.
bool IsTemporaryName(std::string_view name, std::string_view fileName) {
  // For "a.txt" the stem "a.txt.tmp" has 5 + 10 - 6 = 9 characters and a whole name has 15.
  const size_t stem = fileName.size() + kTemporarySuffix.size() - 6;
  if (name.size() != stem + 6 || !name.starts_with(fileName) ||
      name.substr(fileName.size(), 4) != kTemporarySuffix.substr(0, 4))
    return false;
  for (const char c : name.substr(stem)) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

// The temporary files of writes to path that never finished (the program was killed on the way):
// a write holds a lock on its own until it is renamed or removed, so one that can be locked is
// left over. Nothing else in the folder is touched, and a file that cannot be removed stays.
void RemoveLeftoverTemporaries(const std::string& path) {
  const size_t sep = path.find_last_of('/');
  const std::string folder = sep == std::string::npos ? "./" : path.substr(0, sep + 1);
  // Without a slash sep is npos, and npos + 1 wraps to 0, which takes the whole path.
  const std::string_view fileName = std::string_view(path).substr(sep + 1);
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = ::readdir(dir)) {
    if (!IsTemporaryName(entry->d_name, fileName)) continue;
    const std::string candidate = folder + entry->d_name;
    // O_NOFOLLOW refuses a symbolic link of that name, and O_NONBLOCK keeps the open from waiting
    // on a named pipe.
    const int fd = ::open(candidate.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    // The lock is tried without waiting, so a write still under way makes it fail and keeps its
    // file.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
      ::unlink(candidate.c_str());
    ::close(fd);
  }
  ::closedir(dir);
}

}  // namespace

WriteResult WriteFileAtomic(const std::string& linkPath, std::string_view bytes) {
  return WriteFileAtomicParts(linkPath, [bytes](const PutBytes& put) { return put(bytes); });
}

WriteResult WriteFileAtomicParts(const std::string& linkPath,
                                 const std::function<bool(const PutBytes& put)>& produce,
                                 bool* gaveUp) {
  // A result that is not ok has either a failure or, when produce declined, none; gaveUp tells the
  // two apart.
  WriteResult r;
  if (gaveUp) *gaveUp = false;
  // Failures name the path as given; the file written is the link's target.
  std::optional<std::string> target = FollowLinks(linkPath);
  if (!target) {
    r.failure = SystemFailure(errno, linkPath);
    return r;
  }
  const std::string& path = *target;
  struct stat st {};
  bool existed = ::stat(path.c_str(), &st) == 0;
  // The rename would put a regular file in the place of a device or pipe, so these are refused.
  if (existed && !S_ISREG(st.st_mode)) {
    r.failure = {S_ISDIR(st.st_mode) ? FileProblem::IsFolder : FileProblem::NotAFile, 0, linkPath};
    return r;
  }
  // A rename needs write permission on the folder only; without this test a read-only file would
  // be replaced.
  if (existed && ::access(path.c_str(), W_OK) != 0) {
    r.failure = SystemFailure(errno, linkPath);
    return r;
  }
  RemoveLeftoverTemporaries(path);
  // In the target's folder, because a rename works only within one file system. mkstemp writes the
  // real name over the six X.
  std::string tmpl = path + std::string(kTemporarySuffix);
  int fd = ::mkstemp(tmpl.data());
  if (fd < 0) {
    r.failure = SystemFailure(errno, linkPath);
    return r;
  }
  // Held until the file is renamed or removed: the next write leaves a locked file alone.
  ::flock(fd, LOCK_EX);
  // err is a copy of errno taken before the call, since unlink and close may change errno.
  auto fail = [&](int err) {
    ::unlink(tmpl.c_str());
    ::close(fd);
    r.failure = SystemFailure(err, linkPath);
    return r;
  };
  int writeError = 0;
  const PutBytes put = [&](std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    // writeError outlasts the call, so after one failure each later put returns false without
    // writing. An interrupted write is repeated, and a short one goes on with the rest.
    while (left > 0 && writeError == 0) {
      ssize_t w = ::write(fd, p, left);
      if (w < 0) {
        if (errno != EINTR) writeError = errno;
        continue;
      }
      p += w;
      left -= static_cast<size_t>(w);
    }
    return writeError == 0;
  };
  const bool produced = produce(put);
  // Asked before produced: a produce that stops because put returned false is a write failure, not
  // a decision to give up.
  if (writeError != 0) return fail(writeError);
  if (!produced) {
    if (gaveUp) *gaveUp = true;
    ::unlink(tmpl.c_str());
    ::close(fd);
    return r;
  }
  // mkstemp makes the file for its owner alone, so the mode has to be set. A new file gets what a
  // plain create would give: 0666 under a mask of 022 becomes 0644.
  mode_t mode = existed ? (st.st_mode & 07777) : 0666;
  if (!existed) {
    // The mask can be read only by setting it, so it is put back at once.
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode &= ~mask;
  }
  if (::fchmod(fd, mode) != 0) return fail(errno);
  // Before the rename, or a crash could leave the new name on a file whose bytes never reached the
  // disk.
  if (::fsync(fd) != 0) return fail(errno);
  // Renamed while still open, so the lock holds until the name is gone; the bytes are on the
  // disk already, so closing cannot lose them.
  if (::rename(tmpl.c_str(), path.c_str()) != 0) return fail(errno);
  ::close(fd);
  r.ok = true;
  return r;
}

WriteResult WriteTextFile(const std::string& path, const std::vector<std::string>& lines,
                          const TextEncoding& encoding) {
  // All lines are encoded before the disk is touched, so a line that does not fit leaves the old
  // file alone.
  EncodeResult enc = EncodeLines(lines, encoding);
  if (!enc.ok) {
    WriteResult r;
    r.badLine = enc.badLine;
    return r;
  }
  return WriteFileAtomic(path, enc.bytes);
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A file replaced by WriteFileAtomic differs from the one before even at equal size and times,
// because both existed at once and so have different inodes.
std::optional<FileIdentity> IdentityOf(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return std::nullopt;
  return FileIdentity{static_cast<unsigned long long>(st.st_dev),
                      static_cast<unsigned long long>(st.st_ino),
                      static_cast<long long>(st.st_size),
                      static_cast<long long>(st.st_mtim.tv_sec),
                      st.st_mtim.tv_nsec,
                      static_cast<long long>(st.st_ctim.tv_sec),
                      st.st_ctim.tv_nsec};
}

namespace {

// Both factors are odd, so multiplying by them modulo 2^64 loses nothing. The starting lanes in
// the class are built from the same values.
constexpr uint64_t kPrime1 = 0x9E3779B185EBCA87ull;
constexpr uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;

inline uint64_t HashRound(uint64_t acc, uint64_t word) {
  acc += word * kPrime2;
  // Multiplication carries only upwards; the rotation by 31 brings high bits down for the next
  // one.
  acc = (acc << 31) | (acc >> 33);
  return acc * kPrime1;
}

// Copied because p need not be aligned. The word has the machine's byte order, and so the hash
// depends on it.
inline uint64_t WordAt(const char* p) {
  uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

}  // namespace

// Four lanes of multiply-and-rotate over 32-byte blocks, so the multiplications overlap; the
// tail and the length go into the last mix.
void ContentHasher::Add(std::string_view bytes) {
  size_ += bytes.size();
  const char* p = bytes.data();
  size_t left = bytes.size();
  // Fills the block begun by earlier parts, so the way bytes are split does not matter: parts of
  // 20 and 20 mix one block of 20 + 12 and hold 8.
  if (held_ > 0) {
    const size_t take = std::min(left, sizeof block_ - held_);
    std::memcpy(block_ + held_, p, take);
    held_ += take;
    p += take;
    left -= take;
    // The part is used up; going on would reset held_ to 0 and lose the bytes held.
    if (held_ < sizeof block_) return;
    for (size_t i = 0; i < 4; ++i) lane_[i] = HashRound(lane_[i], WordAt(block_ + 8 * i));
    held_ = 0;
  }
  for (; left >= 32; p += 32, left -= 32) {
    for (size_t i = 0; i < 4; ++i) lane_[i] = HashRound(lane_[i], WordAt(p + 8 * i));
  }
  std::memcpy(block_, p, left);
  held_ = left;
}

// Changes no member, so more bytes may be added afterwards.
uint64_t ContentHasher::Finish() const {
  uint64_t h = size_ * kPrime1;
  for (const uint64_t l : lane_) h = HashRound(h ^ l, l);
  const char* p = block_;
  size_t left = held_;
  for (; left >= 8; p += 8, left -= 8) h = HashRound(h, WordAt(p));
  uint64_t tail = 0;
  // At most 7 bytes are left, padded with zeros: 13 held bytes make one full word and a tail of 5.
  std::memcpy(&tail, p, left);
  h = HashRound(h, tail ^ left);
  h ^= h >> 29;
  h *= kPrime2;
  return h ^ (h >> 32);
}

uint64_t ContentHash(std::string_view bytes) {
  ContentHasher hasher;
  hasher.Add(bytes);
  return hasher.Finish();
}

}  // namespace pelkano
