#include "UiTestSupport.h"

namespace uitest {

COLORREF PixelAt(HWND window, int x, int y) {
    HDC dc = ::GetDC(window);
    const COLORREF colour = ::GetPixel(dc, x, y);
    ::ReleaseDC(window, dc);
    return colour;
}

std::wstring ScreenshotPath(const std::wstring& name) {
    ::CreateDirectoryW(L"screenshots", nullptr);
    wchar_t full[MAX_PATH]{};
    ::GetFullPathNameW((L"screenshots\\" + name).c_str(), MAX_PATH, full, nullptr);
    return full;
}

} // namespace uitest

namespace uitest {
namespace {

MessageBoxAnswers* gAnswers = nullptr;

HWND VisibleMessageBox() {
    HWND found = nullptr;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL {
            wchar_t cls[32]{};
            ::GetClassNameW(window, cls, 32);
            if (std::wstring(cls) == L"#32770" && ::IsWindowVisible(window)) {
                *reinterpret_cast<HWND*>(data) = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// The message is the longest static text of the box.
std::wstring MessageText(HWND box) {
    std::wstring text;
    ::EnumChildWindows(
        box,
        [](HWND child, LPARAM data) -> BOOL {
            wchar_t cls[32]{}, buffer[1024]{};
            ::GetClassNameW(child, cls, 32);
            ::GetWindowTextW(child, buffer, 1024);
            auto* best = reinterpret_cast<std::wstring*>(data);
            if (_wcsicmp(cls, L"Static") == 0 && wcslen(buffer) > best->size())
                *best = buffer;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&text));
    return text;
}

} // namespace

MessageBoxAnswers::MessageBoxAnswers(std::vector<int> buttons) : FButtons(std::move(buttons)) {
    gAnswers = this;
    FTimer = ::SetTimer(nullptr, 0, 20, Tick);
}

MessageBoxAnswers::~MessageBoxAnswers() {
    ::KillTimer(nullptr, FTimer);
    gAnswers = nullptr;
}

void CALLBACK MessageBoxAnswers::Tick(HWND, UINT, UINT_PTR, DWORD) noexcept {
    if (!gAnswers || gAnswers->FButtons.empty())
        return;
    const HWND box = VisibleMessageBox();
    if (!box || ::GetPropW(box, L"MdAnswered"))
        return;
    ::SetPropW(box, L"MdAnswered", reinterpret_cast<HANDLE>(1));
    gAnswers->Texts.push_back(MessageText(box));
    const int button = gAnswers->FButtons.front();
    gAnswers->FButtons.erase(gAnswers->FButtons.begin());
    ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
}

} // namespace uitest
