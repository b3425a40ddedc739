#pragma once
// Letter-case helpers for the ASCII rules that hive names, switches and environment
// tokens follow. Non-ASCII characters pass unchanged.
#include <string>
#include <string_view>

namespace vex::text {

constexpr wchar_t UpperAscii(wchar_t c) {
    return c >= L'a' && c <= L'z' ? wchar_t(c - L'a' + L'A') : c;
}
constexpr wchar_t LowerAscii(wchar_t c) {
    return c >= L'A' && c <= L'Z' ? wchar_t(c - L'A' + L'a') : c;
}

inline std::wstring UpperAscii(std::wstring_view s) {
    std::wstring out(s);
    for (auto& c : out)
        c = UpperAscii(c);
    return out;
}

inline std::wstring LowerAscii(std::wstring_view s) {
    std::wstring out(s);
    for (auto& c : out)
        c = LowerAscii(c);
    return out;
}

inline bool EqualsIgnoreCase(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    return true;
}

// Position of the first occurrence of needle in haystack at or after from, ignoring case.
inline std::size_t FindIgnoreCase(std::wstring_view haystack, std::wstring_view needle,
                                  std::size_t from = 0) {
    if (needle.empty())
        return from <= haystack.size() ? from : std::wstring_view::npos;
    for (std::size_t i = from; i + needle.size() <= haystack.size(); ++i)
        if (EqualsIgnoreCase(haystack.substr(i, needle.size()), needle))
            return i;
    return std::wstring_view::npos;
}

// Every occurrence of what, ignoring case, replaced by with.
inline std::wstring ReplaceAllIgnoreCase(std::wstring_view text, std::wstring_view what,
                                         std::wstring_view with) {
    if (what.empty())
        return std::wstring(text);
    std::wstring out;
    std::size_t pos = 0;
    for (auto hit = FindIgnoreCase(text, what); hit != std::wstring_view::npos;
         hit = FindIgnoreCase(text, what, pos)) {
        out.append(text.substr(pos, hit - pos)).append(with);
        pos = hit + what.size();
    }
    out.append(text.substr(pos));
    return out;
}

} // namespace vex::text
