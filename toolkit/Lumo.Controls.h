#pragma once
// The base of every drawn toolkit control: a child window that paints off screen into two
// alternating buffers, shows them with an opacity, composes what its toolkit parent and lower
// siblings rendered behind itself when transparent, tracks hover and press, draws a focus ring
// after keyboard focus, and answers screen readers. Also the small value objects the controls
// share: persistent base classes, size and position objects and the icon chooser.
#include "toolkit/ControlRules.h"
#include "toolkit/FXComponent.h"
#include "toolkit/FXSideValues.h"
#include "toolkit/Lumo.Accessibility.h"
#include "toolkit/Lumo.Colors.h"
#include "toolkit/Lumo.Graphics.h"
#include "toolkit/ThemeRules.h"
#include "ui/Controls.h"
#include "ui/Menus.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace lumo {

class FXWindowsControl;

// The window's DPI where the system knows it per window, else the screen's.
UINT DpiOfWindow(HWND window);

// ---- Persistent base classes ----

// A persistent object with the owner it was made for.
class FXPersistent {
public:
    explicit FXPersistent(ui::TComponent* owner = nullptr) : FOwner(owner) {}
    virtual ~FXPersistent() = default;
    FXPersistent(const FXPersistent&) = delete;
    FXPersistent& operator=(const FXPersistent&) = delete;
    ui::TComponent* Owner() const { return FOwner; }

private:
    ui::TComponent* FOwner;
};

// Assigns from another of its kind by copying every published property both have, by name.
class FXAssignPersistent : public FXPersistent, public ui::IPublished {
public:
    using FXPersistent::FXPersistent;
    virtual void Assign(const FXAssignPersistent& source);
};

// The plain base of the toolkit's non-visual components.
class FXComponent : public ui::TComponent {
public:
    using ui::TComponent::TComponent;
};

// ---- Size and position objects ----

class FXPointGeneric : public FXAssignPersistent {
public:
    using FXAssignPersistent::FXAssignPersistent;
    virtual POINT GetPoint() const { return {GetX(), GetY()}; }
    virtual void SetPoint(POINT value);
    virtual int GetX() const = 0;
    virtual int GetY() const = 0;
    virtual void SetX(int value) = 0;
    virtual void SetY(int value) = 0;
    // "X" and "Y".
    const ui::TPropertyList& Published() const override;
    // Copies the point.
    void Assign(const FXAssignPersistent& source) override;
};

// X and Y are the control's width and height.
class FXControlSize : public FXPointGeneric {
public:
    explicit FXControlSize(FXWindowsControl* control);
    int GetX() const override;
    int GetY() const override;
    void SetX(int value) override;
    void SetY(int value) override;

private:
    FXWindowsControl* FControl;
};

// X and Y are the control's left and top.
class FXControlPosition : public FXPointGeneric {
public:
    explicit FXControlPosition(FXWindowsControl* control);
    int GetX() const override;
    int GetY() const override;
    void SetX(int value) override;
    void SetY(int value) override;
    POINT Point() const { return GetPoint(); }

private:
    FXWindowsControl* FControl;
};

// ---- Icon chooser ----

enum class FXIconType { None, Image, BitMap, ImageList, SegoeIcon };

class FXIconSelect : public FXPersistent {
public:
    explicit FXIconSelect(ui::TComponent* owner = nullptr);
    ~FXIconSelect() override;

    // Fired when the type, Enabled or the source of the current type changes.
    std::function<void()> OnChange;

    // True when IconType is not None; false remembers the type and sets None, true restores it.
    bool Enabled() const { return FIconType != FXIconType::None; }
    void SetEnabled(bool value);
    FXIconType IconType() const { return FIconType; }
    void SetIconType(FXIconType value);
    const ui::TPicture& SelectPicture() const { return *FPicture; }
    void SetSelectPicture(ui::TPicture value);
    const ui::TPicture& SelectBitmap() const { return *FBitmap; }
    void SetSelectBitmap(ui::TPicture value);
    const std::wstring& SelectSegoe() const { return FSelectSegoe; }
    void SetSelectSegoe(std::wstring value);
    int SelectImageIndex() const { return FSelectImageIndex; }
    void SetSelectImageIndex(int value);

