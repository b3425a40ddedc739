/*
 * Reads the current user's Windows theme settings from the registry and runs the process-wide
 * theme manager. The constructor loads fonts and colour sets for the current mode and starts a 100
 * ms timer that follows the Windows dark setting while the mode is Auto. It also installs the
 * manager as the application's exception handler, keeping the previous one. Settings changes go
 * through UpdateSettings, which reloads fonts and colours and then tells each registered form to
 * recolour. Uncaught exceptions show an error dialog that can copy the text or halt the process,
 * falling back to the previous handler when that dialog cannot be shown.
 */
#include "Lumo.ThemeManager.h"

#include "IconFont.h"

#include "common/WinHandles.h"

#include "common/Utf.h"
#include "common/Vex.Registry.h"
#include "ui/Application.h"
#include "toolkit/Lumo.Dialogs.h"
#include "toolkit/Lumo.QuickDialogs.h"
#include "ui/Timers.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <stdexcept>

namespace lumo {
namespace {

constexpr wchar_t PersonalizeKey[] =
    L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize\\";
constexpr wchar_t DwmKey[] = L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\DWM\\";
constexpr wchar_t DesktopKey[] = L"HKEY_CURRENT_USER\\Control Panel\\Desktop";
constexpr UINT PollInterval = 100;

// Returns nullopt when the value is missing or not an integer, leaving the fallback to the
// ThemeRules helper that takes the optional.
std::optional<std::uint32_t> ReadDword(const wchar_t* key, const wchar_t* name) {
    vex::TWinRegistry registry;
    if (registry.GetValueType(key, name) != vex::rdInteger)
        return std::nullopt;
    return static_cast<std::uint32_t>(registry.GetIntValue(key, name));
}

std::wstring MessageOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return vex::text::FromUtf8(e.what());
    } catch (...) {
        return L"Unknown error.";
    }
}

void CopyToClipboard(const std::wstring& text) {
    if (!::OpenClipboard(nullptr))
        return;
    ::EmptyClipboard();
    // The terminating null is counted as well: "abc" needs 4 × 2 = 8 bytes.
    const SIZE_T bytes = (text.size() + 1) * sizeof(wchar_t);
    if (HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        if (void* target = ::GlobalLock(memory)) {
            std::memcpy(target, text.c_str(), bytes);
            ::GlobalUnlock(memory);
            // The clipboard owns the memory once it is set.
            if (!::SetClipboardData(CF_UNICODETEXT, memory))
                ::GlobalFree(memory);
        } else {
            ::GlobalFree(memory);
        }
    }
    ::CloseClipboard();
}

} // namespace

bool IsSystemDarkTheme() {
    return DarkThemeFromSetting(ReadDword(PersonalizeKey, L"AppsUseLightTheme"));
}

TColor GetSystemAccentColor(bool lighten) {
    return AccentFromSetting(ReadDword(DwmKey, L"AccentColor"), lighten);
}

// The value is read as text; a missing value passes nullopt so that WheelScrollLinesFromText
// supplies its fallback.
int GetWheelScrollLines() {
    vex::TWinRegistry registry;
    if (!registry.GetValueExists(DesktopKey, L"WheelScrollLines"))
        return WheelScrollLinesFromText(std::nullopt);
    const std::wstring text = registry.GetStringValue(DesktopKey, L"WheelScrollLines");
    return WheelScrollLinesFromText(std::wstring_view(text));
}

float GetWindowsVersion() {
    // GetVersionEx answers with the manifest's version; the kernel's own call does not.
    using RtlGetVersionProc = LONG(WINAPI*)(OSVERSIONINFOW*);
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof(info);
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    const auto rtlGetVersion = ntdll ? reinterpret_cast<RtlGetVersionProc>(
                                           reinterpret_cast<void*>(::GetProcAddress(ntdll, "RtlGetVersion")))
                                     : nullptr;
    if (!rtlGetVersion || rtlGetVersion(&info) != 0)
        return 0.0f;
    // Returns 0 when ntdll or the call is unavailable or fails; otherwise, e.g., major 6 and minor
    // 1 give 6.1.
    return static_cast<float>(info.dwMajorVersion) + static_cast<float>(info.dwMinorVersion) / 10.0f;
}

