#pragma once
// System error texts for exceptions raised by the Windows layer.
#include <windows.h>

#include <string>
#include <system_error>

namespace vex {

// The system's English-or-local message for an error code, without the trailing line break.
std::string SystemErrorText(DWORD code);

// A failure of a system call, carrying its error code.
class EOSError : public std::system_error {
public:
    explicit EOSError(DWORD code)
        : std::system_error(static_cast<int>(code), std::system_category(), SystemErrorText(code)) {}
    EOSError(DWORD code, const std::string& what)
        : std::system_error(static_cast<int>(code), std::system_category(), what) {}
    DWORD Code() const noexcept { return static_cast<DWORD>(code().value()); }
};

[[noreturn]] inline void RaiseLastOSError() {
    throw EOSError(::GetLastError());
}

} // namespace vex
