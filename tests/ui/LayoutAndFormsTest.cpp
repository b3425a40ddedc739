/*
 * Tests the forms and controls of the ui library on real windows. It covers how aligned children
 * and padding follow the client area, how high word-wrapped labels get, how owners and parents
 * free what they hold, modal results and the close query, centring, minimum size and extra message
 * handling, window styles set by a subclass, and how an exception thrown while painting is
 * reported. The tests that need Windows to deliver messages, such as timers and paints, pump
 * messages until a condition holds.
 */
#include "ui/Forms.h"
#include "ui/StdCtrls.h"
#include "ui/Timers.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace ui;
using uitest::PumpUntil;

namespace {

// Where a windowed control really is, in its parent's client coordinates.
TRect WindowRectInParent(TWinControl& control) {
    // Maps the screen rectangle into the parent's client coordinates. MapWindowPoints treats the
    // RECT as two POINTs, so both corners are converted. Comparing the result with BoundsRect
    // checks the real window and not only the bounds the library stores.
    RECT r{};
    ::GetWindowRect(control.Handle(), &r);
    ::MapWindowPoints(nullptr, ::GetParent(control.Handle()), reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right, r.bottom};
}

// Counts its own destruction in a shared counter, so a test can tell which components an owner
// freed.
class Tracked : public TComponent {
public:
    Tracked(TComponent* owner, int& destroyed) : TComponent(owner), FDestroyed(destroyed) {}
    ~Tracked() override { ++FDestroyed; }

private:
    // Refers to the test's counter, which must outlive every Tracked.
    int& FDestroyed;
};

} // namespace

TEST(UiLayout, AlignedChildrenOfARealFormFollowItsClientArea) {
    TForm form(nullptr);
    form.SetClientSize(500, 400);
    auto* top = new TPanel(&form);
    top->SetBounds(0, 0, 10, 40);
    top->SetAlign(TAlign::alTop);
    top->SetParent(&form);
    auto* bottom = new TPanel(&form);
    bottom->SetBounds(0, 0, 10, 30);
    bottom->SetMargins({5, 5, 5, 5});
    bottom->SetAlignWithMargins(true);
    bottom->SetAlign(TAlign::alBottom);
    bottom->SetParent(&form);
    auto* left = new TPanel(&form);
    left->SetBounds(0, 0, 100, 10);
    left->SetAlign(TAlign::alLeft);
    left->SetParent(&form);
    auto* client = new TPanel(&form);
    client->SetAlign(TAlign::alClient);
    client->SetParent(&form);

    EXPECT_EQ(top->BoundsRect(), Bounds(0, 0, 500, 40));
    // A margin of 5 on every side gives Left 5, Width 500-10 = 490 and Top 400-30-5 = 365.
    EXPECT_EQ(bottom->BoundsRect(), Bounds(5, 365, 490, 30));
    // The left panel fills the space between the top panel (40) and the bottom panel with its
    // margins (30+10): 400-40-40 = 320.
    EXPECT_EQ(left->BoundsRect(), Bounds(0, 40, 100, 320));
    // The client panel takes what remains: Width 500-100 = 400 and Height 320.
    EXPECT_EQ(client->BoundsRect(), Bounds(100, 40, 400, 320));
    EXPECT_EQ(WindowRectInParent(*client), client->BoundsRect());

    // The system resizes the window: children follow.
    ::SetWindowPos(form.Handle(), nullptr, 0, 0, form.Width() + 100, form.Height() + 50,
                   SWP_NOMOVE | SWP_NOZORDER);
    // The client area grows by 100 x 50 to 600 x 450, so the client panel becomes 600-100 = 500
    // wide and 450-40-40 = 370 high.
    EXPECT_EQ(client->BoundsRect(), Bounds(100, 40, 500, 370));
    EXPECT_EQ(WindowRectInParent(*client), client->BoundsRect());

    // Hidden controls give their room back.
    top->Hide();
    // With the top panel hidden, the client panel starts at y 0 and is 450-40 = 410 high.
    EXPECT_EQ(client->BoundsRect(), Bounds(100, 0, 500, 410));
    // A panel's padding insets its children.
    auto* inner = new TPanel(&form);
    inner->SetAlign(TAlign::alClient);
    inner->SetParent(client);
    client->SetPadding({10, 10, 10, 10});
    // A padding of 10 on every side leaves 500-20 = 480 by 410-20 = 390.
    EXPECT_EQ(inner->BoundsRect(), Bounds(10, 10, 480, 390));
}

