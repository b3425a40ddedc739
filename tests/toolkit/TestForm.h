#pragma once
// A 734 x 461 form of toolkit controls: a card (an opaque container) with a transparent control
// straddling its edge, a row of icon glyphs, word-wrapped text, and a picture in every draw mode
// with its mode's name below. The tests render it in both themes; the benchmark repaints it.
#include "toolkit/Lumo.Controls.h"
#include "toolkit/Vex.Visual.Image.h"
#include "ui/Forms.h"

#include <string>
#include <vector>

namespace toolkittest {

// Text drawn with DrawTextRect over whatever lies behind (a transparent control).
class TTextBlock : public lumo::FXWindowsControl {
public:
    TTextBlock(ui::TComponent* owner, std::wstring text, lumo::FXTextFlags flags, int size);
    std::wstring Text;
    lumo::FXTextFlags Flags;
    bool Accent = false;

protected:
    void PaintBuffer() override;
};

// An icon-font glyph icon through the icon chooser, in the theme's foreground or accent.
class TGlyphIcon : public lumo::FXWindowsControl {
public:
    TGlyphIcon(ui::TComponent* owner, std::wstring segoe);
    lumo::FXIconSelect Image;
    bool Accent = false;

protected:
    void PaintBuffer() override;
};

// An opaque container painted in the theme's interior background, with a thin border.
class TCard : public lumo::FXContainerWindowsControl {
public:
    explicit TCard(ui::TComponent* owner);

protected:
    void UpdateColors() override;
    void PaintBuffer() override;
};

// A transparent control: a translucent accent fill and outline with its caption, over what is
// behind it.
class TOverlay : public lumo::FXWindowsControl {
public:
    TOverlay(ui::TComponent* owner, std::wstring caption);
    std::wstring Caption;

protected:
    void PaintBuffer() override;
};

class TToolkitTestForm {
public:
    // The scene picture is written into folder.
    explicit TToolkitTestForm(const std::wstring& folder);
    ~TToolkitTestForm();
    TToolkitTestForm(const TToolkitTestForm&) = delete;
    TToolkitTestForm& operator=(const TToolkitTestForm&) = delete;

    // Recolours and repaints every control, as a theme change does.
    void ApplyTheme();

    ui::TForm Form{nullptr};
    lumo::FXContainerWindowsControl* Root = nullptr;
    TCard* Card = nullptr;
    TOverlay* Overlay = nullptr;
    TTextBlock* Wrapped = nullptr;
    std::vector<TGlyphIcon*> Icons;
    std::vector<lumo::CImage*> Pictures; // in TDrawMode order
};

} // namespace toolkittest
