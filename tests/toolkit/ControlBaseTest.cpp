/*
 * Tests the shared base of the toolkit's drawn controls: buffered painting with transparency,
 * opacity, layout by side values, scaling, theme updates, icon and text drawing, published
 * properties and stacking. Most tests show a form with TShownForm and place TSampleContainer and
 * TSampleControl instances on it with Place. A sample control paints what lies behind it, then an
 * optional middle square, into its buffer. Tests read that finished buffer directly, or wait with
 * PumpUntil for window or screen pixels. The ink helpers draw glyphs or text on a white buffer and
 * measure the dark pixels left behind.
 */
#include "toolkit/Lumo.Controls.h"
#include "toolkit/Lumo.ThemeManager.h"
#include "ui/Forms.h"
#include "tests/ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace lumo;

namespace {

constexpr TColor Red = ColorFromRGB(200, 0, 0);
constexpr TColor Blue = ColorFromRGB(0, 0, 200);
constexpr TColor Black = ColorFromRGB(0, 0, 0);

// A control made as the toolkit's controls are: what lies behind, then its own square.
class TSampleControl : public FXWindowsControl {
public:
    using FXWindowsControl::FXWindowsControl;
    // The default -1 means no square, since painting tests Mark >= 0.
    TColor Mark = -1; // the square's colour; none when negative
    int Paints = 0;

protected:
    // Paints the background first, then the square on the middle half, then calls the base to
    // finish the buffer. For a 40 by 40 control the square spans 10 to 30, so pixel (20, 20) is in
    // it and (1, 1) is not.
    void PaintBuffer() override {
        ++Paints;
        DrawBackgroundToBuffer();
        if (Mark >= 0)
            Buffer().FillRect({Width() / 4, Height() / 4, Width() * 3 / 4, Height() * 3 / 4},
                              static_cast<ui::TColor>(Mark));
        FXWindowsControl::PaintBuffer();
    }
};

class TSampleContainer : public FXContainerWindowsControl {
public:
    // Sets only the container's fill colour, which the children's tests look for through them.
    TSampleContainer(ui::TComponent* owner, TColor color) : FXContainerWindowsControl(owner) {
        SetControlColor(color);
    }
};

// The parent is also the owner, and bounds are set before the control is parented.
template <typename T, typename... Args> T* Place(ui::TWinControl* parent, ui::TRect bounds, Args... args) {
    auto* control = new T(parent, args...);
    control->SetBoundsRect(bounds);
    control->SetParent(parent);
    return control;
}

struct TShownForm {
    ui::TForm Form{nullptr};
    TShownForm() {
        Form.SetClientSize(320, 240);
        Form.Show();
    }
};

// True when red, green and blue each differ by at most tolerance. With tolerance 1, 64 against 65
// passes and 64 against 66 fails.
bool Near(TColor a, TColor b, int tolerance) {
    return std::abs(RedOf(a) - RedOf(b)) <= tolerance && std::abs(GreenOf(a) - GreenOf(b)) <= tolerance &&
           std::abs(BlueOf(a) - BlueOf(b)) <= tolerance;
}

} // namespace

// The child is transparent unless told otherwise, so its buffer corner shows the container's red.
// Recolouring and redrawing the container updates the child's buffer at once, before any paint
// message.
TEST(ControlBase, ATransparentControlShowsTheContainersFinishedBufferAndFollowsItsRedraw) {
    TShownForm f;
    auto* container = Place<TSampleContainer>(&f.Form, ui::Bounds(10, 10, 200, 150), Red);
    auto* child = Place<TSampleControl>(container, ui::Bounds(20, 20, 40, 40));
    child->Mark = Blue;
    child->Redraw();
    ASSERT_TRUE(child->HandleAllocated());
    EXPECT_EQ(child->FinishedBuffer().Pixel(1, 1), Red);
    EXPECT_EQ(child->FinishedBuffer().Pixel(20, 20), Blue);

    container->SetControlColor(ColorFromRGB(0, 150, 0));
    container->Redraw();
    EXPECT_EQ(child->FinishedBuffer().Pixel(1, 1), ColorFromRGB(0, 150, 0));

    // And the window shows it.
    ASSERT_TRUE(uitest::PumpUntil([&] {
        return uitest::PixelAt(child->Handle(), 1, 1) == static_cast<COLORREF>(ColorFromRGB(0, 150, 0));
    }));
    EXPECT_EQ(uitest::PixelAt(child->Handle(), 20, 20), static_cast<COLORREF>(Blue));
}

