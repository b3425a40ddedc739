#pragma once
// How two browser version texts ("120.0.6099.71", "99.0.4844.51 beta") are ordered: by their
// dot-separated numbers, each as a number, so "99.0" comes before "120.0".
#include <optional>
#include <string_view>

namespace rt {

// -1, 0 or 1 as a is older than, the same as or newer than b. Missing parts count as 0 and
// anything after the numbers (a channel name) is ignored; nullopt when either text does not
// begin with a number.
std::optional<int> CompareBrowserVersionTexts(std::wstring_view a, std::wstring_view b);

} // namespace rt
