/*
 * Implements the standard controls: painted-only ones (label, panel, image) that draw onto a
 * canvas, and wrappers around system window classes (button, edit, check box, track bar, list
 * box). Each wrapper keeps its state in fields while it has no window and fills CreateParams for
 * the window's creation. HandleCreated pushes the stored state into the new window, and afterwards
 * the wrapper reads from and writes to the window directly. Notifications arrive through
 * HandleCommand and HandleScroll, which copy the window's state back into the fields and raise the
 * events.
 */
#include "StdCtrls.h"

#include "common/PaintScope.h"
#include "common/WinHandles.h"

#include "Gdiplus.h"

#include <commctrl.h>

#include <algorithm>

namespace ui {
namespace {

// Walks up the parent chain, starting with the control itself, to the nearest form; returns
// nullptr when there is none.
TForm* ParentForm(TControl* control) {
    for (TControl* c = control; c; c = c->Parent())
        if (auto* form = dynamic_cast<TForm*>(c))
            return form;
    return nullptr;
}

} // namespace

// ---- TLabel ----

TLabel::TLabel(TComponent* owner) : TControl(owner) {
    // clNone makes Paint skip the background.
    FColor = clNone;
}

void TLabel::SetCaption(const std::wstring& caption) {
    FCaption = caption;
    // An auto-sized label is resized before it is repainted.
    AdjustSize();
    Invalidate();
}

void TLabel::SetWordWrap(bool value) {
    FWordWrap = value;
    AdjustSize();
}

void TLabel::SetAutoSize(bool value) {
    FAutoSize = value;
    AdjustSize();
}

SIZE TLabel::Measure(int width) const {
    // Measures on the screen DC with the label's font selected. The width limit matters only when
    // words wrap.
    const vex::UniqueScreenDC screen(::GetDC(nullptr));
    const HDC dc = screen.get();
    const vex::TSelectScope selected(dc, FFont.Handle());
    // A width below 1 becomes 1. An empty caption is measured as one space, so the label keeps the
    // height of one line.
    RECT r{0, 0, std::max(1, width), 0};
    const std::wstring text = FCaption.empty() ? L" " : FCaption;
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
                DT_CALCRECT | DT_NOPREFIX | (FWordWrap ? DT_WORDBREAK : DT_SINGLELINE));
    return {r.right - r.left, r.bottom - r.top};
}

int TLabel::AutoHeight(int width) {
    // -1 means the label does not size itself.
    return FAutoSize ? static_cast<int>(Measure(width).cy) : -1;
}

void TLabel::AdjustSize() {
    if (!FAutoSize)
        return;
    // Wrapped labels, and labels whose alignment stretches them across the width, keep their width
    // and take only the text's height. Any other label is fitted to one line of text in both
    // directions.
    if (FWordWrap || Align() == TAlign::alTop || Align() == TAlign::alBottom || Align() == TAlign::alClient) {
        SetHeight(AutoHeight(Width()));
    } else {
        // With single-line measuring, width 0 (raised to 1) widens the rectangle to the text's
        // natural width.
        const SIZE size = Measure(0);
        SetBounds(Left(), Top(), size.cx, size.cy);
    }
}

void TLabel::Paint(TCanvas& canvas) {
    // clDefault also leaves the background unpainted.
    if (FColor != clNone && FColor != clDefault)
        canvas.FillRect(FBounds, FColor);
    // Alignment supplies the horizontal DT_* flag. DT_NOPREFIX shows "&" as it is.
    canvas.TextRect(FBounds, FCaption, Alignment | DT_NOPREFIX | (FWordWrap ? DT_WORDBREAK : DT_SINGLELINE));
}

// ---- TPanel ----

TPanel::TPanel(TComponent* owner) : TCustomControl(owner) {}

