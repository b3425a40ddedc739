/*
 * Saves and restores a form's normal bounds and window state in the "Positions" section of an INI
 * file. Load reads Left, Top, Width, Height and State, falling back to the form's current values,
 * and passes the bounds through KeepOnScreen with the monitors' work areas. Save writes the state
 * first, then briefly restores the window to normal to read its normal bounds. The state is stored
 * as 0 for normal, 1 for minimized and 2 for maximized.
 */
#include "FormPosition.h"

#include "Vex.IniSettings.h"
#include "WindowPlacementRules.h"

#include <windows.h>

#include <vector>

namespace vex {
namespace {

constexpr wchar_t kSection[] = L"Positions";

int StateNumber(ui::TWindowState state) {
    return state == ui::TWindowState::wsMinimized ? 1 : state == ui::TWindowState::wsMaximized ? 2 : 0;
}

// Any number other than 0, 1 or 2 gives the fallback, which Load passes as the form's current
// state.
ui::TWindowState StateFrom(int number, ui::TWindowState fallback) {
    switch (number) {
    case 0:
        return ui::TWindowState::wsNormal;
    case 1:
        return ui::TWindowState::wsMinimized;
    case 2:
        return ui::TWindowState::wsMaximized;
    default:
        return fallback;
    }
}

// EnumDisplayMonitors callback: data is the vector of work areas, and a monitor whose information
// cannot be read is skipped. Returning TRUE keeps the enumeration going.
BOOL CALLBACK CollectWorkArea(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (::GetMonitorInfoW(monitor, &info))
        reinterpret_cast<std::vector<ui::TRect>*>(data)->push_back(
            {info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom});
    return TRUE;
}

// Collects the work area of every monitor, plus the work area of the primary monitor (the one
// holding point 0,0, or the primary by default), and lets KeepOnScreen choose the bounds from
// them.
ui::TRect OnAScreen(const ui::TRect& bounds) {
    std::vector<ui::TRect> areas;
    ::EnumDisplayMonitors(nullptr, nullptr, CollectWorkArea, reinterpret_cast<LPARAM>(&areas));
    MONITORINFO primary{};
    primary.cbSize = sizeof primary;
    ::GetMonitorInfoW(::MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &primary);
    const RECT& w = primary.rcWork;
    return KeepOnScreen(bounds, areas, {w.left, w.top, w.right, w.bottom});
}

void Load(ui::TForm& form, const TIniFile& ini) {
    ui::TRect bounds = form.NormalBounds();
    // With no INI file, the defaults are centred on the primary screen: a 1920-pixel screen and an
    // 800-pixel form give left (1920-800)/2 = 560. Values present in the file still override these
    // defaults.
    if (::GetFileAttributesW(ini.FileName().c_str()) == INVALID_FILE_ATTRIBUTES) {
        const int left = (::GetSystemMetrics(SM_CXSCREEN) - bounds.Width()) / 2;
        const int top = (::GetSystemMetrics(SM_CYSCREEN) - bounds.Height()) / 2;
        bounds = ui::Bounds(left, top, bounds.Width(), bounds.Height());
    }
    const ui::TWindowState current = form.WindowState();
    form.Position = ui::TPosition::poDesigned;
    bounds = ui::Bounds(ini.ReadInteger(kSection, L"Left", bounds.Left),
                        ini.ReadInteger(kSection, L"Top", bounds.Top),
                        ini.ReadInteger(kSection, L"Width", bounds.Width()),
                        ini.ReadInteger(kSection, L"Height", bounds.Height()));
    ui::TWindowState state = StateFrom(ini.ReadInteger(kSection, L"State", StateNumber(current)), current);
    // A window saved while minimized reopens in the normal state.
    if (state == ui::TWindowState::wsMinimized)
        state = ui::TWindowState::wsNormal;
    // A screen that is gone (a monitor unplugged) must not take the window with it.
    form.SetNormalBounds(OnAScreen(bounds));
    form.SetWindowState(state);
}

void Save(ui::TForm& form, TIniFile& ini, bool closing) {
    const ui::TWindowState state = form.WindowState();
    // The state is written before the restore below changes it.
    ini.WriteString(kSection, L"State", std::to_wstring(StateNumber(state)));
    const bool wasAlpha = form.AlphaBlend();
    const BYTE oldAlpha = form.AlphaBlendValue();
    const bool minimised = state == ui::TWindowState::wsMinimized;
    // Alpha 0 hides the window while it is restored to normal to read its normal bounds.
    if (minimised)
        form.SetAlphaBlend(true, 0); // the restore below is not seen on screen
    form.SetWindowState(ui::TWindowState::wsNormal);
    const ui::TRect bounds = form.NormalBounds();
    ini.WriteString(kSection, L"Left", std::to_wstring(bounds.Left));
    ini.WriteString(kSection, L"Top", std::to_wstring(bounds.Top));
    ini.WriteString(kSection, L"Width", std::to_wstring(bounds.Width()));
    ini.WriteString(kSection, L"Height", std::to_wstring(bounds.Height()));
    // When closing, the window stays normal, and a window that was minimized keeps alpha 0.
    if (!closing) {
        form.SetWindowState(state);
        if (minimised)
            form.SetAlphaBlend(wasAlpha, oldAlpha);
    }
}

} // namespace

void PersistFormPosition(ui::TForm& form, const std::wstring& fileName, bool load, bool closing) {
    TIniFile ini(fileName);
    if (load)
        Load(form, ini);
    else
        Save(form, ini, closing);
}

} // namespace vex
