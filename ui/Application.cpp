/*
 * Keeps one process-wide application object, made on first use, which installs itself as the
 * report for exceptions escaping window message handlers and runs the message loop. Run shows the
 * main form and calls HandleMessage until termination. HandleMessage and ProcessMessages both pass
 * each message through ProcessMessage, which turns WM_QUIT into termination and gives dialog keys
 * to windows of this library. Exceptions go to OnException when it is set, otherwise to an error
 * box owned by the main form.
 */
#include "Application.h"

#include "Forms.h"

#include <stdexcept>
#include <string>

#include "common/Utf.h"
#include "common/WindowBase.h"

namespace ui {

TApplication& Application() {
    // A function-local static, so it is built on the first call and its constructor installs the
    // window exception handler once.
    static TApplication application;
    return application;
}

void HandleException(std::exception_ptr error) {
    Application().HandleException(std::move(error));
}

void EnsureExceptionReport() {
    Application();
}

TApplication::TApplication() {
    vex::SetWindowExceptionHandler([](std::exception_ptr error) noexcept {
        try {
            ui::HandleException(std::move(error));
        } catch (...) {
            // A report that fails (no memory for the box) has nowhere left to go.
        }
    });
}

void TApplication::HandleException(std::exception_ptr error) {
    if (OnException) {
        try {
            // A throwing custom report is swallowed, so reporting does not throw back into the
            // window procedure that caught the error.
            OnException(error);
        } catch (...) {
        }
        return;
    }
    std::wstring text = L"Unknown error.";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        text = vex::text::FromUtf8(e.what());
    } catch (...) {
    }
    const HWND owner = FMainForm && FMainForm->HandleAllocated() ? FMainForm->Handle() : nullptr;
    ::MessageBoxW(owner, text.c_str(), Title.c_str(), MB_OK | MB_ICONERROR);
}

bool TApplication::ProcessMessage(MSG& msg) {
    if (msg.message == WM_QUIT) {
        FTerminated = true;
        return false;
    }
    // Tab and the dialog keys move between the controls of the active form.
    HWND root = msg.hwnd ? ::GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
    if (root && TWinControl::FromHandle(root) && ::IsDialogMessageW(root, &msg))
        return true;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
    return true;
}

void TApplication::ProcessMessages() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        if (!ProcessMessage(msg))
            break;
}

bool TApplication::HandleMessage() {
    MSG msg;
    const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
    // GetMessageW returns 0 for WM_QUIT and -1 on failure; both end the loop.
    if (got <= 0) {
        FTerminated = true;
        return false;
    }
    return ProcessMessage(msg) && !FTerminated;
}

void TApplication::Run() {
    if (FMainForm && ShowMainForm)
        FMainForm->Show();
    while (!FTerminated && HandleMessage()) {
    }
}

void TApplication::Terminate() {
    if (!FTerminated) {
        FTerminated = true;
        ::PostQuitMessage(0);
    }
}

} // namespace ui
