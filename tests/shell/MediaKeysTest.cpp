// The keyboard's media keys drive the page's player like the taskbar buttons, sent for real
// (through the system's input and through X) while another program has the focus.
#include "ShellTestSupport.h"

#include "common/WinHandles.h"

#include <functional>

using shelltest::ShellFixture;
using uitest::PumpUntil;

namespace {

const wchar_t kState[] = L"navigator.mediaSession.playbackState";
const wchar_t kTitle[] = L"document.getElementById('track-title').textContent";

// The two ways a key reaches the programs: the system's input queue and the X server.
enum class TInputPath { System, X };

const char* PathName(TInputPath path) {
    return path == TInputPath::System ? "SendInput" : "xdotool";
}

void SendKey(TInputPath path, WORD virtualKey, const wchar_t* keysym) {
    if (path == TInputPath::System) {
        INPUT input[2]{};
        for (auto& i : input) {
            i.type = INPUT_KEYBOARD;
            i.ki.wVk = virtualKey;
            i.ki.dwFlags = KEYEVENTF_EXTENDEDKEY;
        }
        input[1].ki.dwFlags |= KEYEVENTF_KEYUP;
        ASSERT_EQ(::SendInput(2, input, sizeof(INPUT)), 2u);
    } else {
        // Under Wine a Linux program starts from its Unix path; its handle cannot be waited on,
        // so it leaves a file behind when done: keys sent by two of them at once could interleave
        // (a shift held down would turn a media key into another hot key).
        // Without a window manager X gives keys to whatever window holds the X focus, which need
        // not be the one Windows has in front, so the key goes with a focus on that window.
        std::wstring command = L"/usr/bin/xdotool ";
        if (const auto xWindow =
                reinterpret_cast<ULONG_PTR>(::GetPropW(::GetForegroundWindow(), L"__wine_x11_whole_window")))
            command += L"windowfocus " + std::to_wstring(xWindow) + L" ";
        wchar_t temp[MAX_PATH + 1]{};
        ::GetTempPathW(MAX_PATH + 1, temp);
        const std::wstring done = std::wstring(temp) + testsupport::UniqueName(L"xkey") + L".done";
        testsupport::StartProcess(L"Z:\\bin\\sh -c \"" + command + L"key " + keysym + L"; : > '" +
                                  testsupport::HostPath(done) + L"'\"");
        ASSERT_TRUE(PumpUntil([&] { return testsupport::PathExists(done); }, 20000)) << "xdotool did not end";
        ::DeleteFileW(done.c_str());
    }
}

struct TKeyPress {
    WORD VirtualKey;
    const wchar_t* Keysym;
};
constexpr TKeyPress kPlayPause{VK_MEDIA_PLAY_PAUSE, L"XF86AudioPlay"};
constexpr TKeyPress kNext{VK_MEDIA_NEXT_TRACK, L"XF86AudioNext"};
constexpr TKeyPress kPrevious{VK_MEDIA_PREV_TRACK, L"XF86AudioPrev"};
constexpr TKeyPress kStop{VK_MEDIA_STOP, L"XF86AudioStop"};

// Whether the system would give the key to a window of ours, that is, nobody holds it.
bool KeyIsFree(WORD virtualKey) {
    if (!::RegisterHotKey(nullptr, 0x2F00, 0, virtualKey))
        return false;
    ::UnregisterHotKey(nullptr, 0x2F00);
    return true;
}

// The second program (tests/shell/media_key_helper.cpp) and the events it signals.
class TOtherProgram {
public:
    explicit TOtherProgram(const wchar_t* mode) : FName(testsupport::UniqueName(L"MediaKeyHelper")) {
        for (const wchar_t* suffix : {L"-held", L"-shown", L"-release", L"-released", L"-quit"})
            FEvents.emplace_back(::CreateEventW(nullptr, TRUE, FALSE, (FName + suffix).c_str()));
        FKey.reset(::CreateEventW(nullptr, FALSE, FALSE, (FName + L"-key").c_str()));
        FPressed.reset(::CreateEventW(nullptr, FALSE, FALSE, (FName + L"-pressed").c_str()));
        FProcess = testsupport::StartProcess(L"\"" + testsupport::HelperPath(L"media_key_helper.exe") +
                                             L"\" " + mode + L" " + FName);
    }
    ~TOtherProgram() {
        Set(L"-quit");
        if (::WaitForSingleObject(FProcess.get(), 10000) != WAIT_OBJECT_0)
            ::TerminateProcess(FProcess.get(), 1);
    }
    bool Wait(const wchar_t* suffix) { return Pumped(Open(suffix).get()); }
    void Set(const wchar_t* suffix) { ::SetEvent(Open(suffix).get()); }
    // The window of "window" mode saw a key-down since the last call.
    bool SawKey(int timeoutMs = 20000) { return Pumped(FKey.get(), timeoutMs); }
    bool SawPress() { return Pumped(FPressed.get()); }
    DWORD Id() const { return ::GetProcessId(FProcess.get()); }

private:
    vex::UniqueKernelHandle Open(const wchar_t* suffix) {
        return vex::UniqueKernelHandle(::OpenEventW(EVENT_ALL_ACCESS, FALSE, (FName + suffix).c_str()));
    }
    static bool Pumped(HANDLE event, int timeoutMs = 20000) {
        return PumpUntil([&] { return ::WaitForSingleObject(event, 0) == WAIT_OBJECT_0; }, timeoutMs);
    }
    std::wstring FName;
    std::vector<vex::UniqueKernelHandle> FEvents;
    vex::UniqueKernelHandle FKey, FPressed, FProcess;
};

constexpr melodeck::TMediaKey kAllKeys[] = {melodeck::TMediaKey::PlayPause, melodeck::TMediaKey::Next,
                                            melodeck::TMediaKey::Previous, melodeck::TMediaKey::Stop};
constexpr WORD kAllVirtualKeys[] = {VK_MEDIA_PLAY_PAUSE, VK_MEDIA_NEXT_TRACK, VK_MEDIA_PREV_TRACK,
                                    VK_MEDIA_STOP};

class MediaKeys : public ShellFixture {
protected:
    // Hot keys belong to the whole desktop, not to a program: a key held as a test begins is held
    // by some other program there, such as another test program with a main window run beside
    // this one (the test run keeps those apart).
    void SetUp() override {
        for (const WORD key : kAllVirtualKeys)
            ASSERT_TRUE(KeyIsFree(key)) << std::hex << key << " is held by another program on this desktop";
    }
    // Input arrives: a shift key sent the same way reaches the focused window of the other program.
    // A window that has just been shown may not take keys yet, so the first is sent until one lands.
    void InputFlows(TOtherProgram& other, TInputPath path) {
        bool arrived = false;
        for (int attempt = 0; attempt < 20 && !arrived; ++attempt) {
            SendKey(path, VK_SHIFT, L"shift");
            arrived = other.SawKey(1000);
        }
        DWORD front = 0;
        ::GetWindowThreadProcessId(::GetForegroundWindow(), &front);
        ASSERT_TRUE(arrived) << PathName(path) << " input does not arrive; in front: a window of process "
                             << front << " (the other program is " << other.Id() << ", this one "
                             << ::GetCurrentProcessId() << ")";
    }
    void Press(TInputPath path, const TKeyPress& key) { SendKey(path, key.VirtualKey, key.Keysym); }
    bool Becomes(const wchar_t* script, const std::wstring& json) { return ScriptBecomes(script, json); }
    // What must not happen is given a while to happen.
    std::wstring StateAfterAWhile() {
        const ULONGLONG until = ::GetTickCount64() + 1500;
        PumpUntil([&] { return ::GetTickCount64() > until; }, 2000);
        return Script(kState);
    }
    void Focus(HWND window) {
        ::SetForegroundWindow(window);
        ASSERT_TRUE(PumpUntil([&] { return ::GetForegroundWindow() == window; }));
    }
    // "Reload web view" from the system menu: a new web view, on the home page again.
    void ChooseReloadWebView() {
        Script(L"window.beforeReload = 1");
        ::PostMessageW(Form->Handle(), WM_SYSCOMMAND, melodeck::TMainForm::kReloadCommand, 0);
        ASSERT_TRUE(PumpUntil(
            [&] {
                return Form->WebViewCreated && !Form->IsNavigating &&
                       Form->Browser->LocationURL() == Server->Url("/") &&
                       Script(L"typeof window.beforeReload") == L"\"undefined\"";
            },
            60000))
            << "web view created " << Form->WebViewCreated << ", navigating " << Form->IsNavigating << ", at "
            << testing::PrintToString(Form->Browser->LocationURL()) << ", control state "
            << static_cast<int>(Form->Browser->BrowserControlState());
    }
};

} // namespace

