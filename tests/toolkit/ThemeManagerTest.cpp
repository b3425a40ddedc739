/*
 * Tests the theme manager against the real registry. The fixture saves the light-theme and accent
 * values with SavedDword members and restores them after each test. The tests cover reading the
 * Windows settings with their fallbacks, following Windows through the periodic poll unless a mode
 * is forced, and telling registered forms, including one that unregisters while it is being told.
 * They also cover an explicit accent, the once-per-second limit on colorization refreshes, and the
 * dialogs shown for unhandled exceptions. TListener stands in for a form, and DialogAnswers
 * answers dialogs on a timer.
 */
#include "toolkit/Lumo.ThemeManager.h"
#include "common/Vex.Registry.h"
#include "ui/Application.h"
#include "ui/Timers.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/toolkit/DialogTestSupport.h"
#include "toolkit/Lumo.TextBox.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>

using namespace lumo;
using uitest::PumpUntil;

namespace {

constexpr wchar_t PersonalizeKey[] =
    L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr wchar_t DwmKey[] = L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\DWM";

// Keeps a value of the real registry as it was and puts it back afterwards.
class SavedDword {
public:
    // An absent value leaves FOld empty, so the destructor deletes the value instead of writing 0.
    SavedDword(const wchar_t* key, const wchar_t* name) : FKey(key), FName(name) {
        vex::TWinRegistry registry;
        registry.CreateKey(FKey);
        if (registry.GetValueExists(FKey, FName))
            FOld = registry.GetIntValue(FKey, FName);
    }
    ~SavedDword() {
        vex::TWinRegistry registry;
        if (FOld)
            registry.WriteIntValue(FKey, FName, *FOld);
        else
            registry.DeleteValue(FKey, FName);
    }
    void Set(std::uint32_t value) const {
        ASSERT_TRUE(vex::TWinRegistry().WriteIntValue(FKey, FName, static_cast<std::int32_t>(value)));
    }
    void Remove() const { vex::TWinRegistry().DeleteValue(FKey, FName); }

private:
    std::wstring FKey, FName;
    std::optional<std::int32_t> FOld;
};

// Stands in for a toolkit form: counts the theme updates it is told of.
class TListener : public IFXComponent {
public:
    // OnUpdate runs inside the notification, so a test can act in the middle of it, for example by
    // unregistering.
    void UpdateTheme(bool UpdateChildren) override {
        ++Updates;
        LastChildren = UpdateChildren;
        if (OnUpdate)
            OnUpdate();
    }
    int Updates = 0;
    bool LastChildren = false;
    std::function<void()> OnUpdate;
};

class ThemeManagerTest : public testing::Test {
protected:
    void SetUp() override { ui::InitializeGuiThread(); }
    // These members are built before SetUp and destroyed after each test, which puts both registry
    // values back.
    SavedDword FLight{PersonalizeKey, L"AppsUseLightTheme"};
    SavedDword FAccent{DwmKey, L"AccentColor"};
};

} // namespace

TEST_F(ThemeManagerTest, SystemSettingsAreReadWithTheirFallbacks) {
    struct Case {
        const char* Name;
        std::optional<std::uint32_t> Value;
        bool Dark;
    };
    // Only 1 means light, and an absent value also means light; 0 and 2 both mean dark.
    const Case cases[] = {{"absent", std::nullopt, false}, {"1", 1, false}, {"0", 0, true}, {"2", 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Value)
            FLight.Set(*c.Value);
        else
            FLight.Remove();
        EXPECT_EQ(IsSystemDarkTheme(), c.Dark);
    }
    FAccent.Remove();
    // With no accent value, the fallback is 0xD77800.
    EXPECT_EQ(GetSystemAccentColor(false), 0xD77800);
    // The top byte is dropped when read: 0xFFD77800 reads as 0xD77800, and 0x00123456 as 0x123456.
    FAccent.Set(0xFFD77800);
    EXPECT_EQ(GetSystemAccentColor(false), 0xD77800);
    // Passing true gives ColorFromRGB(50, 170, 255) for this accent instead of the raw value.
    EXPECT_EQ(GetSystemAccentColor(true), ColorFromRGB(50, 170, 255));
    FAccent.Set(0x00123456);
    EXPECT_EQ(GetSystemAccentColor(false), 0x123456);
    EXPECT_GE(GetWindowsVersion(), 6.0f);
}

