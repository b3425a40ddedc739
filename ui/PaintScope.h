#pragma once
// Scoped painting state: whatever a paint handler throws, the paint cycle is ended (the region
// validated), the off-screen DC and bitmap are freed and the old selection restored.
#include <windows.h>

#include "common/WinHandles.h"

namespace ui {
namespace detail {

struct MemoryDcTraits {
    using Type = HDC;
    static Type Invalid() noexcept { return nullptr; }
    static void Close(Type dc) noexcept { ::DeleteDC(dc); }
};
struct GdiObjectTraits {
    using Type = HGDIOBJ;
    static Type Invalid() noexcept { return nullptr; }
    static void Close(Type object) noexcept { ::DeleteObject(object); }
};

} // namespace detail

using UniqueMemoryDc = vex::UniqueHandle<detail::MemoryDcTraits>;
using UniqueGdiObject = vex::UniqueHandle<detail::GdiObjectTraits>;

// BeginPaint ... EndPaint.
class TPaintScope {
public:
    explicit TPaintScope(HWND window) noexcept : FWindow(window), FDc(::BeginPaint(window, &FPaint)) {}
    ~TPaintScope() { ::EndPaint(FWindow, &FPaint); }
    TPaintScope(const TPaintScope&) = delete;
    TPaintScope& operator=(const TPaintScope&) = delete;

    HDC Dc() const noexcept { return FDc; }
    const RECT& Area() const noexcept { return FPaint.rcPaint; }

private:
    HWND FWindow;
    PAINTSTRUCT FPaint{};
    HDC FDc;
};

// SelectObject, and the old object put back on leaving.
class TSelectScope {
public:
    TSelectScope(HDC dc, HGDIOBJ object) noexcept : FDc(dc), FOld(::SelectObject(dc, object)) {}
    ~TSelectScope() {
        if (FOld)
            ::SelectObject(FDc, FOld);
    }
    TSelectScope(const TSelectScope&) = delete;
    TSelectScope& operator=(const TSelectScope&) = delete;

private:
    HDC FDc;
    HGDIOBJ FOld;
};

} // namespace ui
