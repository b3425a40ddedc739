/*
 * Orders two version texts by parsing each into its leading dot-separated digit runs and comparing
 * those pairwise as numbers, with the shorter list padded by zeros.
 */
#include "BrowserVersionRules.h"

#include <algorithm>
#include <vector>

namespace rt {
namespace {

bool IsDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

// The leading dot-separated numbers, each without its leading zeros, kept as text so that no
// part can overflow.
std::optional<std::vector<std::wstring_view>> Parts(std::wstring_view text) {
    std::vector<std::wstring_view> parts;
    std::size_t at = 0;
    while (at < text.size() && IsDigit(text[at])) {
        std::size_t end = at;
        while (end < text.size() && IsDigit(text[end]))
            ++end;
        std::size_t first = at;
        // Drops leading zeros but keeps the last digit, so "007" becomes "7" and "000" becomes
        // "0"; a part's length then orders it against another.
        while (first + 1 < end && text[first] == L'0')
            ++first;
        parts.push_back(text.substr(first, end - first));
        // Goes on only at a dot followed by a digit: "1.2.beta" and "1.2." both stop after 2.
        if (end + 1 < text.size() && text[end] == L'.' && IsDigit(text[end + 1]))
            at = end + 1;
        else
            break;
    }
    if (parts.empty())
        return std::nullopt;
    return parts;
}

int CompareNumbers(std::wstring_view a, std::wstring_view b) {
    // Neither text has leading zeros, so the longer one is the larger number: "99" against "120"
    // gives -1; equal lengths compare digit by digit.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    const int order = a.compare(b);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

} // namespace

std::optional<int> CompareBrowserVersionTexts(std::wstring_view a, std::wstring_view b) {
    const auto left = Parts(a), right = Parts(b);
    if (!left || !right)
        return std::nullopt;
    const std::size_t count = std::max(left->size(), right->size());
    for (std::size_t i = 0; i < count; ++i) {
        const std::wstring_view x = i < left->size() ? (*left)[i] : L"0";
        const std::wstring_view y = i < right->size() ? (*right)[i] : L"0";
        if (const int order = CompareNumbers(x, y); order != 0)
            return order;
    }
    return 0;
}

} // namespace rt
