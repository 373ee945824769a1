#pragma once
// A text definition file for the tests of the editor and its dialogs: the list window's texts,
// and every caption of the editor, the feed, the limit and the information dialog named after
// its key ("E4" for the editor's Text4, "F14", "T2", "I13").

#include <string>

#include "support/list_test_texts.h"

namespace pelkano::test {

inline std::string EditorTestMsg() {
  std::string msg = kListTestMsg;
  msg += "[FRMEDITOR]\r\n";
  for (int k = 0; k < 100; ++k) {
    if (k != 52) msg += "Text" + std::to_string(k) + "=E" + std::to_string(k) + "\r\n";
  }
  msg += "Text51-1=\"Stage \"\r\nText51-2=\"\"\r\nText52=:\r\nText86-1=Pens\r\n";
  const std::pair<const char*, const char*> dialogs[] = {
      {"FRMFSET", "F"}, {"FRMLIMIT", "T"}, {"FRMINFO", "I"}};
  for (const auto& [section, prefix] : dialogs) {
    msg += std::string("[") + section + "]\r\n";
    for (int k = 0; k <= 15; ++k)
      msg += "Text" + std::to_string(k) + "=" + prefix + std::to_string(k) + "\r\n";
  }
  msg += "[MSG]\r\nMSG1=M1\r\nMSG14=M14\r\nMSG19=M19\r\nMSG21=M21\r\nMSG22=M22\r\n";
  msg += "[STRING]\r\n";
  for (int k = 50; k <= 59; ++k)
    msg += "Str" + std::to_string(k) + "=K" + std::to_string(k) + "\r\n";
  msg += "Str60=Proj\r\nStr61=Shank\r\nStr62=Tapers\r\nStr70=Fit\r\nStr71=Fixed\r\n";
  return msg;
}

}  // namespace pelkano::test
