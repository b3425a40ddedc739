/*
 * Reads and writes INI values: integers in decimal or "0x" hex, booleans taken from integers, and
 * floats with a chosen decimal separator. Input is stripped of spaces and must be plain ASCII.
 * ParseInteger and ParseFloat give 0 where the Try form would fail.
 */
#include "IniValueFormat.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

namespace vex::ini {
namespace {

// Only spaces are trimmed, not tabs. A NUL or non-ASCII character gives the empty string, which
// every parser here rejects.
std::string TrimmedAscii(std::wstring_view text) {
    while (!text.empty() && text.front() == L' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == L' ')
        text.remove_suffix(1);
    std::string narrow;
    for (const wchar_t c : text) {
        if (c <= 0 || c > 0x7f)
            return {};
        narrow.push_back(static_cast<char>(c));
    }
    return narrow;
}

// The separator becomes "." and each real "." becomes \x01 so that from_chars stops at it. With
// ",": "1,5" becomes "1.5" and parses as 1.5, while "1.5" fails.
std::optional<double> TryParseFloat(std::string text, char separator) {
    for (auto& c : text)
        if (c == separator)
            c = '.';
        else if (c == '.')
            c = '\x01'; // a "." is no separator here
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars does not accept "+", so it is skipped. The first-character check then rejects
    // "inf" and "nan", and isfinite rejects overflow to infinity.
    if (first != last && *first == '+')
        ++first;
    if (first == last ||
        !(std::isdigit(static_cast<unsigned char>(*first)) || *first == '-' || *first == '.'))
        return std::nullopt;
    double value = 0;
    const auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end != last || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

std::int32_t ParseInteger(std::wstring_view text) {
    return TryParseInteger(text).value_or(0);
}

std::optional<std::int32_t> TryParseInteger(std::wstring_view text) {
    std::string s = TrimmedAscii(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.erase(0, 1);
    }
    int base = 10;
    // The size check leaves a bare "0x" in base 10, where it fails at the "x".
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.erase(0, 2);
    }
    std::int64_t value = 0;
    // Parsing into 64 bits lets the 32-bit range be checked afterwards.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, base);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    if (negative)
        value = -value;
    // Unsigned hex up to 0xFFFFFFFF wraps into int32, so "0xFFFFFFFF" gives -1; negative hex must
    // fit the signed range.
    if (base == 16 && !negative && value <= 0xFFFFFFFFll)
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

bool ParseBoolean(std::wstring_view text) {
    // Only the low byte counts: "256" gives false, "1" gives true, and text that is not a number
    // gives false.
    return (ParseInteger(text) & 0xFF) != 0;
}

std::wstring FormatFloat(double value, wchar_t decimalSeparator) {
    char buffer[64];
    // Writes up to 15 significant digits with "." as the separator, which the loop below replaces.
    std::snprintf(buffer, sizeof buffer, "%.15G", value);
    std::wstring out;
    // "1E+20" and "1E-05" are written "1E20" and "1E-5".
    std::string s(buffer);
    if (const auto e = s.find('E'); e != std::string::npos) {
        std::string exponent = s.substr(e + 1);
        std::string sign;
        if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) {
            if (exponent[0] == '-')
                sign = "-";
            exponent.erase(0, 1);
        }
        // Leading zeros are stripped from the exponent, but at least one digit is kept.
        while (exponent.size() > 1 && exponent[0] == '0')
            exponent.erase(0, 1);
        s = s.substr(0, e + 1) + sign + exponent;
    }
    for (const char c : s)
        out.push_back(c == '.' ? decimalSeparator : static_cast<wchar_t>(c));
    return out;
}

double ParseFloat(std::wstring_view text, wchar_t decimalSeparator) {
    const std::string s = TrimmedAscii(text);
    if (s.empty())
        return 0;
    // Tries the given separator, then ".", then ",". With "," given, "1.5" fails on the first try
    // and parses on the second.
    const char separators[] = {
        decimalSeparator > 0 && decimalSeparator < 0x80 ? static_cast<char>(decimalSeparator) : '.', '.',
        ','};
    for (const char separator : separators)
        if (const auto value = TryParseFloat(s, separator))
            return *value;
    return 0;
}

} // namespace vex::ini
