#pragma once
// The title bar of a toolkit form: the plain title-bar panel (background, icon, caption and the
// caption buttons, drawn in the colours the form applies) and `FXTitleBarPanel`, the themed one
// a form creates when it has none of its own.
#include "toolkit/ColorSets.h"
#include "toolkit/FXComponent.h"
#include "toolkit/FormRules.h"
#include "toolkit/Lumo.Controls.h"
#include "ui/Controls.h"

#include <functional>

namespace lumo {

enum class FXCaptionButton { None, Minimize, Maximize, Close };

// The plain title-bar panel: it stands at the top of its form, paints the form's caption and
// caption buttons, and lets the rest of its surface drag the form.
class TTitleBarPanel : public ui::TCustomControl {
public:
    explicit TTitleBarPanel(ui::TComponent* owner);

    void SetTitleBarColors(const FXTitleBarColors& colors);
    const FXTitleBarColors& TitleBarColors() const { return FColors; }
    // Which caption buttons show, right to left: close, maximise, minimise.
    bool ShowClose = true, ShowMinimize = false, ShowMaximize = false;
    bool ShowIcon = false;
    // The caption button under a point of the panel (client coordinates).
    FXCaptionButton ButtonAt(int x, int y) const;
    FXCaptionButton HoverButton() const { return FHover; }
    // Drawn dimmer while the form is not the active window.
    void SetActive(bool active);

    static constexpr int CaptionButtonWidth = 46;

protected:
    void Paint(ui::TCanvas& canvas) override;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The caption button's action on its form (close, minimise, maximise or restore).
    virtual void CaptionButtonClicked(FXCaptionButton button);
    ui::TRect ButtonRect(FXCaptionButton button) const;
    // The colours painted: the form's title-bar colours.
    virtual FXTitleBarColors PaintColors() const { return FColors; }

private:
    void PaintButton(ui::TCanvas& canvas, FXCaptionButton button);
    void SetHover(FXCaptionButton button);
    FXTitleBarColors FColors{};
    FXCaptionButton FHover = FXCaptionButton::None;
    FXCaptionButton FPressed = FXCaptionButton::None;
    bool FActive = true;
    bool FTracking = false;
};

class FXTitleBarPanel : public TTitleBarPanel, public IFXComponent, public IFXControl {
public:
    explicit FXTitleBarPanel(ui::TComponent* owner);

    FXColorSets& CustomColors() { return FCustomColors; }
    const FXColorSet& DrawColors() const { return FDrawColors; }
    ui::TRect DrawRect() const { return FDrawRect; }
    std::function<void(FXTitleBarPanel* Sender, ui::TCanvas& Canvas)> OnPaintPanel;

    void UpdateTheme(bool UpdateChildren) override;
    bool IsContainer() override { return true; }
    void Redraw() override { Invalidate(); }
    TColor Background() override { return FDrawColors.BackGround(); }

protected:
    void Paint(ui::TCanvas& canvas) override;
    void BoundsChanged() override;
    void EnabledChanged() override;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The panel's own draw colours where they differ from the form's: its custom colours when
    // enabled, and the grey caption of a disabled panel.
    FXTitleBarColors PaintColors() const override;

private:
    void UpdateColors();
    void UpdateRects();
    FXColorSets FCustomColors{this};
    FXColorSet FDrawColors{nullptr};
    ui::TRect FDrawRect;
};

} // namespace lumo
