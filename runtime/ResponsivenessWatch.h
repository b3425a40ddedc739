#pragma once
// Notices a page that stops answering: a probe goes out at each interval, and one left
// unanswered past the limit reports the page unresponsive, once until the page answers again.
#include <windows.h>

#include <functional>
#include <memory>

#include "common/WindowBase.h"

namespace rt {

class TResponsivenessWatch : public vex::TWindowBase {
public:
    // Sends a request to the page and calls its argument on this thread when the answer comes.
    using TProbe = std::function<void(std::function<void()> answered)>;

    // unresponsive answers whether the report went out; one that did not is tried again at the
    // next interval.
    TResponsivenessWatch(TProbe probe, std::function<bool()> unresponsive, UINT intervalMs, UINT limitMs);
    ~TResponsivenessWatch() override;

private:
    struct TState {
        ULONGLONG SentAt = 0; // when the probe that is out went; 0 when none is
        bool Reported = false;
    };

    LRESULT HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Tick();

    TProbe FProbe;
    std::function<bool()> FUnresponsive;
    UINT FLimitMs;
    // Shared with the answers still out, which may come after the watch has gone.
    std::shared_ptr<TState> FState = std::make_shared<TState>();
};

} // namespace rt
