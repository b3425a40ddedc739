#pragma once
// One copy per logon: a named semaphore tells a later copy that another runs, and a 13-byte
// shared record carries the first copy's main window so the later one can call it forward.
#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace vex {

constexpr UINT WM_SHOWINSTANCE = WM_USER + 100;

#pragma pack(push, 1)
struct TInstanceInfo {
    std::uint8_t Marker;
    std::uint32_t ProcessID;
    std::uint64_t WindowHandle;
};
#pragma pack(pop)
static_assert(sizeof(TInstanceInfo) == 13);

void SetInstanceIdentifier(std::wstring_view identifier);
// Derived from the executable's path while none is set.
std::wstring InstanceIdentifier();

// Publishes mainWindow when this is the first copy; a copy that creates its window later
// publishes it then with PublishMainWindow.
void InitializeInstance(bool useAppInfo, bool publishAppInfo, HWND mainWindow = nullptr);
// Raises std::logic_error "Semaphore is not created." before InitializeInstance.
bool OtherInstanceRunning();
bool OpenAppInfo(bool create);
bool AppInfoAvailable();
void PublishMainWindow(HWND mainWindow);
void WriteAppInfo(HWND windowHandle);
TInstanceInfo ReadAppInfo();

// Asks the first copy's window to show itself. Only a record whose marker is set and whose
// window belongs to the recorded process is used, and a hung window is given up on after
// the timeout, so a stale record never hangs a start.
bool ShowOtherInstance(UINT timeoutMs = 5000);

// What the unit's finalisation does; also for tests that start over in one process.
void FinalizeInstance();

// The identifier rule: "." and "\" become "_", ":" is dropped; of a longer result, the 100
// characters before the last one are kept.
std::wstring DeriveInstanceIdentifier(std::wstring_view exePath);

} // namespace vex
