#pragma once
// Work handed from the runtime's worker threads to the thread that created the environment,
// through that thread's message loop.
#include <windows.h>

#include "common/TaskWindow.h"

namespace rt {

// Must first be called on the creating thread; later calls from any thread post to it.
void InitializeCreatorThread();
// False when the work could not be queued: task is then still the caller's (see TTaskWindow).
[[nodiscard]] bool PostToCreator(vex::TTask& task);
// Whether the creating thread still takes work (its window goes when the thread ends).
bool CreatorAlive();

} // namespace rt
