#include "WindowedHost.h"

#include "BrowserProcess.h"
#include "ThisModule.h"

#include "common/CommandLineRules.h"
#include "common/DevOverrides.h"
#include "common/Utf.h"
#include "common/Vex.Registry.h"
#include "common/Vex.Windows.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace rt {
namespace {

const wchar_t kHelperName[] = L"md_xhost";
const wchar_t kWineX11Key[] = L"HKCU\\Software\\Wine\\X11 Driver";
const wchar_t kWineAppDefaults[] = L"HKCU\\Software\\Wine\\AppDefaults\\";

bool FileExists(const std::wstring& path) {
    const DWORD a = ::GetFileAttributesW(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring FolderOf(const std::wstring& path) {
    return path.substr(0, path.find_last_of(L'\\') + 1);
}

std::wstring HelperPath() {
    wchar_t module[MAX_PATH]{};
    ::GetModuleFileNameW(ThisModule(), module, MAX_PATH);
    return FolderOf(module) + kHelperName;
}

// Wine reads a boolean option as false when it starts with n, f or 0.
bool WineOptionOff(const std::wstring& value) {
    return !value.empty() &&
           (value[0] == L'N' || value[0] == L'n' || value[0] == L'F' || value[0] == L'f' || value[0] == L'0');
}

// Wine paints its windows through a graphics context that includes child windows, so the
// browser's window would be overdrawn at every repaint, unless its client-side graphics are off
// for this program (its own AppDefaults entry wins over the prefix's setting).
bool ClientSideGraphicsOff() {
    vex::TWinRegistry registry;
    const std::wstring program = vex::RunningExecutablePath();
    const std::wstring appKey =
        kWineAppDefaults + program.substr(program.find_last_of(L'\\') + 1) + L"\\X11 Driver";
    if (registry.GetValueExists(appKey, L"ClientSideGraphics"))
        return WineOptionOff(registry.GetStringValue(appKey, L"ClientSideGraphics"));
    return WineOptionOff(registry.GetStringValue(kWineX11Key, L"ClientSideGraphics"));
}

std::string ReadSmallFile(const std::wstring& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

const wchar_t kOldProc[] = L"MdRuntimeNoCopyProc";
const wchar_t kUsers[] = L"MdRuntimeNoCopyUsers";

LRESULT CALLBACK NoCopyBitsProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto old = reinterpret_cast<WNDPROC>(::GetPropW(window, kOldProc));
    if (message == WM_WINDOWPOSCHANGING && lParam)
        reinterpret_cast<WINDOWPOS*>(lParam)->flags |= SWP_NOCOPYBITS;
    return old ? ::CallWindowProcW(old, window, message, wParam, lParam)
               : ::DefWindowProcW(window, message, wParam, lParam);
}

// Each child window from this one up to (not including) its top-level window.
template <typename F> void ForEachChildAncestor(HWND window, F f) {
    for (HWND w = window; w && (::GetWindowLongPtrW(w, GWL_STYLE) & WS_CHILD); w = ::GetParent(w))
        f(w);
}

} // namespace

void MoveWithoutCopyingBits(HWND window) {
    ForEachChildAncestor(window, [](HWND w) {
        const auto users = reinterpret_cast<std::uintptr_t>(::GetPropW(w, kUsers));
        if (users == 0) {
            const auto old = ::GetWindowLongPtrW(w, GWLP_WNDPROC);
            if (!::SetPropW(w, kOldProc, reinterpret_cast<HANDLE>(old)))
                return;
            ::SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&NoCopyBitsProc));
        }
        ::SetPropW(w, kUsers, reinterpret_cast<HANDLE>(users + 1));
    });
}

// The last view to let go puts the window's own procedure back, unless another has replaced ours
// since (then ours stays, and passes everything on).
void ReleaseMoveWithoutCopyingBits(HWND window) {
    ForEachChildAncestor(window, [](HWND w) {
        const auto users = reinterpret_cast<std::uintptr_t>(::GetPropW(w, kUsers));
        if (users == 0)
            return;
        if (users > 1) {
            ::SetPropW(w, kUsers, reinterpret_cast<HANDLE>(users - 1));
            return;
        }
        if (::GetWindowLongPtrW(w, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(&NoCopyBitsProc))
            return;
        ::SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(::GetPropW(w, kOldProc)));
        ::RemovePropW(w, kOldProc);
        ::RemovePropW(w, kUsers);
    });
}

void RuntimeLog(const std::wstring& folder, const std::string& line) {
    std::ofstream out(std::filesystem::path(folder + L"\\MdRuntime.log"), std::ios::binary | std::ios::app);
    out << line << "\r\n";
}