TEST_F(ThemeManagerTest, FollowsTheWindowsSettingUnlessForced) {
    FLight.Set(1);
    FAccent.Set(0xFFD77800);
    FXThemeManager manager;
    EXPECT_FALSE(manager.DarkTheme());
    EXPECT_EQ(manager.DarkThemeMode(), FXDarkSetting::Auto);
    // The manager's accent for the same registry value matches GetSystemAccentColor(true) in the
    // first test.
    EXPECT_EQ(manager.AccentColor(), ColorFromRGB(50, 170, 255));
    EXPECT_EQ(manager.SystemColor().BackGround(), 0xF3F3F3);

    TListener first, second;
    manager.RegisterForm(&first);
    manager.RegisterForm(&second);

    // Windows switches to dark: the poll follows within a few ticks and tells every form once.
    FLight.Set(0);
    // Allows up to 2000 ms for the poll to notice the change.
    ASSERT_TRUE(PumpUntil([&] { return first.Updates == 1; }, 2000));
    EXPECT_TRUE(manager.DarkTheme());
    EXPECT_EQ(second.Updates, 1);
    EXPECT_TRUE(first.LastChildren);
    EXPECT_EQ(manager.SystemColor().BackGround(), 0x202020);
    EXPECT_EQ(manager.SystemColor().ForeGround(), 0xFFFFFF);
    EXPECT_EQ(manager.GetThemePrimaryColor(), 0x000000);

    // Forced light: switches at once; then the poll ignores Windows.
    manager.SetDarkThemeMode(FXDarkSetting::ForceLight);
    EXPECT_FALSE(manager.DarkTheme());
    EXPECT_EQ(first.Updates, 2);
    FLight.Set(0);
    PumpUntil([] { return false; }, 500); // five polls
    EXPECT_FALSE(manager.DarkTheme());
    // The count is unchanged, so the forced mode kept the poll from switching or notifying.
    EXPECT_EQ(first.Updates, 2);

    // Back to Auto: the theme stays until the next tick, which follows Windows again.
    manager.SetDarkThemeMode(FXDarkSetting::Auto);
    // Returning to Auto does not re-read Windows at once; the dark value written earlier only
    // applies at the next poll.
    EXPECT_FALSE(manager.DarkTheme());
    EXPECT_EQ(first.Updates, 2);
    ASSERT_TRUE(PumpUntil([&] { return manager.DarkTheme(); }, 2000));
    EXPECT_EQ(first.Updates, 3);

    // A form that is gone is not told; one that unregisters while being told is safe.
    manager.UnregisterForm(&second);
    // The form removes itself during its own notification, and the manager must still finish
    // telling the others.
    first.OnUpdate = [&] { manager.UnregisterForm(&first); };
    FLight.Set(1);
    ASSERT_TRUE(PumpUntil([&] { return !manager.DarkTheme(); }, 2000));
    EXPECT_EQ(first.Updates, 4);
    EXPECT_EQ(second.Updates, 3);
    // An explicit refresh after unregistering must not reach the removed form.
    manager.UpdateSettings();
    EXPECT_EQ(first.Updates, 4);
}

TEST_F(ThemeManagerTest, SystemColourConstantsBecomeTheSystemsColours) {
    ThemeManager();
    for (const int index : {COLOR_WINDOW, COLOR_HIGHLIGHT, COLOR_BTNTEXT}) {
        // A TColor with 0xFF in the top byte and a system colour index in the low bits names a
        // system colour; ColorToRGB must resolve it to GetSysColor's value.
        const TColor system = static_cast<TColor>(0xFF000000u | static_cast<unsigned>(index));
        EXPECT_EQ(ColorToRGB(system), static_cast<TColor>(::GetSysColor(index))) << index;
    }
}

TEST_F(ThemeManagerTest, AccentWritesAndAutomaticAccent) {
    FLight.Set(1);
    FAccent.Set(0xFFD77800);
    FXThemeManager manager;
    TListener form;
    manager.RegisterForm(&form);

    // An explicit accent turns the automatic accent off and notifies forms exactly once.
    manager.SetAccentColor(0x0000FF);
    EXPECT_FALSE(manager.AutoAccentColor());
    EXPECT_EQ(form.Updates, 1);
    EXPECT_EQ(manager.SystemColor().Accent(), 0x0000FF);
    EXPECT_EQ(manager.SystemColorSet().Accent(), 0x0000FF);
    EXPECT_EQ(manager.SystemGrayControl().Accent(), 0x0000FF);
    // Hover and press are the accent shifted by +25 and -25.
    EXPECT_EQ(manager.SystemAccentInteractStates().Hover(), ColorShift(0x0000FF, 25));
    EXPECT_EQ(manager.SystemAccentInteractStates().Press(), ColorShift(0x0000FF, -25));

    // A Windows accent change is ignored until the automatic accent is back.
    FAccent.Set(0xFF102030);
    manager.UpdateSettings();
    EXPECT_EQ(manager.AccentColor(), 0x0000FF);
    manager.SetAutoAccentColor(true);
    // Turning automatic back on re-reads the new Windows accent and shifts it by 50.
    EXPECT_EQ(manager.AccentColor(), ColorShift(0x102030, 50));

    // Resolved and pair targets are filled from the theme's sets.
    FXCompleteColorSet resolved;
    manager.LoadColorSet(resolved);
    EXPECT_EQ(resolved.Accent(), manager.AccentColor());
    EXPECT_EQ(resolved.BackGroundInterior(), 0xFBFBFB);
    FXColorSets pairs;
    manager.LoadColorSet(pairs);
    EXPECT_EQ(pairs.Accent(), manager.AccentColor());
}

