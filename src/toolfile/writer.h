#pragma once
// Writes the tool table as a tool definition file in the program's canonical form. A file that
// did not come from this program is first kept as a numbered backup (NAME_orgN.TTL); the file is
// then replaced atomically, so a failure leaves the old file and the table as they were and says
// why in the result.

#include <cstdint>
#include <string>
#include <vector>

#include "app/tool_table.h"
#include "texts/messages.h"

namespace pelkano {

struct ToolWriteOptions {
  const KindTexts* kindTexts = nullptr;  // kind keywords (Str1..Str9, Str15)
  std::string headerText;                // [STRING] Str80
  int16_t startMagazine = 0;             // the list window's start magazine number
};

struct ToolWriteResult {
  bool ok = false;
  std::string error;               // why the file was not written
  int badMagazine = 0;             // magazine number whose name cannot be encoded, 0 otherwise
  std::string backupPath;          // the backup made, empty when none
  std::vector<std::string> notes;  // texts replaced by a fallback (an unusable kind keyword)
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
  std::string error;
  int badMagazine = 0;
  std::vector<std::string> notes;
};
ToolFileBytes FormatToolFile(const ToolTable& table, const ToolWriteOptions& options);

}  // namespace pelkano