    // The type, then Enabled.
    void SetTo(FXIconType type, bool enabled);
    // Drops the picture unless the type is Image and the bitmap unless it is BitMap.
    void FreeUnusedAssets();
    void Assign(const FXIconSelect& source);

    // Pictures scaled to fit and centred; glyphs in ThemeManager().IconFont, in the canvas font
    // colour, each centred in rect so several glyphs layer into one icon.
    void DrawIcon(ui::TCanvas& canvas, const ui::TRect& rect) const;

private:
    void Changed();

    FXIconType FIconType = FXIconType::None;
    FXIconType FRemembered = FXIconType::SegoeIcon;
    std::unique_ptr<ui::TPicture> FPicture;
    std::unique_ptr<ui::TPicture> FBitmap;
    std::wstring FSelectSegoe = L"\uE734";
    int FSelectImageIndex = -1;
};

// ---- Interfaces, states and flags ----

// {5098EF5C-0451-490D-A0B2-24C414F21A24}
class IFXControl {
public:
    virtual bool IsContainer() = 0;
    virtual TColor Background() = 0;
    virtual void Redraw() = 0;

protected:
    ~IFXControl() = default;
};

// FXControlState (None, Hover, Press) comes with the theme rules.

enum class FXRedrawFlag { RedrawBuffer, Paint, Invalidate, UpdateChildren, UpdateAbove, Force };

class FXRedrawFlags {
public:
    constexpr FXRedrawFlags() = default;
    constexpr FXRedrawFlags(std::initializer_list<FXRedrawFlag> flags) {
        for (const FXRedrawFlag flag : flags)
            Include(flag);
    }
    constexpr bool Contains(FXRedrawFlag flag) const { return (FBits & Bit(flag)) != 0; }
    constexpr FXRedrawFlags& Include(FXRedrawFlag flag) {
        FBits |= Bit(flag);
        return *this;
    }
    constexpr FXRedrawFlags& Exclude(FXRedrawFlag flag) {
        FBits &= ~Bit(flag);
        return *this;
    }
    constexpr bool operator==(const FXRedrawFlags&) const = default;

private:
    static constexpr unsigned Bit(FXRedrawFlag flag) { return 1u << static_cast<unsigned>(flag); }
    unsigned FBits = 0;
};

// Modifier keys and mouse buttons held (bits).
using FXShiftState = unsigned;
namespace FXShift {
constexpr FXShiftState Shift = 1, Alt = 2, Ctrl = 4, Left = 8, Right = 16, Middle = 32, Double = 64;
}
enum class FXMouseButton { Left, Right, Middle };

using FXControlOnPaint = std::function<void(FXWindowsControl& sender)>;

// ---- The control base ----

