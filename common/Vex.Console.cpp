/*
 * Lets a GUI process write status lines to the shell that started it. The parent process is found
 * through a process snapshot, its image path is read, and only cmd.exe or powershell.exe count as
 * a calling shell. Connect attaches to the parent's console once and records that in FConnected;
 * QuickOutput connects on first use and does nothing when no shell called. Text goes to the
 * inherited standard output if there is one, else to the console device, as UTF-16 to a console
 * and as UTF-8 to a pipe or file.
 */
#include "Vex.Console.h"

#include "Utf.h"
#include "WinError.h"
#include "WinHandles.h"

#include <psapi.h>
#include <tlhelp32.h>

namespace vex {
namespace {

// Walks every process in the snapshot to find this one's entry; 0 means the snapshot failed or no
// entry matched.
DWORD ParentProcessId() {
    UniqueFileHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot)
        return 0;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    const DWORD self = ::GetCurrentProcessId();
    for (BOOL more = ::Process32FirstW(snapshot.get(), &entry); more;
         more = ::Process32NextW(snapshot.get(), &entry))
        if (entry.th32ProcessID == self)
            return entry.th32ParentProcessID;
    return 0;
}

// Standard output as it is after attaching: the inherited pipe or file, else the console.
HANDLE OutputHandle() {
    HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
    if (out && out != INVALID_HANDLE_VALUE)
        return out;
    // Static, so the console device is opened at most once and reused by later writes.
    static UniqueFileHandle console;
    if (!console)
        console.reset(::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!console)
        RaiseLastOSError();
    return console.get();
}

void Write(std::wstring_view text) {
    const HANDLE out = OutputHandle();
    DWORD mode = 0;
    // GetConsoleMode succeeds only on a console handle, which takes wide text directly; redirected
    // output needs bytes.
    if (::GetConsoleMode(out, &mode)) {
        DWORD written = 0;
        if (!::WriteConsoleW(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr))
            RaiseLastOSError();
        return;
    }
    const std::string bytes = text::ToUtf8(text);
    DWORD written = 0;
    // A short write counts as a failure as well.
    if (!::WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written != bytes.size())
        RaiseLastOSError();
}

} // namespace

std::wstring sysconsole::GetParentProcessName() {
    const DWORD parent = ParentProcessId();
    if (parent == 0)
        return {};
    UniqueKernelHandle process(::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, parent));
    if (!process)
        return {};
    // A 4096-character buffer; a failed query leaves length 0 and so an empty name.
    std::wstring path(4096, L'\0');
    DWORD length =
        ::GetModuleFileNameExW(process.get(), nullptr, path.data(), static_cast<DWORD>(path.size()));
    // GetModuleFileNameExW needs to read the parent's memory; QueryFullProcessImageNameW is the
    // fallback when that fails.
    if (length == 0) {
        length = static_cast<DWORD>(path.size());
        if (!::QueryFullProcessImageNameW(process.get(), 0, path.data(), &length))
            length = 0;
    }
    path.resize(length);
    return path;
}

bool sysconsole::ConsoleCalled() {
    std::wstring name = GetParentProcessName();
    if (!name.empty())
        ::CharLowerBuffW(name.data(), static_cast<DWORD>(name.size()));
    // Only the file name after the last backslash is compared, so the directory does not matter.
    const auto slash = name.rfind(L'\\');
    if (slash != std::wstring::npos)
        name.erase(0, slash + 1);
    return name == L"cmd.exe" || name == L"powershell.exe";
}

bool sysconsole::Connect(bool force) {
    // Already connected, or not started from a shell without force, gives false without attaching.
    if (FConnected || !(force || ConsoleCalled()))
        return false;
    ::AttachConsole(ATTACH_PARENT_PROCESS);
    FConnected = true;
    return true;
}

void sysconsole::QuickOutput(std::wstring_view text) {
    // Output is dropped silently when no calling shell is found.
    if (!FConnected && !Connect(false))
        return;
    Write(std::wstring(text) + L"\r\n");
}

void sysconsole::Disconnect() {
    // Clearing the flag lets a later Connect attach again.
    FConnected = false;
    ::FreeConsole();
}

} // namespace vex
