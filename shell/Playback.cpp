// Taskbar thumbnail buttons that drive the page's player, and the periodic page poll.
#include "MainForm.h"

namespace melodeck {
namespace {

constexpr int kKeyStateTimeoutMs = 1000;
const wchar_t kPreviousScript[] = L"document.querySelector('yt-icon-button[title=\"Previous\"]').click();";
const wchar_t kPlayPauseScript[] = L"document.getElementById('play-pause-button').click()";
const wchar_t kNextScript[] = L"document.querySelector('yt-icon-button[title=\"Next\"]').click();";
const wchar_t kPlaybackStateScript[] = L"navigator.mediaSession.playbackState";

} // namespace

void TMainForm::BuildTaskbar() {
    const auto icon = [this](const wchar_t* name) {
        HICON loaded = static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), name, IMAGE_ICON,
                                                       ::GetSystemMetrics(SM_CXSMICON),
                                                       ::GetSystemMetrics(SM_CYSMICON), 0));
        if (loaded)
            FIcons.emplace_back(loaded);
        return loaded;
    };
    FPlayIcon = icon(L"PLAYICON");
    FPauseIcon = icon(L"PAUSEICON");

    ActionList1 = new ui::TActionList(this);
    ActionPrev = ActionList1->Add(L"Prev", [this] { MediaPrevious(); });
    ActionPlayPause = ActionList1->Add(L"PlayPause", [this] { MediaPlayPause(); });
    ActionNext = ActionList1->Add(L"Next", [this] { MediaNext(); });

    Taskbar1 = new ui::TTaskbar(this, *this);
    auto& buttons = Taskbar1->Buttons();
    buttons.push_back({icon(L"PREVICON"), L"Previous", true, true, true, ActionPrev});
    buttons.push_back({FPlayIcon, L"Play", true, true, false, ActionPlayPause});
    buttons.push_back({icon(L"NEXTICON"), L"Next", true, true, true, ActionNext});
    Taskbar1->UpdateButtons();

    FMediaKeys = std::make_unique<TMediaKeys>(Handle(), [this](TMediaKey key) { MediaKeyPressed(key); });
}

// Taken while the page's browser is there and the user has not left the keys to another player;
// the setting is read at each browser start and each press.
void TMainForm::SyncMediaKeys() {
    if (Browser && FSettings->ReadValue(L"media-keys", L"general", true))
        FMediaKeys->Register();
    else
        FMediaKeys->Release();
}

void TMainForm::MediaKeyPressed(TMediaKey key) {
    if (!Browser || !FSettings->ReadValue(L"media-keys", L"general", true)) {
        FMediaKeys->Release(); // turned off meanwhile: the keys go back to the other players
        return;
    }
    switch (key) {
    case TMediaKey::PlayPause:
        ActionPlayPause->Execute();
        break;
    case TMediaKey::Next:
        ActionNext->Execute();
        break;
    case TMediaKey::Previous:
        ActionPrev->Execute();
        break;
    case TMediaKey::Stop:
        // Stop pauses; a player that is not playing stays as it is. A key has no next poll to
        // correct a slow answer, so it waits longer for one.
        if (IsPlaying(kKeyStateTimeoutMs))
            ActionPlayPause->Execute();
        break;
    }
}

void TMainForm::MediaPrevious() {
    Browser->ExecuteScript(kPreviousScript);
}

void TMainForm::MediaPlayPause() {
    Browser->ExecuteScript(kPlayPauseScript);
    PeriodicUpdaterTask->SetInterval(100); // the icon follows soon after
}

void TMainForm::MediaNext() {
    Browser->ExecuteScript(kNextScript);
}

void TMainForm::PeriodicUpdaterTaskTimer() {
    if (!Visible())
        return; // nothing is polled while in the tray
    PeriodicUpdaterTask->SetInterval(2000);
    UpdatePlayState();
    UpdateOnlineState();
}

bool TMainForm::IsPlaying(int timeoutMs) {
    try {
        std::wstring text;
        Browser->ExecuteScriptAwait(kPlaybackStateScript, text, timeoutMs);
        const auto first = text.find_first_not_of(L'"');
        const auto last = text.find_last_not_of(L'"');
        text = first == std::wstring::npos ? L"" : text.substr(first, last - first + 1);
        return text == L"playing";
    } catch (...) {
        return false;
    }
}

void TMainForm::UpdatePlayState() {
    try {
        const bool playing = IsPlaying();
        if (playing == PlayingShown)
            return;
        auto& button = Taskbar1->Buttons()[1];
        button.Icon = playing ? FPauseIcon : FPlayIcon;
        button.Hint = playing ? L"Pause" : L"Play";
        Taskbar1->UpdateButtons();
        PlayingShown = playing;
    } catch (...) {
    }
}

} // namespace melodeck
