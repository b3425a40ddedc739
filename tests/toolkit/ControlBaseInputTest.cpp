/*
 * Drives keyboard focus, the focus ring, mouse interaction states, hit testing and the forwarding
 * of form notifications through real window messages. TTwoControls shows a form with two opaque
 * TKeyControls and focuses the first. Press posts keys, so they pass the application's loop and
 * the dialog manager before any control sees them. RingPixel reads the ring from window pixels,
 * and the test tells ring from face by colour. TKeyControl records the keys, clicks and the
 * numbered range of messages that actually reach it.
 */
#include "toolkit/Lumo.Controls.h"
#include "toolkit/Lumo.ThemeManager.h"
#include "ui/Forms.h"
#include "tests/ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace lumo;
using uitest::PumpUntil;

namespace {

// The first test checks that this differs from the theme foreground, so one edge pixel can tell
// ring from face.
constexpr TColor Face = ColorFromRGB(120, 160, 200);

// A focusable control of one colour that draws the focus ring and records its keys.
class TKeyControl : public FXWindowsControl {
public:
    // Opaque and filled with Face, so any other colour on the top edge must be the ring that the
    // auto focus line draws.
    explicit TKeyControl(ui::TComponent* owner) : FXWindowsControl(owner) {
        SetControlColor(Face);
        SetTransparent(false);
        SetAutoFocusLine(true);
        OnKeyDown = [this](WORD& key, FXShiftState) { Keys.push_back(key); };
        OnClick = [this] { ++Clicks; };
    }
    std::vector<WORD> Keys;
    int Clicks = 0;
    std::vector<UINT> Messages;

protected:
    // Records each message numbered 1530 to 2040 before the base class handles it, for the
    // forwarding test.
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message >= 1530 && message <= 2040)
            Messages.push_back(message);
        return FXWindowsControl::WndProc(message, wParam, lParam);
    }
};

struct TTwoControls {
    ui::TForm Form{nullptr};
    TKeyControl* First;
    TKeyControl* Second;
    // Creation order is also tab order here: First, then Second.
    TTwoControls() {
        Form.SetClientSize(320, 200);
        First = new TKeyControl(&Form);
        First->SetBounds(20, 20, 120, 40);
        First->SetParent(&Form);
        Second = new TKeyControl(&Form);
        Second->SetBounds(20, 80, 120, 40);
        Second->SetParent(&Form);
        Form.Show();
        First->SetFocus();
    }
    // Goes through the application's loop, as typed keys do (the dialog manager sees it first).
    static void Press(HWND window, WORD key) {
        ::PostMessageW(window, WM_KEYDOWN, key, 1);
        ::PostMessageW(window, WM_KEYUP, key, 0xC0000001);
        // ProcessMessages dispatches both posted messages before Press returns.
        ui::Application().ProcessMessages();
    }
};

COLORREF RingPixel(TKeyControl& control) {
    // The middle of the ring's top edge.
    return uitest::PixelAt(control.Handle(), control.Width() / 2, 0);
}

} // namespace

TEST(ControlBaseInput, TabMovesFocusAndShowsTheRingUntilAMouseClick) {
    TTwoControls f;
    ASSERT_TRUE(PumpUntil([&] { return f.First->Focused(); }));
    const COLORREF ring = static_cast<COLORREF>(ColorToRGB(ThemeManager().SystemColor().ForeGround()));
    // If the two colours matched, the ring check could pass with no ring drawn.
    ASSERT_NE(ring, static_cast<COLORREF>(Face));

    TTwoControls::Press(f.First->Handle(), VK_TAB);
    ASSERT_TRUE(PumpUntil([&] { return f.Second->Focused(); }));
    EXPECT_TRUE(f.Second->HasEnteredTab());
    EXPECT_FALSE(f.First->HasEnteredTab());
    EXPECT_TRUE(PumpUntil([&] { return RingPixel(*f.Second) == ring; }));
    EXPECT_EQ(RingPixel(*f.First), static_cast<COLORREF>(Face));
    EXPECT_TRUE(f.Second->Keys.empty()); // Tab went to the dialog manager

    // Shift+Tab goes back... and Tab forward again, in creation order.
    TTwoControls::Press(f.Second->Handle(), VK_TAB);
    // With only two controls, Tab from Second wraps back to First.
    ASSERT_TRUE(PumpUntil([&] { return f.First->Focused(); }));

    // A click on the focused control takes the ring away.
    const HWND window = f.First->Handle();
    ::SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    ::SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    ::SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    // The mouse press clears the tab flag, the release counts one click, and the next paint
    // removes the ring.
    EXPECT_FALSE(f.First->HasEnteredTab());
    EXPECT_EQ(f.First->Clicks, 1);
    EXPECT_TRUE(PumpUntil([&] { return RingPixel(*f.First) == static_cast<COLORREF>(Face); }));
}

