#pragma once
// A square icon (icon-font glyphs, picture or bitmap) placed in its box.
#include "toolkit/ColorSets.h"
#include "toolkit/Lumo.Controls.h"
#include "toolkit/TextBoxRules.h"

#include <memory>

namespace lumo {

class FXIconView : public FXWindowsControl {
public:
    explicit FXIconView(ui::TComponent* owner);
    ~FXIconView() override;

    FXColorSets& CustomColors() { return *FCustomColors; }
    const FXColorSet& DrawColors() const { return *FDrawColors; }
    bool UseAccentAsForeground() const { return FUseAccentAsForeground; }
    void SetUseAccentAsForeground(bool value);
    // The icon's side as a fraction of the box.
    double Scale() const { return FScale; }
    void SetScale(double value);
    // Starts as the glyph U+E734; several glyphs are layered into one icon.
    FXIconSelect& Image() { return *FImage; }
    types::FXLayout LayoutVertical() const { return FLayoutVertical; }
    void SetLayoutVertical(types::FXLayout value);
    types::FXLayout LayoutHorizontal() const { return FLayoutHorizontal; }
    void SetLayoutHorizontal(types::FXLayout value);

    const ui::TRect& DrawRect() const { return FDrawRect; }
    const ui::TRect& IconRect() const { return FIconRect; }
    TColor Background() override;

    std::wstring AccessibleName() const override;
    long AccessibleRole() const override;
    long AccessibleState() const override;

protected:
    void PaintBuffer() override;
    void UpdateRects() override;
    void UpdateColors() override;
    void ScaleChanged(float Scaling) override;

private:
    std::unique_ptr<FXColorSets> FCustomColors;
    std::unique_ptr<FXColorSet> FDrawColors;
    std::unique_ptr<FXIconSelect> FImage;
    bool FUseAccentAsForeground = false;
    double FScale = 1.0;
    types::FXLayout FLayoutVertical = types::FXLayout::Center;
    types::FXLayout FLayoutHorizontal = types::FXLayout::Center;
    ui::TRect FDrawRect, FIconRect;
};

} // namespace lumo
