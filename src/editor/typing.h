#pragma once
// The user typing into a text box of a form, key by key, as a window delivers it: the box's text
// is selected whole, then each character (one UTF-8 sequence) goes through the form's key filter;
// a key that passes replaces the selection or is added at the end ("\b", Backspace, empties the
// selection or takes the last character away), and the box's new text reaches the form as the
// user's edit. A refused key changes nothing, so the selection stays for the next one. One
// routine for pelkano-tool edit and the tests, so that both type as the windows do.

#include <string>

#include "app/form_model.h"

namespace pelkano {

// Nothing happens for a name that is no text box of form.
void TypeInto(FormModel& form, const std::string& control, const std::string& text);

}  // namespace pelkano
