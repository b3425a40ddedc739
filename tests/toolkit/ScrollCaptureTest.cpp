// A scroll bar held by the mouse when another window takes the mouse: stepping and dragging end
// there, for a bar of its own and for a list's bar.
#include "toolkit/Lumo.Animation.h"
#include "toolkit/Lumo.Layouts.h"
#include "toolkit/Lumo.Lists.h"
#include "toolkit/Lumo.Scrollbar.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/Application.h"
#include "ui/Forms.h"
#include "ui/Timers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace lumo;
using uitest::PumpUntil;

namespace {

void SendMouse(POINT at, DWORD flags) {
    ::SetCursorPos(at.x, at.y);
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = at.x * 65535 / (::GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = at.y * 65535 / (::GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | flags;
    ::SendInput(1, &input, sizeof input);
}

POINT ScreenCentre(FXScrollbar& bar, const ui::TRect& r) {
    POINT p{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    ::ClientToScreen(bar.Handle(), &p);
    return p;
}

void Wait(DWORD ms) {
    const ULONGLONG until = ::GetTickCount64() + ms;
    PumpUntil([&] { return ::GetTickCount64() > until; }, ms + 500);
}

struct TBarForm {
    ui::TForm Form{nullptr};
    FXLayout* Page;
    FXScrollbar* Bar = nullptr;
    explicit TBarForm(bool ofList) {
        ui::InitializeGuiThread();
        Form.SetBounds(200, 150, 420, 320);
        Page = new FXLayout(&Form);
        Page->SetAlign(ui::TAlign::alClient);
        Page->SetParent(&Form);
        if (ofList) {
            auto* list = new FXLinearStringsList(Page);
            list->SetBounds(0, 0, 400, 250);
            list->SetParent(Page);
            std::vector<std::wstring> items;
            for (int i = 0; i < 60; ++i)
                items.push_back(L"Item " + std::to_wstring(i));
            list->SetItems(items);
            Bar = &list->VertScroll();
        } else {
            Bar = new FXScrollbar(Page);
            Bar->SetBounds(20, 10, 12, 250);
            Bar->SetParent(Page);
        }
        Bar->SetAutoMinimise(false);
        Bar->SetMinimised(false);
        Form.Show();
        PumpUntil([&] { return ::GetActiveWindow() == Form.Handle(); });
    }
};

} // namespace

TEST(ScrollCapture, AnotherWindowTakingTheMouseEndsTheHeldButtonAndTheDrag) {
    SetClientAreaAnimationOverride(false);
    for (const bool ofList : {false, true}) {
        SCOPED_TRACE(ofList ? "list's bar" : "bar");
        TBarForm f(ofList);
        FXScrollbar& bar = *f.Bar;
        // Held on the lower button: it steps and repeats.
        const POINT lower = ScreenCentre(bar, bar.Button2);
        SendMouse(lower, 0);
        SendMouse(lower, MOUSEEVENTF_LEFTDOWN);
        ASSERT_TRUE(PumpUntil([&] { return bar.Position() >= 3; }, 3000)) << bar.Position();
        // A window of the program takes the mouse (a menu, a drag of its own).
        ::SetCapture(f.Form.Handle());
        const auto taken = bar.Position();
        Wait(400);
        EXPECT_EQ(bar.Position(), taken);
        SendMouse(lower, MOUSEEVENTF_LEFTUP);
        ::ReleaseCapture();
        ui::Application().ProcessMessages();

        // Pressed on the slider, then the mouse is taken and released elsewhere: moving over the
        // bar afterwards does not drag it.
        const POINT slider = ScreenCentre(bar, bar.SliderRect);
        SendMouse(slider, 0);
        SendMouse(slider, MOUSEEVENTF_LEFTDOWN);
        ASSERT_TRUE(PumpUntil([&] { return bar.PressInitiated(); }, 3000));
        ::SetCapture(f.Form.Handle());
        ui::Application().ProcessMessages();
        EXPECT_FALSE(bar.PressInitiated());
        SendMouse(slider, MOUSEEVENTF_LEFTUP);
        ::ReleaseCapture();
        ui::Application().ProcessMessages();
        const auto dropped = bar.Position();
        SendMouse({slider.x, slider.y + 80}, 0);
        Wait(150);
        EXPECT_EQ(bar.Position(), dropped);
    }
    SetClientAreaAnimationOverride(std::nullopt);
}
