#pragma once
// The hand-off of work from other threads to the thread that owns a window: the task travels
// on the heap through that thread's message loop. A task goes to its thread or stays with the
// caller; it is never dropped on the way nor freed on the sender's thread behind its back.
#include <windows.h>

#include <functional>

#include "WindowBase.h"

namespace vex {

using TTask = std::function<void()>;

class TTaskWindow : public TWindowBase {
public:
    // Runs the tasks on the calling thread, from its message loop.
    TTaskWindow();
    // Tasks still queued are freed here, unrun, on the owning thread.
    ~TTaskWindow() override;

    DWORD Thread() const noexcept { return FThread; }
    bool IsOwnThread() const noexcept { return ::GetCurrentThreadId() == FThread; }

    // Moves task to the owning thread. False when it could not be queued; task is then left
    // with the caller untouched, for the caller to handle (see PostTask).
    [[nodiscard]] bool Post(TTask& task) noexcept { return PostTask(FWindow, task); }
    // Runs task on the owning thread and waits for it; rethrows what it threw. On the owning
    // thread it runs at once. Throws std::system_error when the window is gone.
    void Send(const TTask& task);

    // For a thread that may outlive the object: it keeps only the window. A full queue is
    // retried for a while from other threads (its own thread would wait for itself); a window
    // that is gone fails at once. On failure GetLastError tells why.
    [[nodiscard]] static bool PostTask(HWND window, TTask& task) noexcept;

protected:
    LRESULT HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void DropQueued() noexcept;
    DWORD FThread = 0;
};

} // namespace vex
