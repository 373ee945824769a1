#pragma once
// The settings file ("Pelkano.INI") and the path helpers. Every operation opens, reads or writes
// and closes the file; a missing file reads as empty and is created by the first write. A value
// the file's code page cannot hold turns the file into UTF-8 from then on, every other line the
// same text as before; a line kept as bytes (common/text_file.h) goes over as those bytes, so when
// they are no UTF-8 the write is refused. A write that fails (read-only file, missing folder, such
// a line, a text no encoding of the file can hold, as in a file read as Latin-1) reports 0 and
// leaves the file as it was. A read-only Settings (a tool that only looks at the program folder)
// never writes: ReadIni gives the default without writing it back, WriteIni reports 0.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/failure.h"

namespace pelkano {

class Settings {
 public:
  explicit Settings(std::string iniPath, bool readOnly = false)
      : iniPath_(std::move(iniPath)), readOnly_(readOnly) {}

  // The value (at most 254 characters); a missing or empty value writes default back and returns
  // it.
  std::string ReadIni(std::string_view section, std::string_view key, std::string_view def) const;
  // Nonzero when the file was written. Values are cut to 256 characters. On a failure, why (when
  // given) says what the system refused; a text no encoding of the file can hold has no system
  // reason and leaves it empty.
  int16_t WriteIni(std::string_view section, std::string_view key, std::string_view value,
                   FileFailure* why = nullptr) const;
  // The value without the default write-back: empty when missing.
  std::string Peek(std::string_view section, std::string_view key) const;

  // The 8-bit code page for files that are not UTF-8: [Config] "CODE PAGE", else CP932. Read
  // without writing a default back.
  std::string CodePage() const;

  const std::string& path() const { return iniPath_; }
  bool readOnly() const { return readOnly_; }

 private:
  std::string iniPath_;
  bool readOnly_ = false;
};

// The machine a tool sheet names in its header ([Sheet] Machine, free text); empty by default,
// and never written back, so a settings file without it stays as it is.
std::string SheetMachine(const Settings& settings);

// Reads key of section from any file of the profile layout; empty when missing. No write-back.
std::string ReadMsgIni(std::string_view section, std::string_view key, const std::string& file);

// The folder part including its last separator ("\" or "/"); empty when there is none.
std::string PathOf(std::string_view path);
// The part after the last separator; empty when the path has no separator at all.
std::string FileNameOf(std::string_view path);

inline constexpr size_t kIniReadMax = 254;
inline constexpr size_t kIniWriteMax = 256;

}  // namespace pelkano
