// The view that paints the browser's frames, fed frames directly: JPEG as the browser sends
// them, PNG with alpha (decoded by another path), and frames it must refuse, among them broken
// JPEGs, after which the JPEG decoder must still work.
#include "BrowserFixture.h"
#include "HostX.h"
#include "runtime/ScreencastView.h"
#include "../ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <objbase.h>

#include <vector>

namespace {

// 16 x 8, #204080, as the browser sends frames (base64 of JPEG).
const char kJpegFrame[] =
    "/9j/4AAQSkZJRgABAQAAAQABAAD/"
    "2wBDAAIBAQEBAQIBAQECAgICAgQDAgICAgUEBAMEBgUGBgYFBgYGBwkIBgcJBwYGCAsICQoKCgoKBggLDAsKDAkKCgr/"
    "2wBDAQICAgICAgUDAwUKBwYHCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgr/"
    "wAARCAAIABADAREAAhEBAxEB/8QAFQABAQAAAAAAAAAAAAAAAAAAAAn/xAAUEAEAAAAAAAAAAAAAAAAAAAAA/"
    "8QAFgEBAQEAAAAAAAAAAAAAAAAAAAcI/8QAFBEBAAAAAAAAAAAAAAAAAAAAAP/aAAwDAQACEQMRAD8Anu0olYD/2Q==";
// 17 x 9, #306090: rows of 51 bytes, padded to 52 in the bitmap.
const char kOddJpegFrame[] =
    "/9j/4AAQSkZJRgABAQAAAQABAAD/"
    "2wBDAAIBAQEBAQIBAQECAgICAgQDAgICAgUEBAMEBgUGBgYFBgYGBwkIBgcJBwYGCAsICQoKCgoKBggLDAsKDAkKCgr/"
    "2wBDAQICAgICAgUDAwUKBwYHCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgr/"
    "wAARCAAJABEDAREAAhEBAxEB/8QAFQABAQAAAAAAAAAAAAAAAAAAAAj/xAAUEAEAAAAAAAAAAAAAAAAAAAAA/"
    "8QAFgEBAQEAAAAAAAAAAAAAAAAAAAcI/8QAFBEBAAAAAAAAAAAAAAAAAAAAAP/aAAwDAQACEQMRAD8AltoBDwAAAAH/2Q==";
// kJpegFrame cut off before its picture data: the header alone.
const char kJpegHeaderOnly[] =
    "/9j/4AAQSkZJRgABAQAAAQABAAD/"
    "2wBDAAIBAQEBAQIBAQECAgICAgQDAgICAgUEBAMEBgUGBgYFBgYGBwkIBgcJBwYGCAsICQoKCgoKBggLDAsKDAkKCgr/"
    "2wBDAQICAgICAgUDAwUKBwYHCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgr/"
    "wAARCAAIABADAREAAhEBAxEB/8QAFQABAQAAAAAAAAAAAAAAAAAAAAn/xAAUEAEAAAAAAAAAAAAAAAAAAAAA/"
    "8QAFgEBAQEAAAAAAAAAAAAAAAAAAAcI/8QAFBEBAAAAAAAAAAAAAAAAAAAAAA==";
// kOddJpegFrame cut off inside its picture data.
const char kOddJpegCut[] =
    "/9j/4AAQSkZJRgABAQAAAQABAAD/"
    "2wBDAAIBAQEBAQIBAQECAgICAgQDAgICAgUEBAMEBgUGBgYFBgYGBwkIBgcJBwYGCAsICQoKCgoKBggLDAsKDAkKCgr/"
    "2wBDAQICAgICAgUDAwUKBwYHCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgr/"
    "wAARCAAJABEDAREAAhEBAxEB/8QAFQABAQAAAAAAAAAAAAAAAAAAAAj/xAAUEAEAAAAAAAAAAAAAAAAAAAAA/"
    "8QAFgEBAQEAAAAAAAAAAAAAAAAAAAcI/8QAFBEBAAAAAAAAAAAAAAAAAAAAAP/aAAwDAQACEQMRAD8AltoBDw==";
// 24 x 12, #c03010, with an alpha channel.
const char kPngFrame[] =
    "iVBORw0KGgoAAAANSUhEUgAAABgAAAAMCAYAAAB4MH11AAAABGdBTUEAALGPC/"
    "xhBQAAACBjSFJNAAB6JgAAgIQAAPoAAACA6AAAdTAAAOpgAAA6mAAAF3CculE8AAAABmJLR0QA/wD/"
    "AP+"
    "gvaeTAAAAHUlEQVQ4y2M8YCDwn4GGgImWho9aMGrBqAXDxQIAScsCF8L3nlMAAAAldEVYdGRhdGU6Y3JlYXRlADIwMjYtMTItMTRUMDg"
    "6MDI6MjQrMDA6MDDUtaY/"
    "AAAAJXRFWHRkYXRlOm1vZGlmeQAyMDI2LTEyLTE0VDA4OjAyOjI0KzAwOjAwpegegwAAAABJRU5ErkJggg==";

using runtimetest::Near;

struct TViewWindow {
    TViewWindow() {
        Parent = ::CreateWindowExW(0, L"STATIC", L"frames", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 120,
                                   nullptr, nullptr, nullptr, nullptr);
        View = std::make_unique<rt::TScreencastView>(Parent);
        ::MoveWindow(View->Handle(), 0, 0, 100, 60, TRUE);
    }
    ~TViewWindow() {
        View.reset();
        ::DestroyWindow(Parent);
    }
    // The colour painted at a point once the view has painted itself anew from what it holds.
    COLORREF PaintedAt(int x, int y) {
        ::RedrawWindow(View->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        return runtimetest::ScreenPixel(View->Handle(), x, y);
    }
    HWND Parent = nullptr;
    std::unique_ptr<rt::TScreencastView> View;
};

} // namespace

TEST(ScreencastView, PaintsEachFrameAtItsSizeAndKeepsTheLastGoodOne) {
    if (runtimetest::ClientSideGraphicsOff())
        GTEST_SKIP() << "a screencast painted here never reaches the screen: runtime_screencast_tests runs it";
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    TViewWindow window;
    const struct {
        const char* Frame;
        bool Shown;
        COLORREF Inside; // at (4, 4)
        COLORREF Beyond; // at (20, 10): inside the PNG only
    } steps[] = {
        {kJpegFrame, true, RGB(0x20, 0x40, 0x80), RGB(0xFF, 0xFF, 0xFF)},
        {kPngFrame, true, RGB(0xC0, 0x30, 0x10), RGB(0xC0, 0x30, 0x10)},
        {kOddJpegFrame, true, RGB(0x30, 0x60, 0x90), RGB(0xFF, 0xFF, 0xFF)},
        {kJpegFrame, true, RGB(0x20, 0x40, 0x80), RGB(0xFF, 0xFF, 0xFF)},
        {"not base64!", false, RGB(0x20, 0x40, 0x80), RGB(0xFF, 0xFF, 0xFF)},
        {"aGVsbG8gd29ybGQ=", false, RGB(0x20, 0x40, 0x80), RGB(0xFF, 0xFF, 0xFF)}, // not an image
        {"/9j/AAAAAAAA", false, RGB(0x20, 0x40, 0x80), RGB(0xFF, 0xFF, 0xFF)},     // a JPEG's start only
        {kJpegHeaderOnly, false, RGB(0x20, 0x40, 0x80), RGB(0xFF, 0xFF, 0xFF)},
        {kOddJpegCut, false, RGB(0x20, 0x40, 0x80), RGB(0xFF, 0xFF, 0xFF)},
        {kPngFrame, true, RGB(0xC0, 0x30, 0x10), RGB(0xC0, 0x30, 0x10)},
        {kJpegFrame, true, RGB(0x20, 0x40, 0x80), RGB(0xFF, 0xFF, 0xFF)}, // the decoder recovered
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.Frame).substr(0, 16));
        int acknowledged = 0;
        EXPECT_EQ(window.View->ShowFrame(step.Frame, [&] { ++acknowledged; }), step.Shown);
        EXPECT_EQ(acknowledged, 1); // every frame is acknowledged, shown or not (no pacing set)
        const COLORREF inside = window.PaintedAt(4, 4), beyond = window.PaintedAt(20, 10);
        EXPECT_TRUE(Near(inside, step.Inside)) << std::hex << inside;
        EXPECT_TRUE(Near(beyond, step.Beyond)) << std::hex << beyond;
    }
}

