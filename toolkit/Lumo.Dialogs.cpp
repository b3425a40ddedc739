/*
 * Builds and runs the toolkit's modal dialogs in layers. A base resolves the parent, builds a
 * titled form sized to a content area and shows it modally; a buttoned layer adds a bottom row of
 * buttons and records which one was clicked; a headered layer adds a title and wrapped text; modal
 * and icon layers choose the buttons or add a standard icon. Run drives ResolveParent, BuildForm,
 * ShowForm and AfterShow in that order, and its scope guard frees the form and forgets the parent
 * when Run leaves. Each BuildForm calls its base first, so sizes come through the virtual
 * GetDialogSize, GetBodySize and GetContentArea chain, and later layers place controls in
 * FUnusedContents below what earlier layers placed. Enter and Esc reach DialogKey through the
 * form's WndProc.
 */
#include "Lumo.Dialogs.h"

#include "common/ScopeExit.h"
#include "toolkit/Lumo.Button.h"
#include "toolkit/Lumo.Panels.h"
#include "toolkit/Lumo.StandardIcons.h"
#include "toolkit/Lumo.TextBox.h"
#include "toolkit/Lumo.ThemeManager.h"
#include "ui/Application.h"

#include <stdexcept>

namespace lumo {
namespace {

// Title bar height requested for every dialog form; BuildForm adds the height the form reports
// back to the window height.
constexpr int DialogTitlebarHeight = 35;

// The theme's form font, used to measure button labels when widths are sized to their text.
ui::TFont FormFontOfTheme() {
    ui::TFont font;
    font.Name = ThemeManager().FormFont;
    font.Size = FontSizeFromHeight(ThemeManager().FormFontHeight);
    return font;
}

// Points at 96 dots per inch as pixels.
int PointsToPixels(int points) {
    // Adding 36 (half of 72) rounds to the nearest pixel: 14 pt gives (1344 + 36) / 72 = 19, and
    // 11 pt gives 1092 / 72 = 15.
    return (points * 96 + 36) / 72;
}

// The font is captured by value, so the measurer does not depend on the caller's font staying
// alive or unchanged.
FXMeasureText MeasureWith(const ui::TFont& font) {
    return [font](std::wstring_view text) { return MeasureFontText(font, text); };
}

} // namespace

// ---- The dialog form ----

// The dialog object owns its form; the parent only places and dims it.
FXDialogComponentForm::FXDialogComponentForm(FXBaseDialog* dialog, ui::TForm* parent)
    : FXDialogForm(nullptr, parent), FDialog(dialog) {}

LRESULT FXDialogComponentForm::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The dialog manager turns Enter into IDOK and Esc into IDCANCEL when the focused control
    // does not keep the key.
    if (message == WM_COMMAND && HIWORD(wParam) == 0 &&
        (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) && FDialog &&
        FDialog->DialogKey(LOWORD(wParam)))
        return 0;
    // Every other message, and any Enter or Esc that DialogKey declined, goes through the form's
    // usual handling.
    return FXDialogForm::WndProc(message, wParam, lParam);
}

// Screen readers get the dialog's spoken text as the window description; it is empty when the form
// has no dialog.
std::wstring FXDialogComponentForm::AccessibleDescription() const {
    return FDialog ? FDialog->SpokenText() : std::wstring();
}

// ---- FXBaseDialog ----

FXBaseDialog::~FXBaseDialog() = default;

// The base acts only on Esc; Enter returns false, so the form handles it as usual.
bool FXBaseDialog::DialogKey(WORD command) {
    if (command != IDCANCEL || !FForm)
        return false;
    // Esc closes without a result.
    FForm->Close();
    return true;
}

void FXBaseDialog::Run() {
    ResolveParent();
    // The guard frees the form and clears the resolved parent on any exit, so the next Run
    // resolves the parent again and builds a fresh form. ShowForm's modal result is dropped;
    // results come from what the buttons recorded.
    const auto cleanup = vex::ScopeExit([this] {
        FreeForm();
        FActualParent = nullptr;
    });
    BuildForm();
    ShowForm();
    AfterShow();
}

