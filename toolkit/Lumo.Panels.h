#pragma once
// The themed panel container: the background or interior colour of the theme, an optional
// accent line at its left, and theme updates and toolkit notifications passed to its children.
#include "toolkit/ColorSets.h"
#include "toolkit/Lumo.Controls.h"
#include "ui/Controls.h"

namespace lumo {

class FXPanel : public ui::TCustomControl, public IFXComponent, public IFXControl {
public:
    explicit FXPanel(ui::TComponent* owner);

    FXCompleteColorSets& CustomColors() { return FCustomColors; }
    const FXCompleteColorSet& DrawColors() const { return FDrawColors; }
    FXBackgroundColor BackgroundColor() const { return FBackground; }
    void SetBackgroundColor(FXBackgroundColor value);
    bool AccentLine() const { return FAccentLine; }
    void SetAccentLine(bool value);
    int AccentLineWidth() const { return FLineWidth; }
    void SetAccentLineWidth(int value);

    void UpdateTheme(bool UpdateChildren) override;
    bool IsContainer() override { return true; }
    TColor Background() override;
    void Redraw() override { Invalidate(); }

protected:
    void Paint(ui::TCanvas& canvas) override;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void UpdateColors();
    FXCompleteColorSets FCustomColors{this};
    FXCompleteColorSet FDrawColors{nullptr};
    FXBackgroundColor FBackground = FXBackgroundColor::Background;
    bool FAccentLine = false;
    int FLineWidth = 8;
};

} // namespace lumo