// Turning transparency off makes the child fill its buffer with its own colour instead of the
// container's red.
TEST(ControlBase, AnOpaqueControlKeepsItsOwnColour) {
    TShownForm f;
    auto* container = Place<TSampleContainer>(&f.Form, ui::Bounds(0, 0, 200, 150), Red);
    auto* child = Place<TSampleControl>(container, ui::Bounds(20, 20, 40, 40));
    child->SetControlColor(Blue);
    child->SetTransparent(false);
    EXPECT_EQ(child->FinishedBuffer().Pixel(1, 1), Blue);
}

// Opacity multiplies through a transparent parent: 50 % of 50 % gives 25 %. 25 % of 255 is 63.75,
// which OpacityByte must give as 64, so white over black lands near grey 64.
TEST(ControlBase, OpacityMultipliesThroughATransparentParent) {
    TShownForm f;
    auto* container = Place<TSampleContainer>(&f.Form, ui::Bounds(0, 0, 200, 150), Black);
    auto* middle = Place<TSampleControl>(container, ui::Bounds(10, 10, 100, 100));
    auto* child = Place<TSampleControl>(middle, ui::Bounds(10, 10, 40, 40));
    child->SetControlColor(ColorFromRGB(255, 255, 255));
    child->SetTransparent(false);
    middle->SetOpacity(50);
    child->SetOpacity(50);
    EXPECT_DOUBLE_EQ(child->EffectiveOpacity(), 25.0);
    EXPECT_EQ(OpacityByte(child->EffectiveOpacity()), 64);

    // White blended onto black with that byte.
    ui::TBitmap target(40, 40);
    target.Canvas().FillRect({0, 0, 40, 40}, ui::clBlack);
    child->DrawTo(target.Canvas(), {0, 0});
    EXPECT_TRUE(
        Near(static_cast<TColor>(::GetPixel(target.Canvas().Handle(), 5, 5)), ColorFromRGB(64, 64, 64), 1));

    // An opaque parent passes only its own opacity on.
    middle->SetTransparent(false);
    EXPECT_DOUBLE_EQ(child->EffectiveOpacity(), 25.0);
    // middle is now opaque, so the container's own 50 % does not reach the child and the product
    // stays 25.
    container->SetOpacity(50);
    EXPECT_DOUBLE_EQ(child->EffectiveOpacity(), 25.0);
    // Out-of-range values are refused.
    child->SetOpacity(101);
    child->SetOpacity(-1);
    EXPECT_EQ(child->Opacity(), 50);
}

// above comes later in index and is transparent, so its buffer shows whatever lies beneath it.
// Moving below under it and away again must repaint above's buffer each time.
TEST(ControlBase, MovingAControlRedrawsTheTransparentSiblingsAboveItsOldAndNewPlace) {
    TShownForm f;
    auto* container = Place<TSampleContainer>(&f.Form, ui::Bounds(0, 0, 300, 200), Red);
    auto* below = Place<TSampleControl>(container, ui::Bounds(0, 0, 40, 40));
    below->SetControlColor(Blue);
    below->SetTransparent(false);
    auto* above = Place<TSampleControl>(container, ui::Bounds(100, 0, 40, 40));
    ASSERT_LT(below->ComponentIndex(), above->ComponentIndex());
    EXPECT_EQ(above->FinishedBuffer().Pixel(5, 5), Red);

    below->SetLeft(100);
    EXPECT_EQ(above->FinishedBuffer().Pixel(5, 5), Blue);
    below->SetLeft(0);
    EXPECT_EQ(above->FinishedBuffer().Pixel(5, 5), Red);
}

