// Which format a source is, reading it from its path, and export to each format.
#include <filesystem>
#include <system_error>

#include "common/strings.h"
#include "common/text_file.h"
#include "exchange/cam_formats.h"
#include "exchange/exchange.h"
#include "exchange/fields.h"
#include "exchange/pelkano_json.h"
#include "exchange/table_formats.h"

namespace pelkano::exchange {

namespace {

// The extension keeps its dot and comes back in capitals, so FormatOf matches "tools.Csv" as
// ".CSV". A path without one gives an empty string and falls through to the content tests.
std::string Extension(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  return ToUpperAscii(ext);
}

// The first non-blank character of the bytes, 0 when none.
char FirstCharacter(std::string_view head) {
  // A UTF-8 byte order mark is dropped first, else its bytes would count as the first character.
  if (head.starts_with("\xEF\xBB\xBF")) head.remove_prefix(3);
  for (char c : head) {
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return c;
  }
  return 0;
}

bool LooksLikePelkanoJson(std::string_view head) {
  // The brace alone would not do, since the Fusion and FreeCAD JSON files can open with one too.
  return FirstCharacter(head) == '{' && head.find("\"slots\"") != std::string_view::npos;
}

bool LooksLikeCsv(std::string_view head) {
  if (head.starts_with("\xEF\xBB\xBF")) head.remove_prefix(3);
  // With no line break in the head, find gives npos and substr takes the whole of it.
  const std::string_view first = head.substr(0, head.find('\n'));
  return first.starts_with("magazine,") || first.starts_with("\"magazine\",");
}

// Lines of T, P, D... words: the first line that is not a comment starts with T or P and a digit.
bool LooksLikeLinuxCnc(std::string_view head) {
  RawLines lines(head);
  std::string_view line;
  while (lines.Next(line)) {
    line = TrimBlanks(line);
    if (line.empty() || line[0] == ';') continue;
    // Clearing bit 0x20 makes a small letter a capital: 't' 0x74 becomes 'T' 0x54.
    const char c = static_cast<char>(line[0] & ~0x20);
    // The first line that is neither blank nor a comment settles the answer; later lines are not
    // looked at.
    return (c == 'T' || c == 'P') && line.size() > 1 && line[1] >= '0' && line[1] <= '9';
  }
  return false;
}

}  // namespace

// Folder first, then extension, then content, so a known extension wins over what the bytes look
// like. Auto as the result means that nothing matched, which ReadSource turns into an error.
Format FormatOf(const std::string& path, std::string_view head) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return Format::FreeCad;
  const std::string ext = Extension(path);
  if (ext == ".FCTB" || ext == ".FCTL") return Format::FreeCad;
  if (ext == ".TOOLS") return Format::Fusion;
  if (ext == ".CSV") return Format::Csv;
  if (ext == ".TBL") return Format::LinuxCnc;
  if (LooksLikePelkanoJson(head)) return Format::Json;
  if (LooksLikeFusion(head)) return Format::Fusion;
  if (LooksLikeFreeCadBit(head)) return Format::FreeCad;
  // The signature of a zip entry; ReadFusionTools unpacks such a file.
  if (head.starts_with("PK\x03\x04")) return Format::Fusion;
  if (LooksLikeCsv(head)) return Format::Csv;
  if (LooksLikeLinuxCnc(head)) return Format::LinuxCnc;
  return Format::Auto;
}

ReadOutcome ReadSource(const std::string& path, const ReadOptions& options) {
  ReadOutcome out;
  std::error_code ec;
  const bool folder = std::filesystem::is_directory(path, ec);
  if (!folder && !std::filesystem::exists(path, ec)) {
    out.missing = true;
    out.source.error = "no such file";
    return out;
  }
  std::string bytes;
  if (!folder) {
    const auto size = std::filesystem::file_size(path, ec);
    // Tested before reading, so that an oversized file is not loaded. When the size cannot be had,
    // the read itself decides.
    if (!ec && size > kMaxSourceBytes) {
      out.source.error = "larger than " + std::to_string(kMaxSourceBytes >> 20) + " MB";
      return out;
    }
    auto read = ReadFileBytes(path);
    if (!read) {
      out.source.error = "cannot be read";
      return out;
    }
    bytes = std::move(*read);
  }
  // A format named by the caller skips detection. Otherwise at most the first 64 KB are judged, so
  // the key searches may see JSON cut off in the middle.
  out.format = options.format == Format::Auto
                   ? FormatOf(path, std::string_view(bytes).substr(0, 64 * 1024))
                   : options.format;
  switch (out.format) {
    case Format::Auto: out.source.error = "of no format known (say which with --format)"; break;
    case Format::Json: out.source = ReadPelkanoJson(bytes); break;
    case Format::Csv: out.source = ReadCsv(bytes); break;
    case Format::LinuxCnc: out.source = ReadLinuxCnc(bytes, options.units); break;
    // This reader gets the path rather than the bytes, because a library or a bit names other
    // files that are found relative to it.
    case Format::FreeCad: out.source = ReadFreeCadPath(path); break;
    case Format::Fusion:
      out.source = bytes.starts_with("PK\x03\x04") ? ReadFusionTools(bytes) : ReadFusionJson(bytes);
      break;
  }
  return out;
}

Exported ExportTable(const ToolTable& table, std::span<const int> slots, const ExportOptions& o) {
  std::vector<int> used;
  // No slots given means every filled one; a negative kind marks an empty slot. The span then
  // points into used, which is why used is declared outside the block.
  if (slots.empty()) {
    for (int s = 0; s < table.magazineMax(); ++s)
      if (table.records[size_t(s)].kind >= 0) used.push_back(s);
    slots = used;
  }
  Exported out;
  switch (o.format) {
    case Format::Auto:
    case Format::Json: {
      out.files.push_back({"", JsonLine(TableJson(table, 0, slots))});
      break;
    }
    case Format::Csv: out = ExportCsv(table, slots); break;
    case Format::LinuxCnc: out = ExportLinuxCnc(table, slots, o); break;
    case Format::FreeCad: return ExportFreeCad(table, slots, o);
    case Format::Fusion: return ExportFusion(table, slots, o);
  }
  if (o.format == Format::Json || o.format == Format::Csv || o.format == Format::Auto) {
    for (int s : slots) {
      if (table.IsSlot(s) && !table.records[size_t(s)].comments.empty())
        out.lost.push_back(std::to_string(s + 1) + ": comment lines");
    }
  }
  return out;
}

}  // namespace pelkano::exchange