TEST_F(MediaKeys, TheKeysDriveTheMusicFromTheTrayWhileAnotherProgramHasTheFocus) {
    Start();
    for (const auto key : kAllKeys)
        EXPECT_TRUE(Form->MediaKeys().Registered(key)) << static_cast<int>(key);
    const HICON playIcon = Form->Taskbar1->Buttons()[1].Icon;
    Form->MinimizeToTray();
    TOtherProgram other(L"window");
    ASSERT_TRUE(other.Wait(L"-shown"));
    for (const TInputPath path : {TInputPath::System, TInputPath::X}) {
        SCOPED_TRACE(PathName(path));
        InputFlows(other, path);
        Press(path, kPlayPause);
        EXPECT_TRUE(Becomes(kState, L"\"playing\""));
        Press(path, kNext);
        EXPECT_TRUE(Becomes(kTitle, L"\"Blue Hour\""));
        Press(path, kPrevious);
        EXPECT_TRUE(Becomes(kTitle, L"\"Morning Loop\""));
        Press(path, kPlayPause);
        EXPECT_TRUE(Becomes(kState, L"\"paused\""));
        Press(path, kPlayPause);
        EXPECT_TRUE(Becomes(kState, L"\"playing\""));
        // Stop pauses, and leaves paused music paused.
        Press(path, kStop);
        EXPECT_TRUE(Becomes(kState, L"\"paused\""));
        Press(path, kStop);
        EXPECT_EQ(StateAfterAWhile(), L"\"paused\"");
    }

    // Nothing is polled in the tray; once the window is back the icon follows, and then follows
    // a key as it follows a thumb-button click.
    Press(TInputPath::System, kPlayPause);
    ASSERT_TRUE(Becomes(kState, L"\"playing\""));
    EXPECT_FALSE(Form->PlayingShown);
    Form->RestoreFromTray();
    EXPECT_TRUE(PumpUntil([&] { return Form->PlayingShown; }, shelltest::kIconFollowsMs));
    EXPECT_NE(Form->Taskbar1->Buttons()[1].Icon, playIcon);
    Press(TInputPath::X, kPlayPause);
    EXPECT_TRUE(PumpUntil([&] { return !Form->PlayingShown; }, shelltest::kIconFollowsMs));
    EXPECT_EQ(Form->Taskbar1->Buttons()[1].Icon, playIcon);

    // The keys are Melodeck's until its window goes.
    EXPECT_FALSE(KeyIsFree(VK_MEDIA_PLAY_PAUSE));
    Close();
    for (const WORD key : kAllVirtualKeys)
        EXPECT_TRUE(KeyIsFree(key)) << std::hex << key;
}