// SetAround and SetHorizontal add up: 10 + 20 = 30 on left and right, 10 on top and bottom, and
// AlignWithMargins reports true. Inner margins of 5 shrink the 100 by 60 client to {5, 5, 95, 55};
// padding then narrows only the content rect.
TEST(ControlBase, SideValuesSetAlignMarginsClientAndContentRectangles) {
    TShownForm f;
    auto* container = Place<TSampleContainer>(&f.Form, ui::Bounds(0, 0, 300, 200), Red);
    auto* control = Place<TSampleControl>(container, ui::Bounds(10, 10, 100, 60));
    control->MarginsFill().SetAround(10);
    control->MarginsFill().SetHorizontal(20);
    EXPECT_EQ(control->Margins(), (ui::TEdges{30, 10, 30, 10}));
    EXPECT_TRUE(control->AlignWithMargins());

    control->InnerMarginsFill().SetAround(5);
    EXPECT_EQ(control->ClientRect(), (ui::TRect{5, 5, 95, 55}));
    control->PaddingFill().SetLeft(3);
    EXPECT_EQ(control->ContentRect(), (ui::TRect{8, 5, 95, 55}));

    // A client-aligned child of the container sits inside its inner margins, padding and the
    // child's own margins.
    container->InnerMarginsFill().SetAround(4);
    container->PaddingFill().SetTop(6);
    control->SetAlign(ui::TAlign::alClient);
    // Traced: left 4 + 30 = 34, top 4 + 6 + 10 = 20, right 300 - 4 - 30 = 266, bottom 200 - 4 - 10
    // = 186.
    EXPECT_EQ(control->BoundsRect(), (ui::TRect{4 + 30, 4 + 6 + 10, 300 - 4 - 30, 200 - 4 - 10}));
}

// Passes if nothing faults: negative bounds, inner margins larger than the control, an icon in an
// empty rect, an empty glyph string, wrapped text in an empty rect and a ScaleBy with a zero
// divisor. The negative size must also leave a finished buffer 0 wide.
TEST(ControlBase, ZeroSizeControlsAndEmptyTextDrawNothingAndDoNotFail) {
    TShownForm f;
    auto* container = Place<TSampleContainer>(&f.Form, ui::Bounds(0, 0, 300, 200), Red);
    auto* control = Place<TSampleControl>(container, ui::Bounds(10, 10, 0, 0));
    control->Mark = Blue;
    control->Redraw();
    control->SetBounds(10, 10, -5, -5);
    control->InnerMarginsFill().SetAround(50);
    control->Redraw();
    EXPECT_EQ(control->FinishedBuffer().Width(), 0);
    FXIconSelect icon;
    icon.SetIconType(FXIconType::SegoeIcon);
    icon.DrawIcon(control->Buffer(), {0, 0, 0, 0});
    icon.SetSelectSegoe(L"");
    icon.DrawIcon(control->Buffer(), {0, 0, 20, 20});
    DrawTextRect(control->Buffer(), {0, 0, 0, 0}, L"Word", {FXTextFlag::WordWrap});
    control->ScaleBy(3, 2);
    control->ScaleBy(1, 0);
}

// nested sits two levels below the container and must still paint again.
TEST(ControlBase, UpdateThemeReachesEveryChild) {
    TShownForm f;
    auto* container = Place<TSampleContainer>(&f.Form, ui::Bounds(0, 0, 300, 200), Red);
    auto* first = Place<TSampleControl>(container, ui::Bounds(0, 0, 40, 40));
    auto* nested = Place<TSampleControl>(first, ui::Bounds(0, 0, 20, 20));
    const int before = nested->Paints;
    container->UpdateTheme(true);
    EXPECT_GT(nested->Paints, before);
}