class FXWindowsControl : public ui::TWinControl,
                         public IFXComponent,
                         public IFXControl,
                         public IFXLoading,
                         public IFXAccessibleSource {
public:
    explicit FXWindowsControl(ui::TComponent* owner);
    ~FXWindowsControl() override;

    // Adds "Opacity", "Invisible", "Transparent", "TabStop", "AlignWithMargins", "Size", "Position".
    const ui::TPropertyList& Published() const override;

    // -- Appearance --
    int Opacity() const { return FOpacity; }
    // 0..100; other values are refused and the old one stays.
    void SetOpacity(int value);
    bool Invisible() const { return FOpacity == 0; }
    void SetInvisible(bool value) { SetOpacity(value ? 0 : 100); }
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value);
    // The own opacity times every toolkit parent's share (0..100).
    double EffectiveOpacity() const;
    bool BufferedComponent() const { return FBufferedComponent; }
    void SetBufferedComponent(bool value) { FBufferedComponent = value; }
    // The colour the buffer is filled with before PaintBuffer (the platform control colour).
    TColor ControlColor() const;
    void SetControlColor(TColor color);
    ui::TFont& TextFont() { return FTextFont; }
    void SetTextFont(const ui::TFont& font);
    std::wstring Hint;

    // -- Behaviour --
    FXFocusFlags FocusFlags() const { return FFocusFlags; }
    void SetFocusFlags(const FXFocusFlags& value);
    bool HitTest() const { return FHitTest; }
    void SetHitTest(bool value) { FHitTest = value; }
    bool AutoFocusLine() const { return FAutoFocusLine; }
    void SetAutoFocusLine(bool value) { FAutoFocusLine = value; }
    // Keyboard focus arrived and no mouse press has happened since: the ring is due.
    bool HasEnteredTab() const { return FHasEnteredTab; }
    FXControlState InteractionState() const { return FInteraction; }
    void SetInteractionState(FXControlState value) { SetState(value, false, true); }
    FXControlState PreviousInteractionState() const { return FPreviousInteraction; }
    ui::TPopupMenu* PopupMenu = nullptr;

    // -- Side values and rectangles --
    FXSideValues& MarginsFill() { return FMargins; }
    FXSideValues& InnerMarginsFill() { return FInnerMargins; }
    FXSideValues& PaddingFill() { return FPadding; }
    FXControlSize* Size() const { return FSize.get(); }
    FXControlPosition* Position() const { return FPosition.get(); }
    // (0, 0, width, height).
    ui::TRect AbsoluteRect() const { return {0, 0, Width(), Height()}; }
    // The absolute rectangle shrunk by the inner margins; children align in it less the padding.
    ui::TRect ClientRect() const override;
    // The client rectangle shrunk by the padding.
    virtual ui::TRect ContentRect() const;
    ui::TRect FocusRect() const { return FFocusRect; }
    // Moves left/top out by ALeft/ATop and grows width/height by AWidth/AHeight.
    void Inflate(int ALeft, int ATop, int AWidth, int AHeight);
    void CenterInParent();

    // -- Painting --
    // The canvas of the buffer being drawn (valid during PaintBuffer; made anew on resizes).
    ui::TCanvas& Buffer();
    // The last finished frame.
    FXBuffer& FinishedBuffer() { return BufferSecondary ? FBuffer1 : FBuffer2; }
    // Readiness: not being loaded, parented, and the window exists.
    bool Ready() const;
    bool Loading() const override { return FLoading; }
    void SetLoading(bool value) { FLoading = value; }
    std::uint64_t LastDraw = 0; // tick count of the last Redraw

    bool IsContainer() override { return false; }
    TColor Background() override;
    // Redraw(true).
    void Redraw() override;
    // {RedrawBuffer, Paint, UpdateChildren}, plus UpdateAbove when RedrawAbove. Subclasses that
    // override one Redraw add `using FXWindowsControl::Redraw;`.
    virtual void Redraw(bool RedrawAbove);
    virtual void Redraw(FXRedrawFlags Flags);
    virtual void RedrawChildren();
    virtual void RedrawControlsAbove();
    // UpdateColors, UpdateRects, Redraw(false), then the children's UpdateTheme when asked.
    void UpdateTheme(bool UpdateChildren) override;
    // The finished buffer's Client part drawn on canvas at Destination with the effective
    // opacity, then the visible toolkit children inside it the same way.
    void DrawTo(const ui::TRect& Client, ui::TCanvas& Canvas, POINT Destination);
    void DrawTo(ui::TCanvas& Canvas, POINT Destination);
    TColor GetParentBackgroundColor(TColor Default) const;
    // The parent's toolkit controls with a higher index whose bounds meet this one's.
    std::vector<FXWindowsControl*> GetControlsAbove() const;
    std::vector<FXWindowsControl*> GetChildControls() const;
    // Creates the window of this control and of every toolkit child.
    void AllocateHandles();
    // The position among the parent's controls (back first); -1 without a parent.
    int ComponentIndex() const;
    static void SortControlsByIndex(std::vector<FXWindowsControl*>& controls);
    void Invalidate() override;
    // Scales bounds, fonts and side values by M / D (form scaling), then the children.
    void ScaleBy(int M, int D);
    // A display scale change: scales this control and everything inside it from the DPI each
    // was last scaled for (Previous where a control has none yet) to Dpi, once, and records Dpi
    // on every one of them.
    void ScaleForDpi(UINT Dpi, UINT Previous);
    // The same for a control of any kind: plain platform controls have their bounds scaled.
    static void ScaleControlForDpi(ui::TControl* Control, UINT Dpi, UINT Previous);
    // The DPI this control's metrics are scaled for; 0 before its window exists.
    UINT Dpi() const { return FDpi; }

    // -- Accessibility (override in controls) --
    std::wstring AccessibleName() const override;
    long AccessibleRole() const override;
    long AccessibleState() const override;
    std::wstring AccessibleValue() const override;
    std::wstring AccessibleDescription() const override { return Hint; }
    std::wstring AccessibleDefaultAction() const override { return {}; }
    bool AccessibleDoDefaultAction() override { return false; }
    HWND AccessibleWindow() const override { return FWindow; }
    // The name screen readers read when AccessibleName is not overridden.
    std::wstring AccessibleText;

    // -- Events --
    FXControlOnPaint OnPaint;
    FXControlOnPaint OnPaintBuffer;
    std::function<void()> OnMouseEnter;
    std::function<void()> OnMouseLeave;
    std::function<void()> OnClick;
    std::function<void()> OnDblClick;
    std::function<void(FXMouseButton, FXShiftState, int x, int y)> OnMouseDown;
    std::function<void(FXMouseButton, FXShiftState, int x, int y)> OnMouseUp;
    std::function<void(FXShiftState, int x, int y)> OnMouseMove;
    std::function<void(WORD& key, FXShiftState)> OnKeyDown;
    std::function<void(WORD& key, FXShiftState)> OnKeyUp;
    std::function<void(wchar_t& key)> OnKeyPress;