void FXBaseDialog::ResolveParent() {
    // An explicit Parent wins. Otherwise GetParentActive is checked before GetParentMain; the
    // active window counts only if it maps to a TForm. With neither flag the parent stays null.
    FActualParent = Parent;
    if (FActualParent)
        return;
    if (Flags.Contains(FXDialogFlag::GetParentActive)) {
        const HWND active = ::GetActiveWindow();
        FActualParent = active ? dynamic_cast<ui::TForm*>(ui::TWinControl::FromHandle(active)) : nullptr;
    } else if (Flags.Contains(FXDialogFlag::GetParentMain)) {
        FActualParent = ui::Application().MainForm();
    }
}

FXDialogSize FXBaseDialog::GetDialogSize() {
    // The base has no body, so its height is 0 and its width is DialogBaseWidth.
    return {DialogBaseWidth, 0};
}

ui::TRect FXBaseDialog::GetContentArea() {
    // The last argument reserves no room beside the content; FXIconDialog passes room for its
    // icon.
    return DialogContentArea(GetDialogSize(), ContentPadding.cx, ContentPadding.cy, 0);
}

void FXBaseDialog::BuildForm() {
    FForm = std::make_unique<FXDialogComponentForm>(this, FActualParent);
    FXDialogComponentForm& form = *FForm;
    form.SetCaption(TitlebarText);
    form.SetBackgroundColor(FXBackgroundColor::Content);
    form.TitlebarShowIcon = TitlebarIcon;
    form.BorderIcons = {TitlebarClose, false, false};
    form.SetBorderStyle(ui::TFormBorderStyle::bsSingle);
    form.InitializeTitlebar();
    form.SetTitlebarHeight(DialogTitlebarHeight);
    form.AutoMoveParent = Flags.Contains(FXDialogFlag::MoveParent);
    form.AutoSmoke = Flags.Contains(FXDialogFlag::ParentSmoke);
    form.AutoCenter = Flags.Contains(FXDialogFlag::ParentCenter);
    if (!form.AutoCenter && Flags.Contains(FXDialogFlag::ScreenCenter))
        form.Position = ui::TPosition::poScreenCenter;
    FActualClient = GetContentArea();
    const int titlebar = form.GetTitlebarHeight();
    // The form has no frame of the system's: its window is its client area.
    const int width = FActualClient.Width() + 2 * FActualClient.Left;
    const int height = FActualClient.Height() + 2 * FActualClient.Top + titlebar;
    form.SetBounds(form.Left(), form.Top(), width, height);
    // FActualContents is the client area moved below the title bar; FUnusedContents starts equal
    // to it and shrinks from the top as header controls are placed.
    FActualContents = FActualClient;
    FActualContents.Top += titlebar;
    FActualContents.Bottom += titlebar;
    FUnusedContents = FActualContents;
}

ui::TModalResult FXBaseDialog::ShowForm() {
    return FForm->ShowModal();
}

void FXBaseDialog::FreeForm() {
    FForm.reset();
}

// ---- FXButtonedDialog ----

void FXButtonedDialog::AddButton(const std::wstring& Text, const std::wstring& FontIcon, bool Highlighed,
                                 std::int32_t Tag) {
    // Buttons are appended in row order, and the index is what clicks, ButtonDefault and
    // ButtonCancel refer to.
    FButtons.push_back({Text, FontIcon, Highlighed, Tag});
}

void FXButtonedDialog::RemoveButton(int Index) {
    if (Index < 0 || Index >= ButtonCount())
        throw std::out_of_range("Button index out of range.");
    // Erasing shifts the indices of later buttons, so ButtonDefault and ButtonCancel may then name
    // a different button.
    FButtons.erase(FButtons.begin() + Index);
}

void FXButtonedDialog::ClearButtons() {
    FButtons.clear();
}

