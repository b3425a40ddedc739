/*
 * Runs a repeating timer on a message-only window: each tick sends a probe when none is out, and
 * otherwise checks how long the outstanding probe has waited. The probe's answer clears the shared
 * TState, so the next tick sends a fresh probe and a later stall can be reported again.
 */
#include "ResponsivenessWatch.h"

#include <utility>

namespace rt {
namespace {

const wchar_t kClassName[] = L"MdResponsivenessWatch";
const UINT_PTR kProbeTimer = 1;

} // namespace

TResponsivenessWatch::TResponsivenessWatch(TProbe probe, std::function<bool()> unresponsive, UINT intervalMs,
                                           UINT limitMs)
    : FProbe(std::move(probe)), FUnresponsive(std::move(unresponsive)), FLimitMs(limitMs) {
    // The static local registers the window class once per process, on the first watch
    // constructed; later watches reuse it.
    static const bool registered = [] {
        WNDCLASSEXW wc{};
        wc.lpszClassName = kClassName;
        return RegisterWindowClass(wc);
    }();
    (void)registered;
    if (CreateBoundWindow(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE))
        ::SetTimer(FWindow, kProbeTimer, intervalMs, nullptr);
}

TResponsivenessWatch::~TResponsivenessWatch() {
    if (FWindow && ::IsWindow(FWindow)) {
        ::KillTimer(FWindow, kProbeTimer);
        DestroyBoundWindow();
    }
}

LRESULT TResponsivenessWatch::HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == kProbeTimer) {
        Tick();
        return 0;
    }
    return ::DefWindowProcW(FWindow, message, wParam, lParam);
}

void TResponsivenessWatch::Tick() {
    auto& state = *FState;
    if (state.SentAt == 0) {
        state.SentAt = ::GetTickCount64();
        // The answer holds only a weak reference, so one arriving after the watch is destroyed
        // does nothing; assigning {} zeroes SentAt and clears Reported together.
        FProbe([weak = std::weak_ptr<TState>(FState)] {
            if (const auto answered = weak.lock())
                *answered = {};
        });
    } else if (!state.Reported && ::GetTickCount64() - state.SentAt >= FLimitMs) {
        state.Reported = FUnresponsive();
    }
}

} // namespace rt
