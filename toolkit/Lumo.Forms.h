#pragma once
// The toolkit's top-level windows. `FXCustomForm` is the themed form: background from the theme,
// its own title bar in matching colours (the window's frame gives way to it), the darkening
// smoke overlay shown while a child dialog is open, and the move and resize notifications its
// controls hear. `FXForm` is the application form (default minimum size, full screen);
// `FXDialogForm` centres on its parent form, dims it and drags it along.
#include "toolkit/ColorSets.h"
#include "toolkit/FXComponent.h"
#include "toolkit/FormRules.h"
#include "toolkit/Lumo.Accessibility.h"
#include "toolkit/Lumo.Controls.h"
#include "toolkit/Lumo.TitleBar.h"
#include "toolkit/ThemeRules.h"
#include "ui/Forms.h"

#include <functional>
#include <memory>

namespace lumo {

class TIntAni;
class FXSmokeOverlay;

// Sent to every control of a form (and on to theirs) after the form moved or was resized;
// lParam is the form's window.
constexpr UINT FXM_FORMMOVED = 1537;
constexpr UINT FXM_FORMRESIZED = 1538;

using FXThemeChange =
    std::function<void(ui::TComponent* Sender, FXThemeType ThemeChange, bool DarkTheme, TColor Accent)>;

// The caption buttons a form offers (the platform's border icons).
struct FXBorderIcons {
    bool SystemMenu = true; // the close button and the system menu
    bool Minimize = true;
    bool Maximize = true;
};

class FXCustomForm : public ui::TForm, public IFXComponent, public IFXControl, protected IFXAccessibleSource {
public:
    explicit FXCustomForm(ui::TComponent* owner);
    ~FXCustomForm() override;

    FXColorSets& CustomColors() { return FCustomColors; }
    const FXColorSet& DrawColors() const { return FDrawColors; }

    void UpdateTheme(bool UpdateChildren) override;
    // The form's colour.
    TColor Background() override { return static_cast<TColor>(Color()); }
    bool IsContainer() override { return true; }
    void Redraw() override;

    bool WindowUpdateLocked() const { return FUpdateLocks > 0; }
    // Nested: painting resumes, and the whole window repaints once, when the last lock goes.
    void SetWindowUpdateLocked(bool locked);
    bool MicaEffect() const { return FMicaEffect; }
    void SetMicaEffect(bool value);
    bool SmokeEffect() const { return FSmokeEffect; }
    void SetSmokeEffect(bool value);
    // The overlay (for tests and dialogs): visible while dimming, its alpha 0..255.
    bool SmokeVisible() const;
    int SmokeAlphaNow() const;
    bool AllowThemeChangeAnimation = false;
    FXBackgroundColor BackgroundColor() const { return FBackground; }
    void SetBackgroundColor(FXBackgroundColor value);
    bool DisableTitlebarAlign = false;

    // The custom title bar: enabled on Windows 6.0 and later; 0 high when it is off.
    bool TitlebarEnabled() const { return FEnableTitlebar; }
    // Switches the custom title bar off (full screen) and on again where the system allows it.
    void SetTitlebarEnabled(bool value);
    int GetTitlebarHeight() const;
    void SetTitlebarHeight(int height);
    bool TitlebarShowIcon = false;
    TTitleBarPanel* TitleBarControl() const { return FTitleBar; }
    // The title bar's control: the first plain title-bar panel among the children, else a new
    // `FXTitleBarPanel`. Runs once: by itself before the first showing, when the form's controls
    // exist, or earlier when a caller needs the title bar's height.
    void InitializeTitlebar();
    FXBorderIcons BorderIcons;
    bool IsResizable() const;
    void SetBoundsRect(const ui::TRect& bounds) { ui::TForm::SetBoundsRect(bounds); }

    FXThemeChange OnThemeChange;
    std::function<void(ui::TComponent* Sender)> OnMove;

    ui::TRect ClientRect() const override;

protected:
    void CreateParams(ui::TCreateParams& params) override;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void VisibilityChanged() override;
    void HandleCreated() override;
    void Broadcast(UINT message);

    // What a screen reader hears of the window itself: its caption as the name; the children
    // are the controls' own objects.
    std::wstring AccessibleName() const override { return Caption(); }
    long AccessibleRole() const override;
    long AccessibleState() const override;
    std::wstring AccessibleValue() const override { return {}; }
    std::wstring AccessibleDescription() const override { return {}; }
    std::wstring AccessibleDefaultAction() const override { return {}; }
    bool AccessibleDoDefaultAction() override { return false; }
    HWND AccessibleWindow() const override { return FWindow; }

private:
    bool HasCustomFrame() const;
    // Writes the frame CreateParams gives onto the window made earlier.
    void ApplyFrameStyles();
    ui::TRect WindowlessClientRect() const;
    void ApplyTitleBarColors(TColor background, TColor foreground);
    void UpdateChildrenTheme(bool UpdateChildren);
    LRESULT HitTest(LPARAM lParam);
    void PlaceTitleBar();
    // A display scale change: every control scaled once, then the window takes the place and
    // size the system suggests.
    void DpiChanged(UINT dpi, const RECT* suggested);

    FXColorSets FCustomColors{this};
    FXColorSet FDrawColors{nullptr};
    int FUpdateLocks = 0;
    bool FRedrawStopped = false;
    bool FMicaEffect = false;
    bool FPostMicaBlend = false;
    BYTE FPostMicaBlendValue = 255;
    bool FSmokeEffect = false;
    FXSmokeOverlay* FSmoke = nullptr; // owned by the form as a component
    std::unique_ptr<TIntAni> FSmokeAnimation;
    FXBackgroundColor FBackground = FXBackgroundColor::Background;
    TColor FDestColor = 0;
    bool FTitlebarInitialized = false;
    bool FEnableTitlebar = false;
    int FTitlebarHeight = 32;
    TTitleBarPanel* FTitleBar = nullptr;
    UINT FDpi = 0; // what the form's metrics are scaled for
    FXAccessibleLink FAccessible{this};
};

class FXForm : public FXCustomForm {
public:
    explicit FXForm(ui::TComponent* owner);

    bool DefaultConstraints = true;
    bool FullScreen() const { return FFullScreen; }
    void SetFullScreen(bool value);

private:
    bool FFullScreen = false;
    ui::TRect FRestoredPosition;
    ui::TFormBorderStyle FRestoredBorder = ui::TFormBorderStyle::bsSizeable;
    bool FRestoredTitlebar = true;
};

class FXDialogForm : public FXCustomForm {
public:
    // The owner, when it is a form, is the parent form the dialog centres on and dims.
    explicit FXDialogForm(ui::TComponent* owner);

    // Runs modally; the parent shows its smoke meanwhile (also when the loop raises).
    ui::TModalResult ShowModal();

    bool AutoCenter = true;
    bool AutoSmoke = true;
    bool AutoMoveParent = true;
    ui::TForm* ParentForm() const { return FParentForm; }

protected:
    // A dialog owned by something else (the object that runs it) with a parent form.
    FXDialogForm(ui::TComponent* owner, ui::TForm* parentForm);
    void CreateParams(ui::TCreateParams& params) override;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void VisibilityChanged() override;
    void Notification(ui::TComponent* component, ui::TOperation operation) override;
    long AccessibleRole() const override;

private:
    void CenterOnParent();
    void MoveParentAlong();
    ui::TForm* FParentForm = nullptr;
    bool FCanMoveParent = false;
    bool FCentering = false;
};

} // namespace lumo