protected:
    // Slot order of the toolkit's virtual operations.
    // The finished buffer onto the window (with the opacity), the focus ring, OnPaint.
    virtual void PresentBuffer();
    // Draws into Buffer(); overrides draw their content and call the base last (OnPaintBuffer).
    virtual void PaintBuffer();
    virtual void UpdateRects() {}
    virtual void UpdateColors() {}
    virtual void Sized();
    virtual void Moved() {}
    virtual void InnerMarginsChanged();
    virtual void PaddingChanged();
    void BoundsChanged() override;
    // Fills Target with the control colour and, unless NoTransparency, composes what lies behind.
    virtual void DrawBackground(ui::TCanvas& Target, bool NoTransparency);
    void HandleCreated() override;
    virtual void UpdateFocusRect();
    void FontChanged() override;
    virtual void OpenPopupMenu(int X, int Y);
    // Text font height and side values scale; layout is recomputed.
    virtual void ScaleChanged(float Scaling);
    // Every key press and release passes here first. Clear CanHandle to keep the key from the
    // dialog manager (Tab, arrows, Enter and Esc move focus or press the default button
    // otherwise); KeyDown/KeyUp and their events follow for every key that reaches the control.
    virtual void HandleKeyDown(bool& CanHandle, WORD& Key, FXShiftState Shift);
    virtual void HandleKeyUp(bool& CanHandle, WORD& Key, FXShiftState Shift);
    virtual void FocusChanged(bool Focused);
    virtual void InteractionStateChanged(FXControlState State);

    // Mouse and keyboard hooks (the base keeps the interaction state; call it).
    virtual void MouseEnter();
    virtual void MouseLeave();
    virtual void MouseDown(FXMouseButton Button, FXShiftState Shift, int X, int Y);
    virtual void MouseUp(FXMouseButton Button, FXShiftState Shift, int X, int Y);
    virtual void MouseMove(FXShiftState Shift, int X, int Y);
    // Wheel turned over the control; true when it used the turn.
    virtual bool MouseWheel(int Delta, FXShiftState Shift, int X, int Y);
    virtual void Click();
    virtual void DblClick();
    virtual void KeyDown(WORD& Key, FXShiftState Shift);
    virtual void KeyUp(WORD& Key, FXShiftState Shift);
    virtual void KeyPress(wchar_t& Key);
    // WM_GETDLGCODE: which keys the dialog manager leaves to this control. The base keeps
    // characters and the keys its FocusFlags catch.
    virtual UINT DialogCode(const MSG* message);

    // Tells screen readers that the name, state or value changed (EVENT_OBJECT_NAMECHANGE,
    // EVENT_OBJECT_STATECHANGE, EVENT_OBJECT_VALUECHANGE).
    void AccessibleChanged(DWORD event) const { FAccessible.NotifyChange(event); }
    // A name for a control that shows no text of its own (a bar, an icon): the first text of
    // its group, else the group's own name.
    std::wstring ContextName() const;
    // DrawBackground into the background bitmap, copied into the buffer at (0, 0).
    void DrawBackgroundToBuffer();
    FXBuffer& BackgroundBuffer() { return FBackground; }
    // Paints the finished frame on dc (the window's or a paint cycle's).
    void PresentBufferTo(HDC dc);
    void SetState(FXControlState State, bool Force, bool RememberPrevious);
    bool Designing() const { return false; }
    static FXShiftState KeyShiftState();

    void PaintWindow(HDC dc, const RECT& area) override;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void CreateParams(ui::TCreateParams& params) override;
    void VisibilityChanged() override;
    void EnabledChanged() override;

    ui::TRect FFocusRect;
    bool FAutoFocusLine = false;
    bool FHasEnteredTab = false;
    bool FBufferedComponent = true;
    bool FCreated = false;
    bool FDoubleClickInProgress = false;
    FXControlState FInteraction = FXControlState::None;
    FXControlState FPreviousInteraction = FXControlState::None;
    ui::TFont FTextFont;

