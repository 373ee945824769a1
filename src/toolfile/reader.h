#pragma once
// Reads a tool definition file (".TTL") into the tool table; the result (ReadResult) says how the
// read ended. The optional report adds warnings and the place of a fault; it never changes the
// table or the result.
//
// Where the format leaves the outcome open, the reader decides (toolfile/scan.h gives the number
// rule): a lone "-" reads as 0; a value beyond single precision reads as the largest float of its
// sign, a stage flag outside 0..255 as 0 or 255, each with a warning; a "MAGAZINE" token without
// digits at its ninth character, with 0 or with more than 32767 designates no slot, and its tokens
// are skipped up to the next "MAGAZINE", as are those of a number above magazineMax; a table that
// skipped a number above magazineMax counts as foreign, header mark or not, so that the save
// keeps the old file with those tools as a backup; an angle pair ("5;2") without a comma after it
// takes the rest of the line; lines may end in LF alone. The start magazine and a holder before
// any "MAGAZINE" belong to no slot: they are read after a skipped slot too, and in a table without
// slots. A second holder or feed token of the same slot replaces the first as a whole.
//
// Comment lines (the first non-blank character '#') are kept as read: each goes to the tool whose
// "MAGAZINE" token comes next (appended, when a slot is named twice), and goes with a token that
// designates no slot; those ahead of any other line before the first "MAGAZINE" (the start
// magazine, the batch holder) are the table's leadingComments, those after the last "MAGAZINE"
// its trailingComments. The writer's own header lines are not kept: a line holding "edited with
// Pelkano" (in any case) and the line directly before it when it starts "#" and 20 stars.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/failure.h"
#include "common/text_file.h"
#include "table/tool_table.h"

namespace pelkano {

// How a read ended. The codes are pelkano-tool's exit statuses for the read.
enum class ReadResult : int16_t {
  Read = 0,        // read to the end
  NoSuchFile = 1,  // the table untouched, foreignFile included
  // A token lacks a required separator (the table holds what was read up to it), or the file
  // cannot be read at all (the table untouched, no line).
  Failed = 2,
};
constexpr int CodeOf(ReadResult result) { return static_cast<int>(result); }

struct ReadWarning {
  long line = 0;  // 1-based
  std::string text;
};

struct ReadReport {
  std::vector<ReadWarning> warnings;  // in line order, at most kMaxReadWarnings
  long moreWarnings = 0;              // warnings beyond that, counted only
  long errorLine = 0;                 // 1-based, Failed only (0 when the file could not be read)
  long errorColumn = 0;               // 1-based code point of the faulty token, Failed only
  std::string errorText;              // English, of a format error or a file that cannot be read
  FileFailure failure;                // Failed without a line: why the file could not be read
  // Tools of magazine numbers beyond the table: how many slots were skipped (each magazine
  // number above magazineMax that a "MAGAZINE" token names counts once, however often it is
  // named) and the highest number 1..32767 of any "MAGAZINE" token, within the table or not
  // ("INI = MAGAZINEnn" is no such token). Up to the fault after Failed.
  long skippedSlots = 0;
  long highestMagazine = 0;
  // Lines kept as bytes because they do not decode in the file's encoding (1-based).
  std::vector<long> undecodedLines;
  // ReadToolFile: the file as it was before it was read and the hash of the bytes read, to tell
  // at the save whether another program changed it since. No identity when nothing was read.
  std::optional<FileIdentity> identity;
  uint64_t contentHash = 0;
};

inline constexpr size_t kMaxReadWarnings = 10000;

ReadResult ReadToolFile(const std::string& path, ToolTable& table,
                        const std::string& codePage = kDefaultCodePage,
                        ReadReport* report = nullptr);

// The reader's work after the file is read and decoded: clears the table and fills it from the
// lines, with the same results (Read or Failed) and report. Sets fileEncoding from text.
ReadResult ReadToolText(const DecodedText& text, ToolTable& table, ReadReport* report = nullptr);

// The same on the bytes of a file, decoded as ReadTextFile decodes them.
ReadResult ReadToolBytes(std::string_view bytes, ToolTable& table,
                         const std::string& codePage = kDefaultCodePage,
                         ReadReport* report = nullptr);

}  // namespace pelkano