TViewMode ChooseViewMode(const std::wstring& logFolder) {
    const std::wstring forced = vex::DevelopmentOverride(L"MELODECK_VIEW_MODE");
    if (forced == L"screencast")
        return TViewMode::Screencast;
    if (!RunningUnderWine()) // the browser's own window on Windows is not taken yet
        return TViewMode::Screencast;
    if (forced != L"windowed" && !ClientSideGraphicsOff()) {
        RuntimeLog(logFolder, "screencast: Wine's ClientSideGraphics is not off for this program");
        return TViewMode::Screencast;
    }
    if (!FileExists(HelperPath())) {
        RuntimeLog(logFolder, "screencast: no window helper beside the runtime");
        return TViewMode::Screencast;
    }
    return TViewMode::Windowed;
}

std::unique_ptr<TWindowedHost> TWindowedHost::Start(HWND view, const std::string& windowName,
                                                    const std::wstring& folder) {
    const HWND top = ::GetAncestor(view, GA_ROOT);
    const auto xWindow = reinterpret_cast<std::uintptr_t>(::GetPropA(top, "__wine_x11_whole_window"));
    if (!xWindow)
        return nullptr;
    static std::atomic<unsigned> counter{0};
    const std::wstring base =
        folder + L"\\MdView" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(++counter);
    const std::wstring fifo = base + L".pipe", status = base + L".status";
    ::DeleteFileW(status.c_str());
    std::vector<std::wstring> args = {kHelperName, std::to_wstring(xWindow), vex::text::FromUtf8(windowName),
                                      HostPath(fifo), HostPath(status)};
    std::wstring line;
    for (const auto& arg : args)
        line += (line.empty() ? L"" : L" ") + vex::cmdline::QuoteArgument(arg);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    // Wine starts a Linux program by its path; it gets no handle of ours.
    if (!::CreateProcessW(HelperPath().c_str(), line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                          nullptr, nullptr, &startup, &info))
        return nullptr;
    const vex::UniqueKernelHandle thread(info.hThread), process(info.hProcess);

    std::unique_ptr<TWindowedHost> host(new TWindowedHost(view, status));
    // The helper makes its pipe first thing: it answers within moments or not at all.
    const ULONGLONG end = ::GetTickCount64() + 5000;
    while (!host->FCommands) {
        host->FCommands.reset(::CreateFileW(fifo.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                            FILE_ATTRIBUTE_NORMAL, nullptr));
        if (host->FCommands)
            break;
        if (::GetTickCount64() >= end || FileExists(status))
            return nullptr;
        ::Sleep(5);
    }
    host->Place();
    // Its own style, not whether it can be seen: a hidden top-level window hides it anyway.
    host->SetVisible((::GetWindowLongPtrW(view, GWL_STYLE) & WS_VISIBLE) != 0);
    return host;
}

TWindowedHost::~TWindowedHost() {
    Send("quit\n");
}

bool TWindowedHost::Send(const std::string& line) {
    DWORD written = 0;
    return FCommands &&
           ::WriteFile(FCommands.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr) &&
           written == line.size();
}

TWindowedHost::TState TWindowedHost::Poll() {
    if (FState != TState::Waiting)
        return FState;
    const std::string status = ReadSmallFile(FStatusFile);
    if (status.rfind("taken ", 0) == 0) {
        FState = TState::Taken;
    } else if (status.rfind("failed", 0) == 0) {
        FState = TState::Failed;
        FFailure = status.substr(0, status.find('\n'));
    }
    return FState;
}

// The helper places the browser's window in the top-level window's X window, whose origin is
// the top-level's own (Wine draws the frame itself without a window manager).
void TWindowedHost::Place() {
    RECT view{}, top{};
    if (!::GetWindowRect(FView, &view) || !::GetWindowRect(::GetAncestor(FView, GA_ROOT), &top))
        return;
    const RECT placed{view.left - top.left, view.top - top.top, view.right - view.left,
                      view.bottom - view.top};
    if (FPlacedOnce && ::EqualRect(&placed, &FPlaced))
        return;
    if (Send("geometry " + std::to_string(placed.left) + " " + std::to_string(placed.top) + " " +
             std::to_string(placed.right) + " " + std::to_string(placed.bottom) + "\n")) {
        FPlaced = placed;
        FPlacedOnce = true;
    }
}

void TWindowedHost::SetVisible(bool visible) {
    if (FVisible == static_cast<int>(visible))
        return;
    if (Send(visible ? "show\n" : "hide\n"))
        FVisible = visible;
}

void TWindowedHost::Focus() {
    Send("focus\n");
}

} // namespace rt
