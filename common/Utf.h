#pragma once
// UTF-8 <-> wide text, for wchar_t of either width (UTF-16 on Windows, UTF-32 natively).
#include <string>
#include <string_view>

namespace vex::text {

std::string ToUtf8(std::wstring_view text);
// Invalid sequences become U+FFFD.
std::wstring FromUtf8(std::string_view text);

} // namespace vex::text
