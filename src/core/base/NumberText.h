#pragma once

// Numbers as text, the same on every platform: the save text must read byte for byte the same
// wherever it was written, and some standard libraries (the browser build's) lack the
// floating-point std::to_chars and std::from_chars.
//
// FormatShortest writes what std::to_chars(first, last, value) writes: the fewest significant
// digits that read back to the same value (the nearest such digits, ties to even), in fixed
// notation unless scientific ("1e-05", "1.5e+20") is shorter. It works on exact decimal
// expansions and the C library's correctly rounded parse, so it needs neither.

#include <string>
#include <string_view>

namespace sizeway {

/// The shortest text that reads back to `value` as a float; "inf", "-inf", "nan" when not finite.
std::string FormatShortest(float value);
/// The shortest text that reads back to `value` as a double; "inf", "-inf", "nan" when not finite.
std::string FormatShortest(double value);
/// `value` in fixed notation with `decimals` digits after a '.', rounded to nearest.
std::string FormatFixed(double value, int decimals);
/// Reads the whole of `text` as a decimal number ("-12.5", "3e-2"); false, leaving `out` alone,
/// when anything else is there (spaces, a '+', hexadecimal, trailing characters, nothing).
bool ParseDouble(std::string_view text, double& out);

}  // namespace sizeway
