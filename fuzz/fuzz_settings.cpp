// The settings reader on any bytes: the profile document in memory, and the settings file
// operations on a file holding the bytes (read, peek, code page, a write back).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "common/text_file.h"
#include "settings/profile.h"
#include "settings/settings.h"

namespace {

std::string scratchFolder;

void RemoveScratch() {
  std::error_code ec;
  std::filesystem::remove_all(scratchFolder, ec);
}

const std::string& ScratchFile() {
  static const std::string path = [] {
    std::string folder =
        (std::filesystem::temp_directory_path() / "pelkano-fuzz-settings-XXXXXX").string();
    if (!::mkdtemp(folder.data())) std::abort();
    scratchFolder = folder;
    std::atexit(RemoveScratch);
    return folder + "/Pelkano.INI";
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace pelkano;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);

  DecodedText text = DecodeLines(bytes);
  for (const auto& line : text.lines) (void)SectionName(line);
  ProfileDocument doc(text.lines);
  (void)doc.Get("Config", "Magazine Max");
  (void)doc.Get("", "");
  doc.Set("Config", "Magazine Max", "250");
  doc.Set("New Section", "KEY", std::string(300, 'v'));
  (void)doc.Get("new section", "key");

  const std::string& path = ScratchFile();
  if (!WriteFileAtomic(path, bytes).ok) return 0;
  Settings settings(path);
  (void)settings.Peek("Config", "TEXT FILE");
  (void)settings.CodePage();
  (void)ReadMsgIni("Config", "Version", path);
  (void)settings.ReadIni("Config", "SUPPORT PEN MAX", "16");
  (void)settings.WriteIni("Files", "Tool File", "C:\\MIRDASHSIM\\Atc.ttl");
  (void)PathOf(bytes.substr(0, 512));
  (void)FileNameOf(bytes.substr(0, 512));
  return 0;
}
