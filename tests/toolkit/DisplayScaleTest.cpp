// A display scale change as the system delivers it to a shown form: WM_DPICHANGED with the place
// it suggests, then WM_DPICHANGED_AFTERPARENT to every window inside, top down. Each control is
// scaled once, however deep it sits, and a way there and back leaves every metric as it was.
#include "toolkit/Lumo.Button.h"
#include "toolkit/Lumo.Forms.h"
#include "toolkit/Lumo.Layouts.h"
#include "ui/Application.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace lumo;

namespace {

#ifndef WM_DPICHANGED_AFTERPARENT
#define WM_DPICHANGED_AFTERPARENT 0x02E3
#endif

// The messages of a move to a monitor of another scale, the window's size scaled in place.
void ChangeDpi(HWND form, UINT from, UINT to) {
    RECT r{};
    ::GetWindowRect(form, &r);
    const RECT suggested{r.left, r.top, r.left + ::MulDiv(r.right - r.left, to, from),
                         r.top + ::MulDiv(r.bottom - r.top, to, from)};
    ::SendMessageW(form, WM_DPICHANGED, MAKEWPARAM(to, to), reinterpret_cast<LPARAM>(&suggested));
    ::EnumChildWindows(
        form,
        [](HWND child, LPARAM) -> BOOL {
            ::SendMessageW(child, WM_DPICHANGED_AFTERPARENT, 0, 0);
            return TRUE;
        },
        0);
    ui::Application().ProcessMessages();
}

struct TMetrics {
    ui::TRect Outer, Inner, Button;
    int Font, Margin, Padding;
    bool operator==(const TMetrics&) const = default;
};

void PrintTo(const ui::TRect& r, std::ostream* out) {
    *out << "(" << r.Left << "," << r.Top << " " << r.Width() << "x" << r.Height() << ")";
}

void PrintTo(const TMetrics& m, std::ostream* out) {
    PrintTo(m.Outer, out);
    PrintTo(m.Inner, out);
    PrintTo(m.Button, out);
    *out << " font " << m.Font << " margin " << m.Margin << " padding " << m.Padding;
}

struct TNestedForm {
    FXForm Form{nullptr};
    FXLayout* Outer = new FXLayout(&Form);
    FXLayout* Inner = new FXLayout(&Form);
    FXButton* Button = new FXButton(&Form);

    TNestedForm() {
        ui::InitializeGuiThread();
        Form.SetBounds(100, 100, 500, 340);
        Outer->SetBounds(10, 40, 400, 280);
        Outer->SetParent(&Form);
        Inner->SetBounds(20, 30, 300, 200);
        Inner->PaddingFill().SetAround(3);
        Inner->SetParent(Outer);
        Button->SetBounds(15, 25, 140, 35);
        Button->MarginsFill().SetLeft(5);
        Button->TextFont().Size = 16;
        Button->SetParent(Inner);
        Form.Show();
        ui::Application().ProcessMessages();
    }

    TMetrics Now() const {
        return {Outer->BoundsRect(),     Inner->BoundsRect(),          Button->BoundsRect(),
                Button->TextFont().Size, Button->MarginsFill().Left(), Inner->PaddingFill().Around()};
    }
};

ui::TRect Doubled(const ui::TRect& r) {
    return {r.Left * 2, r.Top * 2, r.Right * 2, r.Bottom * 2};
}

} // namespace

TEST(DisplayScale, EveryControlScalesOnceAndARoundTripLeavesNoDrift) {
    TNestedForm f;
    const UINT base = DpiOfWindow(f.Form.Handle());
    const TMetrics before = f.Now();
    const TMetrics doubled{Doubled(before.Outer), Doubled(before.Inner), Doubled(before.Button),
                           before.Font * 2,       before.Margin * 2,     before.Padding * 2};
    const int formWidth = f.Form.Width();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ChangeDpi(f.Form.Handle(), base, base * 2);
        EXPECT_EQ(f.Now(), doubled);
        EXPECT_EQ(f.Button->Dpi(), base * 2);
        EXPECT_EQ(f.Form.Width(), formWidth * 2);
        ChangeDpi(f.Form.Handle(), base * 2, base);
        EXPECT_EQ(f.Now(), before);
        EXPECT_EQ(f.Button->Dpi(), base);
        EXPECT_EQ(f.Form.Width(), formWidth);
    }
}
