#pragma once
// Reads and writes the program's text files as bytes and converts them to and from UTF-8.
// A file of valid UTF-8 with non-ASCII bytes is UTF-8; any other file is taken in the 8-bit code
// page (CP932 unless the settings name another), with Latin-1 as the last resort so that no byte
// is ever lost. Files are written back in the encoding they were read in; a text that the
// encoding cannot hold is an error, never a changed byte. Failures are values, not exceptions.

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelkano {

inline constexpr const char* kDefaultCodePage = "CP932";

enum class TextEncodingKind { Utf8, CodePage, Latin1 };

struct TextEncoding {
  TextEncodingKind kind = TextEncodingKind::CodePage;
  std::string codePage = kDefaultCodePage;  // used when kind is CodePage
  bool bom = false;                          // UTF-8 only: the file began with a byte-order mark
  bool operator==(const TextEncoding&) const = default;
};

struct DecodedText {
  std::vector<std::string> lines;  // UTF-8, without line ends
  TextEncoding encoding;
};

// Splits at LF (a CR before it is dropped); a last line without LF counts, an empty tail does not.
DecodedText DecodeLines(std::string_view bytes, const std::string& codePage = kDefaultCodePage,
                        size_t maxLines = std::numeric_limits<size_t>::max());

// Decodes one line at a time in a given encoding, with one converter kept open: for files too
// large to decode whole. For a code page that reads every ASCII byte as itself (checked by
// keepsAscii) and has no shift states, the lines decode as DecodeLines decodes them.
class LineDecoder {
 public:
  explicit LineDecoder(const TextEncoding& encoding);
  ~LineDecoder();
  LineDecoder(const LineDecoder&) = delete;
  LineDecoder& operator=(const LineDecoder&) = delete;

  // False when the encoding cannot read the line exactly: the code page fails on it or would not
  // give the same bytes back.
  bool Decode(std::string_view bytes, std::string& utf8);
  bool keepsAscii() const { return keepsAscii_; }

 private:
  TextEncoding encoding_;
  void* toUtf8_ = nullptr;    // iconv descriptors, code page only
  void* fromUtf8_ = nullptr;
  bool keepsAscii_ = false;
  std::string back_;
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
  std::string error;
  long badLine = -1;
};

// Writes a temporary file in the same folder and renames it over path, so a failure leaves the
// old file as it was. An existing file keeps its permission bits.
WriteResult WriteFileAtomic(const std::string& path, std::string_view bytes);
WriteResult WriteTextFile(const std::string& path, const std::vector<std::string>& lines,
                          const TextEncoding& encoding);

std::optional<std::string> ReadFileBytes(const std::string& path);
bool FileExists(const std::string& path);  // a regular file (or a link to one)
bool DirExists(const std::string& path);

}  // namespace pelkano
