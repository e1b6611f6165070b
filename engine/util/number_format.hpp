#pragma once
// Number formatting and parsing with fixed invariant rules (dot decimal, ","
// groups), never the process locale, so saves and UI read the same everywhere.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// "F<decimals>": rounds half away from zero on the shortest decimal form that
/// reads back as the same double, so 1.005 gives "1.01" and 2.5 gives "3".
/// A result that is all zeros carries no minus sign ("-0.001" -> "0.00").
/// decimals is clamped to [0, 100]. NaN/inf give "NaN", "Infinity", "-Infinity".
std::string FormatFixed(double value, int decimals);
/// "N<decimals>": as FormatFixed with "," between groups of three integer digits.
std::string FormatNumber(double value, int decimals);
/// "D<minDigits>": zero-padded to at least minDigits digits, sign before ("-05").
std::string FormatInt(long long value, int minDigits);

// Parsers accept surrounding ASCII whitespace, one leading '+' or '-', and
// nothing else besides the number. Out-of-range values give nullopt.
std::optional<int> ParseInt(std::string_view text);
std::optional<long long> ParseInt64(std::string_view text);
/// Decimal or exponent form (".5", "5.", "1e-3"), plus "NaN"/"Infinity" in any
/// case. No group separators. Underflow reads as zero, overflow is nullopt.
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);

}  // namespace engine
