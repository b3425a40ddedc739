#pragma once
// Scoped painting state: whatever a paint handler throws, the paint cycle is ended (the region
// validated) and the old selection restored; the off-screen DC and bitmap have their owners in
// WinHandles.h.
#include <windows.h>

namespace vex {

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

} // namespace vex
