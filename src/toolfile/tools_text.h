#pragma once
// Tools as text, for the clipboard: the lines the tool file has for some of its slots, and the
// tools such a text defines, read with the tool file reader's rules. A text a user typed, or
// copied out of a tool file in a text editor, reads as well.

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "table/tool_table.h"
#include "toolfile/reader.h"
#include "toolfile/writer.h"

namespace pelkano {

// The text of the given slots (0-based, slot s is magazine s + 1), as the writer writes them into
// the file: each slot's comment lines, its "MAGAZINEnn = ..." line and its continuation lines. In
// ascending slot order whatever the order of slots, a slot named twice once; empty slots and
// slots outside the table are left out. Lines end in LF, the last one too; no header, start
// magazine or batch arbor. UTF-8 whatever the table's file encoding; a name kept as bytes from a
// code page file stays the code points that stand for its bytes, which read back as they were.
// Empty when no slot is written.
//
// Nothing here fails: a slot whose name the format cannot hold (a double quote, a line break, or
// not UTF-8) is left out of the text with a NameLeftOut note, the rest are written; a kind code
// the format does not know and a comment the format cannot hold are left out as the file leaves
// them out (MagazineLeftOut, CommentLeftOut), and kind texts that cannot be read back are written
// as their codes (KindTextAsCode), each noted in notes when given.
std::string FormatToolsText(const ToolTable& table, std::span<const int> slots,
                            const ToolWriteOptions& options,
                            std::vector<WriteNote>* notes = nullptr);

struct ToolsFromText {
  // The tools the text defines (those given a kind), ascending by magazine number 1..32767
  // whatever the size of any table; the caller places them relative to each other. Each record
  // is as the reader fills it, its comments included. A text with tokens but no "MAGAZINE"
  // token at all is one tool of magazine number 0, with the comment lines before it.
  std::vector<std::pair<int, ToolRecord>> tools;
  ReadResult result = ReadResult::Read;  // Read or Failed (a format error: tools empty)
  ReadReport report;                     // warnings and the place of a format error
};

// Reads UTF-8 text (lines ending in LF or CR LF, a byte-order mark ignored). The start magazine
// ("INI = MAGAZINEnn"), a batch arbor (a holder before any "MAGAZINE") and comment lines that
// belong to no tool are ignored. A number the reader would skip (0, none, beyond 32767) skips
// its tokens as in a file. No table of 32767 slots is made: only the tools named.
ToolsFromText ReadToolsText(std::string_view utf8Text);

}  // namespace pelkano
