/*
 * Lists the running processes from a toolhelp snapshot and opens each one to add its full path and
 * command line. The command line comes from NtQueryInformationProcess, first through information
 * class 60 and otherwise by reading the process parameters out of the other process's memory. The
 * result is capped at 4096 characters. Closing and killing run taskkill from the system folder,
 * and icons come from ExtractAssociatedIconW for existing files.
 */
#include "Vex.Windows.h"

#include "WinError.h"
#include "WinProc.h"

#include <psapi.h>
#include <shellapi.h>
#include <shlobj.h>
#include <tlhelp32.h>
#include <winternl.h>

#include <algorithm>

namespace vex {
namespace {

// Directories count as missing, so neither a process path nor an icon location can name a folder.
bool FileExists(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// ExtractAssociatedIconW may write a path back into its argument, so it gets a writable copy of at
// least MAX_PATH characters, or the file's length plus one for the terminator. The index is a copy
// passed by address, so the caller's value is untouched.
UniqueIcon AssociatedIcon(const std::wstring& file, WORD index) {
    std::wstring buffer = file;
    buffer.resize(MAX_PATH > file.size() ? MAX_PATH : file.size() + 1);
    return UniqueIcon(::ExtractAssociatedIconW(nullptr, buffer.data(), &index));
}

void RunTaskkill(const std::wstring& parameters) {
    // Hidden, not elevated, and not waited for, so the call returns before the target process has
    // ended.
    ExecuteProgram(SystemProgramPath(L"taskkill.exe"), false, parameters, false, L"");
}

using QueryInformationFn = LONG(NTAPI*)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);

QueryInformationFn QueryInformation() {
    // Looked up once; a null result is checked in ReadCommandLine before either helper calls
    // through it.
    static const auto query = SystemProc<QueryInformationFn>(L"ntdll.dll", "NtQueryInformationProcess");
    return query;
}

std::wstring Clipped(std::wstring command) {
    if (command.size() > 4096)
        command.resize(4096);
    return command;
}

// Through the documented information class where the system has it.
std::wstring CommandLineByQuery(HANDLE process) {
    constexpr auto kProcessCommandLineInformation = static_cast<PROCESSINFOCLASS>(60);
    ULONG size = 0;
    // A size probe with no buffer; the reported size covers the UNICODE_STRING header plus the
    // text it points to.
    QueryInformation()(process, kProcessCommandLineInformation, nullptr, 0, &size);
    // Anything smaller than the header or larger than 1 MiB is treated as unavailable.
    if (size < sizeof(UNICODE_STRING) || size > 1 << 20)
        return {};
    std::vector<BYTE> buffer(size);
    // A negative status means failure.
    if (QueryInformation()(process, kProcessCommandLineInformation, buffer.data(), size, &size) < 0)
        return {};
    const auto* text = reinterpret_cast<const UNICODE_STRING*>(buffer.data());
    // Length is in bytes, so a length of 10 gives 5 characters.
    return text->Buffer ? std::wstring(text->Buffer, text->Length / sizeof(wchar_t)) : std::wstring();
}

// Elsewhere (Wine) from the process parameters in the other process's memory.
std::wstring CommandLineFromMemory(HANDLE process) {
    // Three reads in a chain: the basic information gives the PEB address, the PEB gives the
    // parameters pointer, and the parameters give the command line's address. Any break in the
    // chain yields "".
    PROCESS_BASIC_INFORMATION basic{};
    if (QueryInformation()(process, ProcessBasicInformation, &basic, sizeof basic, nullptr) < 0 ||
        !basic.PebBaseAddress)
        return {};
    PEB peb{};
    RTL_USER_PROCESS_PARAMETERS parameters{};
    if (!::ReadProcessMemory(process, basic.PebBaseAddress, &peb, sizeof peb, nullptr) ||
        !peb.ProcessParameters ||
        !::ReadProcessMemory(process, peb.ProcessParameters, &parameters, sizeof parameters, nullptr))
        return {};
    const UNICODE_STRING& line = parameters.CommandLine;
    // The character count is capped before reading, so the read from the other process never
    // exceeds 4096 characters.
    std::wstring command(std::min<std::size_t>(line.Length / sizeof(wchar_t), 4096), L'\0');
    if (!line.Buffer ||
        !::ReadProcessMemory(process, line.Buffer, command.data(), command.size() * sizeof(wchar_t), nullptr))
        return {};
    return command;
}

// A process whose command line is genuinely empty also takes the memory route.
std::wstring ReadCommandLine(HANDLE process) {
    if (!QueryInformation())
        return {};
    std::wstring command = CommandLineByQuery(process);
    // Only an empty first result falls back to reading memory.
    if (command.empty())
        command = CommandLineFromMemory(process);
    return Clipped(std::move(command));
}

} // namespace

void TProcess::CloseProcess() const {
    // Without /F, taskkill asks the process to end rather than forcing it.
    RunTaskkill(L"/PID \"" + std::to_wstring(PID) + L"\"");
}

void TProcess::KillProcess() const {
    RunTaskkill(L"/PID \"" + std::to_wstring(PID) + L"\" /F");
}

UniqueIcon TProcess::GetIcon() const {
    // FileName is empty when the process could not be opened in GetRunningProcesses.
    if (FileName.empty() || !FileExists(FileName))
        return {};
    return AssociatedIcon(FileName, 0);
}

void ExecuteProgram(std::wstring_view fileName, bool show, std::wstring_view parameters, bool elevated,
                    std::wstring_view directory) {
    // ShellExecuteW needs terminated strings, so each view is copied; an empty directory passes
    // "".
    const std::wstring file(fileName), params(parameters), dir(directory);
    ::ShellExecuteW(nullptr, elevated ? L"runas" : L"open", file.c_str(), params.c_str(), dir.c_str(),
                    show ? SW_SHOWNORMAL : SW_HIDE);
}

bool IsAdministrator() {
    return ::IsUserAnAdmin() != FALSE;
}

bool IsElevatedAboveUser() {
    // An ntdll export of wine_get_version marks Wine.
    if (::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version"))
        return false;
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token))
        return false;
    // Owning the token closes it on every return below.
    const UniqueKernelHandle owner(token);
    TOKEN_ELEVATION_TYPE type = TokenElevationTypeDefault;
    DWORD size = 0;
    // Only TokenElevationTypeFull counts; a Default token, as with UAC off, gives false.
    return ::GetTokenInformation(token, TokenElevationType, &type, sizeof type, &size) &&
           type == TokenElevationTypeFull;
}