FXThemeManager::FXThemeManager() {
    // System-colour constants carry the platform's colour index in their low byte.
    SetSystemColorResolver(
        [](TColor color) noexcept { return static_cast<TColor>(::GetSysColor(color & 0xFF)); });
    FDarkTheme = IsSystemDarkTheme();
    FDarkThemeMode = FXDarkSetting::Auto;
    LastUpdate = ::GetTickCount64();
    LoadFontSettings();
    FSystemColorSet = std::make_unique<FXCompleteColorSets>();
    FSystemColor = std::make_unique<FXCompleteColorSet>();
    FSystemColor->LoadFrom(*FSystemColorSet, FDarkTheme);
    FSystemGrayControl = std::make_unique<FXSingleColorStateSets>();
    FSystemAccentInteractStates = std::make_unique<FXSingleColorStateSet>();
    // The colour sets and interaction states must exist before UpdateColors writes the accent into
    // them. The tool-tip set, which UpdateColors does not touch, is made afterwards.
    FSystemAccentInteractStates->LoadFrom(*FSystemGrayControl, FDarkTheme);
    UpdateColors();
    FSystemToolTip = std::make_unique<FXCompleteColorSets>();

    ui::InitializeGuiThread();
    FRegistryMonitor = std::make_unique<ui::TTimer>(nullptr);
    FRegistryMonitor->SetInterval(PollInterval);
    // Outside Auto mode the Windows setting is ignored. SetDarkTheme acts only on a change, so a
    // quiet tick costs just a registry read.
    FRegistryMonitor->OnTimer = [this] {
        if (FDarkThemeMode == FXDarkSetting::Auto)
            UpdateThemeInformation();
    };
    // The previous handler is kept so that ShowStandard can fall back to it and the destructor can
    // put it back.
    FPreviousHandler = std::move(ui::Application().OnException);
    ui::Application().OnException = [this](std::exception_ptr error) { HandleException(error); };
}

FXThemeManager::~FXThemeManager() {
    // The timer goes first, so its callback, which uses this manager, cannot run during teardown.
    FRegistryMonitor.reset();
    ui::Application().OnException = std::move(FPreviousHandler);
}

void FXThemeManager::SetDarkTheme(bool value) {
    if (value == FDarkTheme)
        return;
    FDarkTheme = value;
    UpdateSettings();
}

// The mode is stored before WantedDarkTheme picks the theme from it and the current one.
void FXThemeManager::SetDarkThemeMode(FXDarkSetting mode) {
    FDarkThemeMode = mode;
    SetDarkTheme(WantedDarkTheme(mode, FDarkTheme));
}

// An explicit accent turns off following the Windows accent.
void FXThemeManager::SetAccentColor(TColor color) {
    FAutoAccentColor = false;
    FAccentColor = color;
    UpdateSettings();
}

// Switching off keeps the accent in force and needs no update; switching on re-reads it in
// UpdateColors.
void FXThemeManager::SetAutoAccentColor(bool value) {
    FAutoAccentColor = value;
    if (value)
        UpdateSettings();
}

void FXThemeManager::LoadColorSet(FXColorSet& target) const {
    target.Assign(*FSystemColor);
}

void FXThemeManager::LoadColorSet(FXColorSets& target) const {
    target.Assign(*FSystemColorSet);
}

void FXThemeManager::LoadColorSet(FXCompleteColorSet& target) const {
    target.Assign(*FSystemColor);
}

void FXThemeManager::LoadColorSet(FXCompleteColorSets& target) const {
    target.Assign(*FSystemColorSet);
}

TColor FXThemeManager::GetThemePrimaryColor() const {
    return lumo::GetThemePrimaryColor(FDarkTheme);
}

void FXThemeManager::UpdateSettings() {
    LastUpdate = ::GetTickCount64();
    LoadFontSettings();
    UpdateColors();
    NotifyForms();
}

// A skipped call leaves LastUpdate unchanged, so the interval is counted from the last update that
// ran.
void FXThemeManager::MeasuredUpdateSettings() {
    if (MeasuredUpdateDue(static_cast<std::int64_t>(LastUpdate),
                          static_cast<std::int64_t>(::GetTickCount64())))
        UpdateSettings();
}

void FXThemeManager::UpdateThemeInformation() {
    SetDarkTheme(IsSystemDarkTheme());
}

