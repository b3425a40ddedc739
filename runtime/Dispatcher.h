#pragma once
// Work handed from the runtime's worker threads to the thread that created the environment,
// through that thread's message loop.
#include <windows.h>

#include <functional>

namespace rt {

// Must first be called on the creating thread; later calls from any thread post to it.
// False when the work could not be queued.
bool PostToCreator(std::function<void()> task);
void InitializeCreatorThread();

} // namespace rt
