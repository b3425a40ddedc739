#pragma once
// Shared by the tests of the buttons, check box, text box, icon view and progress bar: a shown
// form in a chosen theme, keys sent to the focused window through the application's own message
// handling, and what a screen reader reads from a window.
#include "toolkit/Lumo.Controls.h"
#include "toolkit/Lumo.ThemeManager.h"
#include "ui/Application.h"
#include "ui/Forms.h"
#include "ui/Timers.h"
#include "tests/ui/UiTestSupport.h"

#include <oleacc.h>

#include <string>

namespace controlstest {

// Forces a theme for the life of the scope; Auto afterwards.
class ThemeScope {
public:
    explicit ThemeScope(bool dark) {
        lumo::ThemeManager().SetDarkThemeMode(dark ? lumo::FXDarkSetting::ForceDark
                                                   : lumo::FXDarkSetting::ForceLight);
    }
    ~ThemeScope() { lumo::ThemeManager().SetDarkThemeMode(lumo::FXDarkSetting::Auto); }
    ThemeScope(const ThemeScope&) = delete;
    ThemeScope& operator=(const ThemeScope&) = delete;
};

struct FormFixture {
    ui::TForm Form{nullptr};
    explicit FormFixture(int width = 420, int height = 240) {
        ui::InitializeGuiThread();
        Form.SetClientSize(width, height);
        Form.Show();
    }
};

// Pumps until the control's fade has ended, so its finished frame shows the state's colours.
template <typename T> bool WaitForFade(T& control) {
    return uitest::PumpUntil([&] { return !control.AnimationRunning(); }, 3000);
}

// Key down, (the character the platform makes of it) and key up, posted to the focused window
// and handled as the application handles any key: through the dialog manager.
void PressKey(WORD key);
// A key held down, its release left out (as when it goes to another window).
void KeyDownOnly(WORD key);

struct AccessibleReading {
    bool Found = false;
    std::wstring Name;
    long Role = 0;
    long State = 0;
    std::wstring Value;
    std::wstring DefaultAction;
};
// The client object of the window as a screen reader asks for it (AccessibleObjectFromWindow).
AccessibleReading ReadAccessible(HWND window);
// Asks the client object of the window to do its default action.
bool DoAccessibleDefaultAction(HWND window);

} // namespace controlstest
