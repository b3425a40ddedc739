/*
 * Helpers for UI tests: reading a pixel of a window, building a screenshot path, and
 * MessageBoxAnswers. MessageBoxAnswers runs a watcher thread that finds visible message boxes of
 * the thread that created it, records their text and clicks the next scripted button. The watcher
 * polls every 20 ms until the answers run out or the object is destroyed. The destructor signals
 * the stop event and joins the watcher before closing the event.
 */
#include "UiTestSupport.h"

namespace uitest {

COLORREF PixelAt(HWND window, int x, int y) {
    HDC dc = ::GetDC(window);
    // GetPixel returns CLR_INVALID for a point outside the window's clip region.
    const COLORREF colour = ::GetPixel(dc, x, y);
    ::ReleaseDC(window, dc);
    return colour;
}

std::wstring ScreenshotPath(const std::wstring& name) {
    ::CreateDirectoryW(L"screenshots", nullptr);
    // An existing folder is fine because the result of CreateDirectoryW is ignored. The relative
    // path is resolved against the current directory.
    wchar_t full[MAX_PATH]{};
    ::GetFullPathNameW((L"screenshots\\" + name).c_str(), MAX_PATH, full, nullptr);
    return full;
}

} // namespace uitest

namespace uitest {
namespace {

// The visible message box of a thread, if any.
HWND VisibleMessageBoxOf(DWORD threadId) {
    HWND found = nullptr;
    ::EnumThreadWindows(
        threadId,
        [](HWND window, LPARAM data) -> BOOL {
            wchar_t cls[32]{};
            ::GetClassNameW(window, cls, 32);
            // #32770 is the system dialog class used by message boxes. Only a visible box is
            // taken, and returning FALSE stops the enumeration at the first match.
            if (std::wstring(cls) == L"#32770" && ::IsWindowVisible(window)) {
                *reinterpret_cast<HWND*>(data) = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// The message is the longest static text of the box. Read without sending messages, so the
// watcher never waits on the box's thread.
std::wstring MessageText(HWND box) {
    std::wstring text;
    ::EnumChildWindows(
        box,
        [](HWND child, LPARAM data) -> BOOL {
            wchar_t cls[32]{}, buffer[1024]{};
            ::GetClassNameW(child, cls, 32);
            ::InternalGetWindowText(child, buffer, 1024);
            auto* best = reinterpret_cast<std::wstring*>(data);
            // The class is compared without regard to case. The longest static text wins, and
            // texts are cut at 1024 characters.
            if (_wcsicmp(cls, L"Static") == 0 && wcslen(buffer) > best->size())
                *best = buffer;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&text));
    return text;
}

} // namespace

// The watcher starts in the constructor and answers boxes of the calling thread. The stop event
// resets manually and starts unsignalled.
MessageBoxAnswers::MessageBoxAnswers(std::vector<int> buttons)
    : FButtons(std::move(buttons)), FThreadId(::GetCurrentThreadId()),
      FStop(::CreateEventW(nullptr, TRUE, FALSE, nullptr)), FWatcher([this] { Watch(); }) {}

MessageBoxAnswers::~MessageBoxAnswers() {
    ::SetEvent(FStop);
    // The join comes before CloseHandle, so the watcher never waits on a closed handle.
    FWatcher.join();
    ::CloseHandle(FStop);
}

void MessageBoxAnswers::Watch() noexcept {
    // The 20 ms wait is both the polling delay and the stop check. The loop also ends once every
    // answer has been used.
    while (!FButtons.empty() && ::WaitForSingleObject(FStop, 20) == WAIT_TIMEOUT) {
        const HWND box = VisibleMessageBoxOf(FThreadId);
        // The property marks a box that has already been answered, so a box that is still closing
        // is not clicked twice.
        if (!box || ::GetPropW(box, L"MdAnswered"))
            continue;
        ::SetPropW(box, L"MdAnswered", reinterpret_cast<HANDLE>(1));
        // Watch is noexcept, so an exception escaping it would terminate the program; a failure to
        // record the text is skipped instead.
        try {
            Texts.push_back(MessageText(box));
        } catch (...) {
        }
        // Answers are used in the order given. The click is posted so the watcher never blocks on
        // the box's thread.
        const int button = FButtons.front();
        FButtons.erase(FButtons.begin());
        ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
    }
}

} // namespace uitest
