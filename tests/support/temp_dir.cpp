/*
 * Creates a folder of its own for each TempDir under the system's temporary path and deletes it
 * with its contents in the destructor. File paths are made by plain appending, which works because
 * path_ ends in a slash. Files are written and read in binary, so line ends and stray bytes stay
 * as the test gave them.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace pelkano::test {

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "pelkano-test-XXXXXX").string();
  // mkdtemp puts the real name in place of the six X, so tmpl has to be writable and is used for
  // path_ only afterwards.
  if (!::mkdtemp(tmpl.data())) ADD_FAILURE() << "mkdtemp failed";
  path_ = tmpl + "/";
}

TempDir::~TempDir() {
  std::error_code ec;
  // Adds the owner's rights back in case a test took them away, as remove_all could not empty the
  // folder without them. Both calls report through ec, so a failed cleanup throws no filesystem
  // error out of the destructor.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::Write(std::string_view name, std::string_view bytes) const {
  std::string p = File(name);
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return p;
}

std::string TempDir::Read(std::string_view name) const { return ReadAll(File(name)); }

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string DataDir() {
#ifdef PELKANO_SOURCE_DIR
  return std::string(PELKANO_SOURCE_DIR) + "/data/";
#else
  return "data/";
#endif
}

}  // namespace pelkano::test
