#pragma once
// Appends a single-precision value in the file's number form: the text FormatSingle gives (plain
// decimal, at most seven significant digits, never an exponent), built without allocating so that
// a large table is written quickly.

#include <cstddef>
#include <string>

namespace pelkano::toolfile {

// The longest text either writes: a sign, 39 digits of the largest float, or "0." with 44 zeros
// and seven digits of the smallest.
inline constexpr size_t kMaxNumberText = 56;

// Write the text at p, which must have room for kMaxNumberText characters; return its end.
char* WriteSingle(char* p, float value);
char* WriteInt(char* p, long value);

void AppendSingle(std::string& out, float value);
void AppendInt(std::string& out, long value);

}  // namespace pelkano::toolfile