std::wstring SystemProgramPath(std::wstring_view fileName) {
    wchar_t folder[MAX_PATH]{};
    const UINT length = ::GetSystemDirectoryW(folder, MAX_PATH);
    // A length of MAX_PATH or more would mean the folder did not fit, so it raises instead of
    // returning a cut path.
    if (length == 0 || length >= MAX_PATH)
        RaiseLastOSError();
    return std::wstring(folder, length) + L"\\" + std::wstring(fileName);
}

std::vector<TProcess> GetRunningProcesses() {
    std::vector<TProcess> processes;
    UniqueFileHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    // A failed snapshot gives an empty list and no error.
    if (!snapshot)
        return processes;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Process32FirstW(snapshot.get(), &entry); more;
         more = ::Process32NextW(snapshot.get(), &entry)) {
        TProcess process;
        process.Module = entry.szExeFile;
        process.PID = entry.th32ProcessID;
        process.ParentPID = entry.th32ParentProcessID;
        process.Modules = entry.th32ModuleID;
        process.Threads = entry.cntThreads;
        process.Priority = entry.pcPriClassBase;
        process.Flags = entry.dwFlags;
        // Processes that refuse this access keep an empty FileName and Command but still appear in
        // the list.
        UniqueKernelHandle handle(
            ::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, entry.th32ProcessID));
        if (handle) {
            wchar_t path[MAX_PATH]{};
            // A null module asks for the executable. When that fails, QueryFullProcessImageNameW
            // is tried, with length passed in as the buffer size and coming back as the path
            // length.
            DWORD length = ::GetModuleFileNameExW(handle.get(), nullptr, path, MAX_PATH);
            if (length == 0) {
                length = MAX_PATH;
                if (!::QueryFullProcessImageNameW(handle.get(), 0, path, &length))
                    length = 0;
            }
            process.FileName.assign(path, length);
            process.Command = ReadCommandLine(handle.get());
        }
        processes.push_back(std::move(process));
    }
    return processes;
}

std::wstring RunningExecutablePath() {
    wchar_t path[MAX_PATH]{};
    const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    // A failed call returns 0, giving "".
    return std::wstring(path, length);
}

IconLocation ResolveIconLocation(std::wstring_view location) {
    const std::wstring whole(location);
    // A whole location naming an existing file wins, with index 0, even if it contains a comma.
    if (FileExists(whole))
        return {whole, 0};
    return SplitIconLocation(location);
}

bool LoadIconFromLocation(std::wstring_view location, UniqueIcon& icon) {
    const auto resolved = ResolveIconLocation(location);
    if (!FileExists(resolved.File))
        return false;
    // The file is checked first, so AssociatedIcon is only given existing files.
    UniqueIcon loaded = AssociatedIcon(resolved.File, resolved.Index);
    if (!loaded)
        return false;
    // Assigning only on success leaves the caller's icon as it was on any failure.
    icon = std::move(loaded);
    return true;
}

} // namespace vex
