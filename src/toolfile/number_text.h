#pragma once
// Appends a single-precision value in the file's number form: the text FormatSingle gives (plain
// decimal, at most seven significant digits, never an exponent), built without allocating so that
// a large table is written quickly.

#include <string>

namespace pelkano::toolfile {

void AppendSingle(std::string& out, float value);
void AppendInt(std::string& out, long value);

}  // namespace pelkano::toolfile
