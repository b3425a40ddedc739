#pragma once
// The worker under every threaded animation. It hands its work to the GUI thread through
// ui::Queue and waits for it; unlike a plain blocking hand-off, the wait ends when the worker is
// told to terminate, so a GUI thread that ends a worker and waits for it can never deadlock on a
// hand-off it is not pumping messages for. A terminated worker's pending hand-off is dropped,
// never run: nothing reaches an object that is being destroyed.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace lumo {

class TAnimationThread {
public:
    // Created suspended: the body runs on its own thread, at the given thread priority (a
    // THREAD_PRIORITY_ value), once Start is called.
    explicit TAnimationThread(std::function<void(TAnimationThread&)> execute, int priority = 0);
    // Terminates and waits (see WaitFor).
    ~TAnimationThread();
    TAnimationThread(const TAnimationThread&) = delete;
    TAnimationThread& operator=(const TAnimationThread&) = delete;

    void Start();
    // Any thread: asks the body to end, drops the pending hand-off and wakes a sleep or pause.
    void Terminate();
    // Waits for the body to end. On the GUI thread the worker's hand-offs are run here meanwhile
    // (and only those: no other message is dispatched). Safe to call more than once.
    void WaitFor();
    bool Started() const;
    bool Finished() const;
    bool Terminated() const;
    // Holds the body at its next WaitWhilePaused.
    void SetPaused(bool paused);

    // --- for the body, on the worker thread
    // Runs task on the GUI thread and waits for it. False, without running it, when the worker
    // was told to terminate or the task could not be queued.
    bool Synchronize(std::function<void()> task);
    // False when told to terminate before ms passed.
    bool Sleep(int ms);
    // Returns once not paused; false when told to terminate.
    bool WaitWhilePaused();

private:
    struct Shared;
    struct Call;
    void Run();
    static void Serve(const std::shared_ptr<Shared>& shared, const std::shared_ptr<Call>& call);

    std::function<void(TAnimationThread&)> FExecute;
    int FPriority;
    std::shared_ptr<Shared> FShared;
    std::thread FThread;
};

} // namespace lumo
