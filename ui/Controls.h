#pragma once
// Controls: bounds relative to the parent's client area, visibility, alignment with margins,
// font and colour, z-order. Windowless controls are painted by their windowed parent;
// windowed ones own a window handle.
#include <windows.h>

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "Component.h"
#include "Graphics.h"
#include "Layout.h"
#include "common/WindowBase.h"

namespace ui {

class TWinControl;

class TControl : public TComponent {
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;

    TWinControl* Parent() const { return FParent; }
    virtual void SetParent(TWinControl* parent);

    TRect BoundsRect() const { return FBounds; }
    void SetBounds(int left, int top, int width, int height);
    void SetBoundsRect(const TRect& r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }
    int Left() const { return FBounds.Left; }
    int Top() const { return FBounds.Top; }
    int Width() const { return FBounds.Width(); }
    int Height() const { return FBounds.Height(); }
    void SetLeft(int v) { SetBounds(v, Top(), Width(), Height()); }
    void SetTop(int v) { SetBounds(Left(), v, Width(), Height()); }
    void SetWidth(int v) { SetBounds(Left(), Top(), v, Height()); }
    void SetHeight(int v) { SetBounds(Left(), Top(), Width(), v); }

    bool Visible() const { return FVisible; }
    void SetVisible(bool value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);

    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign value);
    TEdges Margins() const { return FMargins; }
    void SetMargins(const TEdges& value);
    bool AlignWithMargins() const { return FAlignWithMargins; }
    void SetAlignWithMargins(bool value);

    const TFont& Font() const { return FFont; }
    // Whether the font follows the parent's (until one is set here).
    bool ParentFont() const { return FParentFont; }
    // Until given a font of its own, a control takes its parent's.
    void SetFont(const TFont& font);
    TColor Color() const { return FColor; }
    void SetColor(TColor color);

    void BringToFront();
    void SendToBack();
    virtual void Invalidate();
    virtual bool IsWindowed() const { return false; }

    // Adds "Left", "Top", "Width", "Height", "Visible" and "Enabled".
    const TPropertyList& Published() const override;

    std::function<void()> OnResize;

protected:
    friend class TWinControl;
    // Windowless controls draw themselves here, in their parent's client coordinates.
    virtual void Paint(TCanvas&) {}
    // The height text needs at the given width, or -1 when the control keeps its height.
    virtual int AutoHeight(int /*width*/) { return -1; }
    virtual void BoundsChanged() {}
    virtual void VisibilityChanged() {}
    virtual void EnabledChanged() {}
    virtual void FontChanged() {}
    void RequestRealign();

    TRect FBounds;
    TFont FFont;
    TColor FColor = clDefault; // the parent's colour, or none for windowless controls
    bool FParentFont = true;

private:
    TWinControl* FParent = nullptr;
    bool FVisible = true;
    bool FEnabled = true;
    TAlign FAlign = TAlign::alNone;
    TEdges FMargins{3, 3, 3, 3};
    bool FAlignWithMargins = false;
};

// Window creation details that subclasses adjust.
struct TCreateParams {
    std::wstring ClassName;
    std::wstring Caption;
    DWORD Style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    DWORD ExStyle = WS_EX_CONTROLPARENT;
    HWND ParentWindow = nullptr;
    bool SystemClass = false; // a class of the platform (BUTTON, EDIT...) rather than ours
};

// The window is made when first needed (Handle, or its parent's window being made), never in a
// constructor, so that what a subclass overrides (CreateParams) takes part in it.
class TWinControl : public TControl, public vex::TWindowBase {
public:
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;

    bool IsWindowed() const override { return true; }
    // Makes the window when it can (a form, or a control whose parent has or can make one).
    HWND Handle();
    bool HandleAllocated() const { return FWindow != nullptr; }
    void SetParent(TWinControl* parent) override;

    const std::vector<TControl*>& Controls() const { return FControls; }
    TEdges Padding() const { return FPadding; }
    void SetPadding(const TEdges& value);
    // The client area in the control's own coordinates.
    virtual TRect ClientRect() const;
    void Realign();
    void Invalidate() override;
    // The colour painted behind this control's content: its own, else its parent's.
    TColor EffectiveColor() const;

    virtual void SetFocus();
    bool Focused() const;

    // Told to every control inside a form after the form handled a system command
    // (minimise, maximise, restore), and after a parent's visibility changed.
    virtual void ParentSystemCommand(WPARAM command);
    virtual void ParentVisibilityChanged();
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool value);

    std::function<void()> OnEnter;
    std::function<void()> OnExit;

    static TWinControl* FromHandle(HWND window);

protected:
    friend class TControl;
    virtual void CreateParams(TCreateParams& params);
    virtual void CreateWnd();
    // Not virtual: the destructor calls it, when no override could run anyway.
    void DestroyWnd();
    // Top-level controls (forms) make their window without a parent.
    virtual bool IsTopLevel() const { return false; }
    // Called after the window exists: push the control's state into it.
    virtual void HandleCreated() {}
    virtual LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT DefaultHandler(UINT message, WPARAM wParam, LPARAM lParam);
    // Notifications that a child window of a system class sends to its parent.
    virtual bool HandleCommand(WORD /*code*/) { return false; }
    virtual bool HandleNotify(NMHDR* /*header*/, LRESULT& /*result*/) { return false; }
    virtual bool HandleScroll(WORD /*code*/) { return false; }
    // An owner-drawn child of the system's classes paints itself; false leaves it to the system.
    virtual bool DrawItem(const DRAWITEMSTRUCT& /*item*/) { return false; }
    // Paints the background, the control itself and its windowless children.
    virtual void PaintWindow(HDC dc, const RECT& area);
    // One WM_PAINT, always ended; what the painting threw is returned, not thrown.
    std::exception_ptr PaintCycle();
    static void ReportPaintFailure(std::exception_ptr failure);
    void BoundsChanged() override;
    void VisibilityChanged() override;
    void EnabledChanged() override;
    void FontChanged() override;
    HBRUSH BackgroundBrush();
    LRESULT HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam) final {
        return WndProc(message, wParam, lParam);
    }

private:
    friend LRESULT CALLBACK SubclassProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR) noexcept;
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    void MoveControl(TControl* control, bool toFront);
    void CreateChildHandles();

    std::vector<TControl*> FControls; // z-order: back first
    TEdges FPadding;
    bool FTabStop = false;
    bool FAligning = false;
    vex::UniqueBrush FBrush;
    TColor FBrushColor = clNone;
    WNDPROC FSystemProc = nullptr;
};

// A windowed control of our own class that paints itself on a canvas.
class TCustomControl : public TWinControl {
public:
    using TWinControl::TWinControl;
    std::function<void(TCanvas&)> OnPaint;

protected:
    void Paint(TCanvas& canvas) override {
        if (OnPaint)
            OnPaint(canvas);
    }
};

// Parents control and aligns it at the far end of its stack, after the controls already
// there. Aligned controls stack by position and a new control starts at the top, so without
// this a top stack would come out in reverse creation order.
template <typename T> T* AppendAligned(T* control, TWinControl* parent, TAlign align) {
    if (align == TAlign::alTop)
        control->SetTop(1 << 20);
    else if (align == TAlign::alBottom)
        control->SetTop(-(1 << 20));
    control->SetParent(parent);
    control->SetAlign(align);
    return control;
}

} // namespace ui
