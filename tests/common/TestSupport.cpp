/*
 * Implements the test fixtures: unique names, a scratch registry key and a scratch folder that are
 * removed on destruction, and child processes with captured output. It also provides Wine-only
 * helpers that reach the Linux host. UniqueName names both scratch fixtures, HostPath supplies
 * host paths to the link helper and the process-killing helper, and MakeDirectoryLink falls back
 * on StartProcess. Failures surface either as std::runtime_error or as a false result, depending
 * on the helper.
 */
#include "TestSupport.h"

#include "common/Utf.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace testsupport {

std::wstring ExeFolder() {
    wchar_t path[MAX_PATH]{};
    // A path longer than MAX_PATH is cut short; the folder is everything before the last
    // backslash.
    const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    return folder.substr(0, folder.find_last_of(L'\\'));
}

std::wstring HelperPath(const std::wstring& name) {
    return ExeFolder() + L"\\" + name;
}

std::wstring UniqueName(const std::wstring& prefix) {
    // The interlocked counter keeps two names apart even when they are made in the same process at
    // the same counter reading, from any thread.
    static LONG counter = 0;
    LARGE_INTEGER now{};
    ::QueryPerformanceCounter(&now);
    // The process id, a reduced performance-counter reading and the counter follow the prefix,
    // separated by underscores.
    return prefix + std::to_wstring(::GetCurrentProcessId()) + L"_" +
           std::to_wstring(now.QuadPart % 1000000007) + L"_" +
           std::to_wstring(::InterlockedIncrement(&counter));
}

// Throws if the key cannot be created, so a test never runs without its key.
ScratchKey::ScratchKey() : FPath(L"Software\\MelodeckTests\\" + UniqueName(L"k")) {
    vex::UniqueRegKey key;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, FPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.put(),
                          nullptr) != ERROR_SUCCESS)
        throw std::runtime_error("cannot create the scratch key");
}

// Deletes everything below the key and then the key itself; any errors are ignored.
ScratchKey::~ScratchKey() {
    ::RegDeleteTreeW(HKEY_CURRENT_USER, FPath.c_str());
    ::RegDeleteKeyW(HKEY_CURRENT_USER, FPath.c_str());
}

void ScratchKey::SetRaw(const std::wstring& subkey, const std::wstring& name, DWORD type, const void* data,
                        DWORD size) const {
    vex::UniqueRegKey key;
    // An empty subkey means the scratch key itself; a missing subkey is created before the value
    // is set.
    const std::wstring path = subkey.empty() ? FPath : FPath + L"\\" + subkey;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.put(),
                          nullptr) != ERROR_SUCCESS ||
        ::RegSetValueExW(key.get(), name.c_str(), 0, type, static_cast<const BYTE*>(data), size) !=
            ERROR_SUCCESS)
        throw std::runtime_error("cannot set a raw value");
}

ScratchFolder::ScratchFolder() {
    wchar_t temp[MAX_PATH]{};
    ::GetTempPathW(MAX_PATH, temp);
    // GetTempPathW's result ends with a backslash, so the unique name is appended directly.
    FPath = std::wstring(temp) + UniqueName(L"mdtest");
    std::filesystem::create_directories(FPath);
}

namespace {

// Removes what is below folder without ever entering a link: under Wine a Unix symlink (a
// browser profile has some) shows as a plain directory to the standard library's walk.
void RemoveTree(const std::wstring& folder) {
    WIN32_FIND_DATAW found{};
    HANDLE search = ::FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..")
                continue;
            const std::wstring path = folder + L"\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
                continue; // left in place, never followed
            ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            // Attributes were reset to normal just above so that read-only entries can be deleted;
            // directories are emptied recursively before their own removal.
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(path);
            else
                ::DeleteFileW(path.c_str());
        } while (::FindNextFileW(search, &found));
        ::FindClose(search);
    }
    ::RemoveDirectoryW(folder.c_str());
}

} // namespace

ScratchFolder::~ScratchFolder() {
    // A skipped link keeps its parent non-empty, so that parent's RemoveDirectoryW fails and the
    // parent stays as well.
    RemoveTree(FPath);
}

bool KillHostProcesses(const std::wstring& pattern, const std::wstring& signal) {
    // The program decides by its own name whether it kills or only lists: argv[0] is "pkill".
    std::wstring line = L"pkill --signal " + signal + L" -f \"" + pattern + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // True means only that pkill was started: its exit is never awaited, so whether anything was
    // ended is unknown.
    if (!::CreateProcessW(L"Z:\\usr\\bin\\pkill", line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &si, &pi))
        return false;
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    return true;
}

