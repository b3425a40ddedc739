#include "ScreencastView.h"

#include "common/PaintScope.h"

#include "Base64.h"
#include "common/ComPtr.h"
#include "common/StartTimeline.h"

#include <objidl.h>
#include <windowsx.h>

#include <utility>

#include <dwmapi.h>
#include <wincodec.h>

namespace rt {
namespace {

const wchar_t kClassName[] = L"MdRuntimeView";

const UINT_PTR kPaceTimer = 1;
const UINT_PTR kSeenTimer = 2;
const UINT_PTR kHostTimer = 3;
// How long the browser's window may take to appear and be taken, and how often its place is
// checked against the view's afterwards (a parent moved without the view's own bounds changing).
const ULONGLONG kHostStartMs = 15000;
const UINT kHostWaitMs = 20, kHostPlaceMs = 250;
// How often the view asks whether it is seen: at most once per this time while frames come,
// and this often while none come because it is not.
const UINT kSeenCheckMs = 250;

// What a window hides of the screen: its visible frame, without the invisible resize borders.
bool CoveringRect(HWND window, RECT& rect) {
    if (!::IsWindowVisible(window) || ::IsIconic(window))
        return false;
    // A layered, click-through or composed window may let the view show through.
    if (::GetWindowLongPtrW(window, GWL_EXSTYLE) &
        (WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_NOREDIRECTIONBITMAP))
        return false;
    BOOL cloaked = FALSE;
    if (SUCCEEDED(::DwmGetWindowAttribute(window, DWMWA_CLOAKED, &cloaked, sizeof cloaked)) && cloaked)
        return false;
    return SUCCEEDED(::DwmGetWindowAttribute(window, DWMWA_EXTENDED_FRAME_BOUNDS, &rect, sizeof rect)) ||
           ::GetWindowRect(window, &rect);
}

// The imaging factory for frames that are not JPEG, kept for the process once made. A
// failure is not kept, as COM may be initialised on this thread later.
IWICImagingFactory* ImagingFactory() {
    static vex::TComPtr<IWICImagingFactory> factory;
    if (!factory)
        ::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                           IID_PPV_ARGS(factory.put()));
    return factory.get();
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
    EndHosting(); // the helper gives the browser's window back before this window goes
    if (FWindow && ::IsWindow(FWindow))
        DestroyBoundWindow();
}

bool TScreencastView::ShowFrame(std::string_view encoded, std::function<void()> ack) {
    Acknowledge(std::move(ack));
    const auto bytes = Base64Decode(encoded);
    if (!bytes || !Decode(*bytes))
        return false;
    FPageFrame = FShowsPage;
    ::InvalidateRect(FWindow, nullptr, FALSE);
    return true;
}

// The browser's JPEG frames are decoded straight into the DIB section that is painted; other
// formats go through the imaging library. Its conversion to 32 bits costs more than decoding, so
// 24-bit BGR pixels are copied as they are.
bool TScreencastView::Decode(const std::string& bytes) {
    if (TJpegDecoder::IsJpeg(bytes)) {
        SIZE size{};
        return FJpeg.ReadHeader(bytes, size) &&
               Store(size, 24, [this](BYTE* bits, UINT stride) { return FJpeg.Decode(bits, stride); });
    }
    IWICImagingFactory* factory = ImagingFactory();
    if (!factory || bytes.empty())
        return false;
    vex::TComPtr<IWICStream> stream;
    vex::TComPtr<IWICBitmapDecoder> decoder;
    vex::TComPtr<IWICBitmapFrameDecode> frame;
    WICPixelFormatGUID format{};
    UINT width = 0, height = 0;
    if (FAILED(factory->CreateStream(stream.put())) ||
        FAILED(stream->InitializeFromMemory(reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data())),
                                            static_cast<DWORD>(bytes.size()))) ||
        FAILED(factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand,
                                                decoder.put())) ||
        FAILED(decoder->GetFrame(0, frame.put())) || FAILED(frame->GetSize(&width, &height)) ||
        FAILED(frame->GetPixelFormat(&format)) || width == 0 || height == 0 || width > 16384 ||
        height > 16384)
        return false;
    vex::TComPtr<IWICBitmapSource> source(frame.get());
    WORD bitCount = 24;
    if (format != GUID_WICPixelFormat24bppBGR) {
        bitCount = 32;
        source.reset();
        if (FAILED(::WICConvertBitmapSource(GUID_WICPixelFormat32bppBGR, frame.get(), source.put())))
            return false;
    }
    const SIZE size{static_cast<LONG>(width), static_cast<LONG>(height)};
    return Store(size, bitCount, [&](BYTE* bits, UINT stride) {
        return SUCCEEDED(source->CopyPixels(nullptr, stride, stride * height, bits));
    });
}

