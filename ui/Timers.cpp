#include "Timers.h"

#include "Application.h"

#include <map>
#include <memory>
#include <stdexcept>

namespace ui {

// A message-only window of the GUI thread that receives timer ticks and queued work.
struct TimerRouter {
    static constexpr UINT kRunTask = WM_APP + 0x301;

    HWND Window = nullptr;
    DWORD Thread = 0;
    std::map<UINT_PTR, TTimer*> Timers;
    UINT_PTR NextId = 1;

    static TimerRouter& Get() {
        static TimerRouter router;
        if (!router.Window)
            router.Create();
        return router;
    }

    void Create() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = Proc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"MdTimerRouter";
        ::RegisterClassW(&wc);
        Window = ::CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                   wc.hInstance, nullptr);
        Thread = ::GetCurrentThreadId();
    }

    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
        try {
            if (message == WM_TIMER) {
                auto& timers = Get().Timers;
                const auto it = timers.find(wParam);
                if (it != timers.end() && it->second->OnTimer)
                    it->second->OnTimer();
                return 0;
            }
            if (message == kRunTask) {
                std::unique_ptr<std::function<void()>> task(reinterpret_cast<std::function<void()>*>(lParam));
                (*task)();
                return 0;
            }
        } catch (...) {
            HandleException(std::current_exception());
            return 0;
        }
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
};

TTimer::TTimer(TComponent* owner) : TComponent(owner) {
    Update();
}

TTimer::~TTimer() {
    FEnabled = false;
    Update();
}

void TTimer::SetInterval(UINT ms) {
    FInterval = ms;
    Update();
}

void TTimer::SetEnabled(bool value) {
    FEnabled = value;
    Update();
}

void TTimer::Update() {
    auto& router = TimerRouter::Get();
    if (FId) {
        ::KillTimer(router.Window, FId);
        router.Timers.erase(FId);
        FId = 0;
    }
    if (FEnabled && FInterval > 0) {
        FId = router.NextId++;
        router.Timers[FId] = this;
        ::SetTimer(router.Window, FId, FInterval, nullptr);
    }
}

void InitializeGuiThread() {
    TimerRouter::Get();
}

bool IsGuiThread() {
    return ::GetCurrentThreadId() == TimerRouter::Get().Thread;
}

void Synchronize(const std::function<void()>& task) {
    auto& router = TimerRouter::Get();
    if (::GetCurrentThreadId() == router.Thread) {
        task();
        return;
    }
    // Sent, not posted: the caller waits until the GUI thread has run it.
    std::exception_ptr failure;
    auto wrapped = std::make_unique<std::function<void()>>([&] {
        try {
            task();
        } catch (...) {
            failure = std::current_exception();
        }
    });
    ::SendMessageW(router.Window, TimerRouter::kRunTask, 0, reinterpret_cast<LPARAM>(wrapped.release()));
    if (failure)
        std::rethrow_exception(failure);
}

bool Queue(std::function<void()> task) {
    auto owned = std::make_unique<std::function<void()>>(std::move(task));
    // Released only once the message is really queued.
    if (!::PostMessageW(TimerRouter::Get().Window, TimerRouter::kRunTask, 0,
                        reinterpret_cast<LPARAM>(owned.get())))
        return false;
    owned.release();
    return true;
}

} // namespace ui