TEST_F(ThemeManagerTest, ColorizationMessageUpdatesAtMostOncePerSecond) {
    FLight.Set(1);
    FXThemeManager manager;
    TListener registered, form;
    manager.RegisterForm(&registered);
    // WM_SETTINGCHANGE is not handled here: the call returns false and the form is not recoloured.
    EXPECT_FALSE(manager.HandleColorizationMessage(WM_SETTINGCHANGE, form));
    EXPECT_EQ(form.Updates, 0);

    // Moving LastUpdate back two seconds lets the first message refresh. The second message,
    // within the same second, only recolours the passed form.
    manager.LastUpdate -= 2000; // the last refresh was two seconds ago
    EXPECT_TRUE(manager.HandleColorizationMessage(WM_DWMCOLORIZATIONCOLORCHANGED_, form));
    EXPECT_TRUE(manager.HandleColorizationMessage(WM_DWMCOLORIZATIONCOLORCHANGED_, form));
    EXPECT_EQ(registered.Updates, 1); // one measured refresh
    EXPECT_EQ(form.Updates, 2);       // the form recolours each time
}

namespace {

// Answers the toolkit dialogs that open, in turn, by pressing the button of the given caption,
// and keeps the texts each showed.
class DialogAnswers {
public:
    explicit DialogAnswers(std::vector<std::wstring> captions) : FCaptions(std::move(captions)) {
        FTimer.SetInterval(40);
        FTimer.OnTimer = [this] {
            FXDialogComponentForm* form = dialogtest::OpenDialog();
            // FLast keeps a dialog that is still open from being answered twice; with no captions
            // left, nothing more is answered.
            if (!form || form == FLast || FCaptions.empty())
                return;
            FLast = form;
            std::wstring texts;
            // Texts are joined with newlines, which is why the tests search for
            // "title\nmessage\n".
            for (FXTextBox* box : dialogtest::ControlsOf<FXTextBox>(*form))
                texts += box->Text() + L"\n";
            Texts.push_back(texts);
            // Captions are used in order, one per dialog.
            const std::wstring caption = FCaptions.front();
            FCaptions.erase(FCaptions.begin());
            for (FXButton* button : dialogtest::RowButtons(*form))
                if (button->Text() == caption)
                    dialogtest::Click(button->Handle());
        };
        FTimer.SetEnabled(true);
    }
    std::vector<std::wstring> Texts;

private:
    std::vector<std::wstring> FCaptions;
    ui::TTimer FTimer{nullptr};
    FXDialogComponentForm* FLast = nullptr;
};

} // namespace

TEST_F(ThemeManagerTest, UnhandledExceptionsAreShownWithTheirTexts) {
    // Records whether a handler was set before the manager installed its own.
    const bool hadHandler = static_cast<bool>(ui::Application().OnException);
    auto manager = std::make_unique<FXThemeManager>();
    {
        DialogAnswers answers({L"Close"});
        // The queued lambda throws inside the message loop, where the manager's handler shows the
        // error dialog.
        ASSERT_TRUE(ui::Queue([] { throw std::runtime_error("Something broke."); }));
        ASSERT_TRUE(PumpUntil([&] { return !answers.Texts.empty() && !dialogtest::OpenDialog(); }));
        EXPECT_NE(answers.Texts.front().find(L"Application error\nSomething broke.\n"), std::wstring::npos);
    }
    // Halt asks first; "No" keeps the program running.
    {
        DialogAnswers answers({L"Halt", L"No"});
        ASSERT_TRUE(ui::Queue([] { throw std::runtime_error("Second."); }));
        // Two dialogs are expected: the error dialog, then the confirmation raised by Halt, which
        // "No" dismisses.
        ASSERT_TRUE(PumpUntil([&] { return answers.Texts.size() == 2 && !dialogtest::OpenDialog(); }));
        EXPECT_NE(answers.Texts[1].find(
                      L"Are you sure?\n"
                      L"Are you sure you want to halt the application? Data may be lost or corrupted."),
                  std::wstring::npos);
    }
    // The handler is removed with the manager.
    manager.reset();
    EXPECT_EQ(static_cast<bool>(ui::Application().OnException), hadHandler);
}