// Side values scale by integer division: 1 * 3 / 2 = 1, 3 * 3 / 2 = 4, 5 * 3 / 2 = 7. Font 16
// becomes 24, and bounds 10, 10, 100, 40 become 15, 15, 150, 60.
TEST(ControlBase, ScalingMultipliesSideValuesAndTheTextFont) {
    TShownForm f;
    auto* control = Place<TSampleControl>(&f.Form, ui::Bounds(10, 10, 100, 40));
    control->MarginsFill().SetLeft(1);
    control->MarginsFill().SetTop(3);
    control->MarginsFill().SetRight(5);
    control->TextFont().Size = 16;
    control->ScaleBy(3, 2);
    EXPECT_EQ(control->MarginsFill().Left(), 1);
    EXPECT_EQ(control->MarginsFill().Top(), 4);
    EXPECT_EQ(control->MarginsFill().Right(), 7);
    EXPECT_EQ(control->TextFont().Size, 24);
    EXPECT_EQ(control->BoundsRect(), ui::Bounds(15, 15, 150, 60));
}

namespace {

// Ink of a drawing on white: the bounding box of every pixel that is not white.
struct TInk {
    // Starts inverted, so the first dark pixel sets every edge. An empty drawing keeps Count 0 and
    // this box.
    ui::TRect Box{1 << 20, 1 << 20, -1, -1};
    int Count = 0;
};

// A pixel counts as dark when its red is below 128. The box's right and bottom are exclusive, so a
// single dark pixel at (3, 4) gives {3, 4, 4, 5}.
TInk InkOf(FXBuffer& buffer) {
    TInk ink;
    for (int y = 0; y < buffer.Height(); ++y)
        for (int x = 0; x < buffer.Width(); ++x)
            if (RedOf(buffer.Pixel(x, y)) < 128) {
                ++ink.Count;
                ink.Box = {std::min(ink.Box.Left, x), std::min(ink.Box.Top, y),
                           std::max(ink.Box.Right, x + 1), std::max(ink.Box.Bottom, y + 1)};
            }
    return ink;
}

// Draws the glyph string as a Segoe icon, made active by SetTo, in black across a 60 by 60 white
// buffer.
TInk DrawGlyphs(const std::wstring& glyphs) {
    FXBuffer buffer;
    buffer.Resize(60, 60);
    buffer.Fill(ColorFromRGB(255, 255, 255));
    buffer.Canvas().Font.Color = ui::clBlack;
    FXIconSelect icon;
    icon.SetTo(FXIconType::SegoeIcon, true);
    icon.SetSelectSegoe(glyphs);
    icon.DrawIcon(buffer.Canvas(), {0, 0, 60, 60});
    return InkOf(buffer);
}

} // namespace

TEST(ControlBase, TwoGlyphsAreLayeredCentredInOneIcon) {
    const std::wstring saved = ThemeManager().IconFont;
    ThemeManager().IconFont = L"Tahoma";
    const TInk ring = DrawGlyphs(L"O");
    const TInk bar = DrawGlyphs(L"I");
    const TInk both = DrawGlyphs(L"OI");
    ThemeManager().IconFont = saved;

    ASSERT_GT(ring.Count, 0);
    ASSERT_GT(bar.Count, 0);
    for (const TInk* ink : {&ring, &bar}) {
        EXPECT_NEAR(ink->Box.Left + ink->Box.Width() / 2.0, 30, 2);
        EXPECT_NEAR(ink->Box.Top + ink->Box.Height() / 2.0, 30, 8); // glyphs sit on a common baseline
    }
    // Both glyphs are there, on top of each other: the picture is as wide as the ring and has
    // more ink than either.
    EXPECT_EQ(both.Box.Left, ring.Box.Left);
    EXPECT_EQ(both.Box.Right, ring.Box.Right);
    EXPECT_GT(both.Count, ring.Count);
    EXPECT_GT(both.Count, bar.Count);
}

TEST(ControlBase, TheProgramsGlyphsDrawInTheIconFontInUse) {
    // Each string, drawn in the icon font in use, must leave more than 40 dark pixels and fewer
    // than half of the 3600.
    for (const wchar_t* glyphs : {L"\uE107", L"\uF259", L"\uEA39", L"\uEA3A\uE73E", L"\uE8C8", L"\uECE4"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(glyphs)));
        const TInk ink = DrawGlyphs(glyphs);
        EXPECT_GT(ink.Count, 40);
        EXPECT_LT(ink.Count, 60 * 60 / 2); // a picture, not a filled box
    }
}

