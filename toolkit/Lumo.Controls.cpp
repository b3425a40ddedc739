/*
 * Implements the base of all toolkit controls and the small persistent helpers it publishes. A
 * control paints into one of two off-screen buffers through Redraw and PaintBuffer, then flips
 * BufferSecondary; PresentBufferTo composes the finished buffer with opacity and the focus ring in
 * a third buffer and copies it to the window in one step. Transparency is composed by hand:
 * DrawBackground copies the parent's finished buffer and lets lower overlapping siblings draw in
 * through DrawTo, which is why redraws spread to children and to controls above and why
 * StackAboveLowerSiblings keeps window stacking in index order. WndProc turns raw messages into
 * the overridable mouse, key, focus, DPI and accessibility hooks.
 */
#include "toolkit/Lumo.Controls.h"
#include "toolkit/IconFont.h"

#include "toolkit/Lumo.ThemeManager.h"
#include "ui/Forms.h"

#include <oleacc.h>
#include <windowsx.h>

#include <algorithm>
#include <cmath>

namespace lumo {
namespace {

// The overlap is written even when empty; only a positive area counts, so {0,0,10,10} and
// {10,0,20,10} give Left 10 = Right 10 and return false.
bool Intersect(const ui::TRect& a, const ui::TRect& b, ui::TRect& out) {
    out = {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
           std::min(a.Bottom, b.Bottom)};
    return out.Left < out.Right && out.Top < out.Bottom;
}

bool Intersects(const ui::TRect& a, const ui::TRect& b) {
    ui::TRect unused;
    return Intersect(a, b, unused);
}

ui::TRect Offset(const ui::TRect& r, int dx, int dy) {
    return {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
}

// GetDC ... ReleaseDC of one window.
class TWindowDC {
public:
    // A failed GetDC leaves a null DC that the destructor skips, and copying is deleted so each DC
    // is released once.
    explicit TWindowDC(HWND window) : FWindow(window), FDC(::GetDC(window)) {}
    ~TWindowDC() {
        if (FDC)
            ::ReleaseDC(FWindow, FDC);
    }
    TWindowDC(const TWindowDC&) = delete;
    TWindowDC& operator=(const TWindowDC&) = delete;
    HDC Get() const { return FDC; }

private:
    HWND FWindow;
    HDC FDC;
};

// Pending GDI+ work is flushed before the GDI fill so the two land in order; system colours are
// mapped to RGB first.
void FillCanvas(ui::TCanvas& canvas, const ui::TRect& rect, TColor color) {
    canvas.Graphics().Flush(Gdiplus::FlushIntentionSync);
    canvas.FillRect(rect, static_cast<ui::TColor>(ColorToRGB(color)));
}

constexpr UINT WM_DPICHANGED_AFTERPARENT_ = 0x02E3;

// Null for non-toolkit controls and for a null pointer, which callers use to skip them or end a
// walk.
FXWindowsControl* AsToolkit(ui::TControl* control) {
    return dynamic_cast<FXWindowsControl*>(control);
}

} // namespace

// ---- Persistent classes ----

void FXAssignPersistent::Assign(const FXAssignPersistent& source) {
    ui::AssignPublished(*this, source);
}

void FXPointGeneric::SetPoint(POINT value) {
    SetX(value.x);
    SetY(value.y);
}

const ui::TPropertyList& FXPointGeneric::Published() const {
    static const ui::TPropertyList properties = [] {
        ui::TPropertyList list;
        list.Integer(L"X", &FXPointGeneric::GetX, &FXPointGeneric::SetX)
            .Integer(L"Y", &FXPointGeneric::GetY, &FXPointGeneric::SetY);
        return list;
    }();
    return properties;
}

// A point source copies X and Y through the setters, so for size and position this moves or
// resizes the target control; any other source falls back to the published-property copy.
void FXPointGeneric::Assign(const FXAssignPersistent& source) {
    if (const auto* point = dynamic_cast<const FXPointGeneric*>(&source))
        SetPoint(point->GetPoint());
    else
        FXAssignPersistent::Assign(source);
}

FXControlSize::FXControlSize(FXWindowsControl* control) : FXPointGeneric(control), FControl(control) {}
// Holds no value of its own: reads and writes go straight to the control's width and height.
int FXControlSize::GetX() const {
    return FControl->Width();
}
int FXControlSize::GetY() const {
    return FControl->Height();
}
void FXControlSize::SetX(int value) {
    FControl->SetWidth(value);
}
void FXControlSize::SetY(int value) {
    FControl->SetHeight(value);
}

FXControlPosition::FXControlPosition(FXWindowsControl* control)
    : FXPointGeneric(control), FControl(control) {}
// Like FXControlSize, but bound to the control's left and top.
int FXControlPosition::GetX() const {
    return FControl->Left();
}
int FXControlPosition::GetY() const {
    return FControl->Top();
}
void FXControlPosition::SetX(int value) {
    FControl->SetLeft(value);
}
void FXControlPosition::SetY(int value) {
    FControl->SetTop(value);
}

// ---- FXIconSelect ----

FXIconSelect::FXIconSelect(ui::TComponent* owner)
    : FXPersistent(owner), FPicture(std::make_unique<ui::TPicture>()),
      FBitmap(std::make_unique<ui::TPicture>()) {}

FXIconSelect::~FXIconSelect() = default;

void FXIconSelect::Changed() {
    if (OnChange)
        OnChange();
}

// Enabled is kept in the type itself: disabling saves the type in FRemembered and sets None,
// enabling restores it or falls back to SegoeIcon. Image, disabled, gives None with Image
// remembered, and enabled again gives Image.
void FXIconSelect::SetEnabled(bool value) {
    if (value == Enabled())
        return;
    if (value) {
        FIconType = FRemembered == FXIconType::None ? FXIconType::SegoeIcon : FRemembered;
    } else {
        FRemembered = FIconType;
        FIconType = FXIconType::None;
    }
    Changed();
}

void FXIconSelect::SetIconType(FXIconType value) {
    if (value == FIconType)
        return;
    FIconType = value;
    Changed();
}

// Pictures are not compared, so every call replaces the picture; Changed fires only when it is the
// one in use.
void FXIconSelect::SetSelectPicture(ui::TPicture value) {
    *FPicture = std::move(value);
    if (FIconType == FXIconType::Image)
        Changed();
}

void FXIconSelect::SetSelectBitmap(ui::TPicture value) {
    *FBitmap = std::move(value);
    if (FIconType == FXIconType::BitMap)
        Changed();
}

void FXIconSelect::SetSelectSegoe(std::wstring value) {
    if (value == FSelectSegoe)
        return;
    FSelectSegoe = std::move(value);
    if (FIconType == FXIconType::SegoeIcon)
        Changed();
}

void FXIconSelect::SetSelectImageIndex(int value) {
    if (value == FSelectImageIndex)
        return;
    FSelectImageIndex = value;
    if (FIconType == FXIconType::ImageList)
        Changed();
}

void FXIconSelect::SetTo(FXIconType type, bool enabled) {
    // The type is set before the flag, so SetTo(Image, false) leaves None with Image remembered
    // for the next enable.
    SetIconType(type);
    SetEnabled(enabled);
}

// While disabled the type is None, so both pictures are dropped even when FRemembered names one of
// them.
void FXIconSelect::FreeUnusedAssets() {
    if (FIconType != FXIconType::Image)
        *FPicture = ui::TPicture();
    if (FIconType != FXIconType::BitMap)
        *FBitmap = ui::TPicture();
}

// Fields and pictures are copied before the type is written directly, so only one Changed fires,
// at the end.
void FXIconSelect::Assign(const FXIconSelect& source) {
    FRemembered = source.FRemembered;
    FSelectSegoe = source.FSelectSegoe;
    FSelectImageIndex = source.FSelectImageIndex;
    // Pictures are shared by copying their pixels.
    auto copy = [](const ui::TPicture& from) {
        // Cloned into a new 32-bit ARGB bitmap so the two selectors do not share one bitmap; an
        // empty source gives an empty picture.
        ui::TPicture to;
        if (!from.Empty())
            to.Assign(std::unique_ptr<Gdiplus::Bitmap>(
                from.Bitmap()->Clone(0, 0, from.Width(), from.Height(), PixelFormat32bppARGB)));
        return to;
    };
    *FPicture = copy(*source.FPicture);
    *FBitmap = copy(*source.FBitmap);
    FIconType = source.FIconType;
    Changed();
}

namespace {

void DrawPictureFitted(ui::TCanvas& canvas, const ui::TPicture& picture, const ui::TRect& rect) {
    if (picture.Empty() || picture.Width() <= 0 || picture.Height() <= 0 || rect.Width() <= 0 ||
        rect.Height() <= 0)
        return;
    // Fits by the smaller ratio and centres: a 64×32 picture in a 20×20 rect gets scale
    // min(0.3125, 0.625) = 0.3125, so 20×10 at a vertical offset of 5.
    const double scale = std::min(static_cast<double>(rect.Width()) / picture.Width(),
                                  static_cast<double>(rect.Height()) / picture.Height());
    const int w = std::max(1, static_cast<int>(std::lround(picture.Width() * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(picture.Height() * scale)));
    const int x = rect.Left + (rect.Width() - w) / 2;
    const int y = rect.Top + (rect.Height() - h) / 2;
    canvas.Draw(picture, ui::Bounds(x, y, w, h));
}

// Each glyph of the string, a surrogate pair counting as one.
std::vector<std::wstring> SplitGlyphs(const std::wstring& glyphs) {
    std::vector<std::wstring> result;
    for (std::size_t i = 0; i < glyphs.size();) {
        // A high surrogate followed by any unit takes two units; one left alone at the end of the
        // string takes one.
        const std::size_t n = glyphs[i] >= 0xD800 && glyphs[i] <= 0xDBFF && i + 1 < glyphs.size() ? 2 : 1;
        result.push_back(glyphs.substr(i, n));
        i += n;
    }
    return result;
}

} // namespace

void FXIconSelect::DrawIcon(ui::TCanvas& canvas, const ui::TRect& rect) const {
    switch (FIconType) {
    case FXIconType::Image:
        DrawPictureFitted(canvas, *FPicture, rect);
        return;
    case FXIconType::BitMap:
        DrawPictureFitted(canvas, *FBitmap, rect);
        return;
    case FXIconType::None:
    case FXIconType::ImageList:
        return;
    case FXIconType::SegoeIcon:
        break;
    }
    // The string is mapped by IconGlyphs into what the icon font in use has.
    const std::wstring glyphs = IconGlyphs(FSelectSegoe);
    if (glyphs.empty() || rect.Width() <= 0 || rect.Height() <= 0)
        return;
    const ui::TFont saved = canvas.Font;
    ui::TFont font = canvas.Font;
    font.Name = ThemeManager().IconFont;
    // Measuring sets canvas.Font, which is why the caller's font was saved and is restored at the
    // end on every path past this point.
    const auto measure = [&](std::wstring_view glyph, int height) {
        font.Size = height;
        canvas.Font = font;
        const FXTextExtent e = TextExtent(canvas, glyph);
        return FXGlyphExtent{e.Width, e.Height};
    };
    // FitIconFontHeight searches a height at which the glyphs fit the rect using this measure;
    // when none fits, nothing is drawn.
    const std::optional<int> height = FitIconFontHeight(glyphs, rect.Width(), rect.Height(), measure);
    if (height) {
        font.Size = *height;
        canvas.Font = font;
        canvas.Graphics().Flush(Gdiplus::FlushIntentionSync);
        // Every glyph is drawn centred into the same rect, so a string of several glyphs stacks
        // them as layers rather than setting them in a row.
        for (const std::wstring& glyph : SplitGlyphs(glyphs))
            canvas.TextRect(rect, glyph, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    }
    canvas.Font = saved;
}

// ---- FXWindowsControl ----

FXWindowsControl::FXWindowsControl(ui::TComponent* owner)
    : ui::TWinControl(owner), FSize(std::make_unique<FXControlSize>(this)),
      FPosition(std::make_unique<FXControlPosition>(this)), FAccessible(this) {
    // Zero margins while AlignWithMargins is on, so the spacing comes only from FMargins through
    // ApplyMargins.
    SetMargins({0, 0, 0, 0});
    SetAlignWithMargins(true);
    SetTabStop(true);
    FTextFont.Name = L"Segoe UI";
    // The text font size comes from the theme's form font height, not from the parent's font.
    FTextFont.Size = FontSizeFromHeight(ThemeManager().FormFontHeight);
    FInnerMargins.OnChange = [this] { InnerMarginsChanged(); };
    FMargins.OnChange = [this] { ApplyMargins(); };
    // The padding's absolute values are copied into the base padding before the relayout, so
    // alignment and ContentRect see the same values.
    FPadding.OnChange = [this] {
        SetPadding({FPadding.AbsoluteLeft(), FPadding.AbsoluteTop(), FPadding.AbsoluteRight(),
                    FPadding.AbsoluteBottom()});
        PaddingChanged();
    };
}

FXWindowsControl::~FXWindowsControl() = default;

const ui::TPropertyList& FXWindowsControl::Published() const {
    // The base list is the same for every control; only the first call builds this one.
    static const ui::TPropertyList properties = [this] {
        ui::TPropertyList list(&ui::TControl::Published());
        list.Integer(L"Opacity", &FXWindowsControl::Opacity, &FXWindowsControl::SetOpacity)
            .Boolean(L"Invisible", &FXWindowsControl::Invisible, &FXWindowsControl::SetInvisible)
            .Boolean(L"Transparent", &FXWindowsControl::Transparent, &FXWindowsControl::SetTransparent)
            .Boolean(L"TabStop", &FXWindowsControl::TabStop, &FXWindowsControl::SetTabStop)
            .Boolean(L"AlignWithMargins", &FXWindowsControl::AlignWithMargins,
                     &FXWindowsControl::SetAlignWithMargins)
            .Object(L"Size", &FXWindowsControl::Size)
            .Object(L"Position", &FXWindowsControl::Position);
        return list;
    }();
    return properties;
}

void FXWindowsControl::SetOpacity(int value) {
    // Values AcceptOpacity rejects are dropped without notice.
    if (!AcceptOpacity(value) || value == FOpacity)
        return;
    FOpacity = value;
    Redraw();
}

void FXWindowsControl::SetTransparent(bool value) {
    if (value == FTransparent)
        return;
    FTransparent = value;
    Redraw();
}

double FXWindowsControl::EffectiveOpacity() const {
    std::vector<FXParentOpacity> parents;
    // Walks up through toolkit parents and includes the first parent that is not transparent, then
    // stops; a non-toolkit parent ends the walk before it. lumo::EffectiveOpacity combines the
    // control's own value with the list.
    for (const FXWindowsControl* p = AsToolkit(Parent()); p; p = AsToolkit(p->Parent())) {
        parents.push_back({p->FOpacity, p->FTransparent});
        if (!p->FTransparent)
            break;
    }
    return lumo::EffectiveOpacity(FOpacity, parents);
}

TColor FXWindowsControl::ControlColor() const {
    // The default colour follows the parent's Background, or the theme background under a parent
    // that is not an IFXControl.
    if (FColor == ui::clDefault)
        return GetParentBackgroundColor(ThemeManager().SystemColor().BackGround());
    return static_cast<TColor>(FColor);
}

void FXWindowsControl::SetControlColor(TColor color) {
    FColor = static_cast<ui::TColor>(color);
}

void FXWindowsControl::SetTextFont(const ui::TFont& font) {
    FTextFont = font;
    FontChanged();
}

void FXWindowsControl::SetFocusFlags(const FXFocusFlags& value) {
    FFocusFlags = value;
}

ui::TRect FXWindowsControl::ClientRect() const {
    // ClientRect is the absolute rect adjusted by the inner margins, and ContentRect adjusts that
    // again by the padding.
    return FInnerMargins.RectangleInflate(AbsoluteRect());
}

ui::TRect FXWindowsControl::ContentRect() const {
    return FPadding.RectangleInflate(ClientRect());
}

void FXWindowsControl::Inflate(int ALeft, int ATop, int AWidth, int AHeight) {
    // Moves the left and top edges by ALeft and ATop and grows the size by AWidth and AHeight, so
    // Inflate(2, 2, 4, 4) adds 2 px on every side.
    SetBounds(Left() - ALeft, Top() - ATop, Width() + AWidth, Height() + AHeight);
}

void FXWindowsControl::CenterInParent() {
    if (!Parent())
        return;
    const ui::TRect client = Parent()->ClientRect();
    // Centres by size alone within the parent's client width and height; without a parent nothing
    // happens.
    SetBoundsRect(CenterIn(client.Width(), client.Height(), Width(), Height()));
}

ui::TCanvas& FXWindowsControl::Buffer() {
    // During Redraw this is the buffer being painted, because BufferSecondary flips only after
    // PaintBuffer returns.
    return (BufferSecondary ? FBuffer2 : FBuffer1).Canvas();
}

bool FXWindowsControl::Ready() const {
    return !FLoading && Parent() && HandleAllocated();
}

TColor FXWindowsControl::Background() {
    return ControlColor();
}

TColor FXWindowsControl::GetParentBackgroundColor(TColor Default) const {
    if (auto* parent = dynamic_cast<IFXControl*>(Parent()))
        return parent->Background();
    return Default;
}

void FXWindowsControl::Redraw() {
    Redraw(true);
}

void FXWindowsControl::Redraw(bool RedrawAbove) {
    FXRedrawFlags flags{FXRedrawFlag::RedrawBuffer, FXRedrawFlag::Paint, FXRedrawFlag::UpdateChildren};
    if (RedrawAbove)
        flags.Include(FXRedrawFlag::UpdateAbove);
    Redraw(flags);
}

void FXWindowsControl::Redraw(FXRedrawFlags Flags) {
    // Without Force, controls that are not buffered or not Ready do nothing, not even the
    // Invalidate or child steps.
    if (!Flags.Contains(FXRedrawFlag::Force) && (!FBufferedComponent || !Ready()))
        return;
    if (Flags.Contains(FXRedrawFlag::RedrawBuffer)) {
        FXBuffer& target = BufferSecondary ? FBuffer2 : FBuffer1;
        // Both the draw buffer and the background buffer follow the current size before each
        // repaint.
        target.Resize(Width(), Height());
        FBackground.Resize(Width(), Height());
        target.Fill(ControlColor());
        target.Canvas().Font = FTextFont;
        PaintBuffer();
        target.Flush();
        // Flipped once the buffer is finished, so the next repaint draws into the other buffer
        // while this one is presented.
        BufferSecondary = !BufferSecondary;
    }
    if (Flags.Contains(FXRedrawFlag::Paint))
        PresentBuffer();
    if (Flags.Contains(FXRedrawFlag::Invalidate))
        Invalidate();
    if (Flags.Contains(FXRedrawFlag::UpdateChildren))
        RedrawChildren();
    if (Flags.Contains(FXRedrawFlag::UpdateAbove))
        RedrawControlsAbove();
    // Recorded for every pass that got past the early return, paint-only ones included.
    LastDraw = ::GetTickCount64();
}

void FXWindowsControl::RedrawList(std::vector<FXWindowsControl*> controls) {
    // Sorting by index repaints lower controls first, so higher transparent ones compose over
    // fresh content; only transparent, visible (or designing), non-empty ones redraw, with
    // Redraw(false) so the cascade does not spread upward again.
    SortControlsByIndex(controls);
    for (FXWindowsControl* control : controls)
        if (control->FTransparent && (control->Visible() || Designing()) && control->Width() > 0 &&
            control->Height() > 0)
            control->Redraw(false);
}

void FXWindowsControl::RedrawChildren() {
    RedrawList(GetChildControls());
}

void FXWindowsControl::RedrawControlsAbove() {
    RedrawList(GetControlsAbove());
}

void FXWindowsControl::UpdateTheme(bool UpdateChildren) {
    // Colours before rectangles before the repaint; children are refreshed only through
    // IFXComponent.
    UpdateColors();
    UpdateRects();
    Redraw(false);
    if (!UpdateChildren)
        return;
    const std::vector<ui::TControl*> children = Controls();
    for (ui::TControl* child : children)
        if (auto* component = dynamic_cast<IFXComponent*>(child))
            component->UpdateTheme(true);
}

// Blends the part of the finished buffer inside Client to Destination at the effective opacity,
// then lets visible children draw the part of themselves inside the visible client area. With
// Client (5,5)-(15,15) and Destination (100,100), dx and dy are 95, so pixel (5,5) lands at
// (100,100).
void FXWindowsControl::DrawTo(const ui::TRect& Client, ui::TCanvas& Canvas, POINT Destination) {
    FXBuffer& done = FinishedBuffer();
    ui::TRect part;
    if (!Intersect(Client, {0, 0, done.Width(), done.Height()}, part))
        return;
    done.Flush();
    Canvas.Graphics().Flush(Gdiplus::FlushIntentionSync);
    const BYTE opacity = static_cast<BYTE>(OpacityByte(EffectiveOpacity()));
    const int dx = Destination.x - Client.Left, dy = Destination.y - Client.Top;
    BlendRect(Canvas.Handle(), part.Left + dx, part.Top + dy, part.Width(), part.Height(), done.DC(),
              part.Left, part.Top, opacity);
    ui::TRect visible;
    if (!Intersect(Client, ClientRect(), visible))
        return;
    for (FXWindowsControl* child : GetChildControls()) {
        ui::TRect shared;
        if (!child->Visible() || !Intersect(child->BoundsRect(), visible, shared))
            continue;
        // The shared area is moved into the child's own coordinates, and its destination keeps the
        // same dx and dy.
        child->DrawTo(Offset(shared, -child->Left(), -child->Top()), Canvas,
                      {shared.Left + dx, shared.Top + dy});
    }
}

void FXWindowsControl::DrawTo(ui::TCanvas& Canvas, POINT Destination) {
    DrawTo(ClientRect(), Canvas, Destination);
}

std::vector<FXWindowsControl*> FXWindowsControl::GetChildControls() const {
    std::vector<FXWindowsControl*> result;
    for (ui::TControl* child : Controls())
        if (FXWindowsControl* control = AsToolkit(child))
            result.push_back(control);
    return result;
}

namespace {

// Only siblings with a higher index whose bounds meet the given rect count. An index of -1 wraps
// to a start of 0, so then every sibling is checked.
std::vector<FXWindowsControl*> SiblingsAbove(const FXWindowsControl& self, const ui::TRect& bounds) {
    std::vector<FXWindowsControl*> result;
    if (!self.Parent())
        return result;
    const int index = self.ComponentIndex();
    const auto& siblings = self.Parent()->Controls();
    for (std::size_t i = static_cast<std::size_t>(index) + 1; i < siblings.size(); ++i)
        if (FXWindowsControl* control = AsToolkit(siblings[i]))
            if (Intersects(control->BoundsRect(), bounds))
                result.push_back(control);
    return result;
}

} // namespace

std::vector<FXWindowsControl*> FXWindowsControl::GetControlsAbove() const {
    return SiblingsAbove(*this, BoundsRect());
}

void FXWindowsControl::AllocateHandles() {
    // Handle() creates the window if needed; children follow recursively.
    Handle();
    for (FXWindowsControl* child : GetChildControls())
        child->AllocateHandles();
}

// -1 without a parent or when the control is not among the parent's controls.
int FXWindowsControl::ComponentIndex() const {
    if (!Parent())
        return -1;
    const auto& siblings = Parent()->Controls();
    const auto it = std::find(siblings.begin(), siblings.end(), this);
    return it == siblings.end() ? -1 : static_cast<int>(it - siblings.begin());
}

void FXWindowsControl::SortControlsByIndex(std::vector<FXWindowsControl*>& controls) {
    // Stable, so equal indices keep their order; each comparison does a linear search of the
    // parent's list.
    std::stable_sort(controls.begin(), controls.end(),
                     [](const FXWindowsControl* a, const FXWindowsControl* b) {
                         return a->ComponentIndex() < b->ComponentIndex();
                     });
}

void FXWindowsControl::Invalidate() {
    // The buffer is copied to the window at once, then the base invalidation follows, which
    // PaintWindow answers with the same copy.
    if (!FLoading && Visible() && HandleAllocated())
        PresentBuffer();
    ui::TWinControl::Invalidate();
}

void FXWindowsControl::ScaleSelf(int M, int D) {
    // MulDiv rounds: a width of 100 at M = 144, D = 96 becomes 150, and ScaleChanged receives 1.5.
    SetBounds(::MulDiv(Left(), M, D), ::MulDiv(Top(), M, D), ::MulDiv(Width(), M, D),
              ::MulDiv(Height(), M, D));
    ScaleChanged(static_cast<float>(M) / static_cast<float>(D));
}

void FXWindowsControl::ScaleBy(int M, int D) {
    // Non-positive or equal factors change nothing; otherwise this control scales, then each
    // toolkit child.
    if (M <= 0 || D <= 0 || M == D)
        return;
    ScaleSelf(M, D);
    for (FXWindowsControl* child : GetChildControls())
        child->ScaleBy(M, D);
}

void FXWindowsControl::ScaleForDpi(UINT Dpi, UINT Previous) {
    // Each control scales from its own recorded DPI, so one that was scaled already (or made
    // later, at the new DPI) is not scaled twice.
    const UINT from = FDpi ? FDpi : Previous;
    FDpi = Dpi;
    // A zero on either side means unknown, so nothing is scaled, but the children are still called
    // and FDpi is recorded.
    const bool changed = from && Dpi && from != Dpi;
    if (changed)
        ScaleSelf(static_cast<int>(Dpi), static_cast<int>(from));
    // The children get the old DPI of this control and the list is iterated as a copy, so changes
    // to it during scaling do not disturb the loop.
    for (ui::TControl* child : std::vector<ui::TControl*>(Controls()))
        ScaleControlForDpi(child, Dpi, from);
    if (changed) {
        UpdateRects();
        Redraw();
    }
}

bool FXWindowsControl::InsideToolkitForm() const {
    const ui::TControl* root = this;
    while (root->Parent())
        root = root->Parent();
    // True only when the root is a form that is also a toolkit control.
    return dynamic_cast<const ui::TForm*>(root) && dynamic_cast<const IFXControl*>(root);
}

// Toolkit controls scale themselves from their own recorded DPI; any other control gets its bounds
// scaled and, unless it takes the parent font, its font with a minimum size of 1, then its
// children in turn.
void FXWindowsControl::ScaleControlForDpi(ui::TControl* Control, UINT Dpi, UINT Previous) {
    if (auto* control = dynamic_cast<FXWindowsControl*>(Control)) {
        control->ScaleForDpi(Dpi, Previous);
        return;
    }
    if (!Control || !Dpi || !Previous || Dpi == Previous)
        return;
    const int m = static_cast<int>(Dpi), d = static_cast<int>(Previous);
    Control->SetBounds(::MulDiv(Control->Left(), m, d), ::MulDiv(Control->Top(), m, d),
                       ::MulDiv(Control->Width(), m, d), ::MulDiv(Control->Height(), m, d));
    if (!Control->ParentFont()) {
        ui::TFont font = Control->Font();
        font.Size = std::max(1, ::MulDiv(font.Size, m, d));
        Control->SetFont(font);
    }
    if (auto* window = dynamic_cast<ui::TWinControl*>(Control))
        for (ui::TControl* child : std::vector<ui::TControl*>(window->Controls()))
            ScaleControlForDpi(child, Dpi, Previous);
}

// ---- Accessibility defaults ----

std::wstring FXWindowsControl::AccessibleName() const {
    return AccessibleText;
}

long FXWindowsControl::AccessibleRole() const {
    return ROLE_SYSTEM_CLIENT;
}

// The name of the first other visible sibling with the static-text role and a non-empty name, else
// the toolkit parent's own accessible name, else empty.
std::wstring FXWindowsControl::ContextName() const {
    const ui::TWinControl* group = Parent();
    if (!group)
        return {};
    for (const ui::TControl* sibling : group->Controls()) {
        const auto* text = dynamic_cast<const FXWindowsControl*>(sibling);
        if (text && text != this && text->Visible() && text->AccessibleRole() == ROLE_SYSTEM_STATICTEXT)
            if (std::wstring name = text->AccessibleName(); !name.empty())
                return name;
    }
    const auto* named = dynamic_cast<const FXWindowsControl*>(group);
    return named ? named->AccessibleName() : std::wstring();
}

long FXWindowsControl::AccessibleState() const {
    long state = 0;
    if (!Enabled())
        state |= STATE_SYSTEM_UNAVAILABLE;
    // Hidden either by the Visible property or because the window itself is not shown.
    if (!Visible() || (FWindow && !::IsWindowVisible(FWindow)))
        state |= STATE_SYSTEM_INVISIBLE;
    // Focusable needs both TabStop and Enabled.
    if (TabStop() && Enabled())
        state |= STATE_SYSTEM_FOCUSABLE;
    if (Focused())
        state |= STATE_SYSTEM_FOCUSED;
    if (FInteraction == FXControlState::Hover)
        state |= STATE_SYSTEM_HOTTRACKED;
    else if (FInteraction == FXControlState::Press)
        state |= STATE_SYSTEM_PRESSED;
    return state;
}

std::wstring FXWindowsControl::AccessibleValue() const {
    return {};
}

// ---- Painting ----

void FXWindowsControl::PresentBuffer() {
    if (!HandleAllocated())
        return;
    const TWindowDC dc(FWindow);
    if (dc.Get())
        PresentBufferTo(dc.Get());
}

void FXWindowsControl::PresentBufferTo(HDC dc) {
    const int w = Width(), h = Height();
    // Only buffered controls with a non-empty size copy pixels; OnPaint runs in every case.
    if (FBufferedComponent && w > 0 && h > 0) {
        // Composed off screen and copied once, so the window never shows a half-made frame.
        FPresent.Resize(w, h);
        FXBuffer& done = FinishedBuffer();
        done.Flush();
        // When the finished buffer is smaller than the window, because the size changed since the
        // last repaint, the uncovered strip gets ControlColor instead of old pixels.
        if (done.Width() < w || done.Height() < h)
            FPresent.Fill(ControlColor());
        const int opacity = OpacityByte(EffectiveOpacity());
        if (opacity == 255) {
            ::BitBlt(FPresent.DC(), 0, 0, done.Width(), done.Height(), done.DC(), 0, 0, SRCCOPY);
        } else {
            // Below full opacity the background buffer, holding what lies behind, is laid down
            // first and the finished buffer blended over it.
            FBackground.Flush();
            ::BitBlt(FPresent.DC(), 0, 0, FBackground.Width(), FBackground.Height(), FBackground.DC(), 0, 0,
                     SRCCOPY);
            BlendRect(FPresent.DC(), 0, 0, done.Width(), done.Height(), done.DC(), 0, 0,
                      static_cast<BYTE>(opacity));
        }
        if (FAutoFocusLine && FHasEnteredTab && Focused() && !Designing()) {
            UpdateFocusRect();
            DrawFocusRing(FPresent.Canvas());
        }
        FPresent.Flush();
        ::BitBlt(dc, 0, 0, w, h, FPresent.DC(), 0, 0, SRCCOPY);
    }
    if (OnPaint)
        OnPaint(*this);
}

void FXWindowsControl::DrawFocusRing(ui::TCanvas& canvas) {
    // One pixel wider and taller, then framed with radius 8 and width 2 in the theme's foreground
    // colour.
    const Gdiplus::RectF ring(static_cast<float>(FFocusRect.Left), static_cast<float>(FFocusRect.Top),
                              static_cast<float>(FFocusRect.Width() + 1),
                              static_cast<float>(FFocusRect.Height() + 1));
    FrameRoundRect(canvas, ring, 8, ThemeManager().SystemColor().ForeGround(), 2);
}

void FXWindowsControl::PaintBuffer() {
    if (OnPaintBuffer)
        OnPaintBuffer(*this);
}

void FXWindowsControl::Sized() {
    // Layout waits until loading ends.
    if (!FLoading)
        UpdateRects();
}

void FXWindowsControl::InnerMarginsChanged() {
    // Realign first so the rectangles are computed from the new bounds; the repaint needs a Ready
    // control.
    Realign();
    Sized();
    if (Ready())
        Redraw();
}

void FXWindowsControl::PaddingChanged() {
    InnerMarginsChanged();
}

void FXWindowsControl::BoundsChanged() {
    // The siblings above the old place are collected before the base updates the bounds, because
    // after the move they can no longer be found from the new rect.
    const ui::TRect old = FLastBounds;
    FLastBounds = BoundsRect();
    // Whoever was above the old place has to show what is there now.
    std::vector<FXWindowsControl*> wereAbove;
    if (!FLoading && old != FLastBounds)
        wereAbove = SiblingsAbove(*this, old);
    ui::TWinControl::BoundsChanged();
    if (FLoading)
        return;
    // Restacking this control and the ones now above keeps window order matching index, then this
    // control and the former upper neighbours repaint.
    StackAboveLowerSiblings();
    for (FXWindowsControl* control : GetControlsAbove())
        control->StackAboveLowerSiblings();
    Redraw();
    RedrawList(std::move(wereAbove));
}

void FXWindowsControl::DrawBackground(ui::TCanvas& Target, bool NoTransparency) {
    if (FLoading)
        return;
    // Every control first gets its own colour, so a transparent one still has a base under what
    // follows.
    FillCanvas(Target, AbsoluteRect(), ControlColor());
    if (NoTransparency || !FTransparent || !Parent())
        return;
    // A toolkit parent's finished buffer supplies the pixels behind: the overlap of this control
    // and the parent's client area, clipped to that buffer, is copied into local coordinates. A
    // control at (30,40) has parent pixel (30,40) copied to (0,0).
    if (FXWindowsControl* parent = AsToolkit(Parent())) {
        FXBuffer& behind = parent->FinishedBuffer();
        behind.Flush();
        ui::TRect area;
        if (Intersect(BoundsRect(), parent->ClientRect(), area) &&
            Intersect(area, {0, 0, behind.Width(), behind.Height()}, area))
            ::BitBlt(Target.Handle(), area.Left - Left(), area.Top - Top(), area.Width(), area.Height(),
                     behind.DC(), area.Left, area.Top, SRCCOPY);
    } else if (auto* parent = dynamic_cast<IFXControl*>(Parent())) {
        FillCanvas(Target, AbsoluteRect(), parent->Background());
    }
    // Then every lower, visible, overlapping toolkit sibling draws its overlap into the target,
    // lowest index first, on top of the parent's pixels.
    const int index = ComponentIndex();
    const auto& siblings = Parent()->Controls();
    for (int i = 0; i < index; ++i) {
        FXWindowsControl* sibling = AsToolkit(siblings[static_cast<std::size_t>(i)]);
        ui::TRect shared;
        if (!sibling || !sibling->Visible() || !Intersect(BoundsRect(), sibling->BoundsRect(), shared))
            continue;
        sibling->DrawTo(Offset(shared, -sibling->Left(), -sibling->Top()), Target,
                        {shared.Left - Left(), shared.Top - Top()});
    }
}

void FXWindowsControl::DrawBackgroundToBuffer() {
    // Composed into FBackground, kept for the opacity path in PresentBufferTo, then copied into
    // the draw buffer after flushing pending GDI+ work there.
    FBackground.Resize(Width(), Height());
    DrawBackground(FBackground.Canvas(), false);
    FBackground.Flush();
    ui::TCanvas& buffer = Buffer();
    buffer.Graphics().Flush(Gdiplus::FlushIntentionSync);
    ::BitBlt(buffer.Handle(), 0, 0, FBackground.Width(), FBackground.Height(), FBackground.DC(), 0, 0,
             SRCCOPY);
}

// Child windows stack in creation order with the first on top, which also makes the Tab order.
// Where toolkit siblings overlap, the one with the higher index has to be on top, as the
// composition behind transparent controls assumes: only then is this window moved, and only
// to just above the sibling it covers, so the Tab order elsewhere stays as it was.
void FXWindowsControl::StackAboveLowerSiblings() {
    if (!FWindow || !Parent())
        return;
    const int index = ComponentIndex();
    const auto& siblings = Parent()->Controls();
    for (int i = 0; i < index; ++i) {
        FXWindowsControl* sibling = AsToolkit(siblings[static_cast<std::size_t>(i)]);
        if (!sibling || !sibling->FWindow || !Intersects(sibling->BoundsRect(), BoundsRect()))
            continue;
        bool above = false;
        // GW_HWNDNEXT walks down the stacking order, so finding the sibling means it already lies
        // below this window.
        for (HWND h = ::GetWindow(FWindow, GW_HWNDNEXT); h && !above; h = ::GetWindow(h, GW_HWNDNEXT))
            above = h == sibling->FWindow;
        if (above)
            continue;
        // Inserting after the window just above the sibling puts this one directly above it; when
        // that window is this one or none, the top is used.
        const HWND over = ::GetWindow(sibling->FWindow, GW_HWNDPREV);
        ::SetWindowPos(FWindow, over && over != FWindow ? over : HWND_TOP, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

void FXWindowsControl::HandleCreated() {
    // Stacking and bounds are settled before the first paint; the DPI is read only when nothing is
    // recorded yet.
    ui::TWinControl::HandleCreated();
    FCreated = true;
    StackAboveLowerSiblings();
    FLastBounds = BoundsRect();
    if (!FDpi)
        FDpi = WindowDpi();
    UpdateColors();
    UpdateRects();
    Redraw();
}

UINT FXWindowsControl::WindowDpi() const {
    return DpiOfWindow(FWindow);
}

UINT DpiOfWindow(HWND window) {
    // Per-window DPI where the system knows it (Windows 10 and later), else the screen's.
    using TGetDpiForWindow = UINT(WINAPI*)(HWND);
    // Looked up by name once, so the program still loads where user32 lacks it; without it the
    // screen DC's LOGPIXELSX is used, or 96 when no DC is got.
    static const auto getDpi = reinterpret_cast<TGetDpiForWindow>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (getDpi && window)
        if (const UINT dpi = getDpi(window))
            return dpi;
    const TWindowDC dc(window);
    return dc.Get() ? static_cast<UINT>(::GetDeviceCaps(dc.Get(), LOGPIXELSX)) : 96;
}

void FXWindowsControl::UpdateFocusRect() {
    FFocusRect = lumo::FocusRect(ClientRect());
}

void FXWindowsControl::FontChanged() {
    ui::TWinControl::FontChanged();
    Redraw();
}

void FXWindowsControl::OpenPopupMenu(int X, int Y) {
    if (!PopupMenu || !HandleAllocated())
        return;
    // Client coordinates go to screen coordinates for the popup.
    POINT p{X, Y};
    ::ClientToScreen(FWindow, &p);
    PopupMenu->Popup(p.x, p.y, FWindow);
}

void FXWindowsControl::ScaleChanged(float Scaling) {
    // Rounded half away from zero with a minimum of 1: a 9 pt font at 1.5 gives 13.5, which
    // becomes 14.
    FTextFont.Size = std::max(1, static_cast<int>(std::lround(FTextFont.Size * Scaling)));
    FInnerMargins.ScaleChanged(Scaling);
    FMargins.ScaleChanged(Scaling);
    FPadding.ScaleChanged(Scaling);
    UpdateRects();
}

void FXWindowsControl::HandleKeyDown(bool& CanHandle, WORD& Key, FXShiftState) {
    // A key CatchesKey matches against the focus flags stays with this control instead of going to
    // the dialog manager.
    if (CatchesKey(FFocusFlags, Key))
        CanHandle = false;
}

void FXWindowsControl::HandleKeyUp(bool&, WORD&, FXShiftState) {}

void FXWindowsControl::FocusChanged(bool Focused) {
    if (FAutoFocusLine) {
        // The focus ring shows only after focus arrives, and MouseDown clears it on a left press.
        FHasEnteredTab = Focused;
        Invalidate();
    }
}

void FXWindowsControl::InteractionStateChanged(FXControlState) {
    Redraw();
}

void FXWindowsControl::SetState(FXControlState State, bool Force, bool RememberPrevious) {
    // Force repeats the same state; RememberPrevious saves the old state in FPreviousInteraction
    // before the hook runs.
    if (State == FInteraction && !Force)
        return;
    if (RememberPrevious)
        FPreviousInteraction = FInteraction;
    FInteraction = State;
    InteractionStateChanged(State);
}

// ---- Input ----

FXShiftState FXWindowsControl::KeyShiftState() {
    FXShiftState shift = 0;
    // A negative GetKeyState means the key is down.
    if (::GetKeyState(VK_SHIFT) < 0)
        shift |= FXShift::Shift;
    if (::GetKeyState(VK_CONTROL) < 0)
        shift |= FXShift::Ctrl;
    if (::GetKeyState(VK_MENU) < 0)
        shift |= FXShift::Alt;
    return shift;
}

void FXWindowsControl::MouseEnter() {
    SetInteractionState(FXControlState::Hover);
    if (OnMouseEnter)
        OnMouseEnter();
}

void FXWindowsControl::MouseLeave() {
    SetInteractionState(FXControlState::None);
    if (OnMouseLeave)
        OnMouseLeave();
}

void FXWindowsControl::MouseDown(FXMouseButton Button, FXShiftState Shift, int X, int Y) {
    if (Button == FXMouseButton::Left) {
        // Press follows only from Hover, and a left press takes focus only for an enabled tab stop
        // that lacks it.
        if (FInteraction == FXControlState::Hover)
            SetInteractionState(FXControlState::Press);
        if (FInteraction == FXControlState::Press && TabStop() && Enabled() && !Focused())
            SetFocus();
        if (FHasEnteredTab) {
            FHasEnteredTab = false;
            if (FAutoFocusLine)
                Redraw();
        }
    }
    if (OnMouseDown)
        OnMouseDown(Button, Shift, X, Y);
}

void FXWindowsControl::MouseUp(FXMouseButton Button, FXShiftState Shift, int X, int Y) {
    // Any button release ends a double click, and the right button opens the popup menu after the
    // state change.
    FDoubleClickInProgress = false;
    if (FInteraction == FXControlState::Press)
        SetInteractionState(FXControlState::Hover);
    if (Button == FXMouseButton::Right)
        OpenPopupMenu(X, Y);
    if (OnMouseUp)
        OnMouseUp(Button, Shift, X, Y);
}

void FXWindowsControl::MouseMove(FXShiftState Shift, int X, int Y) {
    if (OnMouseMove)
        OnMouseMove(Shift, X, Y);
}

bool FXWindowsControl::MouseWheel(int, FXShiftState, int, int) {
    return false;
}

void FXWindowsControl::Click() {
    if (OnClick)
        OnClick();
}

void FXWindowsControl::DblClick() {
    if (OnDblClick)
        OnDblClick();
}

void FXWindowsControl::KeyDown(WORD& Key, FXShiftState Shift) {
    if (OnKeyDown)
        OnKeyDown(Key, Shift);
}

void FXWindowsControl::KeyUp(WORD& Key, FXShiftState Shift) {
    if (OnKeyUp)
        OnKeyUp(Key, Shift);
}

void FXWindowsControl::KeyPress(wchar_t& Key) {
    if (OnKeyPress)
        OnKeyPress(Key);
}

UINT FXWindowsControl::DialogCode(const MSG* message) {
    UINT code = DLGC_WANTCHARS;
    if (message && (message->message == WM_KEYDOWN || message->message == WM_SYSKEYDOWN)) {
        bool canHandle = true;
        WORD key = static_cast<WORD>(message->wParam);
        // HandleKeyDown is asked here, and its answer is cached in FAskedKey with the key and
        // message time so HandleKey does not ask again for the same press. A control that keeps
        // VK_LEFT gets DLGC_WANTCHARS, DLGC_WANTMESSAGE and DLGC_WANTARROWS.
        HandleKeyDown(canHandle, key, KeyShiftState());
        FAskedKey = {true, static_cast<WORD>(message->wParam), message->time, canHandle};
        // Both the general and the key's own want-flag: dialog managers differ in which they ask.
        if (!canHandle)
            code |= DLGC_WANTMESSAGE | (key == VK_TAB ? DLGC_WANTTAB : 0) |
                    (key >= VK_LEFT && key <= VK_DOWN ? DLGC_WANTARROWS : 0);
    }
    return code;
}

bool FXWindowsControl::HandleMouse(UINT message, WPARAM wParam, LPARAM lParam) {
    const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
    FXShiftState shift = KeyShiftState();
    if (wParam & MK_LBUTTON)
        shift |= FXShift::Left;
    if (wParam & MK_RBUTTON)
        shift |= FXShift::Right;
    if (wParam & MK_MBUTTON)
        shift |= FXShift::Middle;
    // Mouse tracking starts once per entry so WM_MOUSELEAVE arrives later; MouseEnter runs only
    // with it.
    const auto enter = [this] {
        if (FTracking)
            return;
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, FWindow, 0};
        FTracking = ::TrackMouseEvent(&track) != FALSE;
        MouseEnter();
    };
    const auto inside = [&] { return x >= 0 && y >= 0 && x < Width() && y < Height(); };
    switch (message) {
    case WM_MOUSEMOVE:
        if (inside())
            enter();
        MouseMove(shift, x, y);
        return true;
    case WM_MOUSELEAVE:
        FTracking = false;
        MouseLeave();
        return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK: {
        enter();
        const bool dbl =
            message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDBLCLK;
        // The message values rise left, then right, then middle, so the comparisons pick the
        // button.
        const FXMouseButton button = message <= WM_LBUTTONDBLCLK   ? FXMouseButton::Left
                                     : message <= WM_RBUTTONDBLCLK ? FXMouseButton::Right
                                                                   : FXMouseButton::Middle;
        if (dbl) {
            FDoubleClickInProgress = true;
            shift |= FXShift::Double;
        }
        ::SetCapture(FWindow);
        if (button == FXMouseButton::Left)
            FPressedInside = true;
        MouseDown(button, shift, x, y);
        if (dbl && button == FXMouseButton::Left)
            DblClick();
        return true;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
        const FXMouseButton button = message == WM_LBUTTONUP   ? FXMouseButton::Left
                                     : message == WM_RBUTTONUP ? FXMouseButton::Right
                                                               : FXMouseButton::Middle;
        // Judged before the capture goes: losing it forgets the press.
        const bool click = button == FXMouseButton::Left && FPressedInside && inside();
        if (::GetCapture() == FWindow)
            ::ReleaseCapture();
        if (button == FXMouseButton::Left)
            FPressedInside = false;
        MouseUp(button, shift, x, y);
        // A release outside the window ends the hover at once instead of waiting for
        // WM_MOUSELEAVE.
        if (!inside() && FInteraction != FXControlState::None) {
            FTracking = false;
            MouseLeave();
        }
        if (click)
            Click();
        return true;
    }
    default:
        return false;
    }
}

bool FXWindowsControl::HandleKey(UINT message, WPARAM wParam) {
    // CanHandle only decides whether the dialog manager may use the key (focus moves); a key
    // that arrives here is the control's own either way.
    WORD key = static_cast<WORD>(wParam);
    const FXShiftState shift = KeyShiftState();
    bool canHandle = true;
    if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) {
        // The dialog manager has usually asked already (WM_GETDLGCODE) about this very press.
        const bool asked = FAskedKey.Pending && FAskedKey.Key == key &&
                           FAskedKey.Time == static_cast<DWORD>(::GetMessageTime());
        FAskedKey.Pending = false;
        if (!asked)
            HandleKeyDown(canHandle, key, shift);
        KeyDown(key, shift);
        return message == WM_KEYDOWN;
    }
    HandleKeyUp(canHandle, key, shift);
    KeyUp(key, shift);
    return message == WM_KEYUP;
}

void FXWindowsControl::PassToChildren(UINT message, WPARAM wParam, LPARAM lParam) {
    // Only toolkit children with a window receive the message.
    for (FXWindowsControl* child : GetChildControls())
        if (child->HandleAllocated())
            ::SendMessageW(child->FWindow, message, wParam, lParam);
}

void FXWindowsControl::ApplyMargins() {
    SetMargins({FMargins.AbsoluteLeft(), FMargins.AbsoluteTop(), FMargins.AbsoluteRight(),
                FMargins.AbsoluteBottom()});
}

void FXWindowsControl::PaintWindow(HDC dc, const RECT&) {
    PresentBufferTo(dc);
}

void FXWindowsControl::CreateParams(ui::TCreateParams& params) {
    ui::TWinControl::CreateParams(params);
    // A control parent is never a tab stop itself: only containers are.
    if (!IsContainer())
        params.ExStyle &= ~DWORD(WS_EX_CONTROLPARENT);
}

void FXWindowsControl::VisibilityChanged() {
    ui::TWinControl::VisibilityChanged();
    if (Visible() && !Designing())
        Redraw();
}

void FXWindowsControl::EnabledChanged() {
    // The interaction state goes back to None with the old state remembered, and buffered controls
    // refresh colours, layout and picture for the new enabled state.
    ui::TWinControl::EnabledChanged();
    SetState(FXControlState::None, false, true);
    if (FBufferedComponent)
        UpdateTheme(false);
    FAccessible.NotifyChange(EVENT_OBJECT_STATECHANGE);
}

LRESULT FXWindowsControl::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    switch (message) {
    case WM_NCHITTEST:
        // HTTRANSPARENT lets the press go to the window underneath unless the control takes hit
        // tests or is being designed.
        if (!FHitTest && !Designing())
            return HTTRANSPARENT;
        break;
    case WM_GETOBJECT:
        if (FAccessible.HandleGetObject(wParam, lParam, result))
            return result;
        break;
    case WM_GETDLGCODE:
        return DialogCode(reinterpret_cast<const MSG*>(lParam));
    case WM_SETFOCUS:
        // The base handles focus first, so Focused() already reports the new state in
        // FocusChanged.
        result = ui::TWinControl::WndProc(message, wParam, lParam);
        FocusChanged(true);
        FAccessible.NotifyChange(EVENT_OBJECT_FOCUS);
        return result;
    case WM_KILLFOCUS:
        result = ui::TWinControl::WndProc(message, wParam, lParam);
        FocusChanged(false);
        return result;
    case WM_KEYDOWN:
    case WM_KEYUP:
        // Plain key messages stop here, while the system-key ones also reach the base after
        // HandleKey.
        HandleKey(message, wParam);
        return 0;
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        HandleKey(message, wParam);
        break;
    case WM_CHAR: {
        wchar_t key = static_cast<wchar_t>(wParam);
        KeyPress(key);
        return 0;
    }
    case WM_MOUSEWHEEL: {
        // Wheel coordinates arrive in screen space and are mapped to client space; a false
        // MouseWheel leaves the message to the base.
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ::ScreenToClient(FWindow, &p);
        if (MouseWheel(GET_WHEEL_DELTA_WPARAM(wParam), KeyShiftState(), p.x, p.y))
            return 0;
        break;
    }
    case WM_CAPTURECHANGED:
        FPressedInside = false;
        break;
    case WM_SIZE:
        result = ui::TWinControl::WndProc(message, wParam, lParam);
        Sized();
        return result;
    case WM_MOVE:
        result = ui::TWinControl::WndProc(message, wParam, lParam);
        Moved();
        return result;
    case WM_DPICHANGED_AFTERPARENT_:
        // The system tells every window of the tree, top down. A toolkit form scaled all of
        // its controls when it heard of the change; elsewhere the outermost toolkit control
        // scales its own tree, and the ones inside find their DPI recorded already.
        if (!InsideToolkitForm())
            ScaleForDpi(WindowDpi(), FDpi);
        return 0;
    default:
        if (HandleMouse(message, wParam, lParam))
            return 0;
        break;
    }
    result = ui::TWinControl::WndProc(message, wParam, lParam);
    // After the base handled it, a message in this range is also sent to every toolkit child that
    // has a window.
    if (message >= 1536 && message <= 2036)
        PassToChildren(message, wParam, lParam);
    return result;
}

// ---- FXContainerWindowsControl ----

FXContainerWindowsControl::FXContainerWindowsControl(ui::TComponent* owner) : FXWindowsControl(owner) {
    // Containers start opaque, and the base's StackAboveLowerSiblings and DrawBackground treat
    // them like any other control.
    SetTransparent(false);
}

} // namespace lumo
