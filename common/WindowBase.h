#pragma once
// The one way a window reaches its object: bound on WM_NCCREATE from the creation parameter,
// unbound on WM_NCDESTROY, and routed through a procedure that lets no exception out. Used by
// the GUI layer and by the browser runtime alike.
#include <windows.h>

#include <exception>

namespace vex {

// Where an exception that escaped a message handler goes. The GUI layer installs its report;
// until then (and in a module nobody installs one into) it is dropped, so that nothing of ours
// unwinds through the system's message dispatch.
using TWindowExceptionHandler = void (*)(std::exception_ptr error) noexcept;
void SetWindowExceptionHandler(TWindowExceptionHandler handler) noexcept;
void HandleWindowException(std::exception_ptr error) noexcept;

class TWindowBase {
public:
    TWindowBase(const TWindowBase&) = delete;
    TWindowBase& operator=(const TWindowBase&) = delete;

    HWND WindowHandle() const noexcept { return FWindow; }
    // The object that this module bound to window, or null.
    static TWindowBase* FromWindow(HWND window) noexcept;

protected:
    TWindowBase() = default;
    // A window still there is unbound first and then destroyed: the parts of the object that
    // derived classes added are gone by now and must see none of its last messages.
    virtual ~TWindowBase();

    // Registers a class whose windows route to their objects; its procedure and instance (this
    // module's) are filled in here. Returns false when the system refuses it.
    static bool RegisterWindowClass(WNDCLASSEXW wc) noexcept;
    // Creates a window of a class registered above, bound to this object before its first
    // message. Returns null on failure (GetLastError tells why).
    HWND CreateBoundWindow(DWORD exStyle, const wchar_t* className, const wchar_t* caption, DWORD style,
                           int x, int y, int width, int height, HWND parent) noexcept;
    // Binds a window that was made without our procedure (a subclassed system control); the
    // caller routes its messages and calls UnbindWindow when it goes.
    void BindWindow(HWND window) noexcept;
    void UnbindWindow() noexcept;
    // Unbinds, then destroys the window: messages sent while it goes reach no object.
    void DestroyBoundWindow() noexcept;

    virtual LRESULT HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // The window has gone (WM_NCDESTROY) and the binding is cleared.
    virtual void WindowDestroyed() noexcept {}

    HWND FWindow = nullptr;

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
};

} // namespace vex
