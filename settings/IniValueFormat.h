#pragma once
// How typed settings values look in an INI file.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vex::ini {

// Decimal, or hexadecimal after "0x" in any case; nullopt when unreadable.
std::optional<std::int32_t> TryParseInteger(std::wstring_view text);
// The same, with 0 for unreadable text.
std::int32_t ParseInteger(std::wstring_view text);
// An integer whose low 8 bits are not all zero.
bool ParseBoolean(std::wstring_view text);

// Up to 15 significant digits, with the given decimal separator.
std::wstring FormatFloat(double value, wchar_t decimalSeparator);
// Tried with the given separator, then with "." and ","; unreadable text gives 0.
double ParseFloat(std::wstring_view text, wchar_t decimalSeparator);

} // namespace vex::ini