// Reloads the draw set for the current mode, then writes the accent into every set that carries
// one. The Windows accent is re-read, lightened, when AutoAccentColor is on.
void FXThemeManager::UpdateColors() {
    FSystemColor->LoadFrom(*FSystemColorSet, FDarkTheme);
    if (FAutoAccentColor)
        FAccentColor = GetSystemAccentColor(true);
    FSystemColor->SetAccent(FAccentColor);
    // Colour 0 of the system colour sets holds the accent.
    FSystemColorSet->SetColor(0, FAccentColor);
    FSystemGrayControl->SetAccent(FAccentColor);
    LoadAccentInteractStates(*FSystemAccentInteractStates, FAccentColor);
}

void FXThemeManager::LoadFontSettings() {
    IconFont = ChooseIconFont();
    FormFont = L"Segoe UI";
    FormFontHeight = 22;
    LargeFontHeight = -20;
}

// Null and already registered forms are ignored, so each form is notified once per change.
void FXThemeManager::RegisterForm(IFXComponent* form) {
    if (form && std::find(FForms.begin(), FForms.end(), form) == FForms.end())
        FForms.push_back(form);
}

void FXThemeManager::UnregisterForm(IFXComponent* form) {
    std::erase(FForms, form);
}

void FXThemeManager::NotifyForms() {
    // A form may close, or open another, while it recolours: walk a copy and skip the gone.
    const std::vector<IFXComponent*> forms = FForms;
    for (IFXComponent* form : forms)
        if (std::find(FForms.begin(), FForms.end(), form) != FForms.end())
            form->UpdateTheme(true);
}

bool FXThemeManager::HandleColorizationMessage(UINT message, IFXComponent& form) {
    if (message != WM_DWMCOLORIZATIONCOLORCHANGED_)
        return false;
    MeasuredUpdateSettings();
    // The form recolours even when the measured update was skipped.
    form.UpdateTheme(true);
    return true;
}

// With HandleApplicationExceptions off, the previous handler reports the error instead of the
// dialog.
void FXThemeManager::HandleException(std::exception_ptr error) {
    if (!HandleApplicationExceptions) {
        ShowStandard(error);
        return;
    }
    const std::wstring message = MessageOf(error);
    try {
        ShowException(message);
    } catch (const std::exception& e) {
        // If the dialog itself throws, the standard report carries both that failure and the
        // original message, separated by carriage returns.
        ShowStandard(std::make_exception_ptr(std::runtime_error(
            "Could not display error.\r" + std::string(e.what()) + "\r" + vex::text::ToUtf8(message))));
    } catch (...) {
        ShowStandard(std::make_exception_ptr(
            std::runtime_error("Could not display error.\r" + vex::text::ToUtf8(message))));
    }
}

void FXThemeManager::ShowException(const std::wstring& message) {
    FXIconDialog dialog;
    dialog.Kind = FXDialogKind::Error;
    dialog.Title = L"Application error";
    dialog.Text = message;
    // The result of Execute is compared with 1 for Copy and 2 for Halt, the order in which those
    // buttons are added. Halt exists only with ExceptionDisplayHalt.
    dialog.AddButton(L"Close", L"", true, 0);
    dialog.AddButton(L"Copy", L"\uE8C8", false, 0);
    if (ExceptionDisplayHalt)
        dialog.AddButton(L"Halt", L"\uECE4", false, 0);
    ::MessageBeep(MB_ICONHAND);
    const int pressed = dialog.Execute();
    if (pressed == 1) {
        CopyToClipboard(message);
    } else if (pressed == 2) {
        // Halting needs a second confirmation. On Yes the process ends at once with exit code 1,
        // without running destructors.
        if (QuickDialog(L"Are you sure?",
                        L"Are you sure you want to halt the application? Data may be lost or corrupted.",
                        {FXMsgButton::mbYes, FXMsgButton::mbNo}) == IDYES)
            ::TerminateProcess(::GetCurrentProcess(), 1);
    }
}

void FXThemeManager::ShowStandard(std::exception_ptr error) {
    // The application's own report: whatever was installed before the manager, or its default.
    ui::TApplication& application = ui::Application();
    // The manager's own handler is swapped out so that HandleException does not call back into it,
    // and it is restored afterwards.
    auto mine = std::move(application.OnException);
    application.OnException = FPreviousHandler;
    application.HandleException(error);
    application.OnException = std::move(mine);
}

// The first call builds the manager, which is what starts the polling timer and installs the
// exception handler.
FXThemeManager& ThemeManager() {
    static FXThemeManager manager;
    return manager;
}

} // namespace lumo
