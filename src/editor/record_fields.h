#pragma once
// Which record field each of the editor's number boxes shows: one table of (box, field) pairs
// that the load of a slot and the save both go through, so that every field shown is stored. A
// box shows its field as FormatSingle writes it; the save stores the box's number, 0 where it
// holds none. The load writes a group at a time, at the point of the load where its boxes are
// due: each write runs the box's handler.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "app/form.h"
#include "common/text_file.h"
#include "table/tool_table.h"

namespace pelkano {

enum class FieldGroup {
  Dimensions,   // Para(0) .. Para(7), before the kind switch
  Projection,   // Length, after the length form
  Shank,        // ShD, ShN, ShT, for a form with a shank
  SecondTaper,  // ShNb, ShTb, for two tapers
  Shift,        // Shift
};

struct BoxField {
  TextControl* box = nullptr;
  float ToolRecord::*field = nullptr;
  FieldGroup group = FieldGroup::Dimensions;
  // A switch that must be on for the box to be stored; while it is off the save stores 0.
  const CheckControl* storedWhen = nullptr;
};

// The text a box shows for a field, and the value the save stores for a box's text.
std::string FieldText(float value);
float StoredNumber(std::string_view text);

// Writes the boxes of group from record, in the order of the table.
void LoadFields(std::span<const BoxField> fields, FieldGroup group, const ToolRecord& record);
// Stores every box of the table into record.
void StoreFields(std::span<const BoxField> fields, ToolRecord& record);

// The name the save stores for the name box's text: its first maxChars characters without the
// spaces around them. Spaces only: a tab that a name read from a file holds is kept.
std::string StoredName(std::string_view text, size_t maxChars);
// The characters of name that encoding cannot hold, each once, in their order; empty when the
// whole name can be written.
std::string UnencodableCharacters(std::string_view name, const TextEncoding& encoding);
// The encoding as a message names it ("UTF-8", "CP932").
std::string EncodingLabel(const TextEncoding& encoding);

// The pen number the save stores for the pen box's text, 0 for no number.
int16_t StoredPen(std::string_view text);

}  // namespace pelkano