// Writes a frame into the bitmap shown while the size and depth stay; a new size goes into a new
// bitmap, which replaces the one shown only when it is complete.
bool TScreencastView::Store(SIZE size, WORD bitCount, const std::function<bool(BYTE*, UINT)>& write) {
    const UINT stride = (size.cx * bitCount + 31) / 32 * 4; // DIB rows end on a 4-byte boundary
    if (FFrame.Bitmap && FFrame.Size.cx == size.cx && FFrame.Size.cy == size.cy &&
        FFrame.BitCount == bitCount)
        return write(static_cast<BYTE*>(FFrame.Bits), stride);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size.cx;
    info.bmiHeader.biHeight = -size.cy; // top-down, as the decoders write rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = bitCount;
    info.bmiHeader.biCompression = BI_RGB;
    TFrame next{{}, nullptr, size, bitCount};
    next.Bitmap.reset(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &next.Bits, nullptr, 0));
    if (!next.Bitmap || !next.Bits || !write(static_cast<BYTE*>(next.Bits), stride))
        return false;
    FFrame = std::move(next);
    return true;
}

void TScreencastView::Acknowledge(std::function<void()> ack) {
    if (!ack)
        return;
    const ULONGLONG now = ::GetTickCount64();
    if (!FUnseen && OnUnseenChanged && now >= FLastSeenCheck + kSeenCheckMs) {
        FLastSeenCheck = now;
        // Told only once the view can find out when it is seen again.
        if (Unseen() && ::SetTimer(FWindow, kSeenTimer, kSeenCheckMs, nullptr)) {
            FUnseen = true;
            OnUnseenChanged(true);
        }
    }
    const ULONGLONG due = FLastAck + FFrameIntervalMs;
    if (FFrameIntervalMs == 0 || now >= due ||
        !::SetTimer(FWindow, kPaceTimer, static_cast<UINT>(due - now), nullptr)) {
        FLastAck = now;
        ack();
        return;
    }
    FPendingAck = std::move(ack); // at most one frame is unacknowledged at a time
}

void TScreencastView::AcknowledgePending() {
    ::KillTimer(FWindow, kPaceTimer);
    FLastAck = ::GetTickCount64();
    if (auto ack = std::exchange(FPendingAck, nullptr))
        ack();
}

void TScreencastView::SeenCheck() {
    if (Unseen())
        return;
    ForgetUnseen();
    if (OnUnseenChanged)
        OnUnseenChanged(false);
}

void TScreencastView::Host(std::unique_ptr<TWindowedHost> host, std::function<void(bool taken)> settled) {
    FHost = std::move(host);
    FHostSettled = std::move(settled);
    if (const HWND parent = ::GetParent(FWindow))
        MoveWithoutCopyingBits(parent);
    FHostDeadline = ::GetTickCount64() + kHostStartMs;
    // What Wine paints of the windows around the page must leave the browser's window alone.
    for (HWND w = FWindow; w; w = ::GetParent(w)) {
        const LONG_PTR style = ::GetWindowLongPtrW(w, GWL_STYLE);
        if (!(style & WS_CLIPCHILDREN))
            ::SetWindowLongPtrW(w, GWL_STYLE, style | WS_CLIPCHILDREN);
        if (!(style & WS_CHILD))
            break;
    }
    if (!::SetTimer(FWindow, kHostTimer, kHostWaitMs, nullptr))
        FHostDeadline = 0; // settled as failed at once
    HostTick();
}

void TScreencastView::EndHosting() {
    if (!FHost)
        return;
    FHost.reset();
    if (FWindow && ::IsWindow(FWindow)) {
        ::RemovePropW(FWindow, kHostedProperty);
        if (const HWND parent = ::GetParent(FWindow))
            ReleaseMoveWithoutCopyingBits(parent);
    }
}

void TScreencastView::HostTick() {
    if (!FHost)
        return;
    switch (FHost->Poll()) {
    case TWindowedHost::TState::Waiting:
        if (::GetTickCount64() < FHostDeadline)
            return;
        [[fallthrough]];
    case TWindowedHost::TState::Failed:
        ::KillTimer(FWindow, kHostTimer);
        EndHosting();
        ::InvalidateRect(FWindow, nullptr, TRUE);
        if (auto settled = std::exchange(FHostSettled, nullptr))
            settled(false);
        return;
    case TWindowedHost::TState::Taken:
        FHost->Place();
        if (auto settled = std::exchange(FHostSettled, nullptr)) {
            ::SetTimer(FWindow, kHostTimer, kHostPlaceMs, nullptr);
            // Tells tools and tests that the browser's own window shows the page.
            ::SetPropW(FWindow, kHostedProperty, reinterpret_cast<HANDLE>(1));
            settled(true);
        }
        return;
    }
}

