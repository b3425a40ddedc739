/*
 * Keeps one process-wide state for detecting a running instance and for sharing the main window
 * between instances. InitializeInstance creates a semaphore named after the instance identifier;
 * if the name already exists, another instance created it. The first instance creates a named
 * shared mapping and writes a marker, its process ID and its window into it; a later instance
 * opens the mapping read-only. ShowOtherInstance checks that the window still belongs to the
 * recorded process before sending it WM_SHOWINSTANCE. OtherInstanceRunning throws unless
 * InitializeInstance ran first.
 */
#include "Vex.Instances.h"

#include "common/WinHandles.h"

#include <cstring>
#include <stdexcept>

namespace vex {
namespace {

struct InstanceState {
    std::wstring Identifier;
    UniqueKernelHandle Semaphore;
    bool SemaphoreCreated = false;
    bool OtherInstance = false;
    UniqueKernelHandle Mapping;
    UniqueMappedView View;

    ~InstanceState() { Reset(); }
    void Reset() {
        if (SemaphoreCreated) {
            SemaphoreCreated = false;
            OtherInstance = false;
            Semaphore.reset();
        }
        View.reset();
        Mapping.reset();
        // Clearing the identifier means the next use derives it again from the module path, unless
        // it is set again.
        Identifier.clear();
    }
};

InstanceState& State() {
    static InstanceState state;
    return state;
}

std::wstring MappingName() {
    // The name follows the identifier, so every instance started from the same executable path
    // meets at the same mapping.
    return L"mem_appinfo_" + InstanceIdentifier();
}

} // namespace

std::wstring DeriveInstanceIdentifier(std::wstring_view exePath) {
    std::wstring id;
    for (const wchar_t c : exePath) {
        // Colons are dropped, and dots and backslashes become underscores: C:\App\run.exe becomes
        // C_App_run_exe.
        if (c == L':')
            continue;
        id.push_back(c == L'.' || c == L'\\' ? L'_' : c);
    }
    if (id.size() > 100) {
        // 100 characters from 1-based position length-100: one early, so the last is dropped.
        id = id.substr(id.size() - 101, 100);
    }
    return id;
}

void SetInstanceIdentifier(std::wstring_view identifier) {
    State().Identifier = identifier;
}

std::wstring InstanceIdentifier() {
    auto& state = State();
    // Derived once from the running module's path, unless SetInstanceIdentifier set it earlier.
    if (state.Identifier.empty()) {
        wchar_t path[MAX_PATH]{};
        const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
        state.Identifier = DeriveInstanceIdentifier(std::wstring_view(path, length));
    }
    return state.Identifier;
}

void InitializeInstance(bool useAppInfo, bool publishAppInfo, HWND mainWindow) {
    auto& state = State();
    state.Semaphore.reset(::CreateSemaphoreW(nullptr, 0, 1, InstanceIdentifier().c_str()));
    // GetLastError is read straight after CreateSemaphoreW, before any other call can change it;
    // ERROR_ALREADY_EXISTS means the name was already taken.
    const DWORD error = ::GetLastError();
    // This is set even when creation failed; OtherInstance is then false.
    state.SemaphoreCreated = true;
    state.OtherInstance = state.Semaphore && error == ERROR_ALREADY_EXISTS;
    // The first instance creates the mapping and, if asked, publishes its window; a later instance
    // only opens it read-only and publishes nothing.
    if (useAppInfo && OpenAppInfo(!state.OtherInstance) && publishAppInfo && !state.OtherInstance)
        PublishMainWindow(mainWindow);
}

bool OtherInstanceRunning() {
    if (!State().SemaphoreCreated)
        throw std::logic_error("Semaphore is not created.");
    return State().OtherInstance;
}

bool OpenAppInfo(bool create) {
    auto& state = State();
    // Any earlier view and mapping are released first, so repeated calls do not keep old handles.
    state.View.reset();
    state.Mapping.reset();
    const std::wstring name = MappingName();
    if (create)
        state.Mapping.reset(::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                                 sizeof(TInstanceInfo), name.c_str()));
    else
        state.Mapping.reset(::OpenFileMappingW(FILE_MAP_READ, FALSE, name.c_str()));
    if (!state.Mapping)
        return false;
    // The view covers exactly one TInstanceInfo: writable for the creator, read-only otherwise.
    state.View.reset(::MapViewOfFile(state.Mapping.get(), create ? FILE_MAP_WRITE : FILE_MAP_READ, 0, 0,
                                     sizeof(TInstanceInfo)));
    return static_cast<bool>(state.View);
}

bool AppInfoAvailable() {
    return State().Mapping && State().View;
}

void PublishMainWindow(HWND mainWindow) {
    WriteAppInfo(mainWindow);
}

void WriteAppInfo(HWND windowHandle) {
    auto& state = State();
    if (!state.View)
        return;
    const TInstanceInfo info{1, ::GetCurrentProcessId(),
                             static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(windowHandle))};
    std::memcpy(state.View.get(), &info, sizeof info);
}

TInstanceInfo ReadAppInfo() {
    // Zero-filled when there is no view, so Marker is 0 and ShowOtherInstance refuses it.
    TInstanceInfo info{};
    if (State().View)
        std::memcpy(&info, State().View.get(), sizeof info);
    return info;
}

bool ShowOtherInstance(UINT timeoutMs) {
    if (!AppInfoAvailable())
        return false;
    const TInstanceInfo info = ReadAppInfo();
    const HWND window = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(info.WindowHandle));
    DWORD owner = 0;
    // Marker 1 shows the record was written. The owner check refuses a handle that is now held by
    // a window of another process.
    if (info.Marker != 1 || !window || !::GetWindowThreadProcessId(window, &owner) || owner != info.ProcessID)
        return false;
    DWORD_PTR result = 0;
    // SMTO_ABORTIFHUNG returns at once for a hung window, and the timeout bounds a slow one, so a
    // stuck first instance cannot hold this start indefinitely.
    return ::SendMessageTimeoutW(window, WM_SHOWINSTANCE, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, timeoutMs,
                                 &result) != 0;
}

void FinalizeInstance() {
    State().Reset();
}

} // namespace vex
