/*
 * Converts between the texts of the editor's boxes and what a tool record keeps. LoadFields and
 * StoreFields walk tables that pair a box with a record member, one in each direction; text that
 * is no number is stored as 0.
 */
#include "editor/record_fields.h"

#include "common/numbers.h"
#include "common/strings.h"
#include "editor/input_rules.h"

namespace pelkano {

std::string FieldText(float value) { return FormatSingle(value); }

float StoredNumber(std::string_view text) { return BoxNumber(text).value_or(0); }

void LoadFields(std::span<const BoxField> fields, FieldGroup group, const ToolRecord& record) {
  for (const BoxField& f : fields) {
    if (f.group == group) f.box->SetText(FieldText(record.*f.field));
  }
}

// Takes the fields of every group, unlike LoadFields. An unchecked storedWhen makes the field 0
// whatever its box says.
void StoreFields(std::span<const BoxField> fields, ToolRecord& record) {
  for (const BoxField& f : fields) {
    const bool on = f.storedWhen == nullptr || f.storedWhen->checked();
    record.*f.field = on ? StoredNumber(f.box->text()) : 0;
  }
}

std::string StoredName(std::string_view text, size_t maxChars) {
  // Cut first, then trimmed, so a cut that ends in spaces leaves none: "ab  cd" at 4 characters
  // gives "ab".
  const std::string prefix = Utf8Prefix(text, maxChars);
  return std::string(TrimSpaces(prefix));
}

std::string UnencodableCharacters(std::string_view name, const TextEncoding& encoding) {
  std::string out;
  if (EncodeText(name, encoding)) return out;
  size_t i = 0;
  while (i < name.size()) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so a two-byte letter is tested whole.
    size_t end = i + 1;
    while (end < name.size() && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) ++end;
    const std::string_view c = name.substr(i, end - i);
    i = end;
    if (!EncodeText(c, encoding) && out.find(c) == std::string::npos) out += c;
  }
  return out;
}

std::string EncodingLabel(const TextEncoding& encoding) {
  switch (encoding.kind) {
    case TextEncodingKind::Utf8: return "UTF-8";
    case TextEncodingKind::Latin1: return "Latin-1";
    case TextEncodingKind::CodePage: break;
  }
  return encoding.codePage;
}

int16_t StoredPen(std::string_view text) { return ToInt16(ToNumber(text).value_or(0)); }

}  // namespace pelkano
