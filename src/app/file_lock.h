#pragma once
// A mark beside a tool file that a running copy of the program has it open: ".NAME.lock" in the
// file's folder, holding the process id and the host name. A mark whose process is gone (after
// a crash) is stale and taken over; the mark only warns, it never keeps anybody from the file.

#include <optional>
#include <string>

namespace pelkano {

// The process of another running copy that holds path, if any.
struct LockHolder {
  long pid = 0;
  std::string host;
};
std::optional<LockHolder> OtherLockHolder(const std::string& path);

// Marks path as open in this process for as long as it lives, or until Release.
class FileLock {
 public:
  FileLock() = default;
  ~FileLock() { Release(); }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Marks path (and releases the file marked before); false when the mark cannot be written (a
  // read-only folder), which is no failure of the read.
  bool Take(const std::string& path);
  void Release();
  const std::string& markPath() const { return mark_; }

 private:
  std::string mark_;
};

// The mark's path for a tool file.
std::string LockPathOf(const std::string& path);

}  // namespace pelkano
