#include "toolkit/Lumo.Controls.h"
#include "toolkit/Lumo.ThemeManager.h"
#include "ui/Forms.h"
#include "tests/ui/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace lumo;
using uitest::PumpUntil;

namespace {

constexpr TColor Red = ColorFromRGB(200, 0, 0);
constexpr TColor Blue = ColorFromRGB(0, 0, 200);

// A control as the toolkit's controls are made: what lies behind, then its own drawing.
class TSampleControl : public FXWindowsControl {
public:
    using FXWindowsControl::FXWindowsControl;
    // Filled square in the middle, or nothing.
    TColor Mark = -1;

protected:
    void PaintBuffer() override {
        DrawBackgroundToBuffer();
        if (Mark >= 0)
            FillCanvasRect(Buffer(), {Width() / 4, Height() / 4, Width() * 3 / 4, Height() * 3 / 4}, Mark);
        FXWindowsControl::PaintBuffer();
    }
    static void FillCanvasRect(ui::TCanvas& canvas, const ui::TRect& r, TColor color) {
        canvas.FillRect(r, static_cast<ui::TColor>(color));
    }
};

class TSampleContainer : public FXContainerWindowsControl {
public:
    explicit TSampleContainer(ui::TComponent* owner) : FXContainerWindowsControl(owner) {
        SetControlColor(Red);
    }
};

struct TFormFixture {
    ui::TForm Form{nullptr};
    TFormFixture() {
        Form.SetClientSize(300, 200);
        Form.Show();
    }
};

} // namespace

TEST(ControlBase, ATransparentControlShowsTheContainersFinishedBuffer) {
    TFormFixture f;
    auto* container = new TSampleContainer(&f.Form);
    container->SetBounds(10, 10, 200, 150);
    container->SetParent(&f.Form);
    auto* child = new TSampleControl(&f.Form);
    child->SetBounds(20, 20, 40, 40);
    child->SetParent(container);
    ASSERT_TRUE(child->HandleAllocated());
    EXPECT_EQ(child->FinishedBuffer().Pixel(1, 1), Red);

    // The container repaints in another colour: its redraw refreshes the transparent child.
    container->SetControlColor(Blue);
    container->Redraw();
    EXPECT_EQ(child->FinishedBuffer().Pixel(1, 1), Blue);
}