TEST(UiLayout, WordWrappedLabelsTakeTheHeightTheirTextNeeds) {
    TForm form(nullptr);
    form.SetClientSize(200, 400);
    auto* label = new TLabel(&form);
    label->SetWordWrap(true);
    label->SetAlign(TAlign::alTop);
    label->SetParent(&form);
    label->SetCaption(L"one");
    // The one-line height is the reference for the wrapped caption.
    const int oneLine = label->Height();
    EXPECT_GT(oneLine, 0);
    label->SetCaption(L"We're sorry, but something went wrong displaying this page to you");
    EXPECT_GE(label->Height(), 2 * oneLine);
    // alTop keeps the width at the 200-pixel client width, while the height grows with the wrapped
    // lines.
    EXPECT_EQ(label->Width(), 200);
}

TEST(UiComponents, OwnersFreeWhatTheyOwnAndChildrenUnlink) {
    int destroyed = 0;
    {
        TComponent owner(nullptr);
        auto* a = new Tracked(&owner, destroyed);
        // This Tracked is owned by a and not by owner, which is why owner lists only two
        // components.
        new Tracked(a, destroyed);
        new Tracked(&owner, destroyed);
        EXPECT_EQ(owner.Components().size(), 2u);
        delete a; // frees its own child too, and leaves its owner's list
        // Deleting a destroyed a and its own child, which makes two.
        EXPECT_EQ(destroyed, 2);
        EXPECT_EQ(owner.Components().size(), 1u);
    }
    // Destroying owner at the end of the scope frees its remaining component, the third.
    EXPECT_EQ(destroyed, 3);

    TForm form(nullptr);
    auto* panel = new TPanel(&form);
    panel->Name = L"Panel1";
    panel->SetParent(&form);
    auto* button = new TButton(&form);
    button->SetParent(panel);
    EXPECT_EQ(form.FindComponent(L"Panel1"), panel);
    delete panel; // the button on it goes too
    EXPECT_TRUE(form.Controls().empty());
    // The form owns the button, but removing the panel also took the button out of the form's
    // Components.
    EXPECT_EQ(form.Components().size(), 0u);
}