// Enabling turns None into SegoeIcon, and disabling then re-enabling keeps ImageList. The four
// changes are the enable, the type set, the disable and the enable.
TEST(ControlBase, TheIconChooserRemembersItsTypeAcrossEnabled) {
    FXIconSelect icon;
    int changes = 0;
    icon.OnChange = [&] { ++changes; };
    EXPECT_EQ(icon.IconType(), FXIconType::None);
    icon.SetEnabled(true);
    EXPECT_EQ(icon.IconType(), FXIconType::SegoeIcon);
    icon.SetIconType(FXIconType::ImageList);
    icon.SetEnabled(false);
    icon.SetEnabled(true);
    EXPECT_EQ(icon.IconType(), FXIconType::ImageList);
    icon.SetSelectSegoe(L"\uE001"); // not the current type's source: no change
    EXPECT_EQ(changes, 4);
}

// At 16 pt Tahoma the word is wider than 60 pixels, so wrapping puts it on the second line. Its
// ink therefore starts between one and two line heights down, and the measured height is two
// lines; the "|" extent gives one line.
TEST(ControlBase, AWordWiderThanTheBoxLeavesTheFirstLineEmpty) {
    FXBuffer buffer;
    buffer.Resize(60, 120);
    buffer.Fill(ColorFromRGB(255, 255, 255));
    ui::TCanvas& canvas = buffer.Canvas();
    canvas.Font.Name = L"Tahoma";
    canvas.Font.Size = 16;
    canvas.Font.Color = ui::clBlack;
    const int lineHeight = TextExtent(canvas, L"|").Height;
    DrawTextRect(canvas, {0, 0, 60, 120}, L"Extraordinarily", {FXTextFlag::WordWrap, FXTextFlag::Top});
    const TInk ink = InkOf(buffer);
    ASSERT_GT(ink.Count, 0);
    EXPECT_GE(ink.Box.Top, lineHeight);
    EXPECT_LT(ink.Box.Top, 2 * lineHeight);
    EXPECT_EQ(MeasureTextRect(canvas, {0, 0, 60, 120}, L"Extraordinarily", {FXTextFlag::WordWrap}).Height(),
              2 * lineHeight);
}

// Paints a card through OnPaintBuffer rather than a subclass override, adds a faded square, and
// saves a screenshot of the result.
TEST(ControlBase, ASampleFormLooksRight) {
    TShownForm f;
    auto* container =
        Place<TSampleContainer>(&f.Form, ui::Bounds(0, 0, 320, 240), ColorFromRGB(240, 240, 240));
    auto* card = Place<TSampleControl>(container, ui::Bounds(20, 20, 280, 120));
    card->OnPaintBuffer = [](FXWindowsControl& self) {
        ui::TCanvas& canvas = self.Buffer();
        FillRoundRect(canvas, ToRectF({0, 0, self.Width(), self.Height()}), 8, ColorFromRGB(255, 255, 255));
        FrameRoundRect(canvas, ToRectF({1, 1, self.Width() - 1, self.Height() - 1}), 8,
                       ColorFromRGB(200, 200, 200), 1);
        canvas.Font.Color = ui::clBlack;
        DrawTextRect(canvas, {60, 10, self.Width() - 10, self.Height() - 10},
                     L"A transparent control over a container, with wrapped text beside an icon.",
                     {FXTextFlag::WordWrap, FXTextFlag::VerticalCenter});
        FXIconSelect icon;
        icon.SetTo(FXIconType::SegoeIcon, true);
        icon.SetSelectSegoe(L"\uEA3A\uE73E");
        canvas.Font.Color = static_cast<ui::TColor>(ColorFromRGB(0, 120, 215));
        icon.DrawIcon(canvas, {10, 40, 50, 80});
    };
    card->Redraw();
    auto* faded = Place<TSampleControl>(container, ui::Bounds(20, 160, 280, 50));
    faded->Mark = ColorFromRGB(0, 120, 215);
    faded->SetOpacity(40);
    // Waits until the card's top middle shows its white fill.
    ASSERT_TRUE(uitest::PumpUntil([&] {
        return uitest::PixelAt(card->Handle(), card->Width() / 2, 2) ==
               static_cast<COLORREF>(ColorFromRGB(255, 255, 255));
    }));
    // The faded square: 40 % of the blue over the container's grey.
    const TColor fadedBlue = ColorBlend(ColorFromRGB(240, 240, 240), ColorFromRGB(0, 120, 215), 102);
    // Pixel (140, 25) is the centre of the 280 by 50 control, inside its square from (70, 12) to
    // (210, 37). 102 is 40 % of 255.
    EXPECT_TRUE(uitest::PumpUntil([&] {
        return Near(static_cast<TColor>(uitest::PixelAt(faded->Handle(), 140, 25)), fadedBlue, 2);
    })) << std::hex
        << uitest::PixelAt(faded->Handle(), 140, 25) << " " << uitest::PixelAt(faded->Handle(), 2, 2);
    ::GdiFlush();
    uitest::PumpUntil([] { return false; }, 300); // the screen catches up with the windows
    EXPECT_TRUE(ui::SaveWindowImage(f.Form.Handle(), uitest::ScreenshotPath(L"control-base-sample.png")));
}

