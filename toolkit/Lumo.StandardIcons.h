#pragma once
// The status icons the dialogs show (check mark, error cross, question mark, information,
// warning, star), drawn from shapes and text on a coloured disc.
#include "toolkit/ColorSets.h"
#include "toolkit/Lumo.Controls.h"
#include "toolkit/StandardIconRules.h"

#include <memory>

namespace lumo {

class FXStandardIcon : public FXWindowsControl {
public:
    explicit FXStandardIcon(ui::TComponent* owner);
    ~FXStandardIcon() override;

    FXStandardIconType SelectedIcon() const { return FIcon; }
    void SetSelectedIcon(FXStandardIconType value);
    bool Proportional() const { return FProportional; }
    void SetProportional(bool value);
    // Line width in percent of the content width.
    int PenWidth() const { return FPenWidth; }
    void SetPenWidth(int value);
    bool UseAccentColor() const { return FUseAccentColor; }
    void SetUseAccentColor(bool value);
    FXColorSets& CustomColors() { return *FCustomColors; }
    const FXColorSet& DrawColors() const { return *FDrawColors; }
    const ui::TRect& DrawRect() const { return FDrawRect; }
    const ui::TRect& MainRect() const { return FMainRect; }
    TColor Background() override;

    std::wstring AccessibleName() const override;
    long AccessibleRole() const override;

protected:
    void PaintBuffer() override;
    void UpdateRects() override;
    void UpdateColors() override;
    void BoundsChanged() override;

private:
    void PaintGlyph(ui::TCanvas& canvas);

    FXStandardIconType FIcon = FXStandardIconType::Checkmark;
    bool FProportional = true;
    int FPenWidth = 10;
    bool FUseAccentColor = false;
    std::unique_ptr<FXColorSets> FCustomColors;
    std::unique_ptr<FXColorSet> FDrawColors;
    ui::TRect FDrawRect, FMainRect;
    int FLastWidth = 60, FLastHeight = 60;
    bool FSquaring = false;
};

} // namespace lumo
