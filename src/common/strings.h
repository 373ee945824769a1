#pragma once
// Small text helpers on UTF-8 std::string: trimming, ASCII case folding, code-point counts.

#include <string>
#include <string_view>
#include <vector>

namespace pelkano {

// Removes space characters (code 32 only) from both ends.
std::string_view TrimSpaces(std::string_view s);
// Removes blanks (space, tab) from both ends, as the profile format does.
std::string_view TrimBlanks(std::string_view s);
std::string ToUpperAscii(std::string_view s);
bool EqualsNoCase(std::string_view a, std::string_view b);
bool ContainsNoCase(std::string_view haystack, std::string_view needle);
bool StartsWith(std::string_view s, std::string_view prefix);

// Number of code points of a UTF-8 text, and its first n code points.
size_t Utf8Length(std::string_view s);
std::string Utf8Prefix(std::string_view s, size_t codePoints);
bool IsValidUtf8(std::string_view s);
// The columns a UTF-8 text takes in a fixed-pitch font: East Asian wide and fullwidth
// characters take two, every other character one (an invalid byte counts as one).
size_t DisplayWidth(std::string_view s);
bool IsAscii(std::string_view s);

}  // namespace pelkano
