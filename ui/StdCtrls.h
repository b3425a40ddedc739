/*
 * Declares the standard controls of the ui namespace: TLabel and TImage derive from TControl,
 * TPanel from TCustomControl, and the button, edit, check box, track bar and list box from
 * TWinControl. Each control keeps its settings in private fields behind getter and setter pairs.
 * Events are std::function members that stay empty until a caller assigns them. The windowed
 * controls override CreateParams, HandleCreated and a command or scroll handler, while the drawn
 * ones override Paint.
 */
#pragma once
// The standard controls: label, panel, image, push and command-link button, edit with a
// hint, check box, track bar and list box.
#include "Controls.h"
#include "Forms.h"

namespace ui {

// Derives from TControl rather than TWinControl, so it overrides Paint and sizing hooks but none
// of the window-creation hooks.
class TLabel : public TControl {
public:
    explicit TLabel(TComponent* owner);
    std::wstring Caption() const { return FCaption; }
    void SetCaption(const std::wstring& caption);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);
    // DT_LEFT, DT_CENTER or DT_RIGHT.
    UINT Alignment = DT_LEFT;

protected:
    void Paint(TCanvas& canvas) override;
    // Takes a width, so the layout can ask how tall the caption needs to be at that width.
    int AutoHeight(int width) override;
    // A new font changes the caption's measured size, so the size is adjusted at once.
    void FontChanged() override { AdjustSize(); }

private:
    void AdjustSize();
    SIZE Measure(int width) const;
    std::wstring FCaption;
    bool FWordWrap = false;
    // Starts on, unlike word wrap.
    bool FAutoSize = true;
};

class TPanel : public TCustomControl {
public:
    explicit TPanel(TComponent* owner);
    // Plain public fields rather than setters: writing them runs no code, unlike the setters of
    // the other controls.
    std::wstring Caption;
    bool ShowCaption = false;
    bool Border = false;

protected:
    void Paint(TCanvas& canvas) override;
};

class TImage : public TControl {
public:
    explicit TImage(TComponent* owner);
    // Returns a mutable reference, so the picture can be changed in place without going through
    // SetPicture.
    TPicture& Picture() { return FPicture; }
    void SetPicture(TPicture picture);
    bool Proportional = false;
    bool Center = false;
    bool Stretch = false;
    // Where the picture lands inside the control's bounds.
    TRect DestRect() const;

protected:
    void Paint(TCanvas& canvas) override;

private:
    TPicture FPicture;
};

enum class TButtonStyle { bsPushButton, bsCommandLink };

class TButton : public TWinControl {
public:
    explicit TButton(TComponent* owner);
    std::wstring Caption() const { return FCaption; }
    void SetCaption(const std::wstring& caption);
    TButtonStyle Style() const { return FStyle; }
    void SetStyle(TButtonStyle style);
    // The note line of a command link.
    std::wstring CommandLinkHint() const { return FNote; }
    // The note is kept in FNote beside the caption and is read back through CommandLinkHint.
    void SetCommandLinkHint(const std::wstring& note);
    // Set on a modal form, a click ends it with this result.
    TModalResult ModalResult = mrNone;
    bool Default = false;
    std::function<void()> OnClick;
    void Click();

protected:
    void CreateParams(TCreateParams& params) override;
    void HandleCreated() override;
    bool HandleCommand(WORD code) override;
    // Receives the owner-draw request for the button.
    bool DrawItem(const DRAWITEMSTRUCT& item) override;

private:
    std::wstring FCaption;
    std::wstring FNote;
    // A new button is a push button until SetStyle changes it.
    TButtonStyle FStyle = TButtonStyle::bsPushButton;
};

class TEdit : public TWinControl {
public:
    explicit TEdit(TComponent* owner);
    // Declared out of line, unlike TextHint, which returns its field directly.
    std::wstring Text() const;
    void SetText(const std::wstring& text);
    std::wstring TextHint() const { return FHint; }
    void SetTextHint(const std::wstring& hint);
    // Empty until assigned.
    std::function<void()> OnChange;

protected:
    void CreateParams(TCreateParams& params) override;
    void HandleCreated() override;
    bool HandleCommand(WORD code) override;

private:
    std::wstring FText;
    std::wstring FHint;
};

class TCheckBox : public TWinControl {
public:
    explicit TCheckBox(TComponent* owner);
    std::wstring Caption() const { return FCaption; }
    void SetCaption(const std::wstring& caption);
    // Declared out of line, unlike Caption, which returns its field directly.
    bool Checked() const;
    // Raises OnClick, as the user's click does.
    void SetChecked(bool checked);
    std::function<void()> OnClick;

protected:
    void CreateParams(TCreateParams& params) override;
    void HandleCreated() override;
    bool HandleCommand(WORD code) override;

private:
    std::wstring FCaption;
    bool FChecked = false;
};

class TTrackBar : public TWinControl {
public:
    explicit TTrackBar(TComponent* owner);
    int Min() const { return FMin; }
    int Max() const { return FMax; }
    // Takes both bounds in one call.
    void SetRange(int min, int max);
    int Frequency() const { return FFrequency; }
    void SetFrequency(int frequency);
    int Position() const;
    // Clamped to the range; raises OnChange when it changes.
    void SetPosition(int position);
    std::function<void()> OnChange;

protected:
    void CreateParams(TCreateParams& params) override;
    void HandleCreated() override;
    bool HandleScroll(WORD code) override;

private:
    // A new track bar covers 0 to 10 with a frequency of 1 and starts at position 0.
    int FMin = 0, FMax = 10, FFrequency = 1, FPosition = 0;
};

class TListBox : public TWinControl {
public:
    explicit TListBox(TComponent* owner);
    void AddItem(const std::wstring& text);
    void Clear();
    // A const reference: the list changes only through AddItem and Clear.
    const std::vector<std::wstring>& Items() const { return FItems; }
    int ItemIndex() const;
    void SetItemIndex(int index);
    std::function<void()> OnClick;

protected:
    void CreateParams(TCreateParams& params) override;
    void HandleCreated() override;
    bool HandleCommand(WORD code) override;

private:
    std::vector<std::wstring> FItems;
    // Starts at -1, before any item exists.
    int FItemIndex = -1;
};

} // namespace ui
