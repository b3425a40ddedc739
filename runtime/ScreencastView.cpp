#include "ScreencastView.h"

#include "common/PaintScope.h"

#include "Base64.h"
#include "common/ComPtr.h"

#include <objidl.h>
#include <shlwapi.h>
#include <windowsx.h>

#include <gdiplus.h>

namespace rt {
namespace {

const wchar_t kClassName[] = L"MdRuntimeView";

// GDI+ lives as long as the process: shutting it down from a library's unload is not allowed.
bool StartGdiplus() {
    static const bool started = [] {
        Gdiplus::GdiplusStartupInput input;
        ULONG_PTR token = 0;
        return Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
    }();
    return started;
}

HBITMAP DecodeImage(const std::string& bytes, SIZE& size) {
    if (!StartGdiplus())
        return nullptr;
    const auto stream = vex::TComPtr<IStream>::Attach(
        ::SHCreateMemStream(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size())));
    if (!stream)
        return nullptr;
    HBITMAP result = nullptr;
    Gdiplus::Bitmap image(stream.get());
    if (image.GetLastStatus() == Gdiplus::Ok &&
        image.GetHBITMAP(Gdiplus::Color(255, 255, 255), &result) == Gdiplus::Ok)
        size = {static_cast<LONG>(image.GetWidth()), static_cast<LONG>(image.GetHeight())};
    return result;
}

const char* KeyName(WPARAM key) {
    switch (key) {
    case VK_RETURN:
        return "Enter";
    case VK_TAB:
        return "Tab";
    case VK_BACK:
        return "Backspace";
    case VK_ESCAPE:
        return "Escape";
    case VK_DELETE:
        return "Delete";
    case VK_LEFT:
        return "ArrowLeft";
    case VK_RIGHT:
        return "ArrowRight";
    case VK_UP:
        return "ArrowUp";
    case VK_DOWN:
        return "ArrowDown";
    case VK_HOME:
        return "Home";
    case VK_END:
        return "End";
    case VK_PRIOR:
        return "PageUp";
    case VK_NEXT:
        return "PageDown";
    case VK_SPACE:
        return " ";
    default:
        return nullptr;
    }
}

} // namespace

TScreencastView::TScreencastView(HWND parent) {
    static const bool registered = [] {
        WNDCLASSEXW wc{};
        wc.style = CS_DBLCLKS;
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = kClassName;
        return RegisterWindowClass(wc);
    }();
    (void)registered;
    CreateBoundWindow(0, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP, 0, 0, 0, 0,
                      parent);
}

TScreencastView::~TScreencastView() {
    if (FWindow && ::IsWindow(FWindow))
        DestroyBoundWindow();
}

bool TScreencastView::ShowFrame(const std::string& encoded) {
    const auto bytes = Base64Decode(encoded);
    if (!bytes)
        return false;
    SIZE size{};
    vex::UniqueBitmap frame(DecodeImage(*bytes, size));
    if (!frame)
        return false;
    FFrame = std::move(frame);
    FFrameSize = size;
    ::InvalidateRect(FWindow, nullptr, FALSE);
    return true;
}

