#pragma once
// A fresh temporary folder per test, removed afterwards, with small file helpers.

#include <string>
#include <string_view>

namespace pelkano::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The folder, ending in "/".
  const std::string& path() const { return path_; }
  std::string File(std::string_view name) const { return path_ + std::string(name); }
  // Writes bytes as they are; returns the full path.
  std::string Write(std::string_view name, std::string_view bytes) const;
  std::string Read(std::string_view name) const;

 private:
  std::string path_;
};

// Reads a whole file; empty when missing.
std::string ReadAll(const std::string& path);
// The folder of the shipped data files in the source tree, ending in "/".
std::string DataDir();

}  // namespace pelkano::test
