#pragma once
// Writes the tool table as a tool definition file in the program's canonical form. A file that
// did not come from this program is first kept as a numbered backup (NAME_orgN.TTL); the file is
// then replaced atomically, so a failure leaves the old file and the table as they were and says
// why in the result.
//
// The file: the two header lines (the header text, the mark), the table's leading comments, the
// start magazine, the batch arbor, each used slot's comments directly before its MAGAZINE line
// and its continuation lines, then the trailing comments; every line ends in CR LF.

#include <cstdint>
#include <string>
#include <vector>

#include "common/failure.h"
#include "table/tool_table.h"
#include "texts/messages.h"

namespace pelkano {

struct ToolWriteOptions {
  const KindTexts* kindTexts = nullptr;  // kind keywords (Str1..Str9, Str15)
  std::string headerText;                // [STRING] Str80
  int16_t startMagazine = 0;             // the list window's start magazine number
};

// Why nothing was written.
enum class WriteProblem {
  None,
  StartMagazineNegative,  // the start magazine number is below 0
  NameNotWritable,        // badMagazine's name holds a double quote or a line break
  NameNotEncodable,       // badMagazine's name cannot be written in encodingName
  InvalidPath,            // file: EmptyName or InvalidName
  NoBackupName,           // every backup name up to NAME_org1000000.TTL is taken
  BackupFailed,           // the file could not be kept as file.path; file says why
  CannotWrite,            // the file could not be written; file says why
};

// Something the save did differently from the table, written all the same.
enum class WriteNoteKind {
  KindTextAsCode,   // the kind text `text` cannot be read back: `code` was written instead
  MagazineLeftOut,  // magazine `magazine` has the kind code `kind`, which the file cannot hold
  HeaderLeftOut,    // the header text cannot be written in the file's encoding
  // The comment line `text` of magazine `magazine` (0: the file's own, before or after the
  // tools) was left out: the file's encoding cannot hold it, it holds a CR or LF, or it is no
  // comment (its first non-blank character is not '#'), which would be read back as tokens.
  CommentLeftOut,
  // Tools text only (tools_text.h): magazine `magazine` was left out, its name holding a double
  // quote or a line break (or not being UTF-8), which the format cannot hold.
  NameLeftOut,
};

struct WriteNote {
  WriteNoteKind kind = WriteNoteKind::HeaderLeftOut;
  int magazine = 0;
  int toolKind = 0;
  std::string text;
  std::string code;
};

struct ToolWriteResult {
  bool ok = false;
  WriteProblem problem = WriteProblem::None;
  FileFailure file;              // BackupFailed, CannotWrite, InvalidPath
  int badMagazine = 0;           // magazine number whose name cannot be written, 0 otherwise
  std::string encodingName;      // NameNotEncodable: the file's encoding
  std::string backupPath;        // the backup made, empty when none
  std::vector<WriteNote> notes;  // what was written differently from the table
  // The file as written and the hash of its bytes, as ReadReport has them after a read.
  std::optional<FileIdentity> identity;
  uint64_t contentHash = 0;
};

// Not const: a length kind above 3 is set to 0 in the table, as the format requires (only once
// the file has been written).
ToolWriteResult WriteToolFile(const std::string& path, ToolTable& table,
                              const ToolWriteOptions& options);

// The bytes WriteToolFile writes, in the table's file encoding, without touching any file. Fails
// (ok false) for a name the encoding or the format cannot hold, or a negative start magazine.
struct ToolFileBytes {
  bool ok = false;
  std::string bytes;
  WriteProblem problem = WriteProblem::None;
  int badMagazine = 0;
  std::string encodingName;
  std::vector<WriteNote> notes;
};
ToolFileBytes FormatToolFile(const ToolTable& table, const ToolWriteOptions& options);

}  // namespace pelkano