TEST(UiForms, ModalResultAndCloseQuery) {
    TForm main(nullptr);
    TForm dialog(&main);
    dialog.SetCaption(L"Question");
    dialog.Position = TPosition::poScreenCenter;
    auto* ok = new TButton(&dialog);
    ok->SetCaption(L"OK");
    ok->ModalResult = mrOk;
    ok->SetParent(&dialog);
    main.Show();

    TTimer click(nullptr);
    click.SetInterval(20);
    // The timer fires inside the modal loop of ShowModal. It disables itself first so that it
    // clicks only once, and the click is posted so that the modal loop handles it.
    click.OnTimer = [&] {
        click.SetEnabled(false);
        EXPECT_FALSE(::IsWindowEnabled(main.Handle())); // the owner waits
        ::PostMessageW(ok->Handle(), BM_CLICK, 0, 0);
    };
    // ShowModal returns the ModalResult of the clicked button and hides the dialog, and afterwards
    // the owner is enabled again.
    EXPECT_EQ(dialog.ShowModal(), mrOk);
    EXPECT_FALSE(dialog.Visible());
    EXPECT_TRUE(::IsWindowEnabled(main.Handle()));

    bool allow = false;
    int closes = 0;
    // The query runs on every WM_CLOSE. The first close is refused, so the window stays visible.
    main.OnCloseQuery = [&](bool& canClose) {
        ++closes;
        canClose = allow;
    };
    // caHide makes an accepted close only hide main, so the form stays alive.
    main.OnClose = [](TCloseAction& action) { action = TCloseAction::caHide; };
    ::SendMessageW(main.Handle(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(::IsWindowVisible(main.Handle()));
    allow = true;
    ::SendMessageW(main.Handle(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(::IsWindowVisible(main.Handle()));
    // Both closes went through the query, the refused one and the accepted one.
    EXPECT_EQ(closes, 2);
}

TEST(UiForms, CentredClientSizeMinimumAndExtraMessages) {
    TForm form(nullptr);
    form.SetClientSize(400, 300);
    form.MinWidth = 350;
    form.MinHeight = 250;
    form.Position = TPosition::poScreenCenter;
    UINT seen = 0;
    // Returning true marks the message handled and hands result back to the sender. Other messages
    // return false and go on to the usual handling.
    form.OnWindowMessage = [&](UINT message, WPARAM, LPARAM, LRESULT& result) {
        if (message != WM_USER + 100)
            return false;
        seen = message;
        result = 42;
        return true;
    };
    form.Show();
    EXPECT_EQ(form.ClientWidth(), 400);
    EXPECT_EQ(form.ClientHeight(), 300);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    ::GetMonitorInfoW(::MonitorFromWindow(form.Handle(), MONITOR_DEFAULTTOPRIMARY), &info);
    // The form is centred on its monitor's work area, allowing one pixel for rounding.
    EXPECT_NEAR(form.Left() + form.Width() / 2, (info.rcWork.left + info.rcWork.right) / 2, 1);
    EXPECT_EQ(::SendMessageW(form.Handle(), WM_USER + 100, 0, 0), 42);
    EXPECT_EQ(seen, WM_USER + 100u);
    ::SetWindowPos(form.Handle(), nullptr, 0, 0, 100, 100, SWP_NOMOVE | SWP_NOZORDER);
    // Resizing through the system to 100 x 100 is held at MinWidth and MinHeight.
    EXPECT_GE(form.Width(), 350);
    EXPECT_GE(form.Height(), 250);
    EXPECT_NE(form.SystemMenu(), nullptr);
}

namespace {

// A form that shapes its own window, as forms with a title bar of their own do.
class TToolForm : public TForm {
public:
    using TForm::TForm;

protected:
    // Runs when the window is made, so changes to params show up in the styles of the created
    // window.
    void CreateParams(TCreateParams& params) override {
        TForm::CreateParams(params);
        params.ExStyle |= WS_EX_TOOLWINDOW;
        params.Style &= ~DWORD(WS_MAXIMIZEBOX);
    }
};

} // namespace

TEST(UiForms, ASubclassShapesTheWindowItsFormIsMadeWith) {
    TToolForm form(nullptr);
    EXPECT_FALSE(form.HandleAllocated()); // made when first needed, after construction
    ASSERT_NE(form.Handle(), nullptr);
    EXPECT_TRUE(::GetWindowLongPtrW(form.Handle(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    EXPECT_FALSE(::GetWindowLongPtrW(form.Handle(), GWL_STYLE) & WS_MAXIMIZEBOX);
    // FromHandle maps the window handle back to the form that made it.
    EXPECT_EQ(TWinControl::FromHandle(form.Handle()), &form);
}

TEST(UiPaint, AFailingPaintIsReportedOncePerPaintCycle) {
    int reports = 0;
    int depth = 0;
    TCustomControl* failing = nullptr;
    // Counts reports and, as a message box would, repaints the failing control inside the handler,
    // nesting up to depth 4, so that nested failures within one paint cycle happen.
    Application().OnException = [&](std::exception_ptr) {
        ++reports;
        ++depth;
        // As a message box does: its loop runs and the window under it is painted again.
        if (depth < 4) {
            failing->Invalidate();
            ::UpdateWindow(failing->Handle());
        }
        --depth;
    };
    {
        TForm form(nullptr);
        form.SetClientSize(200, 120);
        failing = new TCustomControl(&form);
        failing->SetAlign(TAlign::alClient);
        failing->SetParent(&form);
        failing->OnPaint = [](TCanvas&) { throw std::runtime_error("The picture could not be drawn."); };
        form.Show();
        // A slow timer marks a stretch in which a paint left unfinished would have come again.
        int marks = 0;
        TTimer marker(nullptr);
        marker.SetInterval(100);
        marker.OnTimer = [&] { ++marks; };
        // Three marks at 100 ms leave room for a repeated paint to fail and be reported again.
        EXPECT_TRUE(PumpUntil([&] { return reports >= 1 && marks >= 3; }));
        EXPECT_EQ(reports, 1);

        // The next paint cycle that fails is reported again.
        failing->Invalidate();
        marks = 0;
        EXPECT_TRUE(PumpUntil([&] { return reports >= 2 && marks >= 3; }));
        EXPECT_EQ(reports, 2);
    }
    // Clears the handler, whose captures refer to locals of this test.
    Application().OnException = nullptr;
}
