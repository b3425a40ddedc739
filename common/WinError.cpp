/*
 * Formats a system error code as UTF-8 text. FormatMessageW allocates the buffer, and
 * UniqueLocalMemory frees it on every return.
 */
#include "WinError.h"

#include "Utf.h"
#include "WinHandles.h"

namespace vex {

std::string SystemErrorText(DWORD code) {
    wchar_t* buffer = nullptr;
    const DWORD length = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                              FORMAT_MESSAGE_IGNORE_INSERTS,
                                          nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    UniqueLocalMemory owner(buffer);
    if (length == 0 || !buffer)
        return "System error " + std::to_string(code);
    std::wstring text(buffer, length);
    // Trailing line breaks and spaces are removed.
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
        text.pop_back();
    return text::ToUtf8(text);
}

} // namespace vex
