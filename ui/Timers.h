#pragma once
// Timers on the GUI thread, and the hand-off of work from other threads to it.
#include <windows.h>

#include <functional>

#include "Component.h"

namespace ui {

class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* owner);
    ~TTimer() override;

    UINT Interval() const { return FInterval; }
    void SetInterval(UINT ms);
    bool Enabled() const { return FEnabled; }
    // May be switched inside OnTimer.
    void SetEnabled(bool value);
    std::function<void()> OnTimer;

private:
    friend class TimerRouter;
    void Update();
    UINT FInterval = 1000;
    bool FEnabled = true;
    UINT_PTR FId = 0;
};

// Runs task on the GUI thread and waits for it (at once when called on that thread).
void Synchronize(const std::function<void()>& task);
// Queues task for the GUI thread and returns; false when it could not be queued (the task is
// then freed here, on the caller's thread: a worker whose task holds GUI objects uses
// vex::TTaskWindow::Post, which hands it back instead).
bool Queue(std::function<void()> task);
// Call once on the GUI thread before other threads hand work to it.
void InitializeGuiThread();
bool IsGuiThread();

} // namespace ui
