#pragma once
// The record's fields as the dump names them, in the dump's order: one list that the JSON and
// CSV readers and writers, the change lines of the plan and the table compare all go through.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "table/tool_table.h"

namespace pelkano::exchange {

enum class FieldType { Float, Int16, UInt8, Name };

struct Field {
  const char* name;   // the dump's key: "diameter", "arborD"
  const char* label;  // in change lines: "D" for the diameter
  FieldType type;
  size_t count;  // 0 for a single value, else the array's length
  float* (*floats)(ToolRecord&) = nullptr;
  int16_t* (*int16s)(ToolRecord&) = nullptr;
  uint8_t* (*bytes)(ToolRecord&) = nullptr;
};

// Every field of a slot but its magazine number, in the dump's order.
std::span<const Field> RecordFields();
const Field* FieldNamed(std::string_view name);

// Value i of a field (0 for a single value); Name fields have none.
double FieldValue(const ToolRecord& r, const Field& f, size_t i);
// Stores v into value i; false when an integer field cannot hold it (not whole, out of range).
bool SetFieldValue(ToolRecord& r, const Field& f, size_t i, double v);
// "arborD[2]" or "diameter"; label uses the short label.
std::string FieldKey(const Field& f, size_t i, bool label = false);

// The shortest text that reads back as the same float ("6", "0.1", "1e-07").
std::string FloatText(float v);
// The value text of a field in change lines and CSV cells.
std::string ValueText(const ToolRecord& r, const Field& f, size_t i);
std::string KindText(int kind);  // "BAL", or the code as a number for a kind of no name

// What differs from a to b, one text per field value: "D 6 -> 8", "name \"a\" -> \"b\"".
// Comments are not compared.
std::vector<std::string> RecordChanges(const ToolRecord& a, const ToolRecord& b);
// The fields that differ, by name, arrays once: "radius", "arborD".
std::vector<std::string> ChangedFieldNames(const ToolRecord& a, const ToolRecord& b);
bool SameTool(const ToolRecord& a, const ToolRecord& b);  // equal but for comments
// The record with 0 in the fields its kind, length form, holder, feed switches, shift and limit
// do not use: those the file leaves out, no part of the tool to compare.
ToolRecord UsedFields(const ToolRecord& r);

// The tool the list's Add tool makes: what missing fields of a source take.
const ToolRecord& NewToolRecord();

// An integer of a text or JSON number, nullopt when it is not whole or out of [lo, hi].
std::optional<long> WholeNumber(double v, long lo, long hi);

inline constexpr size_t kMaxSourceBytes = 64u << 20;  // any source file
inline constexpr size_t kMaxLineBytes = 1u << 20;     // a line of CSV or of a tool table

}  // namespace pelkano::exchange
