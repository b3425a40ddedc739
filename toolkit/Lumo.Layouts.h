#pragma once
// The layout container: holds other controls, lines them up inside its padding and paints the
// theme's background (or its own colours) behind them.
#include "toolkit/ColorSets.h"
#include "toolkit/Lumo.Controls.h"

#include <memory>

namespace lumo {

class FXCustomLayout : public FXContainerWindowsControl {
public:
    explicit FXCustomLayout(ui::TComponent* owner);
    ~FXCustomLayout() override;

    FXColorSets& CustomColors() { return *FCustomColors; }
    const FXCompleteColorSet& DrawColors() const { return *FDrawColors; }
    bool KeepSolid() const { return FKeepSolid; }
    void SetKeepSolid(bool value);
    FXBackgroundColor BackgroundColor() const { return FBackground; }
    void SetBackgroundColor(FXBackgroundColor value);
    // The client rectangle.
    ui::TRect DrawRect;

    TColor Background() override;

protected:
    void UpdateColors() override;
    void UpdateRects() override;
    void PaintBuffer() override;
    // The pointer over a container changes nothing on screen.
    void InteractionStateChanged(FXControlState) override {}

    std::unique_ptr<FXColorSets> FCustomColors;
    std::unique_ptr<FXCompleteColorSet> FDrawColors;
    bool FKeepSolid = false;
    FXBackgroundColor FBackground = FXBackgroundColor::Background;
};

class FXLayout : public FXCustomLayout {
public:
    explicit FXLayout(ui::TComponent* owner);

    // Fits the layout around its children (their bounds and margins, plus the padding) whenever
    // they are aligned; children aligned to the client area are left out.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);

protected:
    void Sized() override;

private:
    void AdjustSize();
    bool FAutoSize = false;
    bool FAdjusting = false;
};

} // namespace lumo