// A frame that comes while no one can see the view (its window hidden or minimised, or windows
// above all of it) tells so, once; once any of it can be seen again, that is told too. The
// windows are topmost, above other test programs' windows on the same desktop.
TEST(ScreencastView, AFrameForAnUnseenViewTellsSoUntilItIsSeenAgain) {
    TViewWindow window;
    ::SetWindowPos(window.Parent, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    RECT view{};
    ::GetWindowRect(window.View->Handle(), &view);
    const LONG width = view.right - view.left, half = width / 2;
    const auto cover = [&](RECT r, DWORD exStyle = 0) {
        return ::CreateWindowExW(exStyle | WS_EX_TOPMOST, L"STATIC", L"", WS_POPUP | WS_VISIBLE,
                                 view.left + r.left, view.top + r.top, r.right - r.left, r.bottom - r.top,
                                 nullptr, nullptr, nullptr, nullptr);
    };
    const struct {
        const char* Case;
        std::vector<RECT> Covers; // relative to the view
        DWORD ExStyle;
        int ParentShow; // how the view's window is shown meanwhile
        bool Unseen;
    } cases[] = {
        {"nothing above", {}, 0, SW_SHOWNA, false},
        {"one window over all of it", {{-10, -10, width + 10, 100}}, 0, SW_SHOWNA, true},
        {"one over half", {{0, 0, half, 100}}, 0, SW_SHOWNA, false},
        {"two halves", {{0, 0, half, 100}, {half, 0, width, 100}}, 0, SW_SHOWNA, true},
        {"a layered one over all", {{-10, -10, width + 10, 100}}, WS_EX_LAYERED, SW_SHOWNA, false},
        {"its window hidden", {}, 0, SW_HIDE, true},
        {"its window minimised", {}, 0, SW_SHOWMINNOACTIVE, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        ::ShowWindow(window.Parent, c.ParentShow);
        std::vector<HWND> covers;
        for (const RECT& r : c.Covers)
            covers.push_back(cover(r, c.ExStyle));
        EXPECT_EQ(window.View->Unseen(), c.Unseen);
        for (HWND w : covers)
            ::DestroyWindow(w);
        ::ShowWindow(window.Parent, SW_SHOWNOACTIVATE);
    }
    ::ShowWindow(window.View->Handle(), SW_HIDE); // hidden by its host: gets no frames, not asked
    EXPECT_FALSE(window.View->Unseen());
    ::ShowWindow(window.View->Handle(), SW_SHOWNA);

    std::vector<bool> told;
    window.View->OnUnseenChanged = [&](bool unseen) { told.push_back(unseen); };
    int acknowledged = 0;
    window.View->ShowFrame(kJpegFrame, [&] { ++acknowledged; });
    const HWND over = cover({-10, -10, width + 10, 100});
    EXPECT_TRUE(uitest::PumpUntil(
        [&] {
            window.View->ShowFrame(kJpegFrame, [&] { ++acknowledged; }); // asked at most every 250 ms
            return !told.empty();
        },
        5000));
    window.View->ShowFrame(kJpegFrame, [&] { ++acknowledged; });
    EXPECT_EQ(told, std::vector<bool>{true}); // once, however many frames come
    ::DestroyWindow(over);
    EXPECT_TRUE(uitest::PumpUntil([&] { return told.size() == 2; }, 5000));
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
}
