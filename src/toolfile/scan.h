#pragma once
// The scanning functions of the tool definition file reader. Each works on the rest of the
// current line, a view that it may shorten; none copies the text, so reading a line costs time in
// proportion to its length however many tokens it holds. Nothing here fails: a text that is not a
// number reads as 0, and the scan says so for the reader's warnings.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace pelkano::toolscan {

// What one number scan found.
struct NumberScan {
  float value = 0;
  bool scanned = false;     // characters were taken; otherwise the text was left as it was
  bool outOfRange = false;  // beyond single precision: the largest float of that sign, or 0
  bool cutAtComma = false;  // the text was cut after a comma (not after a space, nor emptied)
};

// Finds the first separator; when there is none returns false and leaves text alone, otherwise
// makes text what follows it, trimmed of spaces.
bool CutAfter(std::string_view& text, char separator);

// Reads one number from the start of text.
//
// The scan stops before a comma, and before any character that would make the text read so far
// no longer a number by the general number test (blanks around, a sign, digits with one decimal
// point). A minus sign always passes, as in the format's definition; a decimal point passes while
// the text could still become a number, so that ".5" and "-.5" read as 0.5 and -0.5. "e" can never
// pass ("1e" is not a number), so exponent form is not read: "1e5" reads as 1.
//
// The value is the longest leading part of the scanned text that is a number, rounded once to
// single precision; 0 when there is none ("-", "--"). Beyond the single-precision range it is the
// largest float of that sign; a nonzero value too small even for the smallest float reads as 0.
//
// When something was scanned, text is cut after its first comma or first space, whichever comes
// first (emptied when it has neither) and trimmed of spaces; otherwise it is left as it was.
NumberScan ScanNumber(std::string_view& text);
inline float ReadNumber(std::string_view& text) { return ScanNumber(text).value; }

// ReadNumber converted to the nearest 8-bit unsigned value; outside 0..255 it saturates and
// sets outOfRange when asked.
uint8_t ReadByte(std::string_view& text, bool* outOfRange = nullptr);

// A value that may carry ";" and a second value ("5;2"), read up to the next comma; text is left
// after that comma, trimmed of spaces. Both parts are read by the ReadNumber rule (0 when not a
// number; blanks around either part are allowed). When no comma follows, the pair takes the rest
// of the line and text becomes empty; restIgnored then says whether anything after the numbers
// was dropped with it.
struct PairScan {
  float value = 0;
  float option = 0;
  bool optionGiven = false;  // ";" was present
  bool outOfRange = false;
  bool restIgnored = false;
};
PairScan ScanValueAndOption(std::string_view& text);
// Stores the second value into option only when ";" is present.
inline float ReadValueAndOption(std::string_view& text, float& option) {
  PairScan p = ScanValueAndOption(text);
  if (p.optionGiven) option = p.option;
  return p.value;
}

// The name between the double quote at the start of text and the next double quote, trimmed of
// spaces; empty when text does not start with a quote or has no closing quote. closeAt receives
// the closing quote's offset, or npos.
std::string_view ReadQuotedName(std::string_view text, size_t* closeAt = nullptr);

// True when text begins like a number: an optional minus sign, an optional point, then a digit.
bool StartsNumber(std::string_view text);

// Offset of the n-th code point (0-based) of UTF-8 text; text.size() when it has fewer.
size_t OffsetOfChar(std::string_view text, size_t n);
// True when text holds at least n code points, looking at no more of it than that.
bool HasChars(std::string_view text, size_t n);

}  // namespace pelkano::toolscan
