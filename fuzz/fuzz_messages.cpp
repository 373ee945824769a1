// The text definition loader and its lookups on any bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "texts/messages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace pelkano;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  MessageTables tables;
  tables.Load(DecodeLines(bytes, kDefaultCodePage, kMsgMaxLines));
  static const char* sections[] = {"FRMLIST", "MSG", "STRING", "FRMEDITOR", "Config", ""};
  static const char* keys[] = {"Text1",   "MSG1", "Str80", "Text51-2",
                               "MSG17-1", "Str",  "",      "Text99999999999999999999",
                               "Version"};
  size_t total = 0;
  for (const char* s : sections)
    for (const char* k : keys) total += tables.GetMsg(s, k).size();
  KindTexts kinds = LoadStringTables(tables);
  for (int t = 0; t <= 8; ++t) total += static_cast<size_t>(tables.LargestNumber(t) & 1);
  total += kinds.kindKeyword[1].size() + CleanMsgValue(bytes.substr(0, 4096)).size();
  return total == static_cast<size_t>(-1) ? 1 : 0;
}
