#include "BrowserProcess.h"

#include "BrowserPipeRules.h"

#include "common/CommandLineRules.h"
#include "common/DevOverrides.h"
#include "common/StartTimeline.h"
#include "common/Utf.h"
#include "common/Vex.Registry.h"
#include "common/Vex.ShellFolders.h"
#include "common/WinProc.h"

#include <shlobj.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace rt {
namespace {

bool FileExists(const std::wstring& path) {
    const DWORD a = ::GetFileAttributesW(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// A Windows program (a PE image) takes the pipes as inherited handles, even under Wine; any
// other file is a Linux program that Wine starts by its Unix path.
bool IsWindowsProgram(const std::wstring& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    char magic[2] = {};
    return in.read(magic, 2) && magic[0] == 'M' && magic[1] == 'Z';
}

std::wstring QuotedLine(const std::vector<std::wstring>& args) {
    // Each argument quoted as it stands: a Unix path must not be taken for a "/" switch.
    std::wstring line;
    for (const auto& arg : args)
        line += (line.empty() ? L"" : L" ") + vex::cmdline::QuoteArgument(arg);
    return line;
}

std::string ReadSmallFile(const std::wstring& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Starts a program with only the given handles inherited; the extra block (the C runtime's
// descriptors) goes with it. The process's handle and id on success.
HRESULT CreateWithHandles(const std::wstring& application, std::wstring line, std::vector<HANDLE> inherited,
                          HANDLE standard, const std::string& descriptors, PROCESS_INFORMATION& info) {
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    if (!descriptors.empty()) {
        startup.StartupInfo.cbReserved2 = static_cast<WORD>(descriptors.size());
        startup.StartupInfo.lpReserved2 = reinterpret_cast<LPBYTE>(const_cast<char*>(descriptors.data()));
    }
    if (standard) {
        startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
        startup.StartupInfo.hStdInput = startup.StartupInfo.hStdOutput = startup.StartupInfo.hStdError =
            standard;
    }
    SIZE_T size = 0;
    ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::vector<BYTE> attributes(size);
    bool listed = false;
    if (!inherited.empty() && size > 0) {
        startup.lpAttributeList = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributes.data());
        listed = ::InitializeProcThreadAttributeList(startup.lpAttributeList, 1, 0, &size) &&
                 ::UpdateProcThreadAttribute(startup.lpAttributeList, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST,
                                             inherited.data(), inherited.size() * sizeof(HANDLE), nullptr,
                                             nullptr);
        if (!listed)
            return E_FAIL; // never hand the browser every inheritable handle of the host
    }
    const BOOL created = ::CreateProcessW(application.c_str(), line.data(), nullptr, nullptr, listed,
                                          CREATE_NO_WINDOW | (listed ? EXTENDED_STARTUPINFO_PRESENT : 0),
                                          nullptr, nullptr, &startup.StartupInfo, &info);
    const DWORD error = ::GetLastError();
    if (listed)
        ::DeleteProcThreadAttributeList(startup.lpAttributeList);
    return created ? S_OK : HRESULT_FROM_WIN32(error);
}

} // namespace

bool RunningUnderWine() {
    return ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

std::wstring HostPath(const std::wstring& windowsPath) {
    using ToUnix = char*(CDECL*)(LPCWSTR);
    const auto convert = vex::SystemProc<ToUnix>(L"kernel32.dll", "wine_get_unix_file_name");
    if (!convert)
        return windowsPath;
    char* unix = convert(windowsPath.c_str());
    if (!unix)
        return windowsPath;
    std::wstring result = vex::text::FromUtf8(unix);
    ::HeapFree(::GetProcessHeap(), 0, unix);
    return result;
}

std::wstring FindBrowserExecutable(const std::wstring& executableFolder) {
    if (!executableFolder.empty()) {
        for (const wchar_t* name : {L"msedge.exe", L"chrome.exe", L"chromium.exe", L"chromium"})
            if (const std::wstring path = executableFolder + L"\\" + name; FileExists(path))
                return path;
        return {};
    }
    if (const std::wstring configured = vex::DevelopmentOverride(L"MELODECK_BROWSER");
        !configured.empty() && FileExists(configured))
        return configured;
    vex::TWinRegistry registry;
    for (const wchar_t* name : {L"msedge.exe", L"chrome.exe"})
        for (const wchar_t* hive : {L"HKLM", L"HKCU"}) {
            const std::wstring path = registry.GetStringValue(
                std::wstring(hive) + L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\" + name,
                L"");
            if (!path.empty() && FileExists(path))
                return path;
        }
    if (RunningUnderWine()) {
        for (const wchar_t* path : {L"Z:\\usr\\bin\\chromium", L"Z:\\usr\\bin\\chromium-browser"})
            if (FileExists(path))
                return path;
    }
    return {};
}

TBrowserProcess::~TBrowserProcess() {
    Terminate();
}

HRESULT TBrowserProcess::Start(const TBrowserLaunch& launch, DWORD timeoutMs) {
    if (launch.Executable.empty() || !FileExists(launch.Executable))
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    ::SHCreateDirectoryExW(nullptr, launch.UserDataFolder.c_str(), nullptr);
    const bool windowsProgram = IsWindowsProgram(launch.Executable);
    std::vector<std::wstring> args = {
        launch.Headless ? L"--headless=new" : L"--new-window",
        L"--remote-debugging-pipe",
        L"--user-data-dir=" + (windowsProgram ? launch.UserDataFolder : HostPath(launch.UserDataFolder)),
        L"--no-first-run",
        L"--no-default-browser-check",
        L"--disable-background-networking",
        L"--disable-component-update",
        L"--disable-sync",
        L"--disable-gpu"};
    if (RunningUnderWine() && !windowsProgram)
        args.push_back(L"--no-sandbox"); // the Linux sandbox needs what a Wine child lacks
    if (launch.Windowed) {
        // App mode: its windows have no browser UI, and windows its page opens are app windows
        // too. The first one stays out of sight; each view's window is taken into the view.
        args[0] = std::wstring(L"--app=") + kWindowedHomeUrl;
        args.push_back(L"--window-position=-30000,-30000");
        if (!windowsProgram)
            args.push_back(L"--ozone-platform=x11");
    }
    if (!launch.Language.empty())
        args.push_back(L"--lang=" + launch.Language);
    for (const auto& extra : launch.ExtraArguments)
        args.push_back(extra);
    return windowsProgram ? StartWithInheritedPipes(launch, args)
                          : StartThroughLauncher(launch, args, timeoutMs);
}

// Two anonymous pipes; the browser's ends become its C runtime's descriptors 3 and 4. Only
// those and its log file are inherited, and the host's ends never are: the browser reads the
// end of its input as soon as the host has gone.
HRESULT TBrowserProcess::StartWithInheritedPipes(const TBrowserLaunch& launch,
                                                 const std::vector<std::wstring>& args) {
    HANDLE browserReads = nullptr, hostWrites = nullptr, hostReads = nullptr, browserWrites = nullptr;
    if (!::CreatePipe(&browserReads, &hostWrites, nullptr, 0))
        return HRESULT_FROM_WIN32(::GetLastError());
    vex::UniqueKernelHandle childIn(browserReads), ownOut(hostWrites);
    if (!::CreatePipe(&hostReads, &browserWrites, nullptr, 0))
        return HRESULT_FROM_WIN32(::GetLastError());
    vex::UniqueKernelHandle ownIn(hostReads), childOut(browserWrites);
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    vex::UniqueFileHandle log(
        ::CreateFileW((launch.UserDataFolder + L"\\" + vex::text::FromUtf8(pipe::kLogFile)).c_str(),
                      GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    for (HANDLE h : {childIn.get(), childOut.get()})
        if (!::SetHandleInformation(h, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT))
            return HRESULT_FROM_WIN32(::GetLastError());
    std::vector<HANDLE> inherited = {childIn.get(), childOut.get()};
    if (log)
        inherited.push_back(log.get());

    std::vector<std::wstring> line = {launch.Executable};
    line.insert(line.end(), args.begin(), args.end());
    FCommandLine = QuotedLine(line);
    const std::string descriptors = pipe::DescriptorBlock(reinterpret_cast<std::uintptr_t>(childIn.get()),
                                                          reinterpret_cast<std::uintptr_t>(childOut.get()));
    PROCESS_INFORMATION info{};
    const HRESULT hr = CreateWithHandles(launch.Executable, FCommandLine, inherited,
                                         log ? log.get() : nullptr, descriptors, info);
    if (FAILED(hr))
        return hr;
    vex::timeline::Mark("browser spawned");
    const vex::UniqueKernelHandle thread(info.hThread);
    FProcess.reset(info.hProcess);
    FProcessId = info.dwProcessId;
    FPipe.ToBrowser.reset(ownOut.release());
    FPipe.FromBrowser.reset(ownIn.release());
    return S_OK;
}

// Under Wine: the launcher of BrowserPipeRules makes the FIFOs and becomes the browser. The
// FIFOs are opened here only after its pid file says that it holds its own ends.
HRESULT TBrowserProcess::StartThroughLauncher(const TBrowserLaunch& launch,
                                              const std::vector<std::wstring>& args, DWORD timeoutMs) {
    const std::wstring folder = launch.UserDataFolder + L"\\";
    const auto inFolder = [&](const char* name) { return folder + vex::text::FromUtf8(name); };
    ::DeleteFileW(inFolder(pipe::kPidFile).c_str()); // a stale one must not be believed
    const std::wstring shell = L"Z:\\bin\\sh";
    std::vector<std::wstring> line = {L"sh",
                                      L"-c",
                                      vex::text::FromUtf8(pipe::LauncherScript()),
                                      L"sh",
                                      HostPath(launch.UserDataFolder),
                                      HostPath(launch.Executable)};
    line.insert(line.end(), args.begin(), args.end());
    FCommandLine = QuotedLine(line);
    PROCESS_INFORMATION info{};
    // Wine gives a Linux child none of our handles and no usable process handle.
    if (const HRESULT hr = CreateWithHandles(shell, FCommandLine, {}, nullptr, {}, info); FAILED(hr))
        return hr;
    vex::timeline::Mark("browser spawned");
    const vex::UniqueKernelHandle thread(info.hThread), process(info.hProcess);
    FProcessId = info.dwProcessId;

    const ULONGLONG end = ::GetTickCount64() + timeoutMs;
    while (!FHostProcessId) {
        // The launcher becomes the browser, keeping its pid and start time, which later tell it
        // from a process that reuses the pid: the pid counts once its start time is known.
        const auto pid = pipe::LauncherPid(ReadSmallFile(inFolder(pipe::kPidFile)));
        if (const auto stat = pid ? HostProcessStatOf(*pid) : std::nullopt) {
            FHostProcessId = *pid;
            FHostStartTime = stat->StartTime;
        } else if (::GetTickCount64() >= end) {
            return HRESULT_FROM_WIN32(ERROR_TIMEOUT);
        } else {
            ::Sleep(10);
        }
    }
    FPipe.ToBrowser.reset(::CreateFileW(inFolder(pipe::kToBrowserFifo).c_str(), GENERIC_WRITE, 0, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    FPipe.FromBrowser.reset(::CreateFileW(inFolder(pipe::kFromBrowserFifo).c_str(), GENERIC_READ, 0, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    if (!FPipe.ToBrowser || !FPipe.FromBrowser ||
        !::WriteFile(FPipe.ToBrowser.get(), pipe::kHandshake, 1, &written, nullptr) || written != 1) {
        const DWORD error = ::GetLastError();
        Terminate();
        FPipe = {};
        return HRESULT_FROM_WIN32(error ? error : ERROR_BROKEN_PIPE);
    }
    vex::timeline::Mark("browser pipes open");
    return S_OK;
}

std::optional<pipe::THostProcessStat> HostProcessStatOf(unsigned long pid) {
    std::ifstream stat(std::filesystem::path(L"Z:\\proc\\" + std::to_wstring(pid) + L"\\stat"));
    std::string text;
    std::getline(stat, text);
    return stat.good() ? pipe::ParseHostProcessStat(text) : std::nullopt;
}

bool TBrowserProcess::HostProcessRunning() const {
    // A zombie has ended too, and a process that got the pid later is not ours.
    const auto stat = HostProcessStatOf(FHostProcessId);
    return stat && stat->State != 'Z' && stat->StartTime == FHostStartTime;
}

bool TBrowserProcess::WaitForExit(DWORD timeoutMs) {
    if (FProcess)
        return ::WaitForSingleObject(FProcess.get(), timeoutMs) == WAIT_OBJECT_0;
    if (!FHostProcessId)
        return true;
    const ULONGLONG end = ::GetTickCount64() + timeoutMs;
    while (HostProcessRunning()) {
        if (::GetTickCount64() >= end)
            return false;
        ::Sleep(20);
    }
    return true;
}

void TBrowserProcess::Terminate() {
    if (FProcess) {
        ::TerminateProcess(FProcess.get(), 1);
        return;
    }
    if (!FHostProcessId || !HostProcessRunning())
        return;
    // A Linux browser is out of reach of Windows handles: the host's kill, by its pid.
    std::wstring line = L"kill -KILL " + std::to_wstring(FHostProcessId);
    PROCESS_INFORMATION info{};
    if (SUCCEEDED(CreateWithHandles(L"Z:\\bin\\kill", line, {}, nullptr, {}, info))) {
        const vex::UniqueKernelHandle thread(info.hThread), process(info.hProcess);
    }
}

} // namespace rt
