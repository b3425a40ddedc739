#include "AnimationThread.h"

#include "ui/Application.h"
#include "ui/Timers.h"

#include <chrono>

namespace lumo {

// One hand-off: taken by whoever runs it first (the queued message or a GUI thread in WaitFor).
struct TAnimationThread::Call {
    std::function<void()> Task;
    bool Taken = false;
    bool Done = false;
    bool Dropped = false;
};

// Lives as long as the last queued message that refers to it, so a message that arrives after
// its worker is gone finds its call dropped rather than freed memory.
struct TAnimationThread::Shared {
    std::mutex Lock;
    std::condition_variable Changed;
    std::shared_ptr<Call> Pending;
    bool Started = false;
    bool Finished = false;
    bool Terminated = false;
    bool Paused = false;
};

TAnimationThread::TAnimationThread(std::function<void(TAnimationThread&)> execute, int priority)
    : FExecute(std::move(execute)), FPriority(priority), FShared(std::make_shared<Shared>()) {}

TAnimationThread::~TAnimationThread() {
    Terminate();
    WaitFor();
}

void TAnimationThread::Start() {
    {
        std::lock_guard lock(FShared->Lock);
        if (FShared->Started)
            return;
        FShared->Started = true;
    }
    FThread = std::thread([this] { Run(); });
}

void TAnimationThread::Run() {
    if (FPriority != THREAD_PRIORITY_NORMAL)
        ::SetThreadPriority(::GetCurrentThread(), FPriority);
    try {
        FExecute(*this);
    } catch (...) {
        // The body's own failure is reported on the GUI thread; the worker just ends.
        if (!ui::Queue([error = std::current_exception()] { ui::HandleException(error); }))
            ::OutputDebugStringW(L"An animation failed; the GUI thread takes no more work to report it.");
    }
    std::lock_guard lock(FShared->Lock);
    FShared->Finished = true;
    FShared->Changed.notify_all();
}

void TAnimationThread::Terminate() {
    std::lock_guard lock(FShared->Lock);
    FShared->Terminated = true;
    if (FShared->Pending && !FShared->Pending->Taken)
        FShared->Pending->Dropped = true;
    FShared->Changed.notify_all();
}

void TAnimationThread::WaitFor() {
    if (FThread.joinable() && FThread.get_id() != std::this_thread::get_id()) {
        const bool serve = ui::IsGuiThread();
        while (true) {
            std::shared_ptr<Call> call;
            {
                std::unique_lock lock(FShared->Lock);
                FShared->Changed.wait(lock, [&] {
                    const auto& p = FShared->Pending;
                    return FShared->Finished || (serve && p && !p->Taken && !p->Dropped);
                });
                if (FShared->Finished)
                    break;
                call = FShared->Pending;
            }
            Serve(FShared, call);
        }
        FThread.join();
    }
}

bool TAnimationThread::Started() const {
    std::lock_guard lock(FShared->Lock);
    return FShared->Started;
}

bool TAnimationThread::Finished() const {
    std::lock_guard lock(FShared->Lock);
    return FShared->Finished;
}

bool TAnimationThread::Terminated() const {
    std::lock_guard lock(FShared->Lock);
    return FShared->Terminated;
}

void TAnimationThread::SetPaused(bool paused) {
    std::lock_guard lock(FShared->Lock);
    FShared->Paused = paused;
    FShared->Changed.notify_all();
}

void TAnimationThread::Serve(const std::shared_ptr<Shared>& shared, const std::shared_ptr<Call>& call) {
    {
        std::lock_guard lock(shared->Lock);
        if (call->Taken || call->Dropped)
            return;
        call->Taken = true;
    }
    try {
        call->Task();
    } catch (...) {
        ui::HandleException(std::current_exception());
    }
    std::lock_guard lock(shared->Lock);
    call->Done = true;
    shared->Changed.notify_all();
}

bool TAnimationThread::Synchronize(std::function<void()> task) {
    auto call = std::make_shared<Call>();
    call->Task = std::move(task);
    {
        std::lock_guard lock(FShared->Lock);
        if (FShared->Terminated)
            return false;
        FShared->Pending = call;
    }
    const bool queued = ui::Queue([shared = FShared, call] { Serve(shared, call); });
    std::unique_lock lock(FShared->Lock);
    if (!queued) {
        call->Dropped = true;
        FShared->Pending.reset();
        return false;
    }
    FShared->Changed.notify_all(); // a GUI thread in WaitFor may serve it at once
    // A terminate ends the wait even while the GUI thread runs the task (it may be the task
    // that destroys the owner); the body then only leaves.
    FShared->Changed.wait(lock, [&] { return call->Done || call->Dropped || FShared->Terminated; });
    FShared->Pending.reset();
    return call->Done && !FShared->Terminated;
}

bool TAnimationThread::Sleep(int ms) {
    std::unique_lock lock(FShared->Lock);
    if (ms > 0)
        FShared->Changed.wait_for(lock, std::chrono::milliseconds(ms), [&] { return FShared->Terminated; });
    return !FShared->Terminated;
}

bool TAnimationThread::WaitWhilePaused() {
    std::unique_lock lock(FShared->Lock);
    FShared->Changed.wait(lock, [&] { return FShared->Terminated || !FShared->Paused; });
    return !FShared->Terminated;
}

} // namespace lumo
