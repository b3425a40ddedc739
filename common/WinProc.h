#pragma once
// Typed look-up of an entry point that not every system version exports.
#include <windows.h>

namespace vex {

template <typename Fn> Fn SystemProc(const wchar_t* module, const char* name) noexcept {
    const HMODULE handle = ::GetModuleHandleW(module);
    if (!handle)
        return nullptr;
    // Through void*: FARPROC and Fn are unrelated function types.
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(handle, name)));
}

} // namespace vex