// Property paths reach nested published values: Size.X sets width and Position.Y sets top, giving
// bounds 10, 33, 77, 40. Assign then copies both width and height from one Size to another.
TEST(ControlBase, SizePositionAndOpacityArePublishedByName) {
    TShownForm f;
    auto* control = Place<TSampleControl>(&f.Form, ui::Bounds(10, 10, 100, 40));
    const auto write = [&](const wchar_t* path, int value) {
        const auto target = ui::ResolvePropertyPath(*control, path);
        return target && ui::SetOrdProp(*target, value);
    };
    EXPECT_TRUE(write(L"Size.X", 77));
    EXPECT_TRUE(write(L"Position.Y", 33));
    EXPECT_TRUE(write(L"Opacity", 30));
    EXPECT_EQ(control->BoundsRect(), ui::Bounds(10, 33, 77, 40));
    EXPECT_EQ(control->Opacity(), 30);

    auto* other = Place<TSampleControl>(&f.Form, ui::Bounds(0, 0, 10, 10));
    other->Size()->Assign(*control->Size());
    EXPECT_EQ(other->Width(), 77);
    EXPECT_EQ(other->Height(), 40);
}

// over is created last and stacks on top. Its transparent background shows under's blue at (2, 2),
// and its square is red at (20, 20), both read from the screen. GetNextDlgTabItem from under still
// returns apart, so tab order follows creation, not overlap.
TEST(ControlBase, OverlappingSiblingsStackByIndexWhileTabKeepsCreationOrder) {
    TShownForm f;
    auto* container =
        Place<TSampleContainer>(&f.Form, ui::Bounds(0, 0, 300, 200), ColorFromRGB(240, 240, 240));
    auto* under = Place<TSampleControl>(container, ui::Bounds(10, 10, 80, 80));
    under->SetControlColor(Blue);
    under->SetTransparent(false);
    auto* apart = Place<TSampleControl>(container, ui::Bounds(200, 10, 40, 40));
    auto* over = Place<TSampleControl>(container, ui::Bounds(30, 30, 40, 40));
    over->Mark = Red;
    over->Redraw();
    // On screen the later control covers the earlier one: its own background shows the blue of
    // the one beneath and its square is red.
    POINT mark{20, 20}, edge{2, 2};
    ::ClientToScreen(over->Handle(), &mark);
    ::ClientToScreen(over->Handle(), &edge);
    const auto screenPixel = [](POINT p) {
        const HDC screen = ::GetDC(nullptr);
        const COLORREF colour = ::GetPixel(screen, p.x, p.y);
        ::ReleaseDC(nullptr, screen);
        return colour;
    };
    EXPECT_TRUE(uitest::PumpUntil([&] { return screenPixel(mark) == static_cast<COLORREF>(Red); }));
    EXPECT_EQ(screenPixel(edge), static_cast<COLORREF>(Blue));
    // Tab order: still under, apart, over.
    EXPECT_EQ(::GetNextDlgTabItem(f.Form.Handle(), under->Handle(), FALSE), apart->Handle());
}
