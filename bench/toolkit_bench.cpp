// The toolkit's painting, measured in one run:
// - a full repaint of the 734 x 461 toolkit test form (every control redraws its buffer and
//   shows it) against one plain GDI+ pass over the same area that fills it and draws the same
//   texts; the ratio of the two;
// - a 0.5 s page slide (FXIntAnim on "Left", as the wizard's) over that form: frames delivered
//   against the 50 asked for, and how long the slide took.
#include "../tests/common/TestSupport.h"
#include "../tests/toolkit/TestForm.h"
#include "../tests/ui/UiTestSupport.h"
#include "toolkit/Lumo.Animation.h"
#include "ui/Gdiplus.h"
#include "ui/Timers.h"

#include <chrono>
#include <cstdio>
#include <set>
#include <vector>

using namespace lumo;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRepaints = 40;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Every toolkit control below parent, parents before children, back to front.
void Collect(ui::TWinControl& parent, std::vector<FXWindowsControl*>& controls) {
    for (ui::TControl* child : parent.Controls())
        if (auto* control = dynamic_cast<FXWindowsControl*>(child)) {
            controls.push_back(control);
            Collect(*control, controls);
        }
}

void FullRepaint(const std::vector<FXWindowsControl*>& controls) {
    for (FXWindowsControl* control : controls)
        control->Redraw({FXRedrawFlag::RedrawBuffer, FXRedrawFlag::Paint});
    ::GdiFlush();
}

struct TPlainText {
    std::wstring Text;
    ui::TFont Font;
    Gdiplus::RectF Box;
};

// The texts of the form's text blocks with their fonts and places in the root's coordinates.
std::vector<TPlainText> Texts(const std::vector<FXWindowsControl*>& controls, HWND root) {
    std::vector<TPlainText> texts;
    for (FXWindowsControl* control : controls)
        if (auto* block = dynamic_cast<toolkittest::TTextBlock*>(control)) {
            POINT origin{0, 0};
            ::MapWindowPoints(block->Handle(), root, &origin, 1);
            texts.push_back(
                {block->Text, block->TextFont(),
                 Gdiplus::RectF(static_cast<float>(origin.x), static_cast<float>(origin.y),
                                static_cast<float>(block->Width()), static_cast<float>(block->Height()))});
        }
    return texts;
}

// One GDI+ pass on the root window: fill the area, draw every text wrapped in its box.
void PlainPass(HWND root, const std::vector<TPlainText>& texts, int width, int height) {
    const HDC dc = ::GetDC(root);
    {
        Gdiplus::Graphics g(dc);
        Gdiplus::SolidBrush back(Gdiplus::Color(255, 243, 243, 243)), ink(Gdiplus::Color(255, 27, 27, 26));
        g.FillRectangle(&back, 0, 0, width, height);
        for (const TPlainText& t : texts) {
            Gdiplus::Font font(dc, t.Font.Handle());
            g.DrawString(t.Text.c_str(), static_cast<INT>(t.Text.size()), &font, t.Box, nullptr, &ink);
        }
        g.Flush(Gdiplus::FlushIntentionSync);
    }
    ::ReleaseDC(root, dc);
    ::GdiFlush();
}

struct TSlide {
    int Asked = 0, Delivered = 0, Distinct = 0;
    double Milliseconds = 0;
};

// The card slides in from the right edge to its place, as a wizard page does.
TSlide Slide(toolkittest::TToolkitTestForm& f) {
    FXWindowsControl& page = *f.Card;
    const int home = page.Left();
    page.SetLeft(f.Root->Width());
    FXIntAnim anim(nullptr);
    anim.SetComponent(&page);
    anim.PropertyName = L"Left";
    anim.SetDuration(0.5f);
    anim.Kind = FXAnimationKind::ReverseExpo;
    anim.LatencyAdjustments = true;
    anim.StartFromCurrent = true;
    anim.EndValue = home;
    TSlide slide;
    std::set<int> lefts;
    bool finished = false;
    anim.OnStep = [&](FXAnimationController*, int, int total) {
        slide.Asked = total;
        ++slide.Delivered;
        lefts.insert(page.Left());
    };
    anim.OnFinish = [&](FXAnimationController*) { finished = true; };
    const auto start = Clock::now();
    anim.Start();
    uitest::PumpUntil([&] { return finished; }, 10000);
    slide.Milliseconds = MillisecondsSince(start);
    slide.Distinct = static_cast<int>(lefts.size());
    return slide;
}

} // namespace

int main() {
    ui::InitializeGuiThread();
    testsupport::ScratchFolder folder;
    toolkittest::TToolkitTestForm f(folder.Path());
    uitest::PumpUntil([] { return false; }, 300); // let the first frames settle
    std::vector<FXWindowsControl*> controls{f.Root};
    Collect(*f.Root, controls);
    const HWND root = f.Root->Handle();
    const std::vector<TPlainText> texts = Texts(controls, root);

    FullRepaint(controls); // warm: buffers sized, fonts made
    auto start = Clock::now();
    for (int i = 0; i < kRepaints; ++i)
        FullRepaint(controls);
    const double toolkit = MillisecondsSince(start) / kRepaints;

    PlainPass(root, texts, f.Root->Width(), f.Root->Height());
    start = Clock::now();
    for (int i = 0; i < kRepaints; ++i)
        PlainPass(root, texts, f.Root->Width(), f.Root->Height());
    const double plain = MillisecondsSince(start) / kRepaints;

    const TSlide slide = Slide(f);

    std::printf("form: %d x %d, %zu toolkit controls, %zu texts\n", f.Root->Width(), f.Root->Height(),
                controls.size(), texts.size());
    std::printf("full toolkit repaint: %.2f ms\nplain GDI+ fill and text: %.2f ms\nratio: %.2f\n", toolkit,
                plain, plain > 0 ? toolkit / plain : 0.0);
    std::printf("slide 0.5 s: %d frames asked, %d delivered (%d distinct positions) in %.0f ms\n",
                slide.Asked, slide.Delivered, slide.Distinct, slide.Milliseconds);
    return 0;
}
