/*
 * Ownership passes only by move, and a moved-from owner holds its kind's none value. Whichever
 * owner holds a real value closes it once: on reset, on reassignment, in put or at destruction.
 * release hands the raw value out without closing it. Each alias below binds the template to one
 * traits struct.
 */
#pragma once
// Move-only owners for the handle kinds the programs use: one template, one small traits
// struct per kind naming its "none" value and its close function.
#include <windows.h>

#include <utility>

namespace vex {

template <typename Traits> class UniqueHandle {
public:
    using T = typename Traits::Type;

    // A default owner holds Traits::Invalid(), so it closes nothing.
    UniqueHandle() noexcept = default;
    explicit UniqueHandle(T value) noexcept : FValue(value) {}
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& other) noexcept : FValue(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        // A self-move leaves the held value as it is.
        if (this != &other)
            reset(other.release());
        return *this;
    }
    ~UniqueHandle() { reset(); }

    T get() const noexcept { return FValue; }
    // The test compares against the kind's own none value, so a file owner holding nullptr tests
    // true; for it, only INVALID_HANDLE_VALUE counts as none.
    explicit operator bool() const noexcept { return FValue != Traits::Invalid(); }
    T release() noexcept { return std::exchange(FValue, Traits::Invalid()); }
    // The old value is closed before the new one is stored; closing is skipped when the old value
    // is none.
    void reset(T value = Traits::Invalid()) noexcept {
        if (FValue != Traits::Invalid())
            Traits::Close(FValue);
        FValue = value;
    }
    // Releases the old value before handing out the address.
    T* put() noexcept {
        reset();
        return &FValue;
    }

private:
    T FValue = Traits::Invalid();
};

namespace detail {

// For calls that report failure with nullptr, such as OpenProcess and OpenProcessToken.
struct KernelHandleTraits {
    using Type = HANDLE;
    static Type Invalid() noexcept { return nullptr; }
    static void Close(Type h) noexcept { ::CloseHandle(h); }
};
// Files and snapshots say "none" with INVALID_HANDLE_VALUE.
struct FileHandleTraits {
    using Type = HANDLE;
    static Type Invalid() noexcept { return INVALID_HANDLE_VALUE; }
    static void Close(Type h) noexcept { ::CloseHandle(h); }
};
// For handles from FindFirstFile, which are closed with FindClose, not CloseHandle.
struct FindHandleTraits {
    using Type = HANDLE;
    static Type Invalid() noexcept { return INVALID_HANDLE_VALUE; }
    static void Close(Type h) noexcept { ::FindClose(h); }
};
// Owns a mapped view's base address, not the mapping handle.
struct MappedViewTraits {
    using Type = void*;
    static Type Invalid() noexcept { return nullptr; }
    static void Close(Type view) noexcept { ::UnmapViewOfFile(view); }
};
struct RegKeyTraits {
    using Type = HKEY;
    static Type Invalid() noexcept { return nullptr; }
    static void Close(Type key) noexcept {
        // Predefined hives (sign-extended 0x80000000 to 0x80000006) are never closed.
        const auto value = static_cast<LONG_PTR>(reinterpret_cast<ULONG_PTR>(key));
        // For example, HKEY_CURRENT_USER is 0x80000001, which becomes -2147483647 as a signed
        // value and falls inside the range, so it is skipped. An opened key lies outside the range
        // and is closed.
        if (value < static_cast<LONG>(0x80000000u) || value > static_cast<LONG>(0x80000006u))
            ::RegCloseKey(key);
    }
};
// For icons owned by the program, such as those from ExtractAssociatedIconW.
struct IconTraits {
    using Type = HICON;
    static Type Invalid() noexcept { return nullptr; }
    static void Close(Type icon) noexcept { ::DestroyIcon(icon); }
};
// Frees buffers that the system allocated with LocalAlloc, such as FormatMessageW's.
struct LocalMemoryTraits {
    using Type = void*;
    static Type Invalid() noexcept { return nullptr; }
    static void Close(Type p) noexcept { ::LocalFree(p); }
};
// For LoadLibrary results; GetModuleHandle does not add a reference, so its result must not be
// owned here.
struct ModuleTraits {
    using Type = HMODULE;
    static Type Invalid() noexcept { return nullptr; }
    static void Close(Type module) noexcept { ::FreeLibrary(module); }
};
// Destroying a menu also destroys its submenus.
struct MenuTraits {
    using Type = HMENU;
    static Type Invalid() noexcept { return nullptr; }
    static void Close(Type menu) noexcept { ::DestroyMenu(menu); }
};
// Brushes, pens, fonts and bitmaps: each kind keeps its own handle type.
template <typename Handle> struct GdiObjectTraits {
    using Type = Handle;
    static Type Invalid() noexcept { return nullptr; }
    // DeleteObject serves every GDI object kind, so one traits template covers them all.
    static void Close(Type object) noexcept { ::DeleteObject(object); }
};
// A memory DC made with CreateCompatibleDC.
struct MemoryDCTraits {
    using Type = HDC;
    static Type Invalid() noexcept { return nullptr; }
    static void Close(Type dc) noexcept { ::DeleteDC(dc); }
};
// The screen's DC from GetDC(nullptr).
struct ScreenDCTraits {
    using Type = HDC;
    static Type Invalid() noexcept { return nullptr; }
    // Only for DCs from GetDC(nullptr); a DC from CreateDC needs DeleteDC instead.
    static void Close(Type dc) noexcept { ::ReleaseDC(nullptr, dc); }
};

} // namespace detail

using UniqueKernelHandle = UniqueHandle<detail::KernelHandleTraits>;
using UniqueFileHandle = UniqueHandle<detail::FileHandleTraits>;
using UniqueFindHandle = UniqueHandle<detail::FindHandleTraits>;
using UniqueMappedView = UniqueHandle<detail::MappedViewTraits>;
using UniqueRegKey = UniqueHandle<detail::RegKeyTraits>;
using UniqueIcon = UniqueHandle<detail::IconTraits>;
using UniqueLocalMemory = UniqueHandle<detail::LocalMemoryTraits>;
using UniqueModule = UniqueHandle<detail::ModuleTraits>;
using UniqueMenu = UniqueHandle<detail::MenuTraits>;
using UniqueBrush = UniqueHandle<detail::GdiObjectTraits<HBRUSH>>;
using UniquePen = UniqueHandle<detail::GdiObjectTraits<HPEN>>;
using UniqueFont = UniqueHandle<detail::GdiObjectTraits<HFONT>>;
using UniqueBitmap = UniqueHandle<detail::GdiObjectTraits<HBITMAP>>;
using UniqueRegion = UniqueHandle<detail::GdiObjectTraits<HRGN>>;
using UniqueMemoryDC = UniqueHandle<detail::MemoryDCTraits>;
using UniqueScreenDC = UniqueHandle<detail::ScreenDCTraits>;

} // namespace vex
