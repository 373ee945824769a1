#pragma once
// Reads and writes the program's text files as bytes and converts them to and from UTF-8.
// A file of valid UTF-8 with non-ASCII bytes is UTF-8; any other file is taken in the 8-bit code
// page (CP932 unless the settings name another). A line that the code page cannot read exactly is
// kept as bytes, so that one stray byte spoils only its own line: each of its bytes from 0x80 up
// becomes the private-use code point U+EF00 + byte (U+EF80..U+EFFF), which no code page is let
// produce, and the code page's encoders turn those code points back into the bytes. Latin-1 is
// left only where lines cannot be told apart: a code page that iconv does not know, or one with
// shift states (decoded whole) that fails on the file; it too loses no byte.
// Files are written back in the encoding they were read in; a text that the encoding cannot hold
// is an error, never a changed byte. Failures are values, not exceptions.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/failure.h"

namespace pelkano {

inline constexpr const char* kDefaultCodePage = "CP932";

enum class TextEncodingKind { Utf8, CodePage, Latin1 };

struct TextEncoding {
  TextEncodingKind kind = TextEncodingKind::CodePage;
  std::string codePage = kDefaultCodePage;  // used when kind is CodePage
  bool bom = false;                         // UTF-8 only: the file began with a byte-order mark
  bool operator==(const TextEncoding&) const = default;
};

struct DecodedText {
  std::vector<std::string> lines;  // UTF-8, without line ends
  TextEncoding encoding;
  std::vector<long> undecodedLines;  // 1-based: the lines kept as bytes
};

// Whether a line holds bytes kept as code points (meaningful for a code page file only).
bool HoldsRawBytes(std::string_view utf8);
// The text with every kept byte given back as that byte; the rest stays as it is.
std::string RestoreRawBytes(std::string_view utf8);

// Splits at LF (a CR before it is dropped); a last line without LF counts, an empty tail does not.
DecodedText DecodeLines(std::string_view bytes, const std::string& codePage = kDefaultCodePage,
                        size_t maxLines = std::numeric_limits<size_t>::max());

// The lines of bytes one by one, split as DecodeLines splits them, undecoded.
class RawLines {
 public:
  explicit RawLines(std::string_view bytes) : p_(bytes.data()), end_(bytes.data() + bytes.size()) {}
  bool Next(std::string_view& line);

 private:
  const char* p_;
  const char* end_;
};

// Decodes one line at a time in a given encoding, with one converter kept open. For a code page
// that reads every ASCII byte as itself and has no shift states (checked by keepsAscii), a text
// decodes line by line exactly as it decodes whole.
class LineDecoder {
 public:
  explicit LineDecoder(TextEncoding encoding);
  ~LineDecoder();
  LineDecoder(const LineDecoder&) = delete;
  LineDecoder& operator=(const LineDecoder&) = delete;

  // False when the encoding cannot read the line exactly: the code page fails on it, would not
  // give the same bytes back or gives a code point that stands for a kept byte.
  bool Decode(std::string_view bytes, std::string& utf8);
  bool keepsAscii() const { return keepsAscii_; }

 private:
  TextEncoding encoding_;
  void* toUtf8_ = nullptr;  // iconv descriptors, code page only
  void* fromUtf8_ = nullptr;
  bool keepsAscii_ = false;
  std::string back_;
};

// The encoding of a file's bytes, chosen by content as described at the top, without decoding
// the whole file where the code page allows it.
struct EncodingChoice {
  TextEncoding encoding;
  std::string_view text;               // the bytes after a byte-order mark
  bool asIs = false;                   // text is its own UTF-8: plain ASCII or UTF-8
  std::optional<std::string> decoded;  // the UTF-8 of a code page that had to be decoded whole
};
EncodingChoice ChooseEncoding(std::string_view bytes,
                              const std::string& codePage = kDefaultCodePage);

// The decoded lines of a choice one by one, split as DecodeLines splits them; a line that is
// already UTF-8 is given where it lies. The choice must outlive the reader.
class LineReader {
 public:
  explicit LineReader(const EncodingChoice& choice);
  bool Next(std::string_view& line);
  // The line Next gave last did not decode and was kept as bytes.
  bool keptAsBytes() const { return kept_; }

 private:
  RawLines raw_;
  std::optional<LineDecoder> decoder_;  // none when the text is read as it is
  std::string scratch_;
  bool kept_ = false;
};

enum class ReadStatus { Ok, NotFound, Failed };

struct TextReadResult {
  ReadStatus status = ReadStatus::Failed;
  DecodedText text;
  std::string error;
};

TextReadResult ReadTextFile(const std::string& path, const std::string& codePage = kDefaultCodePage,
                            size_t maxLines = std::numeric_limits<size_t>::max());

struct EncodeResult {
  bool ok = false;
  std::string bytes;
  long badLine = -1;  // 0-based index of the first line that cannot be encoded
  std::string error;
};

// Each line is ended by CR LF.
EncodeResult EncodeLines(const std::vector<std::string>& lines, const TextEncoding& encoding);
std::optional<std::string> EncodeText(std::string_view utf8, const TextEncoding& encoding);

struct WriteResult {
  bool ok = false;
  FileFailure failure;  // why, when the file could not be written
  long badLine = -1;
};

// Writes a temporary file in the same folder and renames it over path, so a failure leaves the
// old file as it was. An existing file keeps its permission bits. A symbolic link (or a chain of
// them) is written through: the file it ends at is replaced and the link stays. A dangling link
// makes the file where it points, when that folder exists.
WriteResult WriteFileAtomic(const std::string& path, std::string_view bytes);
// The same with the bytes made part by part while they are written: produce calls put with each
// part in order, and gives up by returning false, which writes nothing (no failure is reported;
// the caller knows why). put returns false once the file cannot take more.
using PutBytes = std::function<bool(std::string_view)>;
WriteResult WriteFileAtomicParts(const std::string& path,
                                 const std::function<bool(const PutBytes& put)>& produce,
                                 bool* gaveUp = nullptr);
WriteResult WriteTextFile(const std::string& path, const std::vector<std::string>& lines,
                          const TextEncoding& encoding);

std::optional<std::string> ReadFileBytes(const std::string& path);
bool FileExists(const std::string& path);  // a regular file (or a link to one)
bool DirExists(const std::string& path);

// What tells one version of a file from another: where it lies, its size, its last change and
// the time of its last status change, which a program that restores the modification time after
// rewriting the file cannot set back.
struct FileIdentity {
  unsigned long long device = 0;
  unsigned long long inode = 0;
  long long size = 0;
  long long modifiedSeconds = 0;
  long nanoseconds = 0;
  long long changedSeconds = 0;
  long changedNanoseconds = 0;
  bool operator==(const FileIdentity&) const = default;
};
// The identity of the file at path (through links); nullopt when there is none.
std::optional<FileIdentity> IdentityOf(const std::string& path);

// A 64-bit hash of bytes, to tell whether a file still holds what was read from it; fast enough to
// run over every file read.
uint64_t ContentHash(std::string_view bytes);

// The same hash over bytes given in parts, as a file is read.
class ContentHasher {
 public:
  void Add(std::string_view bytes);
  uint64_t Finish() const;

 private:
  uint64_t lane_[4] = {0x9E3779B185EBCA87ull + 0xC2B2AE3D27D4EB4Full, 0xC2B2AE3D27D4EB4Full, 0,
                       0 - 0x9E3779B185EBCA87ull};
  uint64_t size_ = 0;
  char block_[32] = {};
  size_t held_ = 0;  // bytes of block_ in use, fewer than 32
};

}  // namespace pelkano
