#include "Dispatcher.h"
#include "ThisModule.h"

#include <memory>

namespace rt {
namespace {

constexpr UINT kRunTask = WM_APP + 0x403;
HWND gWindow = nullptr;

LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    if (message == kRunTask) {
        std::unique_ptr<std::function<void()>> task(reinterpret_cast<std::function<void()>*>(lParam));
        try {
            (*task)();
        } catch (...) {
            // The host's loop must not see the runtime's failures.
        }
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

void InitializeCreatorThread() {
    if (gWindow)
        return;
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = ThisModule();
    wc.lpszClassName = L"MdRuntimeDispatcher";
    ::RegisterClassW(&wc);
    gWindow = ::CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance,
                                nullptr);
}

bool PostToCreator(std::function<void()> task) {
    auto owned = std::make_unique<std::function<void()>>(std::move(task));
    if (!gWindow || !::PostMessageW(gWindow, kRunTask, 0, reinterpret_cast<LPARAM>(owned.get())))
        return false;
    owned.release();
    return true;
}

} // namespace rt
