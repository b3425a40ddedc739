#include "BrowserProcess.h"
#include <winsock2.h>

#include "common/DevOverrides.h"
#include "common/Vex.ShellFolders.h"
#include "common/CommandLineRules.h"
#include "common/Utf.h"
#include "common/Vex.Registry.h"
#include "common/WinHandles.h"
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

// DevToolsActivePort: the port on the first line, the browser target's path on the second.
bool ReadEndpoint(const std::wstring& file, TDevToolsEndpoint& endpoint) {
    std::ifstream in(file.c_str());
    std::string port, path;
    if (!std::getline(in, port) || !std::getline(in, path))
        return false;
    try {
        const int value = std::stoi(port);
        if (value <= 0 || value > 65535 || path.rfind("/devtools/browser/", 0) != 0)
            return false;
        endpoint.Port = static_cast<unsigned short>(value);
        endpoint.BrowserPath = path;
        return true;
    } catch (...) {
        return false;
    }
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
    if (FProcess)
        ::CloseHandle(FProcess);
}

HRESULT TBrowserProcess::Start(const TBrowserLaunch& launch, DWORD timeoutMs) {
    if (launch.Executable.empty() || !FileExists(launch.Executable))
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    ::SHCreateDirectoryExW(nullptr, launch.UserDataFolder.c_str(), nullptr);
    const std::wstring portFile = launch.UserDataFolder + L"\\DevToolsActivePort";
    ::DeleteFileW(portFile.c_str()); // a stale one from an earlier run must not be read

    vex::cmdline::Arguments args = {launch.Executable,
                                    L"--headless=new",
                                    L"--remote-debugging-port=0",
                                    L"--remote-allow-origins=http://127.0.0.1",
                                    L"--user-data-dir=" + HostPath(launch.UserDataFolder),
                                    L"--no-first-run",
                                    L"--no-default-browser-check",
                                    L"--disable-background-networking",
                                    L"--disable-component-update",
                                    L"--disable-sync",
                                    L"--disable-gpu"};
    if (RunningUnderWine())
        args.push_back(L"--no-sandbox"); // the Linux sandbox needs what a Wine child lacks
    if (!launch.Language.empty())
        args.push_back(L"--lang=" + launch.Language);
    if (launch.ExtensionsEnabled)
        args.push_back(L"--enable-unsafe-extension-debugging");
    for (const auto& extra : launch.ExtraArguments)
        args.push_back(extra);
    FCommandLine = vex::cmdline::QuoteArgument(args[0]) + L" " + vex::cmdline::JoinParameters(args);

    // On Windows the browser's own log goes to a file in its profile: it must neither fill the
    // host's console nor hold the host's output pipes open after the host has ended. Only that
    // one handle is inherited. Wine hands a Linux child its own descriptors whatever is asked
    // (and loses the child's id with an extended start), so there it starts plainly.
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    vex::UniqueFileHandle nul(
        RunningUnderWine() ? INVALID_HANDLE_VALUE
                           : ::CreateFileW((launch.UserDataFolder + L"\\MdRuntimeBrowser.log").c_str(),
                                           GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                           &inheritable, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    SIZE_T size = 0;
    ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::vector<BYTE> attributes(size);
    HANDLE inherited[] = {nul.get()};
    bool listed = false;
    if (nul && size > 0) {
        startup.lpAttributeList = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributes.data());
        listed = ::InitializeProcThreadAttributeList(startup.lpAttributeList, 1, 0, &size) &&
                 ::UpdateProcThreadAttribute(startup.lpAttributeList, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST,
                                             inherited, sizeof inherited, nullptr, nullptr);
        if (listed) {
            startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
            startup.StartupInfo.hStdInput = startup.StartupInfo.hStdOutput = startup.StartupInfo.hStdError =
                nul.get();
        }
    }
    PROCESS_INFORMATION info{};
    std::wstring line = FCommandLine;
    const BOOL created = ::CreateProcessW(launch.Executable.c_str(), line.data(), nullptr, nullptr, listed,
                                          CREATE_NO_WINDOW | (listed ? EXTENDED_STARTUPINFO_PRESENT : 0),
                                          nullptr, nullptr, &startup.StartupInfo, &info);
    const DWORD error = ::GetLastError();
    if (listed)
        ::DeleteProcThreadAttributeList(startup.lpAttributeList);
    if (!created)
        return HRESULT_FROM_WIN32(error);
    ::CloseHandle(info.hThread);
    FProcess = info.hProcess;
    FProcessId = info.dwProcessId;

    const ULONGLONG end = ::GetTickCount64() + timeoutMs;
    while (::GetTickCount64() < end) {
        if (ReadEndpoint(portFile, FEndpoint))
            return S_OK;
        ::Sleep(20);
    }
    Terminate();
    return HRESULT_FROM_WIN32(ERROR_TIMEOUT);
}

namespace {

bool PortAnswers(unsigned short port) {
    SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    const bool answered = ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::closesocket(s);
    return answered;
}

} // namespace

bool TBrowserProcess::WaitForExit(DWORD timeoutMs) {
    if (!RunningUnderWine())
        return !FProcess || ::WaitForSingleObject(FProcess, timeoutMs) == WAIT_OBJECT_0;
    // Wine gives no usable handle for a Linux child: the host's process table tells (a zombie
    // has ended too); without its pid, the endpoint going quiet.
    const ULONGLONG end = ::GetTickCount64() + timeoutMs;
    const auto running = [this] {
        if (!FHostProcessId)
            return FEndpoint.Port && PortAnswers(FEndpoint.Port);
        std::ifstream stat(
            std::filesystem::path(L"Z:\\proc\\" + std::to_wstring(FHostProcessId) + L"\\stat"));
        std::string text;
        std::getline(stat, text);
        const auto state = text.rfind(") ");
        return stat.good() && state != std::string::npos && state + 2 < text.size() && text[state + 2] != 'Z';
    };
    while (running()) {
        if (::GetTickCount64() >= end)
            return false;
        ::Sleep(20);
    }
    return true;
}

void TBrowserProcess::Terminate() {
    if (FProcess)
        ::TerminateProcess(FProcess, 1);
}

} // namespace rt