private:
    void RedrawList(std::vector<FXWindowsControl*> controls);
    void ApplyMargins();
    void PassToChildren(UINT message, WPARAM wParam, LPARAM lParam);
    bool HandleMouse(UINT message, WPARAM wParam, LPARAM lParam);
    bool HandleKey(UINT message, WPARAM wParam);
    void DrawFocusRing(ui::TCanvas& canvas);
    UINT WindowDpi() const;
    void ScaleSelf(int M, int D);
    // The window at the top is a toolkit form (which scales its controls on a DPI change).
    bool InsideToolkitForm() const;
    void StackAboveLowerSiblings();

    int FOpacity = 100;
    bool FTransparent = true;
    bool FHitTest = true;
    bool FLoading = false;
    bool FTracking = false;
    bool FPressedInside = false;
    FXFocusFlags FFocusFlags;
    FXSideValues FInnerMargins, FMargins, FPadding;
    std::unique_ptr<FXControlSize> FSize;
    std::unique_ptr<FXControlPosition> FPosition;
    FXBuffer FBuffer1, FBuffer2, FBackground, FPresent;
    bool BufferSecondary = false;
    ui::TRect FLastBounds;
    UINT FDpi = 0;
    // The answer HandleKeyDown gave when the dialog manager asked about a key press, so the
    // key press itself is not judged twice.
    struct {
        bool Pending = false;
        WORD Key = 0;
        DWORD Time = 0;
        bool CanHandle = true;
    } FAskedKey;
    FXAccessibleLink FAccessible;
};

// Accepts child controls, starts opaque and lays its children out inside PaddingFill.
class FXContainerWindowsControl : public FXWindowsControl {
public:
    explicit FXContainerWindowsControl(ui::TComponent* owner);
    bool IsContainer() override { return true; }
};

} // namespace lumo
