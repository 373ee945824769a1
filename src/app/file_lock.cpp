/*
 * Keeps a small text file beside a tool file, the process id on its first line and the host name
 * on its second, and judges from it whether another process has the tool file open.
 * OtherLockHolder has to be asked before FileLock::Take on the same path: Take overwrites the
 * mark, whoever wrote it, and the answer is then none.
 */
#include "app/file_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace pelkano {

namespace {

std::string HostName() {
  // Zeroed, with the last byte kept out of the call, so that a name cut short still ends in a
  // zero.
  char name[HOST_NAME_MAX + 1] = {};
  if (gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

bool ProcessAlive(long pid) {
  // kill takes 0 and negative numbers as process groups, and a number above INT_MAX would change
  // in the cast.
  if (pid <= 0 || pid > INT_MAX) return false;
  // EPERM: it exists, owned by another user.
  return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

// "/data/a.tbl" gives "/data/.a.tbl.lock".
std::string LockPathOf(const std::string& path) {
  const size_t sep = path.find_last_of('/');
  const std::string folder = sep == std::string::npos ? std::string() : path.substr(0, sep + 1);
  const std::string name = sep == std::string::npos ? path : path.substr(sep + 1);
  return folder + "." + name + ".lock";
}

std::optional<LockHolder> OtherLockHolder(const std::string& path) {
  std::ifstream in(LockPathOf(path));
  if (!in) return std::nullopt;
  LockHolder holder;
  std::string pidLine;
  if (!std::getline(in, pidLine)) return std::nullopt;
  std::getline(in, holder.host);
  try {
    holder.pid = std::stol(pidLine);
  } catch (...) {
    return std::nullopt;
  }
  // A mark of another machine (a shared folder) cannot be checked and is believed.
  const bool here = holder.host.empty() || holder.host == HostName();
  if (here && (holder.pid == static_cast<long>(getpid()) || !ProcessAlive(holder.pid)))
    return std::nullopt;
  return holder;
}

bool FileLock::Take(const std::string& path) {
  // The old mark goes first, so after a failure this object marks no file.
  Release();
  const std::string mark = LockPathOf(path);
  const int fd = ::open(mark.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return false;
  const std::string text = std::to_string(getpid()) + "\n" + HostName() + "\n";
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  if (!written) {
    ::unlink(mark.c_str());
    return false;
  }
  mark_ = mark;
  return true;
}

void FileLock::Release() {
  if (mark_.empty()) return;
  // Only a mark that is still ours: another copy may have taken over a mark it found stale.
  std::ifstream in(mark_);
  std::string pidLine;
  if (in && std::getline(in, pidLine) && pidLine == std::to_string(getpid()))
    ::unlink(mark_.c_str());
  mark_.clear();
}

}  // namespace pelkano
