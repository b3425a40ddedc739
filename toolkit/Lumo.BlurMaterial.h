#pragma once
// A surface showing a blurred picture of the desktop wallpaper, or of the screen, at the place
// the control sits, washed with the theme's background. Where neither picture can be had it is
// a plain theme colour. The pictures are shared by every blur control of the process.
#include "toolkit/BlurRules.h"
#include "toolkit/ColorSets.h"
#include "toolkit/Lumo.Controls.h"

#include <memory>

namespace ui {
class TTimer;
}

namespace lumo {

class FXBlurMaterial : public FXWindowsControl {
public:
    explicit FXBlurMaterial(ui::TComponent* owner);
    ~FXBlurMaterial() override;

    FXBlurVersion Version() const { return FVersion; }
    void SetVersion(FXBlurVersion value);
    FXGlassRefreshMode RefreshMode() const { return FRefreshMode; }
    void SetRefreshMode(FXGlassRefreshMode value);
    bool EnableTinting = true;
    int DarkTintOpacity = 75;
    int WhiteTintOpacity = 200;
    FXColorSets& CustomColors() { return *FCustomColors; }
    const FXColorSet& DrawColors() const { return *FDrawColors; }

    // Recaptures when the source changed (the wallpaper file, or two seconds for a screenshot),
    // then redraws.
    void SyncroniseImage();
    // Recaptures for the current version.
    void RebuildImage();
    TColor Background() override;

    // The shared picture of a version exists.
    static bool HasImage(FXBlurVersion version);
    // How many screenshots the process has taken (each a capture of the whole virtual desktop).
    static int ScreenshotCount();

protected:
    void PaintBuffer() override;
    void UpdateColors() override;
    void HandleCreated() override;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    FXBlurVersion FVersion = FXBlurVersion::WallpaperBlurred;
    FXGlassRefreshMode FRefreshMode = FXGlassRefreshMode::Automatic;
    std::unique_ptr<FXColorSets> FCustomColors;
    std::unique_ptr<FXColorSet> FDrawColors;
    std::unique_ptr<ui::TTimer> FTick;
};

} // namespace lumo
