#include "WindowBase.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace vex {
namespace {

std::atomic<TWindowExceptionHandler> gExceptionHandler{nullptr};

// Each module that links this file (the programs and the runtime's DLL) has its own copy of the
// objects behind a binding, so the property names the module: one module never takes another's
// window for one of its own objects.
const wchar_t* BindingProperty() {
    static const std::wstring name =
        L"Vex.Window." + std::to_wstring(reinterpret_cast<std::uintptr_t>(&gExceptionHandler));
    return name.c_str();
}

// Classes are registered and windows made with the module this code is linked into.
HINSTANCE ThisModuleInstance() noexcept {
    HINSTANCE instance = nullptr;
    ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                             GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCWSTR>(&gExceptionHandler), &instance);
    return instance;
}

} // namespace

void SetWindowExceptionHandler(TWindowExceptionHandler handler) noexcept {
    gExceptionHandler = handler;
}

void HandleWindowException(std::exception_ptr error) noexcept {
    if (const TWindowExceptionHandler handler = gExceptionHandler.load())
        handler(std::move(error));
}

TWindowBase::~TWindowBase() {
    DestroyBoundWindow();
}

TWindowBase* TWindowBase::FromWindow(HWND window) noexcept {
    return window ? static_cast<TWindowBase*>(::GetPropW(window, BindingProperty())) : nullptr;
}

bool TWindowBase::RegisterWindowClass(WNDCLASSEXW wc) noexcept {
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &TWindowBase::WindowProc;
    wc.hInstance = ThisModuleInstance();
    return ::RegisterClassExW(&wc) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HWND TWindowBase::CreateBoundWindow(DWORD exStyle, const wchar_t* className, const wchar_t* caption,
                                    DWORD style, int x, int y, int width, int height, HWND parent) noexcept {
    return ::CreateWindowExW(exStyle, className, caption, style, x, y, width, height, parent, nullptr,
                             ThisModuleInstance(), this);
}

void TWindowBase::BindWindow(HWND window) noexcept {
    FWindow = window;
    ::SetPropW(window, BindingProperty(), this);
}

void TWindowBase::UnbindWindow() noexcept {
    if (FWindow)
        ::RemovePropW(FWindow, BindingProperty());
    FWindow = nullptr;
}

void TWindowBase::DestroyBoundWindow() noexcept {
    const HWND window = FWindow;
    UnbindWindow();
    if (window)
        ::DestroyWindow(window);
}

LRESULT CALLBACK TWindowBase::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    if (message == WM_NCCREATE) {
        // Messages come before CreateWindowEx returns; from here on they reach the object.
        if (auto* created =
                static_cast<TWindowBase*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams))
            created->BindWindow(window);
    }
    TWindowBase* self = FromWindow(window);
    if (!self)
        return ::DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        self->UnbindWindow();
        const LRESULT result = ::DefWindowProcW(window, message, wParam, lParam);
        self->WindowDestroyed();
        return result;
    }
    try {
        return self->HandleWindowMessage(message, wParam, lParam);
    } catch (...) {
        HandleWindowException(std::current_exception());
        return 0;
    }
}

} // namespace vex