FXDialogButtonInfo FXButtonedDialog::Button(int Index) const {
    if (Index < 0 || Index >= ButtonCount())
        throw std::out_of_range("Button index out of range.");
    return FButtons[static_cast<std::size_t>(Index)];
}

void FXButtonedDialog::SetButton(int Index, const FXDialogButtonInfo& info) {
    if (Index < 0 || Index >= ButtonCount())
        throw std::out_of_range("Button index out of range.");
    FButtons[static_cast<std::size_t>(Index)] = info;
}

std::vector<int> FXButtonedDialog::ButtonWidths() {
    std::vector<int> widths;
    const ui::TFont font = FormFontOfTheme();
    const int lineHeight = MeasureFontText(font, L"Aa.").Height;
    for (const FXDialogButtonInfo& info : FButtons)
        widths.push_back(ButtonDynamicSizing
                             ? DynamicButtonWidth(MeasureFontText(font, info.Text).Width,
                                                  !info.FontIcon.empty(), lineHeight, ButtonWidth)
                             : ButtonWidth);
    return widths;
}

int FXButtonedDialog::RowWidth() {
    return ButtonRowWidth(ButtonWidths(), ButtonDynamicSizing, ButtonWidth, ButtonSpacing);
}

FXDialogSize FXButtonedDialog::GetBodySize() {
    return {RowWidth(), 0};
}

FXDialogSize FXButtonedDialog::GetDialogSize() {
    // The button count is passed so that a dialog with no buttons can leave no room for a row.
    return ButtonedDialogSize(ButtonCount(), RowWidth(), ButtonSpacing, ButtonHeight, GetBodySize());
}

void FXButtonedDialog::BuildForm() {
    FXBaseDialog::BuildForm();
    // Click state is reset for each build, so a run closed without a button reports -1. The old
    // controls belonged to the previous form.
    FClickedButton = -1;
    FButtonControls.clear();
    FPanelOfButtons = nullptr;
    // A dialog without buttons has no row at all (its size leaves no room for one).
    if (FButtons.empty())
        return;
    FXDialogComponentForm& form = *FForm;
    FPanelOfButtons = new FXPanel(&form);
    FPanelOfButtons->SetBackgroundColor(FXBackgroundColor::Background);
    // The panel leaves ButtonSpacing above and below the buttons, which sit at top ButtonSpacing
    // and are ButtonHeight tall.
    FPanelOfButtons->SetHeight(2 * ButtonSpacing + ButtonHeight);
    FPanelOfButtons->SetParent(&form);
    FPanelOfButtons->SetAlign(ui::TAlign::alBottom);
    const std::vector<int> widths = ButtonWidths();
    // The panel is aligned to the bottom, so it spans the form's full width, and the lefts are
    // computed from that width.
    const int clientWidth = form.Width();
    const std::vector<int> lefts =
        ButtonRowLefts(ButtonAlignment, clientWidth, widths, ButtonSpacing,
                       ButtonRowWidth(widths, ButtonDynamicSizing, ButtonWidth, ButtonSpacing));
    for (int i = 0; i < ButtonCount(); ++i) {
        const FXDialogButtonInfo& info = FButtons[static_cast<std::size_t>(i)];
        auto* button = new FXButton(FPanelOfButtons);
        button->SetText(info.Text);
        if (!info.FontIcon.empty()) {
            button->Image().SetTo(FXIconType::SegoeIcon, true);
            button->Image().SetSelectSegoe(info.FontIcon);
        }
        if (info.Highlight)
            button->SetButtonKind(FXButtonKind::Accent);
        // Default and Cancel are matched by index; an index that matches no button marks none.
        button->SetDefault(i == ButtonDefault);
        button->SetCancel(i == ButtonCancel);
        button->MarginsFill().SetRight(ButtonSpacing);
        button->Tag = i;
        // Every button closes the form with the same result, so the click handler records which
        // button it was.
        button->ModalResult = ui::mrClose;
        button->OnClick = [this, i] { ButtonClicked(i); };
        button->SetBounds(lefts[static_cast<std::size_t>(i)], ButtonSpacing,
                          widths[static_cast<std::size_t>(i)], ButtonHeight);
        button->SetParent(FPanelOfButtons);
        FButtonControls.push_back(button);
    }
}

