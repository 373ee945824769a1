#pragma once
// The record's fields as the dump names them, in the dump's order: one list that the JSON and
// CSV readers and writers, the change lines of the plan and the table compare all go through.

#include <charconv>
#include <cmath>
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

// A text that reads back as the same float, the shortest for values of up to 6 decimals ("6",
// "0.1", "1e-07"); PutFloatText writes at most 32 characters at p and returns their end.
// Most values of a table have few decimals: those are written as a whole number with a point
// put in, checked to give the float back, and only the rest go through the shortest form.
inline char* PutFloatText(char* p, float v) {
  if (v == 0) {
    if (std::signbit(v)) *p++ = '-';
    *p++ = '0';
    return p;
  }
  const double d = v;
  if (std::fabs(d) < 1e9) {
    static constexpr double kScale[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
    static constexpr double kInverse[] = {1, 1e-1, 1e-2, 1e-3, 1e-4, 1e-5, 1e-6};
    for (int places = 0; places <= 6; ++places) {
      const double x = d * kScale[places];
      long long n = static_cast<long long>(x + (x < 0 ? -0.5 : 0.5));
      const double whole = static_cast<double>(n);
      // A quick look by the inverse, then the division, which rounds once as reading the
      // decimal text does: a miss of the look only makes the text longer.
      if (static_cast<float>(whole * kInverse[places]) != v) continue;
      if (static_cast<float>(whole / kScale[places]) != v) continue;
      if (n < 0) {
        *p++ = '-';
        n = -n;
      }
      char digits[24];
      int count = 0;
      do {
        digits[count++] = static_cast<char>('0' + n % 10);
        n /= 10;
      } while (n > 0);
      while (count <= places) digits[count++] = '0';  // "0.05": the leading zero
      for (int i = count - 1; i >= 0; --i) {
        *p++ = digits[i];
        if (i == places && places > 0) *p++ = '.';
      }
      return p;
    }
  }
  return std::to_chars(p, p + 32, v).ptr;
}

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

// The fields named (whole, "arborD", or one value, "arborD[3]") copied from one record to
// another; names of no field are passed over.
void CopyFields(const ToolRecord& from, ToolRecord& to, std::span<const std::string> names);

// An integer of a text or JSON number, nullopt when it is not whole or out of [lo, hi].
std::optional<long> WholeNumber(double v, long lo, long hi);

inline constexpr size_t kMaxSourceBytes = 64u << 20;  // any source file
inline constexpr size_t kMaxLineBytes = 1u << 20;     // a line of CSV or of a tool table
// Twice the largest table: more is no library but a source made to fill the memory.
inline constexpr size_t kMaxSourceTools = 65536;
inline std::string TooManyToolsText() {
  return "more than " + std::to_string(kMaxSourceTools) + " tools";
}

}  // namespace pelkano::exchange
