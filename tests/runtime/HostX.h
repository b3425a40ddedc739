#pragma once
// Real input and pixels through the X display, as a user meets a page that the browser draws in
// its own window: host programs (xdotool, ImageMagick) run from the Wine test through the host's
// shell. A Linux child answers through files only, so each command ends by writing one.
#include "../common/TestSupport.h"
#include "../ui/UiTestSupport.h"
#include "runtime/ScreencastView.h"

#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace runtimetest {

class HostX {
public:
    // Runs a shell command on the host and waits (bounded) for it to end; its output, if any.
    std::string Run(const std::string& command) {
        const std::wstring done = Folder.File(L"done" + std::to_wstring(++FCount));
        const std::wstring output = Folder.File(L"out" + std::to_wstring(FCount));
        const std::string script =
            "(" + command + ") > '" + Unix(output) + "' 2>&1; touch '" + Unix(done) + "'";
        std::wstring line = L"sh -c \"" + Wide(script) + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info{};
        if (!::CreateProcessW(L"Z:\\bin\\sh", line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                              nullptr, &startup, &info))
            return {};
        ::CloseHandle(info.hThread);
        ::CloseHandle(info.hProcess);
        uitest::PumpUntil([&] { return testsupport::PathExists(done); }, 20000);
        std::ifstream in(std::filesystem::path(output), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // A click with the real pointer at a point of a window's client area.
    void Click(HWND window, int x, int y, int button = 1) {
        POINT at{x, y};
        ::ClientToScreen(window, &at);
        Run("xdotool mousemove " + std::to_string(at.x) + " " + std::to_string(at.y) + " click " +
            std::to_string(button));
    }
    // Keys typed on the keyboard, to whichever window has the X focus.
    void Type(const std::string& text) { Run("xdotool type --delay 30 '" + text + "'"); }
    void Key(const std::string& keys) { Run("xdotool key " + keys); }
    // Whether Wine's client-side graphics are off for this program (the test prefix turns them off
    // for the programs that host pages windowed): then a screencast painted by GDI never reaches
    // the screen.
    inline bool ClientSideGraphicsOff() {
        wchar_t path[MAX_PATH]{};
        ::GetModuleFileNameW(nullptr, path, MAX_PATH);
        const std::wstring exe = std::wstring(path).substr(std::wstring(path).find_last_of(L'\\') + 1);
        const std::wstring key = L"Software\\Wine\\AppDefaults\\" + exe + L"\\X11 Driver";
        wchar_t value[8]{};
        DWORD size = sizeof value;
        return ::RegGetValueW(HKEY_CURRENT_USER, key.c_str(), L"ClientSideGraphics", RRF_RT_REG_SZ, nullptr,
                              value, &size) == ERROR_SUCCESS &&
               (value[0] == L'N' || value[0] == L'n');
    }

    // Whether pages are to be shown windowed here: not where the screencast is forced.
    inline bool WindowedExpected() {
        wchar_t mode[32]{};
        ::GetEnvironmentVariableW(L"MELODECK_VIEW_MODE", mode, 32);
        return std::wstring(mode) != L"screencast" && ClientSideGraphicsOff();
    }

    // The colour the screen shows at a point of a window's client area.
    COLORREF PixelAt(HWND window, int x, int y) {
        POINT at{x, y};
        ::ClientToScreen(window, &at);
        // The pixel's bytes, as three decimal numbers.
        const std::string text = Run("import -window root -crop 1x1+" + std::to_string(at.x) + "+" +
                                     std::to_string(at.y) + " -depth 8 rgb:- | od -An -tu1");
        unsigned r = 0, g = 0, b = 0;
        if (std::sscanf(text.c_str(), "%u %u %u", &r, &g, &b) != 3)
            return CLR_INVALID;
        return RGB(r, g, b);
    }
    // The whole screen as a PNG, in the build tree's screenshots.
    void Screenshot(const std::wstring& name) {
        Run("import -window root '" + Unix(uitest::ScreenshotPath(name)) + "'");
    }
    // Whether the browser's own window shows the page of this view.
    static bool Hosted(HWND view) { return view && ::GetPropW(view, rt::kHostedProperty) != nullptr; }

private:
    // The host's path of a Windows path (Wine's own conversion).
    static std::string Unix(const std::wstring& path) {
        using ToUnix = char*(CDECL*)(LPCWSTR);
        const auto convert = reinterpret_cast<ToUnix>(reinterpret_cast<void*>(
            ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
        char* unix = convert ? convert(path.c_str()) : nullptr;
        if (!unix)
            return {};
        std::string result = unix;
        ::HeapFree(::GetProcessHeap(), 0, unix);
        return result;
    }
    static std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

    testsupport::ScratchFolder Folder;
    int FCount = 0;
};

// Whether Wine's client-side graphics are off for this program (the test prefix turns them off
// for the programs that host pages windowed): then a screencast painted by GDI never reaches
// the screen.
inline bool ClientSideGraphicsOff() {
    wchar_t path[MAX_PATH]{};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    const std::wstring exe = std::wstring(path).substr(std::wstring(path).find_last_of(L'\\') + 1);
    const std::wstring key = L"Software\\Wine\\AppDefaults\\" + exe + L"\\X11 Driver";
    wchar_t value[8]{};
    DWORD size = sizeof value;
    return ::RegGetValueW(HKEY_CURRENT_USER, key.c_str(), L"ClientSideGraphics", RRF_RT_REG_SZ, nullptr,
                          value, &size) == ERROR_SUCCESS &&
           (value[0] == L'N' || value[0] == L'n');
}

// Whether pages are to be shown windowed here: not where the screencast is forced.
inline bool WindowedExpected() {
    wchar_t mode[32]{};
    ::GetEnvironmentVariableW(L"MELODECK_VIEW_MODE", mode, 32);
    return std::wstring(mode) != L"screencast" && ClientSideGraphicsOff();
}

// The colour the screen shows at a point of a window: what a user sees, where GDI reads nothing
// back (Wine's client-side graphics off, as for the programs that host pages).
inline COLORREF ScreenPixel(HWND window, int x, int y) {
    static HostX host;
    return host.PixelAt(window, x, y);
}

} // namespace runtimetest