TEST_F(MediaKeys, AKeyAnotherProgramHoldsIsLeftToItAndTakenOnceFree) {
    TOtherProgram holder(L"hold");
    ASSERT_TRUE(holder.Wait(L"-held"));
    uitest::MessageBoxAnswers answers({IDOK, IDOK, IDOK});
    Start();
    const auto& keys = Form->MediaKeys();
    EXPECT_FALSE(keys.Registered(melodeck::TMediaKey::PlayPause));
    EXPECT_TRUE(keys.Registered(melodeck::TMediaKey::Next));
    Focus(Form->Handle());
    // While the other program holds the key the system gives every press to it.
    Press(TInputPath::System, kPlayPause);
    EXPECT_TRUE(holder.SawPress());
    EXPECT_NE(StateAfterAWhile(), L"\"playing\"");

    // Once it lets the key go, a press while Melodeck has the focus comes as an app command.
    holder.Set(L"-release");
    ASSERT_TRUE(holder.Wait(L"-released"));
    for (const TInputPath path : {TInputPath::System, TInputPath::X}) {
        SCOPED_TRACE(PathName(path));
        Press(path, kPlayPause);
        EXPECT_TRUE(Becomes(kState, L"\"playing\""));
        Press(path, kPlayPause);
        EXPECT_TRUE(Becomes(kState, L"\"paused\""));
    }
    EXPECT_TRUE(answers.Texts.empty()) << "nothing is said about the key";

    // A reset of the browser takes the key now, the others are not taken twice: one press of
    // Next moves one track on.
    ChooseReloadWebView();
    EXPECT_TRUE(keys.Registered(melodeck::TMediaKey::PlayPause));
    Focus(Form->Handle());
    Press(TInputPath::System, kPlayPause);
    EXPECT_TRUE(Becomes(kState, L"\"playing\""));
    Press(TInputPath::System, kNext);
    EXPECT_TRUE(Becomes(kTitle, L"\"Blue Hour\""));
    EXPECT_EQ(StateAfterAWhile(), L"\"playing\"");
    EXPECT_EQ(Script(kTitle), L"\"Blue Hour\"");
}

