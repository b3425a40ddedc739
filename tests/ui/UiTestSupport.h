#pragma once
#include <windows.h>

#include <string>
#include <thread>
#include <vector>

#include "ui/Application.h"

namespace uitest {

// Pumps messages until pred holds or timeoutMs passes; returns pred's last answer.
template <typename Pred> bool PumpUntil(Pred pred, DWORD timeoutMs = 5000) {
    const ULONGLONG end = ::GetTickCount64() + timeoutMs;
    while (!pred()) {
        if (::GetTickCount64() > end)
            return pred();
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        ui::Application().ProcessMessages();
    }
    return true;
}

// Answers this thread's message boxes in turn with the given buttons (IDYES, IDOK...) and
// keeps the text of each. A watcher thread answers, so a stream of posted messages that keeps
// this thread's timers from firing cannot leave a box unanswered.
class MessageBoxAnswers {
public:
    explicit MessageBoxAnswers(std::vector<int> buttons);
    ~MessageBoxAnswers();
    MessageBoxAnswers(const MessageBoxAnswers&) = delete;
    MessageBoxAnswers& operator=(const MessageBoxAnswers&) = delete;
    std::vector<std::wstring> Texts;

private:
    void Watch() noexcept;
    std::vector<int> FButtons;
    DWORD FThreadId;
    HANDLE FStop;
    std::thread FWatcher;
};

// The colour of a window's pixel as drawn on the screen.
COLORREF PixelAt(HWND window, int x, int y);

// Where the test run writes pictures for a person to look at.
std::wstring ScreenshotPath(const std::wstring& name);

} // namespace uitest
