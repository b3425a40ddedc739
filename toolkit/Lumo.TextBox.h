/*
 * Declares the text label control, whose setters each pair with a getter over a private field. All
 * of them route through Changed, which refits, resets the text rectangle and redraws.
 */
#pragma once
// The drawn text label: alignment, word wrap, ellipsis, accelerator marks and a size that
// follows its text.
#include "toolkit/ColorSets.h"
#include "toolkit/Lumo.Controls.h"
#include "toolkit/TextBoxRules.h"

#include <memory>
#include <string>

namespace lumo {

class FXTextBox : public FXWindowsControl {
public:
    explicit FXTextBox(ui::TComponent* owner);
    ~FXTextBox() override;

    FXColorSets& CustomColors() { return *FCustomColors; }
    const FXCompleteColorSet& DrawColors() const { return *FDrawColors; }
    bool UseAccentAsForeground() const { return FUseAccentAsForeground; }
    void SetUseAccentAsForeground(bool value);

    const std::wstring& Text() const { return FText; }
    void SetText(const std::wstring& value);
    types::FXLayout LayoutVertical() const { return FVertLayout; }
    void SetLayoutVertical(types::FXLayout value);
    types::FXLayout LayoutHorizontal() const { return FHorzLayout; }
    void SetLayoutHorizontal(types::FXLayout value);
    int InnerMargin() const { return FInnerMargin; }
    void SetInnerMargin(int value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);
    bool ShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool value);
    bool Elipsis() const { return FElipsis; }
    void SetElipsis(bool value);
    // The text font at another height (negative: character height, as the theme gives it).
    void SetFontHeight(int height);

    // Fits the control to its text (when ready); see AutoSizeFor for what each alignment keeps.
    void UpdateAutoSize();

    const ui::TRect& TextRect() const { return FTextRect; }
    // Built from wrap, ellipsis, accelerator and both layouts; the same flags serve measuring in
    // UpdateAutoSize and drawing in PaintBuffer, so the fitted size matches what is painted.
    FXTextFlags TextFlags() const;
    TColor Background() override;

    std::wstring AccessibleName() const override;
    long AccessibleRole() const override;
    long AccessibleState() const override;

protected:
    void PaintBuffer() override;
    void UpdateRects() override;
    void UpdateColors() override;
    void Sized() override;
    void FontChanged() override;
    void InnerMarginsChanged() override;
    void PaddingChanged() override;

private:
    // Shared tail of the setters; autoSize asks for a refit, which also needs AutoSize on and the
    // control ready.
    void Changed(bool autoSize);

    std::unique_ptr<FXColorSets> FCustomColors;
    // Colours used for painting, rebuilt from the theme and the custom sets in UpdateColors.
    std::unique_ptr<FXCompleteColorSet> FDrawColors;
    bool FUseAccentAsForeground = false;
    // Text a new label shows until SetText replaces it.
    std::wstring FText = L"Hello World";
    types::FXLayout FVertLayout = types::FXLayout::Center;
    types::FXLayout FHorzLayout = types::FXLayout::Beginning;
    int FInnerMargin = 0;
    // On by default, so a new label fits its text once it is ready.
    bool FAutoSize = true;
    bool FWordWrap = false;
    bool FShowAccelChar = false;
    bool FElipsis = false;
    // Set to the client rectangle by UpdateRects; painting shifts it by FDrawOffset.
    ui::TRect FTextRect;
    POINT FDrawOffset{0, 0};
    // True only while UpdateAutoSize applies new bounds, to stop re-entrant fitting.
    bool FSizing = false;
};

} // namespace lumo
