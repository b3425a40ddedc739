// A program that hosts the browser control over the real runtime, on the profile folder it is
// given, and shows a page until it is ended (by a test, with kill -9) or 120 s have passed.
// Once the page is shown it writes "ready" into the profile folder, with "windowed" or
// "screencast" for how the page is shown. A second argument ends the page early: "exit"
// destroys the window and ends the program; "close-window" destroys the window and waits on.
#include "browser/Edge2.h"
#include "runtime/ScreencastView.h"
#include "ui/Application.h"
#include "ui/Forms.h"
#include "ui/Timers.h"

#include <objbase.h>

#include <filesystem>
#include <fstream>
#include <memory>

int wmain(int argc, wchar_t** argv) {
    if (argc < 2)
        return 2;
    const std::wstring profile = argv[1];
    const std::wstring then = argc > 2 ? argv[2] : L"";
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ui::InitializeGuiThread();
    auto form = std::make_unique<ui::TForm>(nullptr);
    form->SetClientSize(640, 480);
    auto* browser = new browser::TCustomEdgeBrowser(form.get());
    browser->SetAlign(ui::TAlign::alClient);
    browser->SetParent(form.get());
    browser->UserDataFolder = profile;
    bool shown = false;
    browser->OnNavigationCompleted = [&](browser::TCustomEdgeBrowser*, bool success,
                                         COREWEBVIEW2_WEB_ERROR_STATUS) {
        if (!success || shown)
            return;
        shown = true;
        const HWND page = ::FindWindowExW(browser->Handle(), nullptr, L"MdRuntimeView", nullptr);
        const bool windowed = page && ::GetPropW(page, rt::kHostedProperty);
        std::ofstream(std::filesystem::path(profile + L"\\ready"))
            << (windowed ? "windowed\n" : "screencast\n");
    };
    form->Show();
    browser->Navigate(L"data:text/html,<title>Host</title><h1>Hosted</h1>");
    const ULONGLONG end = ::GetTickCount64() + 120000;
    while (::GetTickCount64() < end) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        ui::Application().ProcessMessages();
        if (shown && form && !then.empty()) {
            form.reset();
            if (then == L"exit")
                return 0;
        }
    }
    return shown ? 0 : 1;
}
