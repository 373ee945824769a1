/*
 * Reads, stores, compares and prints the values of a tool record through one static table of field
 * descriptors, so a function here handles a field by its entry and not by its member. An entry's
 * type says which of its three accessors is set; the functions switch on the type before calling
 * one and treat the name, which has none, apart. Accessors take a mutable record, so functions
 * given a const one cast the const away and then only read. Comparing starts at SameTool, and only
 * records that differ are walked value by value. UsedFields gives a copy with the unused fields
 * zeroed, and CopyFields moves chosen values by key.
 */
#include "exchange/fields.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>

#include "app/list_rows.h"
#include "toolfile/layout.h"

namespace pelkano::exchange {

namespace {

// The accessor's position in the braces matters: floats come first, then int16s, then bytes, so
// the macros for the later types pass nullptr for the ones before.
#define PELKANO_FLOAT(key, label, member)                                    \
  Field {                                                                    \
    key, label, FieldType::Float, 0, [](ToolRecord& r) { return &r.member; } \
  }
// The accessor returns the first element and the caller adds the index, so member may also be one
// row of a nested array, such as optFeed[0].
#define PELKANO_FLOATS(key, member, n)                                           \
  Field {                                                                        \
    key, key, FieldType::Float, n, [](ToolRecord& r) { return r.member.data(); } \
  }
#define PELKANO_INT16(key, member)                                                  \
  Field {                                                                           \
    key, key, FieldType::Int16, 0, nullptr, [](ToolRecord& r) { return &r.member; } \
  }
#define PELKANO_INT16S(key, member, n)                                                    \
  Field {                                                                                 \
    key, key, FieldType::Int16, n, nullptr, [](ToolRecord& r) { return r.member.data(); } \
  }
#define PELKANO_BYTE(key, member)                                                            \
  Field {                                                                                    \
    key, key, FieldType::UInt8, 0, nullptr, nullptr, [](ToolRecord& r) { return &r.member; } \
  }
#define PELKANO_BYTES(key, member, n)                                                              \
  Field {                                                                                          \
    key, key, FieldType::UInt8, n, nullptr, nullptr, [](ToolRecord& r) { return r.member.data(); } \
  }

// The kind has to stay first, since RecordChanges recognises it by its position. The array size
// must equal the number of entries: a larger one would leave entries with a null name, which
// FieldNamed would then compare with.
const std::array<Field, 35> kFields = {
    PELKANO_INT16("kind", kind),
    PELKANO_FLOAT("diameter", "D", diameter),
    PELKANO_FLOAT("radius", "R", radius),
    PELKANO_FLOAT("cornerWidth", "cornerWidth", cornerWidth),
    PELKANO_FLOAT("cornerHeight", "cornerHeight", cornerHeight),
    PELKANO_FLOAT("bottomAngle", "bottomAngle", bottomAngle),
    PELKANO_FLOAT("sideAngle", "sideAngle", sideAngle),
    PELKANO_FLOAT("cutLength", "cutLength", cutLength),
    PELKANO_FLOAT("tipWidth", "tipWidth", tipWidth),
    PELKANO_INT16("lengthKind", lengthKind),
    PELKANO_FLOAT("projLength", "projLength", projLength),
    PELKANO_FLOAT("shankDiameter", "shankDiameter", shankDiameter),
    PELKANO_FLOAT("shankN", "shankN", shankN),
    PELKANO_FLOAT("shankT", "shankT", shankT),
    PELKANO_FLOAT("shankNb", "shankNb", shankNb),
    PELKANO_FLOAT("shankTb", "shankTb", shankTb),
    PELKANO_INT16("arborKind", arborKind),
    PELKANO_FLOATS("arborD", arborD, kArborDiameters),
    PELKANO_FLOATS("arborH", arborH, kArborStages),
    PELKANO_BYTES("arborFlag", arborFlag, kArborStages),
    PELKANO_INT16S("optFeedOn", optFeedOn, kFeedAreas),
    PELKANO_FLOATS("optFeedA", optFeed[0], kFeedValues),
    PELKANO_FLOATS("optFeedV", optFeed[1], kFeedValues),
    PELKANO_FLOATS("optFeedU", optFeed[2], kFeedValues),
    PELKANO_FLOATS("optFeedD", optFeed[3], kFeedValues),
    PELKANO_FLOATS("optVolA", optVol[0], kFeedVolumes),
    PELKANO_FLOATS("optVolV", optVol[1], kFeedVolumes),
    PELKANO_FLOATS("optVolU", optVol[2], kFeedVolumes),
    PELKANO_FLOATS("optVolD", optVol[3], kFeedVolumes),
    Field{"name", "name", FieldType::Name, 0},
    PELKANO_INT16("pen", pen),
    PELKANO_INT16("shiftOn", shiftOn),
    PELKANO_FLOAT("shift", "shift", shift),
    PELKANO_BYTE("limitFlags", limitFlags),
    PELKANO_FLOATS("limitValue", limitValue, kLimitValues),
};

#undef PELKANO_FLOAT
#undef PELKANO_FLOATS
#undef PELKANO_INT16
#undef PELKANO_INT16S
#undef PELKANO_BYTE
#undef PELKANO_BYTES

}  // namespace

std::span<const Field> RecordFields() { return kFields; }

// Matches the key exactly and not the label, so "diameter" is found and "D" is not. The pointer
// leads into the static table and stays valid; nullptr means no such field.
const Field* FieldNamed(std::string_view name) {
  for (const Field& f : RecordFields()) {
    if (name == f.name) return &f;
  }
  return nullptr;
}

// The index is not checked: i must be 0 for a single value and below count for an array.
double FieldValue(const ToolRecord& r, const Field& f, size_t i) {
  auto& m = const_cast<ToolRecord&>(r);
  switch (f.type) {
    case FieldType::Float: return static_cast<double>(f.floats(m)[i]);
    case FieldType::Int16: return f.int16s(m)[i];
    case FieldType::UInt8: return f.bytes(m)[i];
    case FieldType::Name: break;
  }
  return 0;
}

std::optional<long> WholeNumber(double v, long lo, long hi) {
  // All tests come before the cast, because converting a double outside the range of long is
  // undefined. With the range 0 to 255, 3.0 gives 3, while 3.5, -1, 256 and NaN give nullopt.
  if (!std::isfinite(v) || v != std::floor(v) || v < static_cast<double>(lo) ||
      v > static_cast<double>(hi))
    return std::nullopt;
  return static_cast<long>(v);
}

// On false the record is left as it was.
bool SetFieldValue(ToolRecord& r, const Field& f, size_t i, double v) {
  switch (f.type) {
    case FieldType::Float: {
      if (!std::isfinite(v)) return false;
      // The reader's rule for a value beyond single precision: the largest float of its sign.
      constexpr double kMax = std::numeric_limits<float>::max();
      // Clamped while still a double, as casting a value beyond the float range is undefined: 1e40
      // is stored as about 3.4e38. Infinity and NaN were refused above.
      f.floats(r)[i] = static_cast<float>(v > kMax ? kMax : v < -kMax ? -kMax : v);
      return true;
    }
    case FieldType::Int16: {
      auto n = WholeNumber(v, -32768, 32767);
      if (!n) return false;
      f.int16s(r)[i] = static_cast<int16_t>(*n);
      return true;
    }
    case FieldType::UInt8: {
      auto n = WholeNumber(v, 0, 255);
      if (!n) return false;
      f.bytes(r)[i] = static_cast<uint8_t>(*n);
      return true;
    }
    case FieldType::Name: break;
  }
  return false;
}

// With label false this is the form CopyFields takes: "arborD[2]" for an array value, "diameter"
// for a single one, where i is ignored.
std::string FieldKey(const Field& f, size_t i, bool label) {
  std::string key = label ? f.label : f.name;
  if (f.count > 0) key += "[" + std::to_string(i) + "]";
  return key;
}

std::string FloatText(float v) {
  std::array<char, 40> buf{};
  // Built from the start and end pointers, as PutFloatText writes no terminator; the buffer
  // exceeds its 32 character limit.
  return std::string(buf.data(), PutFloatText(buf.data(), v));
}

std::string KindText(int kind) {
  if (kind >= 0 && kind < kKindCount) return toolfile::kKindCodes[static_cast<size_t>(kind)];
  return std::to_string(kind);
}

std::string ValueText(const ToolRecord& r, const Field& f, size_t i) {
  auto& m = const_cast<ToolRecord&>(r);
  switch (f.type) {
    case FieldType::Float: return FloatText(f.floats(m)[i]);
    case FieldType::Int16: return std::to_string(f.int16s(m)[i]);
    case FieldType::UInt8: return std::to_string(f.bytes(m)[i]);
    case FieldType::Name: return r.name;
  }
  return {};
}

namespace {

// Comparing bits also makes a NaN equal to a NaN of the same pattern, which == on floats would
// report as a change.
bool ValueDiffers(const ToolRecord& a, const ToolRecord& b, const Field& f, size_t i) {
  auto& ma = const_cast<ToolRecord&>(a);
  auto& mb = const_cast<ToolRecord&>(b);
  switch (f.type) {
    // Bits, not values: -0 and 0 are written apart.
    case FieldType::Float:
      return std::bit_cast<uint32_t>(f.floats(ma)[i]) != std::bit_cast<uint32_t>(f.floats(mb)[i]);
    case FieldType::Int16: return f.int16s(ma)[i] != f.int16s(mb)[i];
    case FieldType::UInt8: return f.bytes(ma)[i] != f.bytes(mb)[i];
    case FieldType::Name: return a.name != b.name;
  }
  return false;
}

}  // namespace

std::vector<std::string> RecordChanges(const ToolRecord& a, const ToolRecord& b) {
  std::vector<std::string> out;
  // The equality of ToolRecord decides first: records it holds equal give no lines, and the
  // bitwise comparison runs only for the others.
  if (SameTool(a, b)) return out;
  for (const Field& f : RecordFields()) {
    const size_t n = f.count == 0 ? 1 : f.count;
    for (size_t i = 0; i < n; ++i) {
      if (!ValueDiffers(a, b, f, i)) continue;
      if (f.type == FieldType::Name) {
        out.push_back("name \"" + a.name + "\" -> \"" + b.name + "\"");
      } else if (&f == &RecordFields()[0]) {
        // ValueText would print the kind as a number; KindText gives its code name where it has
        // one.
        out.push_back("kind " + KindText(a.kind) + " -> " + KindText(b.kind));
      } else {
        out.push_back(FieldKey(f, i, true) + " " + ValueText(a, f, i) + " -> " +
                      ValueText(b, f, i));
      }
    }
  }
  return out;
}

std::vector<std::string> ChangedFieldNames(const ToolRecord& a, const ToolRecord& b) {
  std::vector<std::string> out;
  if (SameTool(a, b)) return out;
  for (const Field& f : RecordFields()) {
    const size_t n = f.count == 0 ? 1 : f.count;
    for (size_t i = 0; i < n; ++i) {
      if (ValueDiffers(a, b, f, i)) {
        out.emplace_back(f.name);
        // One differing value is enough to list an array, however many more differ.
        break;
      }
    }
  }
  return out;
}

bool SameTool(const ToolRecord& a, const ToolRecord& b) {
  if (a.comments == b.comments) return a == b;
  // Only differing comments cost a copy, which takes over the comments of a so that they cannot
  // affect the result.
  ToolRecord c = b;
  c.comments = a.comments;
  return a == c;
}

ToolRecord UsedFields(const ToolRecord& r) {
  ToolRecord u = r;
  using R = ToolRecord;
  static constexpr std::array<float R::*, 8> kDimensions = {
      &R::diameter,    &R::radius,    &R::cornerWidth, &R::cornerHeight,
      &R::bottomAngle, &R::sideAngle, &R::cutLength,   &R::tipWidth};
  // A kind outside the known range has no layout to consult, so its dimensions are all kept.
  if (r.kind >= 0 && r.kind < kKindCount) {
    const auto& layout = toolfile::KindLayouts()[size_t(r.kind)];
    for (float R::*f : kDimensions) {
      bool used = false;
      for (size_t i = 0; i < layout.count; ++i) {
        const auto g = layout.fields[i];
        // A null layout entry names no single member; it counts as using both sideAngle and
        // tipWidth, so neither is cleared.
        used = used || g == f || (g == nullptr && (f == &R::sideAngle || f == &R::tipWidth));
      }
      if (!used) u.*f = 0;
    }
  }
  static constexpr std::array<float R::*, 6> kLengths = {
      &R::projLength, &R::shankT, &R::shankTb, &R::shankN, &R::shankNb, &R::shankDiameter};
  const auto form = LengthFormOf(r.lengthKind);
  for (float R::*f : kLengths) {
    bool used = false;
    // The layouts have no row for None, so code 1 reads row 0 and None must be ruled out before
    // the subtraction. Without a recognised form all six lengths are cleared, unlike the
    // dimensions of an unknown kind.
    if (form && *form != LengthForm::None) {
      const auto& layout = toolfile::LengthLayouts()[size_t(CodeOf(*form) - 1)];
      for (size_t i = 0; i < layout.count; ++i) used = used || layout.fields[i] == f;
    }
    if (!used) u.*f = 0;
  }
  if (r.arborKind == CodeOf(HolderKind::None)) {
    u.arborD = {};
    u.arborH = {};
    u.arborFlag = {};
  }
  // Each switch governs the row of the same index in both optFeed and optVol: with optFeedOn[1] at
  // 0, row 1 of both is cleared and the other rows keep their values.
  for (size_t a = 0; a < kFeedAreas; ++a) {
    if (r.optFeedOn[a] != 0) continue;
    u.optFeed[a] = {};
    u.optVol[a] = {};
  }
  if (r.shiftOn == 0) u.shift = 0;
  // Negative pens become 0, so -1 and 0 compare as the same.
  if (r.pen < 0) u.pen = 0;
  if (LimitKindCode(r.limitFlags) == 0) {
    u.limitFlags = 0;
    u.limitValue = {};
  }
  return u;
}

void CopyFields(const ToolRecord& from, ToolRecord& to, std::span<const std::string> names) {
  auto& src = const_cast<ToolRecord&>(from);
  for (const std::string& key : names) {
    const size_t bracket = key.find('[');
    // Without a bracket find gives npos and substr keeps the whole key, so "arborD" and
    // "arborD[3]" both look up "arborD".
    const Field* f = FieldNamed(std::string_view(key).substr(0, bracket));
    if (f == nullptr) continue;
    // Handled before the index and the loop, as a name has no accessor to call.
    if (f->type == FieldType::Name) {
      to.name = from.name;
      continue;
    }
    const size_t count = f->count == 0 ? 1 : f->count;
    size_t first = 0, last = count;
    if (bracket != std::string::npos) {
      const std::string_view digits = std::string_view(key).substr(bracket + 1);
      size_t i = 0;
      // Parsing stops at the closing bracket: "3]" gives 3, so the loop runs from 3 to 4 and
      // copies one value. A missing or negative number, or an index at or past count, skips the
      // key and leaves the target unchanged.
      auto res = std::from_chars(digits.data(), digits.data() + digits.size(), i);
      if (res.ec != std::errc() || i >= count) continue;
      first = i;
      last = i + 1;
    }
    for (size_t i = first; i < last; ++i) {
      switch (f->type) {
        case FieldType::Float: f->floats(to)[i] = f->floats(src)[i]; break;
        case FieldType::Int16: f->int16s(to)[i] = f->int16s(src)[i]; break;
        case FieldType::UInt8: f->bytes(to)[i] = f->bytes(src)[i]; break;
        case FieldType::Name: break;
      }
    }
  }
}

}  // namespace pelkano::exchange
