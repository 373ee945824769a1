/*
 * Builds tool tables and records in memory, writes an export's files to disk, packs bytes into a
 * zip archive, and searches or joins report lines for checks and failure messages.
 */
#include "exchange/cam_test_support.h"

#include <zip.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace pelkano::test {

ToolTable TableOf(int slots) {
  ToolTable t;
  t.AllocToolTable(static_cast<int16_t>(slots));
  for (auto& r : t.records) r.kind = kKindEmpty;
  return t;
}

ToolRecord Tool(int16_t kind, float d, float r, float l, const char* name) {
  ToolRecord rec;
  rec.kind = kind;
  rec.diameter = d;
  rec.radius = r;
  rec.cutLength = l;
  rec.name = name;
  return rec;
}

void WriteExport(const exchange::Exported& e, const std::string& folder) {
  for (const auto& f : e.files) {
    const std::filesystem::path p = std::filesystem::path(folder) / f.path;
    std::filesystem::create_directories(p.parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are flushed before
    // the next file; binary mode keeps line endings as exported.
    std::ofstream(p, std::ios::binary) << f.bytes;
  }
}

bool Mentions(const std::vector<std::string>& lines, std::string_view part) {
  for (const auto& l : lines)
    if (l.find(part) != std::string::npos) return true;
  return false;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

std::string ZipOf(const std::string& entryName, const std::string& bytes) {
  TempDir dir;
  const std::string path = dir.File("lib.tools");
  int error = 0;
  zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  EXPECT_NE(za, nullptr);
  // The final 0 leaves the buffer with the caller: libzip neither copies nor frees it, so bytes
  // must stay alive until zip_close.
  zip_source_t* src = zip_source_buffer(za, bytes.data(), bytes.size(), 0);
  EXPECT_GE(zip_file_add(za, entryName.c_str(), src, ZIP_FL_OVERWRITE), 0);
  // The archive is written only here, so the file must not be read earlier.
  EXPECT_EQ(zip_close(za), 0);
  return ReadAll(path);
}

}  // namespace pelkano::test
