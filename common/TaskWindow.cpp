#include "TaskWindow.h"

#include "PrivateMessages.h"

#include <memory>
#include <system_error>

namespace vex {
namespace {

constexpr wchar_t kClassName[] = L"VexTaskWindow";
// How long a sender waits for a full queue to drain before it gives up.
constexpr DWORD kFullQueueWaitMs = 5000;

} // namespace

TTaskWindow::TTaskWindow() : FThread(::GetCurrentThreadId()) {
    static const bool registered = [] {
        WNDCLASSEXW wc{};
        wc.lpszClassName = kClassName;
        return RegisterWindowClass(wc);
    }();
    if (!registered || !CreateBoundWindow(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE))
        throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(),
                                "The hand-off window could not be created");
}

TTaskWindow::~TTaskWindow() {
    DropQueued();
    DestroyBoundWindow();
}

void TTaskWindow::DropQueued() noexcept {
    MSG msg;
    while (FWindow && ::PeekMessageW(&msg, FWindow, WM_VEX_RUNTASK, WM_VEX_RUNTASK, PM_REMOVE))
        delete reinterpret_cast<TTask*>(msg.lParam);
}

bool TTaskWindow::PostTask(HWND window, TTask& task) noexcept {
    TTask* owned = nullptr;
    try {
        owned = new TTask(std::move(task));
    } catch (...) {
        return false; // nothing was moved out: the caller still has its task
    }
    const bool otherThread = ::GetWindowThreadProcessId(window, nullptr) != ::GetCurrentThreadId();
    const ULONGLONG giveUp = ::GetTickCount64() + kFullQueueWaitMs;
    DWORD pause = 1;
    while (!::PostMessageW(window, WM_VEX_RUNTASK, 0, reinterpret_cast<LPARAM>(owned))) {
        const DWORD error = ::GetLastError();
        if (!otherThread || error != ERROR_NOT_ENOUGH_QUOTA || ::GetTickCount64() > giveUp) {
            task = std::move(*owned);
            delete owned;
            ::SetLastError(error);
            return false;
        }
        ::Sleep(pause);
        pause = pause < 64 ? pause * 2 : pause;
    }
    return true;
}

void TTaskWindow::Send(const TTask& task) {
    if (IsOwnThread()) {
        task();
        return;
    }
    // Sent, not posted: the caller waits until the owning thread has run it.
    std::exception_ptr failure;
    bool ran = false;
    auto run = std::make_unique<TTask>([&] {
        ran = true;
        try {
            task();
        } catch (...) {
            failure = std::current_exception();
        }
    });
    // The receiving window frees what it ran; a window that went before the message reached it
    // ran nothing, and the task is freed here.
    if (FWindow)
        ::SendMessageW(FWindow, WM_VEX_RUNTASK, 0, reinterpret_cast<LPARAM>(run.get()));
    if (!ran)
        throw std::system_error(ERROR_INVALID_WINDOW_HANDLE, std::system_category(),
                                "The hand-off window is gone");
    static_cast<void>(run.release());
    if (failure)
        std::rethrow_exception(failure);
}

LRESULT TTaskWindow::HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_VEX_RUNTASK) {
        const std::unique_ptr<TTask> task(reinterpret_cast<TTask*>(lParam));
        (*task)();
        return 0;
    }
    return ::DefWindowProcW(FWindow, message, wParam, lParam);
}

} // namespace vex
