#pragma once
// Why a file could not be read or written, as a value: what went wrong, the system's error
// number and the path. The core never words it; the windows turn it into a text of the language
// file and the command line into English (app/failure_texts.h).

#include <string>

namespace pelkano {

enum class FileProblem {
  None,
  EmptyName,    // no file name given
  InvalidName,  // a name the system cannot take (a NUL in it)
  IsFolder,     // a folder where a file is expected
  NotAFile,     // a device, a socket or another entry that is no regular file
  System,       // the system refused: systemError says why
};

struct FileFailure {
  FileProblem problem = FileProblem::None;
  int systemError = 0;  // errno value, System only
  std::string path;

  explicit operator bool() const { return problem != FileProblem::None; }
};

// The failure of a call that set errno (or a std::error_code's value).
inline FileFailure SystemFailure(int systemError, std::string path) {
  return {FileProblem::System, systemError, std::move(path)};
}

}  // namespace pelkano