TEST_F(MediaKeys, WithTheSettingOffNoKeyIsTakenAndTheKeysDoNothing) {
    vex::TSettingsManager(Data.File(L"settings.ini")).WriteValue(L"media-keys", L"general", false);
    Start();
    for (const auto key : kAllKeys)
        EXPECT_FALSE(Form->MediaKeys().Registered(key)) << static_cast<int>(key);
    for (const WORD key : kAllVirtualKeys)
        EXPECT_TRUE(KeyIsFree(key)) << std::hex << key;

    // In the background: the focused program gets the keys itself.
    TOtherProgram other(L"window");
    ASSERT_TRUE(other.Wait(L"-shown"));
    for (const TInputPath path : {TInputPath::System, TInputPath::X}) {
        SCOPED_TRACE(PathName(path));
        InputFlows(other, path);
        Press(path, kPlayPause);
        EXPECT_TRUE(other.SawKey());
    }
    // With the focus: the app command arrives and is passed on.
    bool commandSeen = false;
    Form->OnWindowMessage = [&](UINT message, WPARAM, LPARAM, LRESULT&) {
        commandSeen = commandSeen || message == WM_APPCOMMAND;
        return false;
    };
    Focus(Form->Handle());
    Press(TInputPath::System, kPlayPause);
    EXPECT_TRUE(PumpUntil([&] { return commandSeen; }, 10000));
    EXPECT_NE(StateAfterAWhile(), L"\"playing\"");
    Form->OnWindowMessage = nullptr;

    // Turned on again, the keys are taken at the next start of the browser.
    vex::TSettingsManager(Data.File(L"settings.ini")).WriteValue(L"media-keys", L"general", true);
    ChooseReloadWebView();
    for (const auto key : kAllKeys)
        EXPECT_TRUE(Form->MediaKeys().Registered(key)) << static_cast<int>(key);
}