void TPanel::Paint(TCanvas& canvas) {
    const TRect client = ClientRect();
    if (Border)
        canvas.FrameRect(client, clGray);
    if (ShowCaption && !Caption.empty())
        canvas.TextRect(client, Caption, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // The base Paint runs last, so whatever it draws lands over the border and caption.
    TCustomControl::Paint(canvas);
}

// ---- TImage ----

TImage::TImage(TComponent* owner) : TControl(owner) {}

void TImage::SetPicture(TPicture picture) {
    FPicture = std::move(picture);
    Invalidate();
}

// Without Stretch the picture keeps its own size unless Proportional is set and it is larger than
// the control, in which case it is scaled down. Stretch scales it either way. Example: a 200×100
// picture in a 100×100 control with Proportional set: 100*100 <= 100*200, so it becomes 100×50,
// and Center moves it down by 25.
TRect TImage::DestRect() const {
    const int pw = FPicture.Width(), ph = FPicture.Height();
    int w = pw, h = ph;
    const int cw = FBounds.Width(), ch = FBounds.Height();
    if (pw > 0 && ph > 0 && (Stretch || (Proportional && (pw > cw || ph > ch)))) {
        if (Proportional) {
            // The largest size with the picture's aspect that fits.
            if (static_cast<long long>(cw) * ph <= static_cast<long long>(ch) * pw) {
                w = cw;
                h = static_cast<int>(static_cast<long long>(ph) * cw / pw);
            } else {
                h = ch;
                w = static_cast<int>(static_cast<long long>(pw) * ch / ph);
            }
        } else {
            w = cw;
            h = ch;
        }
    }
    // Without Center the picture sits at the top-left corner, and an unscaled picture's target may
    // then extend past the bounds.
    int left = FBounds.Left, top = FBounds.Top;
    if (Center) {
        left += (cw - w) / 2;
        top += (ch - h) / 2;
    }
    return Bounds(left, top, w, h);
}

void TImage::Paint(TCanvas& canvas) {
    if (FColor != clDefault && FColor != clNone)
        canvas.FillRect(FBounds, FColor);
    canvas.Draw(FPicture, DestRect());
}

// ---- TButton ----

TButton::TButton(TComponent* owner) : TWinControl(owner) {
    FBounds = Bounds(0, 0, 75, 25);
    SetTabStop(true);
}

void TButton::CreateParams(TCreateParams& params) {
    params.ClassName = WC_BUTTONW;
    params.SystemClass = true;
    params.Caption = FCaption;
    params.ExStyle = 0;
    // Command links draw themselves in their parent's colours: the system's draws dark text
    // whatever the background, which vanishes on a dark window.
    params.Style =
        WS_CHILD | WS_CLIPSIBLINGS |
        (FStyle == TButtonStyle::bsCommandLink ? BS_OWNERDRAW : (Default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON));
}

// Pushes the stored note into the new window. SetCommandLinkHint also calls it to update a live
// window.
void TButton::HandleCreated() {
    if (!FNote.empty())
        ::SendMessageW(FWindow, BCM_SETNOTE, 0, reinterpret_cast<LPARAM>(FNote.c_str()));
}

// Draws the owner-drawn command link: a background in the parent's effective colour, an arrow,
// then the caption one size larger with the note smaller below it. Colours are shaded toward the
// text colour when the button is pressed or disabled. Returns false for any other style.
bool TButton::DrawItem(const DRAWITEMSTRUCT& item) {
    if (FStyle != TButtonStyle::bsCommandLink)
        return false;
    HDC dc = item.hDC;
    const RECT r = item.rcItem;
    const TColor back = ResolveColor(Parent() ? Parent()->EffectiveColor() : clBtnFace);
    const TColor text = ResolveColor(FFont.Color);
    // mix blends each channel linearly: mix(white, black, 18) gives 255*82/100 = 209 per channel.
    const auto mix = [](TColor a, TColor b, int percentOfB) {
        const auto channel = [&](int x, int y) { return (x * (100 - percentOfB) + y * percentOfB) / 100; };
        return RGB(channel(GetRValue(a), GetRValue(b)), channel(GetGValue(a), GetGValue(b)),
                   channel(GetBValue(a), GetBValue(b)));
    };
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    const bool enabled = (item.itemState & ODS_DISABLED) == 0;
    const vex::UniqueBrush fill(::CreateSolidBrush(pressed ? mix(back, text, 18) : back));
    ::FillRect(dc, &r, fill.get());
    ::SetBkMode(dc, TRANSPARENT);

    TFont caption = FFont, note = FFont;
    caption.Size = FFont.Size + 2;
    // The note is 3 pixels smaller but never below 9: a 12-pixel font gives a 14-pixel caption and
    // a 9-pixel note.
    note.Size = std::max(9, FFont.Size - 3);
    // The arrow is drawn, not a glyph: not every font has one.
    const int y = r.top + 6 + (caption.Size + 4) / 2, x = r.left + 12;
    {
        // The arrow's line runs through the caption's middle: for a 14-pixel caption, y = top +
        // 15. selected is declared after pen, so the old pen is restored before the pen is
        // deleted.
        const vex::UniquePen pen(
            ::CreatePen(PS_SOLID, 2, enabled ? RGB(0x4c, 0xa8, 0xff) : mix(back, text, 40)));
        const vex::TSelectScope selected(dc, pen.get());
        const POINT shaft[] = {{x, y}, {x + 17, y}};
        const POINT head[] = {{x + 10, y - 6}, {x + 17, y}, {x + 10, y + 6}};
        ::Polyline(dc, shaft, 2);
        ::Polyline(dc, head, 3);
    }
    const vex::TSelectScope selectedFont(dc, caption.Handle());
    // The caption band starts 4 pixels below the top, and its bottom is the caption size plus 12
    // below the top. The note takes the rest. Both start 40 pixels in to clear the arrow.
    RECT captionRect{r.left + 40, r.top + 4, r.right - 8, r.top + 6 + caption.Size + 6};
    ::SetTextColor(dc, enabled ? text : mix(back, text, 50));
    ::DrawTextW(dc, FCaption.c_str(), -1, &captionRect,
                DT_LEFT | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    ::SelectObject(dc, note.Handle());
    RECT noteRect{r.left + 40, captionRect.bottom, r.right - 8, r.bottom - 2};
    ::SetTextColor(dc, mix(back, text, enabled ? 65 : 40));
    ::DrawTextW(dc, FNote.c_str(), -1, &noteRect, DT_LEFT | DT_WORDBREAK | DT_END_ELLIPSIS | DT_NOPREFIX);
    if (item.itemState & ODS_FOCUS) {
        RECT focus = r;
        ::InflateRect(&focus, -2, -2);
        ::DrawFocusRect(dc, &focus);
    }
    return true;
}

void TButton::SetCaption(const std::wstring& caption) {
    FCaption = caption;
    if (FWindow)
        ::SetWindowTextW(FWindow, caption.c_str());
}

void TButton::SetStyle(TButtonStyle style) {
    // The button style is fixed when the window is created, so a live button is recreated to
    // switch between the owner-drawn link and a push button.
    FStyle = style;
    if (FWindow) {
        DestroyWnd();
        CreateWnd();
    }
}

void TButton::SetCommandLinkHint(const std::wstring& note) {
    FNote = note;
    if (FWindow) {
        HandleCreated();
        ::InvalidateRect(FWindow, nullptr, TRUE);
    }
}

// The form's ModalResult is set only when the nearest form is showing modally. OnClick runs
// afterwards either way.
void TButton::Click() {
    if (ModalResult != mrNone)
        if (TForm* form = ParentForm(this); form && form->Modal())
            form->ModalResult = ModalResult;
    if (OnClick)
        OnClick();
}

// Only BN_CLICKED is handled; any other code returns false.
bool TButton::HandleCommand(WORD code) {
    if (code != BN_CLICKED)
        return false;
    Click();
    return true;
}

// ---- TEdit ----

TEdit::TEdit(TComponent* owner) : TWinControl(owner) {
    FBounds = Bounds(0, 0, 121, 23);
    FColor = clWhite;
    SetTabStop(true);
}

void TEdit::CreateParams(TCreateParams& params) {
    params.ClassName = WC_EDITW;
    params.SystemClass = true;
    params.Caption = FText;
    params.ExStyle = WS_EX_CLIENTEDGE;
    params.Style = WS_CHILD | WS_CLIPSIBLINGS | ES_AUTOHSCROLL;
}

void TEdit::HandleCreated() {
    if (!FHint.empty())
        ::SendMessageW(FWindow, EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(FHint.c_str()));
}

// Without a window the stored text is returned. With one, the buffer is sized to the window text's
// length plus the terminator, then trimmed to the count actually copied.
std::wstring TEdit::Text() const {
    if (!FWindow)
        return FText;
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(FWindow)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(::GetWindowTextW(FWindow, text.data(), static_cast<int>(text.size()))));
    return text;
}

// With a window, the edit control reports the new text as EN_CHANGE, which HandleCommand turns
// into OnChange. Without one, OnChange is raised here.
void TEdit::SetText(const std::wstring& text) {
    FText = text;
    if (FWindow)
        ::SetWindowTextW(FWindow, text.c_str());
    else if (OnChange)
        OnChange();
}

void TEdit::SetTextHint(const std::wstring& hint) {
    FHint = hint;
    if (FWindow)
        HandleCreated();
}

bool TEdit::HandleCommand(WORD code) {
    if (code != EN_CHANGE)
        return false;
    // The stored copy is refreshed so that a recreated window starts with the current text.
    FText = Text();
    if (OnChange)
        OnChange();
    return true;
}

// ---- TCheckBox ----

TCheckBox::TCheckBox(TComponent* owner) : TWinControl(owner) {
    FBounds = Bounds(0, 0, 97, 19);
    SetTabStop(true);
}

void TCheckBox::CreateParams(TCreateParams& params) {
    params.ClassName = WC_BUTTONW;
    params.SystemClass = true;
    params.Caption = FCaption;
    params.ExStyle = 0;
    params.Style = WS_CHILD | WS_CLIPSIBLINGS | BS_AUTOCHECKBOX;
}

// Runs after creation, and SetChecked calls it to push FChecked to a live window.
void TCheckBox::HandleCreated() {
    ::SendMessageW(FWindow, BM_SETCHECK, FChecked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TCheckBox::SetCaption(const std::wstring& caption) {
    FCaption = caption;
    if (FWindow)
        ::SetWindowTextW(FWindow, caption.c_str());
}

bool TCheckBox::Checked() const {
    return FWindow ? ::SendMessageW(FWindow, BM_GETCHECK, 0, 0) == BST_CHECKED : FChecked;
}

void TCheckBox::SetChecked(bool checked) {
    // The comparison reads the window when there is one, and an unchanged state raises no event.
    if (checked == Checked())
        return;
    FChecked = checked;
    if (FWindow)
        HandleCreated();
    if (OnClick)
        OnClick();
}

bool TCheckBox::HandleCommand(WORD code) {
    if (code != BN_CLICKED)
        return false;
    // BS_AUTOCHECKBOX has already toggled the box itself, so the new state is only copied into the
    // field.
    FChecked = Checked();
    if (OnClick)
        OnClick();
    return true;
}

// ---- TTrackBar ----

TTrackBar::TTrackBar(TComponent* owner) : TWinControl(owner) {
    FBounds = Bounds(0, 0, 150, 45);
    SetTabStop(true);
}

void TTrackBar::CreateParams(TCreateParams& params) {
    params.ClassName = TRACKBAR_CLASSW;
    params.SystemClass = true;
    params.ExStyle = 0;
    params.Style = WS_CHILD | WS_CLIPSIBLINGS | TBS_HORZ | TBS_AUTOTICKS | TBS_BOTTOM;
}

// The range is set before the position, so the position is taken against the new range. Only
// TBM_SETPOS asks for a redraw (TRUE).
void TTrackBar::HandleCreated() {
    ::SendMessageW(FWindow, TBM_SETRANGEMIN, FALSE, FMin);
    ::SendMessageW(FWindow, TBM_SETRANGEMAX, FALSE, FMax);
    ::SendMessageW(FWindow, TBM_SETTICFREQ, FFrequency, 0);
    ::SendMessageW(FWindow, TBM_SETPOS, TRUE, FPosition);
}

void TTrackBar::SetRange(int min, int max) {
    FMin = min;
    // A max below min collapses the range to the single value min, and the stored position is
    // clamped into it.
    FMax = std::max(min, max);
    FPosition = std::clamp(FPosition, FMin, FMax);
    if (FWindow)
        HandleCreated();
}

void TTrackBar::SetFrequency(int frequency) {
    FFrequency = frequency;
    if (FWindow)
        ::SendMessageW(FWindow, TBM_SETTICFREQ, frequency, 0);
}

int TTrackBar::Position() const {
    return FWindow ? static_cast<int>(::SendMessageW(FWindow, TBM_GETPOS, 0, 0)) : FPosition;
}

void TTrackBar::SetPosition(int position) {
    // Out-of-range values are clamped first: SetPosition(500) on 0..100 moves to 100, and OnChange
    // is raised only if the position was not already 100.
    position = std::clamp(position, FMin, FMax);
    if (position == Position())
        return;
    FPosition = position;
    if (FWindow)
        ::SendMessageW(FWindow, TBM_SETPOS, TRUE, position);
    if (OnChange)
        OnChange();
}

// Every scroll code is handled the same way. The window's position is compared with the stored
// one, so OnChange fires only on an actual move.
bool TTrackBar::HandleScroll(WORD) {
    const int now = Position();
    if (now != FPosition) {
        FPosition = now;
        if (OnChange)
            OnChange();
    }
    return true;
}

// ---- TListBox ----

TListBox::TListBox(TComponent* owner) : TWinControl(owner) {
    FBounds = Bounds(0, 0, 121, 97);
    FColor = clWhite;
    SetTabStop(true);
}

void TListBox::CreateParams(TCreateParams& params) {
    params.ClassName = WC_LISTBOXW;
    params.SystemClass = true;
    params.ExStyle = WS_EX_CLIENTEDGE;
    params.Style = WS_CHILD | WS_CLIPSIBLINGS | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
}

// Refills the new window from FItems in order and restores the selection; -1 selects nothing.
void TListBox::HandleCreated() {
    for (const auto& item : FItems)
        ::SendMessageW(FWindow, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    ::SendMessageW(FWindow, LB_SETCURSEL, FItemIndex, 0);
}

void TListBox::AddItem(const std::wstring& text) {
    FItems.push_back(text);
    if (FWindow)
        ::SendMessageW(FWindow, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void TListBox::Clear() {
    FItems.clear();
    FItemIndex = -1;
    if (FWindow)
        ::SendMessageW(FWindow, LB_RESETCONTENT, 0, 0);
}

int TListBox::ItemIndex() const {
    // LB_GETCURSEL gives -1 (LB_ERR) when nothing is selected.
    return FWindow ? static_cast<int>(::SendMessageW(FWindow, LB_GETCURSEL, 0, 0)) : FItemIndex;
}

void TListBox::SetItemIndex(int index) {
    // An index outside the list becomes -1, no selection: 5 with three items gives -1.
    FItemIndex = index >= 0 && index < static_cast<int>(FItems.size()) ? index : -1;
    if (FWindow)
        ::SendMessageW(FWindow, LB_SETCURSEL, FItemIndex, 0);
}

bool TListBox::HandleCommand(WORD code) {
    if (code != LBN_SELCHANGE)
        return false;
    // The user's choice is copied into the field before OnClick, so a recreated window restores
    // it.
    FItemIndex = ItemIndex();
    if (OnClick)
        OnClick();
    return true;
}

} // namespace ui
