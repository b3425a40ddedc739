#pragma once
#include <windows.h>

#include <string>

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

// Where the test run writes pictures for a person to look at.
std::wstring ScreenshotPath(const std::wstring& name);

} // namespace uitest