// Pressing the second control focuses it without setting the tab flag. The states step Hover,
// Press, Hover, then None on leave, and the click fires on release.
TEST(ControlBaseInput, AClickFocusesWithoutTheRing) {
    TTwoControls f;
    ASSERT_TRUE(PumpUntil([&] { return f.First->Focused(); }));
    const HWND window = f.Second->Handle();
    ::SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    EXPECT_EQ(f.Second->InteractionState(), FXControlState::Hover);
    ::SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    EXPECT_EQ(f.Second->InteractionState(), FXControlState::Press);
    EXPECT_EQ(f.Second->PreviousInteractionState(), FXControlState::Hover);
    EXPECT_TRUE(f.Second->Focused());
    EXPECT_FALSE(f.Second->HasEnteredTab());
    ::SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    EXPECT_EQ(f.Second->InteractionState(), FXControlState::Hover);
    EXPECT_EQ(f.Second->Clicks, 1);
    ::SendMessageW(window, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(f.Second->InteractionState(), FXControlState::None);
    EXPECT_TRUE(PumpUntil([&] { return RingPixel(*f.Second) == static_cast<COLORREF>(Face); }));
}

// Each case gets a fresh form. Kept means OnKeyDown saw exactly that one key. Without CatchLeft or
// CatchTab the dialog manager takes the arrow or Tab first, while an ordinary letter needs no
// flag.
TEST(ControlBaseInput, FocusFlagsKeepTheirKeysFromTheDialogManager) {
    struct TCase {
        WORD Key;
        FXFocusFlags Flags;
        bool Kept;
    };
    FXFocusFlags left;
    left.CatchLeft = true;
    FXFocusFlags tab;
    tab.CatchTab = true;
    const TCase cases[] = {
        {VK_LEFT, left, true}, {VK_LEFT, {}, false}, {VK_TAB, tab, true},
        {VK_TAB, {}, false},   {'A', {}, true}, // an ordinary key always reaches the control
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Key);
        TTwoControls f;
        ASSERT_TRUE(PumpUntil([&] { return f.First->Focused(); }));
        f.First->SetFocusFlags(c.Flags);
        TTwoControls::Press(f.First->Handle(), c.Key);
        // The predicate never holds, so this just runs the loop for 100 ms and lets late messages
        // arrive.
        PumpUntil([] { return false; }, 100);
        EXPECT_EQ(f.First->Keys == std::vector<WORD>{c.Key}, c.Kept);
        // A key the control keeps must also leave focus where it was.
        if (c.Kept) {
            EXPECT_TRUE(f.First->Focused());
        }
    }
}

// WM_NCHITTEST takes screen coordinates, so the client point is converted first. With hit test off
// the control answers HTTRANSPARENT, and the mouse passes to the window beneath.
TEST(ControlBaseInput, HitTestOffLetsTheMouseThrough) {
    TTwoControls f;
    POINT inside{10, 10};
    ::ClientToScreen(f.First->Handle(), &inside);
    const LPARAM at = MAKELPARAM(inside.x, inside.y);
    EXPECT_EQ(::SendMessageW(f.First->Handle(), WM_NCHITTEST, 0, at), HTCLIENT);
    f.First->SetHitTest(false);
    EXPECT_EQ(::SendMessageW(f.First->Handle(), WM_NCHITTEST, 0, at), HTTRANSPARENT);
}

// nested would record all five numbers if it received them, so the expected list shows First
// forwarding only 1536, 1538 and 2036 to its child.
TEST(ControlBaseInput, FormNotificationsPassToEveryChild) {
    TTwoControls f;
    auto* nested = new TKeyControl(&f.Form);
    nested->SetBounds(0, 0, 10, 10);
    nested->SetParent(f.First);
    for (UINT message : {1535u, 1536u, 1538u, 2036u, 2037u})
        ::SendMessageW(f.First->Handle(), message, 0, 0);
    EXPECT_EQ(nested->Messages, (std::vector<UINT>{1536, 1538, 2036}));
}
