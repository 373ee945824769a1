#pragma once
// What the boxes of the editor and of its side dialogs take: the key filters, the number a box
// holds as its record field keeps it, the ranges of those numbers and the angle limit. Pure
// functions of the key or the text; the forms decide which rule a box follows and beep or show
// the refusal.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pelkano {

// The keys a box passes. A key is the UTF-8 text of one character ("\b" Backspace).
enum class KeyRule {
  Number,        // digits, the point (or a comma), Backspace: every number box, the side dialogs'
                 // too
  SignedNumber,  // the same and the minus
  PenNumber,     // digits and Backspace
  Name,          // every character but the quote and the control characters (Backspace passes)
};

// The characters a number box holds: more than any float written out in full needs (the
// smallest ones take 48).
inline constexpr size_t kNumberBoxLength = 64;

bool KeyPasses(KeyRule rule, std::string_view key);
// A key given by its character code (8 Backspace); a code outside ASCII is no part of a number.
bool KeyCodePasses(KeyRule rule, int code);
// Text that arrives at once (a paste, a drop): every character must pass as a key, and
// Backspace is no character of a text.
bool TextPasses(KeyRule rule, std::string_view text);
// The text a number box holds after the user's edit: a comma, typed or pasted, is the decimal
// point, written as "."; nullopt (the edit is refused) when the text would then hold two points.
// A text without a comma stays as it is.
std::optional<std::string> CommaAsPoint(std::string_view text);

// The radius box Para(1) takes a minus for the kinds whose radius may be negative.
bool RadiusTakesMinus(int toolKind);

// The numbers a box holds.
enum class NumberRange {
  AnySign,      // whatever a save can store
  NotNegative,  // the side dialogs' values: the reader drops a line at a negative volume
};

// The number a box holds as its single-precision field keeps it; nullopt for a text that is no
// number, a value a float cannot hold ("1e39", which would be stored as infinity) or one outside
// range.
std::optional<float> BoxNumber(std::string_view text, NumberRange range = NumberRange::AnySign);

// The pen box takes the pens the simulation has: 1 to supportPenMax - 1, the text rounded to
// the nearest integer as the save stores it.
bool PenTaken(std::string_view text, int supportPenMax);

// The angles a box takes, in degrees.
enum class AngleRule {
  BelowRight,  // 0 <= a < 90: the kind's angles and the first taper's angle a
  UpToRight,   // 0 <= b <= 90: the second taper's angle b may be a flat shoulder
};

bool AngleTaken(float degrees, AngleRule rule);

}  // namespace pelkano
