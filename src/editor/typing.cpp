/*
 * Replays typed text against the form one UTF-8 sequence at a time, building each new text in a
 * local copy that is handed over only after the form accepts the key.
 */
#include "editor/typing.h"

namespace pelkano {

void TypeInto(FormModel& form, const std::string& control, const std::string& text) {
  const TextControl* box = form.FindText(control);
  if (box == nullptr) return;
  const auto continuation = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
  std::string shown = box->text();
  bool selected = true;
  size_t i = 0;
  while (i < text.size()) {
    size_t end = i + 1;
    while (end < text.size() && continuation(text[end])) ++end;
    const std::string key = text.substr(i, end - i);
    i = end;
    if (!form.AcceptKey(control, key)) continue;
    if (key == "\b") {
      if (selected) {
        shown.clear();
      } else if (!shown.empty()) {
        size_t last = shown.size() - 1;
        while (last > 0 && continuation(shown[last])) --last;
        shown.erase(last);
      }
    } else if (selected) {
      shown = key;
    } else {
      shown += key;
    }
    selected = false;
    form.UserEdit(control, shown);
    // The copy is taken from the box again, so the next key builds on what the form holds after
    // the edit.
    shown = box->text();
  }
}

}  // namespace pelkano
