#pragma once
// The child window that shows a page. Windowed, it holds the place of the browser's own window,
// which a helper keeps over it, and paints nothing. Screencast, it paints the browser's latest
// frame and turns the mouse, wheel and keyboard input it receives into DevTools input events.
#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "common/WinHandles.h"
#include "common/WindowBase.h"

#include "JpegDecoder.h"
#include "WindowedHost.h"

#include <memory>

namespace rt {

// Set on the view while the browser's own window shows its page.
inline constexpr wchar_t kHostedProperty[] = L"MdRuntimeHosted";

class TScreencastView : public vex::TWindowBase {
public:
    using TSendInput = std::function<void(const std::string& method, nlohmann::json params)>;

    explicit TScreencastView(HWND parent);
    ~TScreencastView() override;
    TScreencastView(const TScreencastView&) = delete;
    TScreencastView& operator=(const TScreencastView&) = delete;

    HWND Handle() const { return FWindow; }
    // A frame as the browser encodes it (base64 of JPEG or PNG); false when it cannot be decoded.
    // The browser sends the next frame once this one is acknowledged: ack runs no sooner than
    // the frame interval after the previous one, which paces the screencast.
    bool ShowFrame(std::string_view encoded, std::function<void()> ack);
    // At most this many frames a second (0: no limit).
    void SetMaxFramesPerSecond(int fps) { FFrameIntervalMs = fps > 0 ? 1000 / fps : 0; }
    // Page pixels per window pixel, for input coordinates.
    void SetZoom(double zoom) { FZoom = zoom > 0 ? zoom : 1.0; }
    // Whether the frames now coming show a page rather than the blank one a view starts on.
    void SetShowsPage(bool page) {
        FShowsPage = page;
        FPageFrame = false;
    }

    // Whether no one can see any of the view (shown by its host, but in a hidden or minimised
    // window, or under other windows).
    bool Unseen() const;
    // Told when a frame comes while the view is unseen, and again once it is seen (asked a few
    // times a second meanwhile), so that no frames are made for no one.
    std::function<void(bool unseen)> OnUnseenChanged;
    // Forgets that the view was unseen, as when its host hides or shows it.
    void ForgetUnseen();

    // Has the browser's window kept over this one. settled(true) once it was taken;
    // settled(false) when it was not within the start time, and the view is a screencast again.
    void Host(std::unique_ptr<TWindowedHost> host, std::function<void(bool taken)> settled);
    bool Hosting() const { return FHost != nullptr; }

    TSendInput SendInput;
    std::function<void(bool focused)> OnFocusChanged;

private:
    LRESULT HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Paint();
    void Acknowledge(std::function<void()> ack);
    void AcknowledgePending();
    void Mouse(const char* type, LPARAM position, const char* button, int clickCount);
    void Wheel(WPARAM wParam, LPARAM lParam, bool horizontal);
    void Key(const char* type, WPARAM wParam, LPARAM lParam);
    int Modifiers() const;
    bool OnScreen() const;
    void SeenCheck();
    void HostTick();
    void EndHosting();

    // The frame shown: one DIB section, decoded into again while the size and depth stay.
    struct TFrame {
        vex::UniqueBitmap Bitmap;
        void* Bits = nullptr;
        SIZE Size{};
        WORD BitCount = 0;
    };
    bool Decode(const std::string& bytes);
    bool Store(SIZE size, WORD bitCount, const std::function<bool(BYTE* bits, UINT stride)>& write);

    TFrame FFrame;
    TJpegDecoder FJpeg;
    DWORD FFrameIntervalMs = 0;
    ULONGLONG FLastAck = 0;
    std::function<void()> FPendingAck;
    double FZoom = 1.0;
    int FButtons = 0; // the DevTools button mask of the buttons held
    bool FShowsPage = false;
    bool FPageFrame = false; // the frame held was decoded since the page committed
    bool FUnseen = false;
    ULONGLONG FLastSeenCheck = 0;
    std::unique_ptr<TWindowedHost> FHost;
    std::function<void(bool)> FHostSettled;
    ULONGLONG FHostDeadline = 0;
};

} // namespace rt
