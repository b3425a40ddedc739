/*
 * Builds the toolkit test form. A root container filling the form holds a bordered card with text
 * and glyph icons, a translucent overlay over the card's corner, wrapped text, an accented success
 * line, and a three-column grid with a picture for each draw mode. Each small control class paints
 * into its buffer in the same order: the background behind it, then its own content, then the base
 * class's PaintBuffer. The constructor writes the scene picture, places every control, shows the
 * form, allocates handles, restacks windows to match control order, and applies the theme last so
 * that every control takes its colours.
 */
#include "TestForm.h"

#include "ImageTestPictures.h"
#include "toolkit/IconFont.h"
#include "toolkit/Lumo.Graphics.h"
#include "toolkit/Lumo.ThemeManager.h"

#include <array>

using namespace lumo;

namespace toolkittest {
namespace {

// Colours are read from the theme manager at each paint, so a repaint after a theme change shows
// the new colours without any stored state.
TColor Foreground() {
    return ThemeManager().SystemColor().ForeGround();
}
TColor AccentColor() {
    return ThemeManager().SystemColor().Accent();
}

// Returns the control with its own type, so callers can keep a typed pointer to it.
template <typename T>
T* Place(T* control, ui::TWinControl* parent, int left, int top, int width, int height) {
    control->SetBounds(left, top, width, height);
    control->SetParent(parent);
    return control;
}

// Indexed by TDrawMode's value. The picture loop casts the index to TDrawMode, so this order must
// match the enum's.
constexpr std::array<const wchar_t*, 9> ModeNames{
    L"Fill", L"Fit", L"Stretch", L"Center", L"CenterFill", L"Center3Fill", L"CenterFit", L"Normal", L"Tile"};

constexpr wchar_t WrappedText[] =
    L"Text laid out by the toolkit: it wraps at spaces to the width of its box, keeps every word "
    L"whole, and draws over the background behind the control.\rA line break starts a new line.";

// A new child window goes below the windows of its siblings, while the control list keeps later
// controls in front; bringing each forward in list order makes the screen agree with the list.
void StackInControlOrder(ui::TWinControl& parent) {
    // The list is copied, so the loop is not affected by changes BringToFront makes to the
    // parent's list.
    const std::vector<ui::TControl*> controls = parent.Controls();
    for (ui::TControl* control : controls) {
        control->BringToFront();
        // Recurses into windowed controls, so children of the card are restacked the same way.
        if (auto* windowed = dynamic_cast<ui::TWinControl*>(control))
            StackInControlOrder(*windowed);
    }
}

} // namespace

TTextBlock::TTextBlock(ui::TComponent* owner, std::wstring text, FXTextFlags flags, int size)
    : FXWindowsControl(owner), Text(std::move(text)), Flags(flags) {
    FTextFont.Size = size;
}

void TTextBlock::PaintBuffer() {
    // The background goes first because the control is transparent and its text is drawn over what
    // lies behind it.
    DrawBackgroundToBuffer();
    ui::TCanvas& canvas = Buffer();
    canvas.Font = FTextFont;
    // Accent is checked at every paint, so setting it takes effect on the next repaint.
    canvas.Font.Color = static_cast<ui::TColor>(Accent ? AccentColor() : Foreground());
    DrawTextRect(canvas, ClientRect(), Text, Flags);
    FXWindowsControl::PaintBuffer();
}

TGlyphIcon::TGlyphIcon(ui::TComponent* owner, std::wstring segoe) : FXWindowsControl(owner), Image(this) {
    Image.SetTo(FXIconType::SegoeIcon, true);
    // The chooser is given the glyphs as the icon font in use has them.
    Image.SetSelectSegoe(IconGlyphs(segoe));
}

void TGlyphIcon::PaintBuffer() {
    DrawBackgroundToBuffer();
    ui::TCanvas& canvas = Buffer();
    canvas.Font.Color = static_cast<ui::TColor>(Accent ? AccentColor() : Foreground());
    Image.DrawIcon(canvas, ClientRect());
    FXWindowsControl::PaintBuffer();
}

TCard::TCard(ui::TComponent* owner) : FXContainerWindowsControl(owner) {}

// Recolours the card with the theme's interior background instead of the inherited colour, which
// makes it opaque and distinct from the root.
void TCard::UpdateColors() {
    SetControlColor(ThemeManager().SystemColor().BackGroundInterior());
}

void TCard::PaintBuffer() {
    DrawBackgroundToBuffer();
    // The border mixes the card colour with the foreground by ColorBlend's weight 40, so it
    // follows both themes.
    const TColor border = ColorBlend(ControlColor(), Foreground(), 40);
    Buffer().FrameRect(AbsoluteRect(), static_cast<ui::TColor>(border));
    FXContainerWindowsControl::PaintBuffer();
}

TOverlay::TOverlay(ui::TComponent* owner, std::wstring caption)
    : FXWindowsControl(owner), Caption(std::move(caption)) {
    FTextFont.Size = 14;
}

void TOverlay::PaintBuffer() {
    DrawBackgroundToBuffer();
    ui::TCanvas& canvas = Buffer();
    // The 1.5-pixel inset and 3-pixel shrink keep the 2-pixel outline, centred on the shape's
    // edge, inside the control. For example, a 140x56 overlay gets a 137x53 shape.
    const Gdiplus::RectF shape(1.5f, 1.5f, static_cast<float>(Width() - 3), static_cast<float>(Height() - 3));
    // The fill alpha of 70 out of 255 is the value the form's test uses to compute the expected
    // translucent colour.
    FillRoundRect(canvas, shape, 8, AccentColor(), 70);
    FrameRoundRect(canvas, shape, 8, AccentColor(), 2);
    canvas.Font = FTextFont;
    canvas.Font.Color = static_cast<ui::TColor>(Foreground());
    DrawTextRect(canvas, ClientRect(), Caption,
                 {FXTextFlag::WordWrap, FXTextFlag::VerticalCenter, FXTextFlag::Center}, 6);
    FXWindowsControl::PaintBuffer();
}

TToolkitTestForm::TToolkitTestForm(const std::wstring& folder) {
    const std::wstring scene = folder + L"\\scene.png";
    // The 64x40 scene is written before any picture loads it from the same path.
    imagetest::WriteScenePng(scene, 64, 40);
    Form.SetCaption(L"Toolkit test form");
    Form.SetBorderStyle(ui::TFormBorderStyle::bsSingle);
    Form.SetBounds(20, 20, 800, 520);
    // The client size is set after the bounds, so the client area is exactly 734x461 whatever the
    // border measures.
    Form.SetClientSize(734, 461);

    Root = new FXContainerWindowsControl(&Form);
    Root->SetParent(&Form);
    Root->SetAlign(ui::TAlign::alClient);

    auto* title = Place(new TTextBlock(&Form, L"Toolkit foundation", {FXTextFlag::VerticalCenter}, 24), Root,
                        16, 10, 330, 34);
    title->TextFont().Bold = true;

    Card = Place(new TCard(&Form), Root, 16, 52, 330, 130);
    Place(new TTextBlock(&Form, L"A card: an opaque container", {FXTextFlag::VerticalCenter}, 15), Card, 12,
          8, 306, 24);
    const wchar_t* glyphs[] = {L"\uE107", L"\uF259", L"\uEA39", L"\uEA3A\uE73E",
                               L"\uE8C8", L"\uECE4", L"\uE734"};
    int x = 12;
    for (const wchar_t* glyph : glyphs) {
        Icons.push_back(Place(new TGlyphIcon(&Form, glyph), Card, x, 44, 36, 36));
        x += 44;
    }
    // Index 3 is the two-glyph icon, the only accented one on the card.
    Icons[3]->Accent = true;
    Place(new TTextBlock(&Form, L"Icon glyphs: delete, processes, error, done, copy, halt, star",
                         {FXTextFlag::WordWrap, FXTextFlag::Top}, 12),
          Card, 12, 88, 306, 36);

    // Over the card's lower right corner and the background beside it.
    Overlay = Place(new TOverlay(&Form, L"Transparent over a container"), Root, 236, 150, 140, 56);

    Wrapped = Place(new TTextBlock(&Form, WrappedText, {FXTextFlag::WordWrap, FXTextFlag::Top}, 16), Root, 16,
                    222, 330, 150);

    auto* done = Place(new TGlyphIcon(&Form, L"\uEA3A\uE73E"), Root, 16, 385, 56, 56);
    done->Accent = true;
    Place(new TTextBlock(&Form, L"The application was successfully uninstalled",
                         {FXTextFlag::WordWrap, FXTextFlag::VerticalCenter}, 17),
          Root, 82, 385, 264, 56);

    for (int i = 0; i < static_cast<int>(ModeNames.size()); ++i) {
        // Cells are 114 pixels apart across and 149 down. For example, i = 4 gives left 504 and
        // top 163. Each cell holds a 100x110 picture and a 24-high label at top + 112.
        const int left = 390 + (i % 3) * 114, top = 14 + (i / 3) * 149;
        // A card under each picture shows the control's bounds through its transparent parts.
        Place(new TCard(&Form), Root, left, top, 100, 110);
        // The picture is added after its card, so restacking in list order puts it in front of the
        // card.
        CImage* image = Place(new CImage(&Form), Root, left, top, 100, 110);
        image->LoadFromFile(scene);
        image->SetDrawMode(static_cast<TDrawMode>(i));
        Pictures.push_back(image);
        Place(new TTextBlock(&Form, ModeNames[i], {FXTextFlag::Center, FXTextFlag::VerticalCenter}, 14), Root,
              left, top + 112, 100, 24);
    }
    Form.Show();
    // Handles must exist before StackInControlOrder can reorder the windows.
    Root->AllocateHandles();
    StackInControlOrder(*Root);
    // The theme is applied last, once every control exists, so all of them are recoloured.
    ApplyTheme();
}

TToolkitTestForm::~TToolkitTestForm() = default;

void TToolkitTestForm::ApplyTheme() {
    // Passing true carries the update down to every child of the root.
    Root->UpdateTheme(true);
}

} // namespace toolkittest
