#pragma once
#include <windows.h>

namespace melodeck {

// Asks the window manager for a dark (or the default) title bar and frame.
void UseDarkWindowFrame(HWND window, bool enable);

} // namespace melodeck
