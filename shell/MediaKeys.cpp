#include "MediaKeys.h"

#include <iterator>
#include <utility>

namespace melodeck {
namespace {

struct TKeyInfo {
    TMediaKey Key;
    UINT VirtualKey;
    short AppCommand;
};

constexpr TKeyInfo kKeys[] = {
    {TMediaKey::PlayPause, VK_MEDIA_PLAY_PAUSE, APPCOMMAND_MEDIA_PLAY_PAUSE},
    {TMediaKey::Next, VK_MEDIA_NEXT_TRACK, APPCOMMAND_MEDIA_NEXTTRACK},
    {TMediaKey::Previous, VK_MEDIA_PREV_TRACK, APPCOMMAND_MEDIA_PREVIOUSTRACK},
    {TMediaKey::Stop, VK_MEDIA_STOP, APPCOMMAND_MEDIA_STOP},
};

// Hot-key ids of an application lie below 0xC000.
constexpr int kFirstHotKeyId = 0x4D00;

} // namespace

TMediaKeys::TMediaKeys(HWND window, std::function<void(TMediaKey)> run)
    : FWindow(window), FRun(std::move(run)) {}

TMediaKeys::~TMediaKeys() {
    Release();
}

void TMediaKeys::Register() {
    FActive = true;
    for (std::size_t i = 0; i < std::size(kKeys); ++i)
        if (!FRegistered[i])
            // A key held down does not repeat its action.
            FRegistered[i] = ::RegisterHotKey(FWindow, kFirstHotKeyId + static_cast<int>(i), MOD_NOREPEAT,
                                              kKeys[i].VirtualKey) != FALSE;
}

void TMediaKeys::Release() {
    FActive = false;
    for (std::size_t i = 0; i < std::size(kKeys); ++i)
        if (std::exchange(FRegistered[i], false))
            ::UnregisterHotKey(FWindow, kFirstHotKeyId + static_cast<int>(i));
}

bool TMediaKeys::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message == WM_HOTKEY) {
        const auto index = static_cast<std::size_t>(static_cast<int>(wParam) - kFirstHotKeyId);
        // A press posted before the keys were given back finds them no longer ours.
        if (index >= std::size(kKeys) || !FRegistered[index])
            return false;
        FRun(kKeys[index].Key);
        result = 0;
        return true;
    }
    if (message == WM_APPCOMMAND && FActive) {
        const short command = GET_APPCOMMAND_LPARAM(lParam);
        for (std::size_t i = 0; i < std::size(kKeys); ++i)
            if (kKeys[i].AppCommand == command && !FRegistered[i]) {
                FRun(kKeys[i].Key);
                result = TRUE; // taken: not passed on to the shell
                return true;
            }
    }
    return false;
}

} // namespace melodeck
