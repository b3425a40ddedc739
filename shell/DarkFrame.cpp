/*
 * Turns a window's frame dark through the window manager and, on builds where they resolve,
 * through the theme library's dark-mode entry points. OsBuild reads the real version; TDarkMode
 * looks the entry points up once, on first use, and sets the app preference then;
 * UseDarkWindowFrame sets the frame attribute, then the per-window and app switches.
 */
#include "DarkFrame.h"

#include "common/WinHandles.h"

#include <dwmapi.h>

namespace melodeck {
namespace {

struct TOsBuild {
    DWORD Major = 0, Minor = 0, Build = 0;
};

// The real version: the compatibility layer would report an older one to a plain query.
TOsBuild OsBuild() {
    TOsBuild result;
    using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
    // Any failure leaves all fields zero, which TDarkMode treats as an unsupported system.
    if (HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll"))
        if (auto get = reinterpret_cast<RtlGetVersionFn>(
                reinterpret_cast<void*>(::GetProcAddress(ntdll, "RtlGetVersion")))) {
            OSVERSIONINFOW info{};
            info.dwOSVersionInfoSize = sizeof info;
            if (get(&info) == 0)
                result = {info.dwMajorVersion, info.dwMinorVersion, info.dwBuildNumber};
        }
    return result;
}

// The theme library's unnamed dark-mode entry points, looked up once.
class TDarkMode {
public:
    TDarkMode() {
        const TOsBuild os = OsBuild();
        FBuild = os.Build;
        // Outside major 10 minor 0, or below build 17763, nothing is loaded and Found stays false,
        // so every later call does nothing.
        if (os.Major != 10 || os.Minor != 0 || os.Build < 17763)
            return;
        // Loaded only from the system folder; FTheme keeps the module for the object's lifetime,
        // which the function pointers rely on.
        FTheme.reset(::LoadLibraryExW(L"uxtheme.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
        if (!FTheme)
            return;
        FAllowForWindow = Ordinal<AllowForWindowFn>(133);
        FRefreshPolicy = Ordinal<VoidFn>(104);
        FAppMode = Ordinal<void*>(135);
        // All five ordinals must resolve, not only the three kept, before anything is called.
        FFound = FAllowForWindow && FRefreshPolicy && FAppMode && Ordinal<void*>(132) && Ordinal<void*>(137);
        if (FFound) {
            SetAppPreference(true);
            FRefreshPolicy();
        }
    }
    bool Found() const { return FFound; }
    void AllowForWindow(HWND window, bool enable) const {
        if (FFound)
            FAllowForWindow(window, enable ? TRUE : FALSE);
    }
    // Later builds read 135 as "preferred app mode" (1 allows dark); earlier ones as a BOOL switch.
    void SetAppPreference(bool enable) const {
        if (!FAppMode)
            return;
        if (FBuild > 18361)
            reinterpret_cast<int(WINAPI*)(int)>(FAppMode)(enable ? 1 : 0);
        else
            reinterpret_cast<BOOL(WINAPI*)(BOOL)>(FAppMode)(enable ? -1 : 0);
    }
    DWORD Build() const { return FBuild; }

private:
    using AllowForWindowFn = BOOL(WINAPI*)(HWND, BOOL);
    using VoidFn = void(WINAPI*)();
    template <typename Fn> Fn Ordinal(WORD ordinal) const {
        return reinterpret_cast<Fn>(
            reinterpret_cast<void*>(::GetProcAddress(FTheme.get(), MAKEINTRESOURCEA(ordinal))));
    }
    vex::UniqueModule FTheme;
    AllowForWindowFn FAllowForWindow = nullptr;
    VoidFn FRefreshPolicy = nullptr;
    void* FAppMode = nullptr;
    bool FFound = false;
    DWORD FBuild = 0;
};

TDarkMode& DarkMode() {
    // Built on first use only, so the lookups and the initial preference run once.
    static TDarkMode mode;
    return mode;
}

} // namespace

void UseDarkWindowFrame(HWND window, bool enable) {
    const BOOL value = enable ? -1 : 0;
    const TOsBuild os = OsBuild();
    // The attribute number depends on the build; a system whose version could not be read gets 19.
    const DWORD attribute = (os.Major > 10 || (os.Major == 10 && os.Build >= 18985)) ? 20 : 19;
    ::DwmSetWindowAttribute(window, attribute, &value, sizeof value);
    const TDarkMode& dark = DarkMode();
    dark.AllowForWindow(window, enable);
    dark.SetAppPreference(enable);
}

} // namespace melodeck