ui::TModalResult FXButtonedDialog::ShowForm() {
    if (!FButtonControls.empty()) {
        // Tab follows the row from left to right; the button Enter presses has the focus.
        FForm->Handle();
        // Each button is sent to the bottom in turn, so the tab-order list ends up as the
        // top-to-bottom z-order that Tab follows.
        for (const int index : ButtonTabOrder(ButtonAlignment, ButtonCount()))
            ::SetWindowPos(FButtonControls[static_cast<std::size_t>(index)]->Handle(), HWND_BOTTOM, 0, 0, 0,
                           0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        const std::optional<int> enter = EnterButtonIndex(FButtons, ButtonDefault);
        // Focus goes to the button Enter presses, else to the first one in tab order. OnShow
        // applies it once the form is shown.
        FXButton* focus = FButtonControls[static_cast<std::size_t>(
            enter ? *enter : ButtonTabOrder(ButtonAlignment, ButtonCount()).front())];
        FForm->OnShow = [focus] { focus->SetFocus(); };
    }
    return FXBaseDialog::ShowForm();
}

void FXButtonedDialog::ButtonClicked(int Index) {
    FClickedButton = Index;
    // The tag is kept next to the index so that Execute can map the choice without the button
    // list.
    FClickedButtonTag = FButtons[static_cast<std::size_t>(Index)].Tag;
}

bool FXButtonedDialog::DialogKey(WORD command) {
    // Enter clicks the button EnterButtonIndex picks; with none, false lets the form go on. Esc
    // clicks the ButtonCancel button when that index is valid, and otherwise falls back to the
    // base, which closes the form.
    if (command == IDOK) {
        const std::optional<int> enter = EnterButtonIndex(FButtons, ButtonDefault);
        if (!enter || static_cast<std::size_t>(*enter) >= FButtonControls.size())
            return false;
        FButtonControls[static_cast<std::size_t>(*enter)]->Click();
        return true;
    }
    if (command == IDCANCEL && ButtonCancel >= 0 &&
        static_cast<std::size_t>(ButtonCancel) < FButtonControls.size()) {
        FButtonControls[static_cast<std::size_t>(ButtonCancel)]->Click();
        return true;
    }
    return FXBaseDialog::DialogKey(command);
}

// ---- FXHeaderedDialog ----

FXHeaderedDialog::FXHeaderedDialog() {
    TitleFont.Name = L"Segoe UI";
    TitleFont.Bold = true;
    // Point sizes are converted to pixels: 14 pt becomes 19 and 11 pt becomes 15.
    TitleFont.Size = PointsToPixels(14);
    TitleFont.Color = ui::clBlack;
    TextFont.Name = L"Segoe UI";
    TextFont.Size = PointsToPixels(11);
    TextFont.Color = ui::clBlack;
}

FXHeaderedDialog::FXHeaderedDialog(ui::TForm* parent) : FXHeaderedDialog() {
    Parent = parent;
}

FXDialogSize FXHeaderedDialog::GetBodySize() {
    return HeaderedBodySize(FXButtonedDialog::GetBodySize(), Title, Text, MeasureWith(TitleFont),
                            MeasureWith(TextFont));
}

std::wstring FXHeaderedDialog::SpokenText() const {
    // The title is the caption unless the title bar has a text of its own.
    const bool titleSpoken = !TitlebarText.empty() && TitlebarText != Title && !Title.empty();
    if (titleSpoken && !Text.empty())
        return Title + L"\n" + Text;
    return titleSpoken ? Title : Text;
}

void FXHeaderedDialog::BuildForm() {
    FXButtonedDialog::BuildForm();
    FXDialogComponentForm& form = *FForm;
    // The window's caption names the dialog (screen readers, task switching).
    if (TitlebarText.empty())
        form.SetCaption(Title);
    if (Title.empty() && Text.empty())
        return;
    if (!Title.empty()) {
        auto* box = new FXTextBox(&form);
        box->SetAutoSize(false);
        box->SetTextFont(TitleFont);
        box->SetText(Title);
        box->SetLayoutVertical(types::FXLayout::Beginning);
        const FXTextExtent size = MeasureFontText(TitleFont, Title);
        // The title box is its measured width plus 2, and one line tall as measured on "Abc."; an
        // 8 px gap follows it.
        box->SetBounds(FUnusedContents.Left, FUnusedContents.Top, size.Width + 2,
                       MeasureFontText(TitleFont, L"Abc.").Height);
        box->SetParent(&form);
        FUnusedContents.Top += box->Height() + 8;
    }
    if (!Text.empty()) {
        auto* box = new FXTextBox(&form);
        box->SetAutoSize(false);
        box->SetTextFont(TextFont);
        box->SetText(Text);
        box->SetWordWrap(true);
        box->SetLayoutVertical(types::FXLayout::Beginning);
        const FXMeasureText measure = MeasureWith(TextFont);
        const int width = FUnusedContents.Width();
        // The height is the number of lines wrapped at the unused width times the line height: 3
        // lines of 20 px give 60.
        const int height =
            static_cast<int>(BreakTextLines(Text, width, measure).size()) * measure(L"Abc.").Height;
        box->SetBounds(FUnusedContents.Left, FUnusedContents.Top, width, height);
        box->SetParent(&form);
        FUnusedContents.Top += box->Height();
    }
    // Leaves a 25 px gap below the header for whatever later layers place.
    FUnusedContents.Top += 25;
}

// ---- FXModalDialog ----

FXModalDialog::FXModalDialog() {
    // Each label defaults by its FXMsgButton kind, for indices 0 through MsgButtonKindCount - 1.
    for (int i = 0; i < MsgButtonKindCount; ++i)
        ButtonLabels[static_cast<std::size_t>(i)] = DefaultButtonLabel(static_cast<FXMsgButton>(i));
}

FXModalDialog::FXModalDialog(ui::TForm* parent) : FXModalDialog() {
    Parent = parent;
}

int FXModalDialog::Execute() {
    // The rows are rebuilt from Buttons and ButtonLabels on every Execute, replacing any buttons
    // added earlier.
    ClearButtons();
    for (const FXDialogButtonInfo& info : ModalDialogButtons(Buttons, ButtonLabels))
        AddButton(info.Text, info.FontIcon, info.Highlight, info.Tag);
    Run();
    // Closed without a button: not the tag of an earlier execution (which could read as Yes).
    return ModalResultForTag(FClickedButton >= 0 ? std::optional<std::int32_t>(FClickedButtonTag)
                                                 : std::nullopt);
}

// ---- FXIconDialog ----

int FXIconDialog::Execute() {
    Run();
    // This is the clicked index, or -1 when the dialog closed without a button, because BuildForm
    // resets it.
    return FClickedButton;
}

FXDialogSize FXIconDialog::GetBodySize() {
    return IconDialogSize(FXHeaderedDialog::GetBodySize(), Kind != FXDialogKind::None, IconSize);
}

ui::TRect FXIconDialog::GetContentArea() {
    // When a kind is set, IconSize + 10 pixels are reserved beside the content for the icon.
    return DialogContentArea(GetDialogSize(), ContentPadding.cx, ContentPadding.cy,
                             Kind != FXDialogKind::None ? IconSize + 10 : 0);
}

void FXIconDialog::BuildForm() {
    FXHeaderedDialog::BuildForm();
    if (Kind == FXDialogKind::None)
        return;
    auto* icon = new FXStandardIcon(FForm.get());
    icon->SetSelectedIcon(IconOfKind(Kind));
    // The icon sits in that reserved strip, to the left of the contents with a 10 px gap, and its
    // top is aligned with the contents.
    icon->SetBounds(FActualContents.Left - IconSize - 10, FActualContents.Top, IconSize, IconSize);
    icon->SetParent(FForm.get());
}

} // namespace lumo
