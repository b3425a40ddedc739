#pragma once
// The keyboard's media keys (and the headset buttons that arrive as them) for the player in the
// page, also while the window is in the background or hidden in the tray: each key is a hot key
// of the window. A key that another program already holds stays with that program; while the
// window has the focus it still arrives as WM_APPCOMMAND, which is taken instead.
#include <windows.h>

#include <array>
#include <functional>

namespace melodeck {

enum class TMediaKey { PlayPause, Next, Previous, Stop };

class TMediaKeys {
public:
    // Keys are taken for window; run carries out a pressed key.
    TMediaKeys(HWND window, std::function<void(TMediaKey)> run);
    ~TMediaKeys();
    TMediaKeys(const TMediaKeys&) = delete;
    TMediaKeys& operator=(const TMediaKeys&) = delete;

    // Takes every key that is not ours yet; a key that is stays as it is, so nothing is taken
    // twice. A refused key is tried again at the next call, without a word to the user.
    void Register();
    // Gives every key back; from then on no key arrives, neither as hot key nor as app command.
    void Release();
    bool Registered(TMediaKey key) const { return FRegistered[static_cast<std::size_t>(key)]; }
    // WM_HOTKEY for the keys taken, WM_APPCOMMAND for those another program holds.
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

private:
    HWND FWindow;
    std::function<void(TMediaKey)> FRun;
    std::array<bool, 4> FRegistered{};
    bool FActive = false;
};

} // namespace melodeck
