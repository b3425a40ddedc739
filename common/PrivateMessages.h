#pragma once
// The messages our windows send themselves, in one place so that no two share a number.
#include <windows.h>

namespace vex {

enum TPrivateMessage : UINT {
    // lParam: a heap-allocated task of the GUI-thread hand-off.
    WM_VEX_RUNTASK = WM_APP + 0x301,
    // The notification-area icon's events.
    WM_VEX_TRAYCALLBACK = WM_APP + 0x302,
};

} // namespace vex
