/*
 * Routes timers through one hidden task window per process, the static TimerRouter, which also
 * carries Synchronize and Queue to the GUI thread. Each enabled timer gets a fresh id from NextId
 * and an entry in the Timers map, and is started with SetTimer on that window; WM_TIMER looks the
 * id up and calls OnTimer.
 */
#include "Timers.h"

#include "Application.h"

#include <map>

#include "common/TaskWindow.h"

namespace ui {

// The GUI thread's hand-off window, which also receives the timers' ticks.
class TimerRouter : public vex::TTaskWindow {
public:
    std::map<UINT_PTR, TTimer*> Timers;
    UINT_PTR NextId = 1;

    static TimerRouter& Get() {
        EnsureExceptionReport();
        // Built on the first call, which is why InitializeGuiThread must run on the GUI thread
        // first.
        static TimerRouter router;
        return router;
    }
    HWND Window() const { return FWindow; }

protected:
    LRESULT HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_TIMER) {
            const auto it = Timers.find(wParam);
            // A tick for an id already erased finds nothing and is dropped.
            if (it != Timers.end() && it->second->OnTimer)
                it->second->OnTimer();
            return 0;
        }
        return TTaskWindow::HandleWindowMessage(message, wParam, lParam);
    }
};

TTimer::TTimer(TComponent* owner) : TComponent(owner) {
    // With the defaults (enabled, 1000 ms), a new timer is already running.
    Update();
}

TTimer::~TTimer() {
    // Clearing the flag makes Update only stop the timer.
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
    // A change always stops the old timer and starts a new one under a new id.
    if (FId) {
        ::KillTimer(router.Window(), FId);
        router.Timers.erase(FId);
        FId = 0;
    }
    if (FEnabled && FInterval > 0) {
        // Ids start at 1, so 0 means no running timer.
        FId = router.NextId++;
        router.Timers[FId] = this;
        ::SetTimer(router.Window(), FId, FInterval, nullptr);
    }
}

void InitializeGuiThread() {
    TimerRouter::Get();
}

bool IsGuiThread() {
    return TimerRouter::Get().IsOwnThread();
}

void Synchronize(const std::function<void()>& task) {
    TimerRouter::Get().Send(task);
}

bool Queue(std::function<void()> task) {
    return TimerRouter::Get().Post(task);
}

} // namespace ui