LRESULT TScreencastView::HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        return 1; // the frame covers it; Paint fills what it does not
    case WM_PAINT:
        Paint();
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTALLKEYS | DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_WANTTAB;
    case WM_MOUSEACTIVATE:
        ::SetFocus(FWindow);
        return MA_ACTIVATE;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        if (OnFocusChanged)
            OnFocusChanged(message == WM_SETFOCUS);
        return 0;
    case WM_MOUSEMOVE:
        Mouse("mouseMoved", lParam, "none", 0);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        ::SetCapture(FWindow);
        FButtons |= 1;
        Mouse("mousePressed", lParam, "left", message == WM_LBUTTONDBLCLK ? 2 : 1);
        return 0;
    case WM_LBUTTONUP:
        FButtons &= ~1;
        Mouse("mouseReleased", lParam, "left", 1);
        ::ReleaseCapture();
        return 0;
    case WM_RBUTTONDOWN:
        FButtons |= 2;
        Mouse("mousePressed", lParam, "right", 1);
        return 0;
    case WM_RBUTTONUP:
        FButtons &= ~2;
        Mouse("mouseReleased", lParam, "right", 1);
        return 0;
    case WM_MBUTTONDOWN:
        FButtons |= 4;
        Mouse("mousePressed", lParam, "middle", 1);
        return 0;
    case WM_MBUTTONUP:
        FButtons &= ~4;
        Mouse("mouseReleased", lParam, "middle", 1);
        return 0;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
        Wheel(wParam, lParam, message == WM_MOUSEHWHEEL);
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        Key("rawKeyDown", wParam, lParam);
        break; // the system keys still reach the frame window
    case WM_KEYUP:
    case WM_SYSKEYUP:
        Key("keyUp", wParam, lParam);
        break;
    case WM_CHAR:
        if (SendInput && wParam >= 0x20) {
            const wchar_t text[2] = {static_cast<wchar_t>(wParam), 0};
            char utf8[8]{};
            ::WideCharToMultiByte(CP_UTF8, 0, text, 1, utf8, sizeof utf8, nullptr, nullptr);
            SendInput(
                "Input.dispatchKeyEvent",
                {{"type", "char"}, {"text", utf8}, {"unmodifiedText", utf8}, {"modifiers", Modifiers()}});
        } else if (SendInput && wParam == L'\r') {
            SendInput("Input.dispatchKeyEvent",
                      {{"type", "char"}, {"text", "\r"}, {"modifiers", Modifiers()}});
        }
        return 0;
    }
    return ::DefWindowProcW(FWindow, message, wParam, lParam);
}

void TScreencastView::Paint() {
    vex::TPaintScope paint(FWindow);
    const HDC dc = paint.Dc();
    RECT client{};
    ::GetClientRect(FWindow, &client);
    if (FFrame) {
        const vex::UniqueMemoryDC memory(::CreateCompatibleDC(dc));
        const vex::TSelectScope selected(memory.get(), FFrame.get());
        // The frame is the page at device size: one to one unless a resize is under way.
        ::SetStretchBltMode(dc, HALFTONE);
        ::StretchBlt(dc, 0, 0, FFrameSize.cx, FFrameSize.cy, memory.get(), 0, 0, FFrameSize.cx, FFrameSize.cy,
                     SRCCOPY);
        ::ExcludeClipRect(dc, 0, 0, FFrameSize.cx, FFrameSize.cy);
    }
    ::FillRect(dc, &client, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
}

int TScreencastView::Modifiers() const {
    int modifiers = 0;
    if (::GetKeyState(VK_MENU) < 0)
        modifiers |= 1;
    if (::GetKeyState(VK_CONTROL) < 0)
        modifiers |= 2;
    if (::GetKeyState(VK_SHIFT) < 0)
        modifiers |= 8;
    return modifiers;
}

void TScreencastView::Mouse(const char* type, LPARAM position, const char* button, int clickCount) {
    if (!SendInput)
        return;
    SendInput("Input.dispatchMouseEvent", {{"type", type},
                                           {"x", GET_X_LPARAM(position) / FZoom},
                                           {"y", GET_Y_LPARAM(position) / FZoom},
                                           {"button", button},
                                           {"buttons", FButtons},
                                           {"clickCount", clickCount},
                                           {"modifiers", Modifiers()}});
}

void TScreencastView::Wheel(WPARAM wParam, LPARAM lParam, bool horizontal) {
    if (!SendInput)
        return;
    POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; // screen coordinates for wheel messages
    ::ScreenToClient(FWindow, &at);
    const double delta = GET_WHEEL_DELTA_WPARAM(wParam) * (100.0 / WHEEL_DELTA);
    SendInput("Input.dispatchMouseEvent", {{"type", "mouseWheel"},
                                           {"x", at.x / FZoom},
                                           {"y", at.y / FZoom},
                                           {"deltaX", horizontal ? delta : 0.0},
                                           {"deltaY", horizontal ? 0.0 : -delta},
                                           {"modifiers", Modifiers()}});
}

void TScreencastView::Key(const char* type, WPARAM wParam, LPARAM lParam) {
    if (!SendInput)
        return;
    nlohmann::json params = {{"type", type},
                             {"windowsVirtualKeyCode", static_cast<int>(wParam)},
                             {"nativeVirtualKeyCode", static_cast<int>(wParam)},
                             {"isSystemKey", (HIWORD(lParam) & KF_ALTDOWN) != 0},
                             {"modifiers", Modifiers()}};
    if (const char* key = KeyName(wParam))
        params["key"] = key;
    SendInput("Input.dispatchKeyEvent", std::move(params));
}

} // namespace rt