void TScreencastView::ForgetUnseen() {
    ::KillTimer(FWindow, kSeenTimer);
    FUnseen = false;
    FLastSeenCheck = 0;
}

LRESULT TScreencastView::HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // Hosting, the browser's window takes the input itself.
    if (FHost && ((message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
                  (message >= WM_KEYFIRST && message <= WM_KEYLAST)))
        return ::DefWindowProcW(FWindow, message, wParam, lParam);
    switch (message) {
    case WM_WINDOWPOSCHANGING:
        if (FHost && lParam)
            reinterpret_cast<WINDOWPOS*>(lParam)->flags |= SWP_NOCOPYBITS;
        break;
    case WM_WINDOWPOSCHANGED:
        if (FHost) {
            FHost->Place();
            FHost->SetVisible((::GetWindowLongPtrW(FWindow, GWL_STYLE) & WS_VISIBLE) != 0);
        }
        break;
    case WM_ERASEBKGND:
        return 1; // the frame covers it; Paint fills what it does not
    case WM_PAINT:
        Paint();
        return 0;
    case WM_TIMER:
        if (wParam == kPaceTimer) {
            AcknowledgePending();
            return 0;
        }
        if (wParam == kSeenTimer) {
            SeenCheck();
            return 0;
        }
        if (wParam == kHostTimer) {
            HostTick();
            return 0;
        }
        break;
    case WM_GETDLGCODE:
        return DLGC_WANTALLKEYS | DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_WANTTAB;
    case WM_MOUSEACTIVATE:
        ::SetFocus(FWindow);
        return MA_ACTIVATE;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        if (FHost && message == WM_SETFOCUS)
            FHost->Focus();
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
    if (FHost)
        return; // the browser's window covers the view
    const HDC dc = paint.Dc();
    RECT client{};
    ::GetClientRect(FWindow, &client);
    if (FFrame.Bitmap) {
        const vex::UniqueMemoryDC memory(::CreateCompatibleDC(dc));
        const vex::TSelectScope selected(memory.get(), FFrame.Bitmap.get());
        // The frame is the page at device size; a resize under way shows it unscaled until the
        // next frame comes at the new size.
        ::BitBlt(dc, 0, 0, FFrame.Size.cx, FFrame.Size.cy, memory.get(), 0, 0, SRCCOPY);
        ::ExcludeClipRect(dc, 0, 0, FFrame.Size.cx, FFrame.Size.cy);
        if (FPageFrame && OnScreen())
            vex::timeline::Mark("first frame painted");
    }
    ::FillRect(dc, &client, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
}

// Some of the view lies in its parent's client area (a start keeps it out of sight while it loads).
bool TScreencastView::OnScreen() const {
    const HWND parent = ::GetParent(FWindow);
    RECT view{}, area{}, both{};
    if (!::IsWindowVisible(FWindow) || !parent || !::GetWindowRect(FWindow, &view) ||
        !::GetClientRect(parent, &area))
        return false;
    ::MapWindowPoints(parent, nullptr, reinterpret_cast<POINT*>(&area), 2);
    return ::IntersectRect(&both, &view, &area) != FALSE;
}

// Whether no one can see any of the view: a window it is in is hidden or minimised, or windows
// above its own hide all of it. What the system shows meanwhile (previews of the window, say) is
// the last frame painted. A view hidden by its host is not asked about: it gets no frames.
bool TScreencastView::Unseen() const {
    RECT view{};
    if (!(::GetWindowLongPtrW(FWindow, GWL_STYLE) & WS_VISIBLE) || !::GetWindowRect(FWindow, &view) ||
        ::IsRectEmpty(&view))
        return false;
    const HWND root = ::GetAncestor(FWindow, GA_ROOT);
    if (!::IsWindowVisible(FWindow) || ::IsIconic(root))
        return true;
    const vex::UniqueRegion visible(::CreateRectRgnIndirect(&view));
    const vex::UniqueRegion covering(::CreateRectRgn(0, 0, 0, 0));
    if (!visible || !covering)
        return false;
    for (HWND above = ::GetWindow(root, GW_HWNDPREV); above; above = ::GetWindow(above, GW_HWNDPREV)) {
        RECT rect{};
        if (!CoveringRect(above, rect))
            continue;
        ::SetRectRgn(covering.get(), rect.left, rect.top, rect.right, rect.bottom);
        if (::CombineRgn(visible.get(), visible.get(), covering.get(), RGN_DIFF) == NULLREGION)
            return true;
    }
    return false;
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
