#pragma once
// Drives the toolkit's modal dialogs from inside their loop: finds the open dialog form and its
// row of buttons, and sends real mouse and keyboard input.
#include "toolkit/Lumo.Button.h"
#include "toolkit/Lumo.Dialogs.h"
#include "ui/Timers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace dialogtest {

// The visible dialog form of this thread, if any.
inline lumo::FXDialogComponentForm* OpenDialog() {
    lumo::FXDialogComponentForm* found = nullptr;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL {
            auto* form = dynamic_cast<lumo::FXDialogComponentForm*>(ui::TWinControl::FromHandle(window));
            if (form && ::IsWindowVisible(window)) {
                *reinterpret_cast<lumo::FXDialogComponentForm**>(data) = form;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

template <typename T> void CollectControls(ui::TWinControl& parent, std::vector<T*>& out) {
    for (ui::TControl* control : parent.Controls()) {
        if (auto* match = dynamic_cast<T*>(control))
            out.push_back(match);
        if (auto* windowed = dynamic_cast<ui::TWinControl*>(control))
            CollectControls(*windowed, out);
    }
}

// Every control of a kind on the form, in no particular order.
template <typename T> std::vector<T*> ControlsOf(ui::TWinControl& form) {
    std::vector<T*> out;
    CollectControls(form, out);
    return out;
}

// The row's buttons from left to right.
inline std::vector<lumo::FXButton*> RowButtons(ui::TWinControl& form) {
    std::vector<lumo::FXButton*> buttons = ControlsOf<lumo::FXButton>(form);
    std::sort(buttons.begin(), buttons.end(), [](auto* a, auto* b) { return a->Left() < b->Left(); });
    return buttons;
}

// A real click at the middle of a window.
inline void Click(HWND window) {
    RECT r{};
    ::GetWindowRect(window, &r);
    ::SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    INPUT input[3]{};
    const int sx = ::GetSystemMetrics(SM_CXSCREEN) - 1, sy = ::GetSystemMetrics(SM_CYSCREEN) - 1;
    for (INPUT& i : input) {
        i.type = INPUT_MOUSE;
        i.mi.dx = ((r.left + r.right) / 2) * 65535 / sx;
        i.mi.dy = ((r.top + r.bottom) / 2) * 65535 / sy;
        i.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
    }
    input[1].mi.dwFlags |= MOUSEEVENTF_LEFTDOWN;
    input[2].mi.dwFlags |= MOUSEEVENTF_LEFTUP;
    ::SendInput(1, &input[0], sizeof(INPUT));
    ::SendInput(2, &input[1], sizeof(INPUT));
}

// A real key press, optionally with Alt or Shift held.
inline void Key(WORD virtualKey, WORD modifier = 0) {
    std::vector<INPUT> inputs;
    const auto add = [&](WORD key, bool up) {
        INPUT i{};
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = key;
        i.ki.wScan = static_cast<WORD>(::MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
        i.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        inputs.push_back(i);
    };
    if (modifier)
        add(modifier, false);
    add(virtualKey, false);
    add(virtualKey, true);
    if (modifier)
        add(modifier, true);
    ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// Runs an action once, from inside the modal loop, when a dialog form is open.
class WhenOpen {
public:
    explicit WhenOpen(std::function<void(lumo::FXDialogComponentForm&)> action) : FAction(std::move(action)) {
        FTimer = std::make_unique<ui::TTimer>(nullptr);
        FTimer->SetInterval(40);
        FTimer->OnTimer = [this] {
            lumo::FXDialogComponentForm* form = OpenDialog();
            if (!form)
                return;
            if (FDone) {
                // A dialog the action did not close ends the test's wait instead of hanging it.
                if (form == FForm && ::GetTickCount64() > FDeadline) {
                    ADD_FAILURE() << "the dialog stayed open";
                    form->ModalResult = ui::mrAbort;
                    FTimer->SetEnabled(false);
                }
                return;
            }
            FDone = true;
            FForm = form;
            FDeadline = ::GetTickCount64() + 10000;
            FAction(*form);
        };
        FTimer->SetEnabled(true);
    }
    bool Done() const { return FDone; }

private:
    std::function<void(lumo::FXDialogComponentForm&)> FAction;
    std::unique_ptr<ui::TTimer> FTimer;
    bool FDone = false;
    lumo::FXDialogComponentForm* FForm = nullptr;
    ULONGLONG FDeadline = 0;
};

} // namespace dialogtest
