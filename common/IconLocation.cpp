#include "IconLocation.h"

#include <charconv>
#include <cstdint>
#include <string>

namespace vex {
namespace {

// Signed decimal of the whole text, as a 32-bit integer.
bool ParseWholeNumber(std::wstring_view s, long long& value) {
    if (s.empty() || s.size() > 12)
        return false;
    std::string narrow;
    for (const wchar_t c : s) {
        if (c > 0x7f)
            return false;
        narrow.push_back(static_cast<char>(c));
    }
    const char* first = narrow.data();
    if (*first == '+')
        ++first;
    const auto [end, ec] = std::from_chars(first, narrow.data() + narrow.size(), value);
    return ec == std::errc() && end == narrow.data() + narrow.size() && value >= INT32_MIN &&
           value <= INT32_MAX;
}

} // namespace

IconLocation SplitIconLocation(std::wstring_view location) {
    const auto nameStart = location.find_last_of(L"\\:");
    const std::size_t folderLength = nameStart == std::wstring_view::npos ? 0 : nameStart + 1;
    const std::wstring_view folder = location.substr(0, folderLength);
    const std::wstring_view name = location.substr(folderLength);

    const auto comma = name.rfind(L',');
    if (comma == std::wstring_view::npos)
        return {std::wstring(location), 0};
    std::wstring digits;
    for (const wchar_t c : name.substr(comma + 1))
        if (c != L' ')
            digits.push_back(c);
    long long number = 0;
    if (!ParseWholeNumber(digits, number))
        return {std::wstring(location), 0};
    // The index is a 16-bit field: larger numbers keep their low bits.
    return {std::wstring(folder) + std::wstring(name.substr(0, comma)), static_cast<std::uint16_t>(number)};
}

} // namespace vex