std::wstring HostPath(const std::wstring& path) {
    using ToUnix = char*(__cdecl*)(const wchar_t*);
    // wine_get_unix_file_name is looked up at run time; when kernel32 has no such export, this
    // throws.
    auto toUnix = reinterpret_cast<ToUnix>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!toUnix)
        throw std::runtime_error("no Wine host");
    // The returned UTF-8 string lives on the process heap and is freed once it has been converted.
    char* unix = toUnix(path.c_str());
    if (!unix)
        throw std::runtime_error("no host path");
    std::wstring result = vex::text::FromUtf8(unix);
    ::HeapFree(::GetProcessHeap(), 0, unix);
    return result;
}

bool MakeDirectoryLink(const std::wstring& link, const std::wstring& target) {
    // The system link counts only if its attributes can be read afterwards; otherwise any
    // half-made entry is removed before falling back to the host's ln.
    if (::CreateSymbolicLinkW(link.c_str(), target.c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY | 0x2) &&
        ::GetFileAttributesW(link.c_str()) != INVALID_FILE_ATTRIBUTES)
        return true;
    ::RemoveDirectoryW(link.c_str());
    ::DeleteFileW(link.c_str());
    std::wstring from, to;
    try {
        // Both ends need host paths; where HostPath throws, the function returns false.
        from = HostPath(target);
        to = HostPath(link);
    } catch (const std::runtime_error&) {
        return false;
    }
    // Waiting on a Linux process's handle does not work under Wine: poll for its result.
    StartProcess(L"Z:\\bin\\ln -s \"" + from + L"\" \"" + to + L"\"");
    // Polls every 20 ms for up to 10 seconds until the link shows as a reparse point.
    const ULONGLONG end = ::GetTickCount64() + 10000;
    while (::GetTickCount64() < end) {
        const DWORD attributes = ::GetFileAttributesW(link.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
            return true;
        ::Sleep(20);
    }
    return false;
}

bool KillMelodeckBrowsersOfThisPrefix() {
    wchar_t appData[MAX_PATH]{};
    // An unset APPDATA gives false.
    if (!::GetEnvironmentVariableW(L"APPDATA", appData, MAX_PATH))
        return false;
    try {
        // The pattern is the host path of the profile folder, so only browsers running from this
        // prefix match.
        return KillHostProcesses(HostPath(std::wstring(appData) + L"\\Vantrel Software\\Melodeck\\Browser"));
    } catch (const std::runtime_error&) {
        return false;
    }
}

vex::UniqueKernelHandle StartProcess(const std::wstring& commandLine) {
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // CreateProcessW may write into its command line, so it gets a modifiable copy.
    std::wstring line = commandLine;
    if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        throw std::runtime_error("cannot start a child process");
    ::CloseHandle(pi.hThread);
    // Only the thread handle is closed here; the caller owns the process handle.
    return vex::UniqueKernelHandle(pi.hProcess);
}

ChildResult RunAndCapture(const std::wstring& commandLine, DWORD timeoutMs) {
    // The pipe is created inheritable so the child receives the write end; the read end is then
    // made non-inheritable so the child does not hold it open.
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!::CreatePipe(&readEnd, &writeEnd, &sa, 0))
        throw std::runtime_error("cannot create a pipe");
    // Both ends are owned from here, so an exception below still closes them.
    vex::UniqueKernelHandle reader(readEnd), writer(writeEnd);
    ::SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = nullptr;
    si.hStdOutput = writeEnd;
    si.hStdError = writeEnd;
    PROCESS_INFORMATION pi{};
    std::wstring line = commandLine;
    if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr,
                          &si, &pi))
        throw std::runtime_error("cannot start a child process");
    ::CloseHandle(pi.hThread);
    vex::UniqueKernelHandle process(pi.hProcess);
    // The parent's copy of the write end is closed once the child has started; otherwise ReadFile
    // would never see the end of the output.
    writer.reset();

    ChildResult result;
    // Output is drained on its own thread, so a child that fills the pipe buffer cannot stall
    // while the parent waits for it to exit.
    std::thread drain([&] {
        char buffer[4096];
        DWORD read = 0;
        while (::ReadFile(reader.get(), buffer, sizeof buffer, &read, nullptr) && read > 0)
            result.Output.append(buffer, read);
    });
    // Finished is true only when the process exits within timeoutMs; otherwise the child is
    // terminated, and the exit code is read in either case.
    result.Finished = ::WaitForSingleObject(process.get(), timeoutMs) == WAIT_OBJECT_0;
    if (!result.Finished)
        ::TerminateProcess(process.get(), 99);
    ::GetExitCodeProcess(process.get(), &result.ExitCode);
    // The read ends when the last holder of the write end (the child, or a grandchild it
    // waited for) has closed it.
    drain.join();
    return result;
}

std::string ReadFileBytes(const std::wstring& path) {
    // Binary mode returns the bytes untranslated.
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFileBytes(const std::wstring& path, const std::string& bytes) {
    // Truncates any existing file and writes the bytes unchanged.
    std::ofstream out(std::filesystem::path(path), std::ios::binary | std::ios::trunc);
    out << bytes;
}

// True for files and directories alike.
bool PathExists(const std::wstring& path) {
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

} // namespace testsupport
