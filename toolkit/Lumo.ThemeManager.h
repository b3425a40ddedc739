#pragma once
// The process-wide theme manager: decides dark or light, takes the accent from Windows, holds
// the system colour sets and fonts, polls the Windows setting every 100 ms and tells every
// registered toolkit form when the theme changes. It also reports unhandled exceptions.
#include "toolkit/ColorSets.h"
#include "toolkit/FXComponent.h"
#include "toolkit/ThemeRules.h"

#include <windows.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {
class TTimer;
}

namespace lumo {

// Windows' colourisation-changed message.
constexpr UINT WM_DWMCOLORIZATIONCOLORCHANGED_ = 0x320;

// The current user's Windows settings (registry), with the fallbacks of ThemeRules.
bool IsSystemDarkTheme();
TColor GetSystemAccentColor(bool lighten);
int GetWheelScrollLines();
// major + minor / 10 (6.1 for Windows 7, 10.0 for Windows 10 and 11).
float GetWindowsVersion();

class FXThemeManager {
public:
    FXThemeManager();
    ~FXThemeManager();
    FXThemeManager(const FXThemeManager&) = delete;
    FXThemeManager& operator=(const FXThemeManager&) = delete;

    bool DarkTheme() const { return FDarkTheme; }
    void SetDarkTheme(bool value);
    FXDarkSetting DarkThemeMode() const { return FDarkThemeMode; }
    void SetDarkThemeMode(FXDarkSetting mode);
    TColor AccentColor() const { return FAccentColor; }
    // Turns AutoAccentColor off.
    void SetAccentColor(TColor color);
    bool AutoAccentColor() const { return FAutoAccentColor; }
    void SetAutoAccentColor(bool value);
    // Running inside a form designer; there is none on this platform.
    bool Designing() const { return false; }

    std::wstring FormFont;
    int FormFontHeight = 22;
    int LargeFontHeight = -20;
    std::wstring IconFont;
    bool HandleApplicationExceptions = true;
    bool ExceptionDisplayHalt = true;
    // Milliseconds of the system's tick count at the last settings update.
    std::uint64_t LastUpdate = 0;

    FXCompleteColorSets& SystemColorSet() { return *FSystemColorSet; }
    FXCompleteColorSet& SystemColor() { return *FSystemColor; }
    FXSingleColorStateSets& SystemGrayControl() { return *FSystemGrayControl; }
    FXSingleColorStateSet& SystemAccentInteractStates() { return *FSystemAccentInteractStates; }
    FXCompleteColorSets& SystemToolTip() { return *FSystemToolTip; }

    void LoadColorSet(FXColorSet& target) const;
    void LoadColorSet(FXColorSets& target) const;
    void LoadColorSet(FXCompleteColorSet& target) const;
    void LoadColorSet(FXCompleteColorSets& target) const;
    TColor GetThemePrimaryColor() const;

    // Refreshes fonts and colours and tells every registered form.
    void UpdateSettings();
    // UpdateSettings, at most once per whole second.
    void MeasuredUpdateSettings();
    // Follows the Windows setting when it differs from the theme in force.
    void UpdateThemeInformation();
    void UpdateColors();
    void LoadFontSettings();

    // Toolkit forms register for theme changes while they exist; they are told in the order
    // they registered. Removal during a notification is safe.
    void RegisterForm(IFXComponent* form);
    void UnregisterForm(IFXComponent* form);
    // For a form's window procedure: on the colourisation message, a measured update and the
    // form's own recolouring. Whether the message was that one.
    bool HandleColorizationMessage(UINT message, IFXComponent& form);

    // The application-wide report of an exception nobody caught.
    void HandleException(std::exception_ptr error);

private:
    void NotifyForms();
    void ShowException(const std::wstring& message);
    void ShowStandard(std::exception_ptr error);

    bool FDarkTheme = false;
    FXDarkSetting FDarkThemeMode = FXDarkSetting::Auto;
    TColor FAccentColor = DefaultSystemAccent;
    bool FAutoAccentColor = true;
    std::unique_ptr<FXCompleteColorSets> FSystemColorSet;
    std::unique_ptr<FXCompleteColorSet> FSystemColor;
    std::unique_ptr<FXSingleColorStateSets> FSystemGrayControl;
    std::unique_ptr<FXSingleColorStateSet> FSystemAccentInteractStates;
    std::unique_ptr<FXCompleteColorSets> FSystemToolTip;
    std::vector<IFXComponent*> FForms;
    std::unique_ptr<ui::TTimer> FRegistryMonitor;
    std::function<void(std::exception_ptr)> FPreviousHandler;
};

// The one theme manager of the process, made on first use and freed at exit.
FXThemeManager& ThemeManager();

} // namespace lumo
