#pragma once
// Number tests, conversions and the text forms of numbers shared by every module.
// Conversions report failure through std::optional; formatting never fails.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pelkano {

// The general number test: optional blanks around it, an optional sign, digits with at most one
// decimal point and an optional exponent. "", "-", "." and "1e" are not numbers.
bool IsNumeric(std::string_view text);

// The value of a text that passes IsNumeric; nullopt otherwise or when it overflows a double.
std::optional<double> ToNumber(std::string_view text);

// The number the beginning of a text reads as, blanks skipped, as the classic Val does: sign,
// digits with at most one point, an exponent when it is complete; 0 when the text does not
// begin with a number or the value overflows a double.
double LeadingNumber(std::string_view text);

// Nearest 16-bit integer, ties to even as the classic integer conversion does. Values outside
// -32768..32767 (and NaN) saturate: NaN and below give -32768, above gives 32767.
int16_t ToInt16(double value);

// Nearest 8-bit unsigned integer, ties to even; saturates at 0 and 255.
uint8_t ToByte(double value);

// Shortest plain-decimal text with at most 7 (single) or 15 (double) significant digits:
// "." as point, a leading "0" below 1, no trailing zeros, no plus sign, never an exponent.
std::string FormatSingle(float value);
std::string FormatDouble(double value);

// Fixed-point display with minDecimals..maxDecimals decimals and at least one integer digit:
// "##0.0##" is (1, 3), "##0.0" is (1, 1), "##0.00" is (2, 2), "####" and "#00" are below.
std::string FormatFixed(double value, int minDecimals, int maxDecimals);
inline std::string FormatCell(double v) { return FormatFixed(v, 1, 3); }   // "##0.0##"
inline std::string FormatParam(double v) { return FormatFixed(v, 1, 1); }  // "##0.0"
inline std::string FormatLimit(double v) { return FormatFixed(v, 2, 2); }  // "##0.00"
std::string FormatRowNumber(long value);                                   // "####"
std::string FormatMagazine(long value);                                    // "#00"

// The program's one π, to 14 decimals rather than std::numbers::pi: the drawing's arc angles,
// and every coordinate computed from an angle, would move in their last digits with the exact
// value. Its multiples below are the doubles of 6.28318530717958 and 9.42477796076937 / 2, the
// 14-decimal 2π and 3π the drawing was written with.
inline constexpr double kPi = 3.14159265358979;
inline constexpr double kTwoPi = 2 * kPi;
inline constexpr double kThreeHalfPi = 3 * kPi / 2;
inline double DegToRad(double deg) { return deg * kPi / 180.0; }

}  // namespace pelkano
