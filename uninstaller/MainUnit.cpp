/*
 * Builds the uninstaller's wizard form in code and drives it. The constructor makes the containers
 * and five pages, each tagged with its page number, then a removal timer and a slide animation.
 * ShowPage asks the wizard rules what to show and hides, keeps or slides in the pages by their
 * tags, and the navigation button moves on through NextPageFor. On the Uninstall page the timer
 * runs one removal step per tick and then shows the result page. Every close goes through
 * FormCloseQuery into FinishUninstall, and RunWizard returns the exit code that procedure set.
 */
#include "MainUnit.h"

#include "InstallerConfig.h"
#include "Removal.h"
#include "WizardRules.h"

#include "toolkit/Lumo.Animation.h"
#include "toolkit/Lumo.Button.h"
#include "toolkit/Lumo.CheckBox.h"
#include "toolkit/Lumo.Graphics.h"
#include "toolkit/Lumo.IconView.h"
#include "toolkit/Lumo.Layouts.h"
#include "toolkit/Lumo.Lists.h"
#include "toolkit/Lumo.Progress.h"
#include "toolkit/Lumo.TextBox.h"
#include "toolkit/Lumo.ThemeManager.h"
#include "toolkit/Lumo.TitleBar.h"
#include "toolkit/Vex.Visual.Image.h"
#include "ui/Application.h"

#include <memory>
#include <string>

namespace vex {

using namespace wizard;
using lumo::types::FXLayout;

namespace {

// The client size in pixels. The constructor zeroes MinWidth and MinHeight before applying it, so
// no minimum overrides it.
constexpr int kClientWidth = 734, kClientHeight = 461;

// The names screen readers (and the tests) know the pages by.
const wchar_t* PageName(std::uint8_t tag) {
    // Indexed by page tag. Index 0 is no page, so the array needs one entry for each tag up to
    // PageError.
    static const wchar_t* const names[] = {
        L"", L"Welcome page", L"Processes page", L"Uninstall page", L"Success page", L"Error page"};
    // Tags above PageError get an empty name instead of reading past the array.
    return tag <= PageError ? names[tag] : L"";
}

// Appends the control to parent with the alignment. AlignWithMargins is turned on only when some
// margin is non-zero, so the default leaves the control flush. The control is returned so that
// calls can nest.
template <typename T>
T* Aligned(T* control, ui::TWinControl* parent, ui::TAlign align, ui::TEdges margins = {}) {
    ui::AppendAligned(control, parent, align);
    control->SetMargins(margins);
    control->SetAlignWithMargins(margins != ui::TEdges{});
    return control;
}

// Keeps the control's position and sets only its size. Like Aligned, it returns the control for
// nesting.
template <typename T> T* Sized(T* control, int width, int height) {
    control->SetBounds(control->Left(), control->Top(), width, height);
    return control;
}

lumo::FXTextBox* NewText(ui::TComponent* owner, std::wstring_view text, int fontHeight,
                         bool semibold = false) {
    // Autosize is off and wrapping is on, so the size that Sized gives holds and long text breaks
    // into lines. The same text goes to AccessibleText for screen readers.
    auto* box = new lumo::FXTextBox(owner);
    box->SetAutoSize(false);
    box->SetWordWrap(true);
    ui::TFont font = box->TextFont();
    font.Name = semibold ? L"Segoe UI Semibold" : L"Segoe UI";
    font.Size = lumo::FontSizeFromHeight(fontHeight);
    box->SetTextFont(font);
    box->SetText(std::wstring(text));
    box->AccessibleText = std::wstring(text);
    return box;
}

lumo::FXIconView* NewIcon(ui::TComponent* owner, std::wstring glyphs) {
    auto* icon = new lumo::FXIconView(owner);
    // The string may hold several glyphs; the Success page passes two.
    icon->Image().SetSelectSegoe(std::move(glyphs));
    icon->Image().SetIconType(lumo::FXIconType::SegoeIcon);
    return icon;
}

// Enter belongs to the navigation button: the character its key makes must not also press or
// toggle the control that has the focus.
void SwallowEnter(wchar_t& key) {
    // Zeroing the character consumes it, so the focused control never sees it.
    if (key == L'\r')
        key = 0;
}

lumo::CImage* NewPicture(ui::TComponent* owner, const wchar_t* resource, lumo::TDrawMode mode) {
    auto* image = new lumo::CImage(owner);
    image->SetTabStop(false); // a picture is not something to act on
    // Loaded from the executable's own RCDATA resource of that name.
    image->LoadFromResource(::GetModuleHandleW(nullptr), resource, RT_RCDATA);
    image->SetDrawMode(mode);
    return image;
}

} // namespace

// The order matters: the handle exists before the pages are built, the pages before the timer and
// animation, and FormCreate runs last because it fills controls that the Build methods made.
TUninstaller::TUninstaller(ui::TComponent* owner) : lumo::FXForm(owner) {
    BorderIcons.Minimize = false; // only the system menu
    BorderIcons.Maximize = false;
    SetBorderStyle(ui::TFormBorderStyle::bsSingle);
    Position = ui::TPosition::poScreenCenter;
    MinWidth = 0;
    MinHeight = 0;
    SetClientSize(kClientWidth, kClientHeight);
    ui::TFont font = Font();
    font.Name = L"Segoe UI";
    SetFont(font);
    Handle(); // the pages are laid out in the real client area, so their rows keep their heights

    BuildContainers();
    BuildWelcome();
    BuildProcesses();
    BuildUninstall();
    // BuildResult also sets Success_Note and Error_Note through its reference parameter.
    Page_Success = BuildResult(PageSuccess, kSuccessTitle, kSuccessDescription, Success_Note);
    Page_Error = BuildResult(PageError, kErrorTitle, kErrorDescription, Error_Note);

    // The timer stays off until ShowPage starts the removal. After that, each 750 ms tick runs the
    // next step.
    UninstallTick = new ui::TTimer(this);
    UninstallTick->SetEnabled(false);
    UninstallTick->SetInterval(750);
    UninstallTick->OnTimer = [this] { UninstallTickTimer(); };

    // The animation moves the Left of the page it is given. AnimatePage places that page at the
    // container's right edge before Start, and the slide ends at EndValue 0.
    PanelAnimate = new lumo::FXIntAnim(this);
    PanelAnimate->PropertyName = L"Left";
    PanelAnimate->SetDuration(0.5f);
    PanelAnimate->Kind = lumo::FXAnimationKind::ReverseExpo;
    PanelAnimate->LatencyAdjustments = true;
    PanelAnimate->StartFromCurrent = true;
    PanelAnimate->StartValue = 0;
    PanelAnimate->EndValue = 0;
    PanelAnimate->OnStart = [this](lumo::FXAnimationController*) { PanelAnimateStart(); };
    PanelAnimate->OnFinish = [this](lumo::FXAnimationController*) { PanelAnimateFinish(); };

    OnCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
    // Only a WM_COMMAND for IDCANCEL is handled; every other message returns false.
    OnWindowMessage = [this](UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
        result = 0;
        return HandleCommand(message, wParam);
    };
    FormCreate();
}

TUninstaller::~TUninstaller() {
    // A slide still running hands nothing more to this half-destroyed form.
    PanelAnimate->Stop();
    // With CloseWizard empty, a later FinishUninstall ends the process itself instead of calling
    // into this destroyed form.
    CloseWizard = nullptr;
    WizardWindow = nullptr;
}

void TUninstaller::BuildContainers() {
    TitleBarPanel1 = new lumo::TTitleBarPanel(this); // the form places it as its title bar
    TitleBarPanel1->SetHeight(22);
    TitleBarPanel1->SetParent(this);

    // The cover fills a 225-pixel strip on the left, 8 pixels from the edge.
    Cover_Image = Aligned(NewPicture(this, L"Cover_Image", lumo::TDrawMode::Fill), this, ui::TAlign::alLeft,
                          {8, 0, 0, 0});
    Cover_Image->SetWidth(225);

    Main_Container = Aligned(new lumo::FXLayout(this), this, ui::TAlign::alClient, {20, 20, 20, 20});
    Buttons_Container =
        Sized(Aligned(new lumo::FXLayout(this), Main_Container, ui::TAlign::alBottom, {0, 5, 0, 0}), 100, 35);
    Panels_Container = Aligned(new lumo::FXLayout(this), Main_Container, ui::TAlign::alClient);

    Navigation_Next =
        Sized(Aligned(new lumo::FXButton(this), Buttons_Container, ui::TAlign::alRight), 140, 35);
    // NavClicker advances only for Tag 2, so this value and that check must change together.
    Navigation_Next->Tag = 2;
    Navigation_Next->SetText(L"Uninstall");
    Navigation_Next->SetLineWidth(3);
    Navigation_Next->Image().SetIconType(lumo::FXIconType::None);
    Navigation_Next->SetDefault(true); // Enter, unless the focused control keeps it (see PressNext)
    Navigation_Next->SetTabStop(true);
    Navigation_Next->OnClick = [this] { NavClicker(Navigation_Next); };
}

// Pages start hidden and are stacked in Panels_Container. ShowPage and FormCreate find them only
// by Tag, which must equal the page constant.
lumo::FXLayout* TUninstaller::NewPage(std::uint8_t tag) {
    auto* page = Aligned(new lumo::FXLayout(this), Panels_Container, ui::TAlign::alClient);
    page->Tag = tag;
    page->AccessibleText = PageName(tag);
    page->SetVisible(false);
    return page;
}

void TUninstaller::BuildWelcome() {
    Page_Welcome = NewPage(PageWelcome);
    auto* row = Sized(Aligned(new lumo::FXLayout(this), Page_Welcome, ui::TAlign::alTop), 100, 70);
    Installer_Logo = Sized(
        Aligned(NewPicture(this, L"Installer_Logo", lumo::TDrawMode::CenterFit), row, ui::TAlign::alLeft), 80,
        70);
    // Left empty here; FormCreate fills it with the application name.
    Program_title = Aligned(NewText(this, L"", 24), row, ui::TAlign::alClient);

    Program_Install_Description =
        Sized(Aligned(NewText(this, kWelcomeDescription, 24), Page_Welcome, ui::TAlign::alTop, {0, 5, 0, 0}),
              100, 75);
    Program_Install_Description->SetLayoutVertical(FXLayout::Beginning);

    // FormCreate later sets its visibility and check mark from the data folder and AppInfo.
    Option_RemoveProgramData =
        Sized(Aligned(new lumo::FXCheckBox(this), Page_Welcome, ui::TAlign::alTop, {0, 25, 0, 0}), 100, 30);
    Option_RemoveProgramData->SetText(std::wstring(kRemoveDataOption));
    Option_RemoveProgramData->SetChecked(true);
    Option_RemoveProgramData->SetImageScale(1.5);
    ui::TFont font = Option_RemoveProgramData->TextFont();
    font.Size = lumo::FontSizeFromHeight(21);
    Option_RemoveProgramData->SetTextFont(font);
    Option_RemoveProgramData->SetTabStop(true);
    // Enter is consumed and forwarded, so on this box it acts like the default button rather than
    // being kept by the focused control.
    Option_RemoveProgramData->OnKeyDown = [this](WORD& key, lumo::FXShiftState) {
        if (key == VK_RETURN) {
            key = 0;
            PressNext();
        }
    };
    Option_RemoveProgramData->OnKeyPress = SwallowEnter; // the box must not toggle as well
}

void TUninstaller::BuildProcesses() {
    Page_Processes = NewPage(PageProcesses);
    auto* row = Sized(Aligned(new lumo::FXLayout(this), Page_Processes, ui::TAlign::alTop), 100, 50);
    Sized(Aligned(NewIcon(this, {kGlyphProcesses}), row, ui::TAlign::alLeft), 45, 50);
    Aligned(NewText(this, kProcessesTitle, 24, true), row, ui::TAlign::alClient);
    Sized(Aligned(NewText(this, kProcessesDescription, 24), Page_Processes, ui::TAlign::alTop, {0, 5, 0, 0}),
          100, 69);

    Navigation_Terminate = Sized(
        Aligned(new lumo::FXButton(this), Page_Processes, ui::TAlign::alBottom, {125, 0, 125, 50}), 208, 35);
    Navigation_Terminate->Tag = 5;
    Navigation_Terminate->SetText(std::wstring(kTerminateAll));
    Navigation_Terminate->SetLineWidth(3);
    Navigation_Terminate->Image().SetSelectSegoe(std::wstring{kGlyphTerminate});
    Navigation_Terminate->Image().SetIconType(lumo::FXIconType::SegoeIcon);
    Navigation_Terminate->SetTabStop(true);
    Navigation_Terminate->OnClick = [this] { Navigation_TerminateClick(); };
    Navigation_Terminate->OnKeyDown = [this](WORD& key, lumo::FXShiftState) {
        if (key == VK_RETURN) { // Enter is the navigation button's, Space this button's
            key = 0;
            PressNext();
        }
    };
    Navigation_Terminate->OnKeyPress = SwallowEnter;

    // ShowPage fills the list with the program's file name when the rules ask for it.
    Process_Names =
        Aligned(new lumo::FXLinearStringsList(this), Page_Processes, ui::TAlign::alClient, {10, 10, 10, 10});
    Process_Names->SetItemWidth(150);
    Process_Names->ItemMargins().SetAround(5);
    Process_Names->SetWrap(true);
    Process_Names->SetSpacingRow(8);
    Process_Names->SetSpacingColumn(8);
    Process_Names->SetNoOutOfBoundsDraw(true);
    Process_Names->SetCanDeselect(true);
    ui::TFont font = Process_Names->TextFont();
    font.Size = lumo::FontSizeFromHeight(22);
    Process_Names->SetTextFont(font);
}

void TUninstaller::BuildUninstall() {
    Page_Uninstall = NewPage(PageUninstall);
    Sized(Aligned(NewIcon(this, {kGlyphUninstall}), Page_Uninstall, ui::TAlign::alTop), 100, 60);
    auto* text = Sized(
        Aligned(NewText(this, kUninstalling, 24), Page_Uninstall, ui::TAlign::alTop, {0, 5, 0, 0}), 100, 30);
    text->SetLayoutHorizontal(FXLayout::Center);
    // The three step labels and the progress bar below are placed at fixed positions, not aligned,
    // so they do not move with the page's rows.
    for (int i = 0; i < 3; ++i) {
        auto* label = NewText(this, kStepLabels[i], 13);
        label->SetWordWrap(false);
        label->SetParent(Page_Uninstall);
        label->SetBounds(kStepLabelPositions[i].X, kStepLabelPositions[i].Y, 130, 20); // side by side, apart
    }
    // UninstallTickTimer sets its value on every tick.
    Uninstall_Progress = new lumo::FXProgress(this);
    Uninstall_Progress->SetParent(Page_Uninstall);
    Uninstall_Progress->SetBounds(17, 206, 423, 20);
}

lumo::FXLayout* TUninstaller::BuildResult(std::uint8_t tag, std::wstring_view title, std::wstring_view text,
                                          lumo::FXTextBox*& note) {
    auto* page = NewPage(tag);
    auto* row = Sized(Aligned(new lumo::FXLayout(this), page, ui::TAlign::alTop), 100, 50);
    // The Success page's icon uses two glyphs, the Error page's icon one.
    const std::wstring glyphs =
        tag == PageSuccess ? std::wstring{kGlyphSuccessBack, kGlyphSuccessFront} : std::wstring{kGlyphError};
    Sized(Aligned(NewIcon(this, glyphs), row, ui::TAlign::alLeft), 45, 50);
    Aligned(NewText(this, title, 24, true), row, ui::TAlign::alClient);
    // Four lines of the Error page's text need more than the 69 pixels of the design.
    auto* description = Sized(Aligned(NewText(this, text, 24), page, ui::TAlign::alTop), 100, 100);
    description->SetLayoutVertical(FXLayout::Beginning);
    // Kept clear of the right edge, which the page reaches under its container's border.
    note = Sized(Aligned(NewText(this, L"", 18), page, ui::TAlign::alTop, {0, 5, 20, 0}), 100, 120);
    note->SetLayoutVertical(FXLayout::Beginning);
    return page;
}

// Both notes are refreshed each time: the Success note gets every note that is not a failure, and
// the Error note gets the failures. Each set is joined by line breaks and is empty when there are
// none, so whichever result page shows is current.
void TUninstaller::ShowNotes() {
    for (const bool failures : {false, true}) {
        lumo::FXTextBox* note = failures ? Error_Note : Success_Note;
        const std::wstring text = RemovalNoteText(failures);
        note->SetText(text);
        note->AccessibleText = text;
        if (note->HandleAllocated()) // named as the other texts, for whoever looks from outside
            ::SetWindowTextW(note->Handle(), text.c_str());
    }
}

void TUninstaller::FormCreate() {
    SetCaption(Formatted(kCaptionFormat, AppInfo.AppName));
    Program_title->SetText(Formatted(kTitleFormat, AppInfo.AppName));
    Program_title->AccessibleText = Program_title->Text();
    // A missing or empty path gives INVALID_FILE_ATTRIBUTES, and so does a missing folder, which
    // hides the option.
    const DWORD data = ::GetFileAttributesW(AppInfo.AppDataPath.c_str());
    Option_RemoveProgramData->SetVisible(data != INVALID_FILE_ATTRIBUTES &&
                                         (data & FILE_ATTRIBUTE_DIRECTORY));
    Option_RemoveProgramData->SetChecked(AppInfo.RemoveProgramData);
    // Calling Handle allocates each page's window if needed, so every page gets its name here.
    for (ui::TControl* control : Panels_Container->Controls())
        if (auto* page = dynamic_cast<ui::TWinControl*>(control))
            ::SetWindowTextW(page->Handle(), PageName(static_cast<std::uint8_t>(page->Tag)));
    // Window names for whatever looks at the window from outside.
    ::SetWindowTextW(Navigation_Terminate->Handle(), Navigation_Terminate->Text().c_str());
    ::SetWindowTextW(Option_RemoveProgramData->Handle(), Option_RemoveProgramData->Text().c_str());
    WizardWindow = Handle();
    // Returns false when the window is gone or hidden, which makes FinishUninstall end the process
    // itself. Inside a close query the form is already closing, so Close is not called again.
    CloseWizard = [this] {
        if (!HandleAllocated() || !::IsWindowVisible(Handle()))
            return false;
        if (!FInCloseQuery)
            Close(); // the close query finds the finish procedure done
        return true;
    };
    ShowPage(StartPage);
}

void TUninstaller::ShowPage(std::uint8_t page) {
    // The running-process scan happens only when the Uninstall page is asked for.
    const TShowPage decision =
        DecideShowPage(page, CurrentPage, page == PageUninstall && AppProcessRunning());
    if (decision.Shown == NoPage)
        return;
    if (decision.ListProcesses) {
        const std::wstring& exe = AppInfo.ExeLocation;
        // The file name after the last backslash or slash: "C:\Apps\Melodeck.exe" gives
        // "Melodeck.exe". With no separator, npos + 1 is 0 and the whole text is kept.
        Process_Names->SetItems({exe.substr(exe.find_last_of(L"\\/") + 1)});
    }
    if (decision.RestoreCheckMark)
        Option_RemoveProgramData->SetChecked(AppInfo.RemoveProgramData);
    // The check box is read into AppInfo before the timer starts, so the file-deletion step later
    // sees the user's choice.
    if (decision.StartRemoval) {
        AppInfo.RemoveProgramData = Option_RemoveProgramData->Checked();
        UninstallTick->SetEnabled(true);
    }
    ui::TWinControl* oldPage = nullptr;
    ui::TWinControl* newPage = nullptr;
    for (ui::TControl* control : Panels_Container->Controls()) {
        auto* child = dynamic_cast<ui::TWinControl*>(control);
        if (!child)
            continue;
        // RoleOf still needs the old CurrentPage, which is why CurrentPage is updated only after
        // this loop.
        switch (RoleOf(static_cast<std::uint8_t>(child->Tag), CurrentPage, decision.Shown)) {
        case TPageRole::Old:
            oldPage = child;
            break;
        case TPageRole::New:
            newPage = child;
            break;
        case TPageRole::Hidden:
            child->Hide();
            break;
        case TPageRole::Stays:
            break;
        }
    }
    CurrentPage = decision.Shown;
    const TNavigation navigation = NavigationFor(CurrentPage);
    Navigation_Next->SetVisible(navigation.Visible);
    Navigation_Next->SetText(std::wstring(navigation.Caption));
    ::SetWindowTextW(Navigation_Next->Handle(), Navigation_Next->Text().c_str());
    // The slide runs only when the rules ask for it and a page with the shown tag was found.
    if (decision.Slide && newPage)
        AnimatePage(newPage, oldPage);
}

std::uint8_t TUninstaller::NextPageFor(std::uint8_t page) {
    const TNextPage next = wizard::NextPageFor(page, page == PageProcesses && AppProcessRunning());
    // Setting CloseAfterFinish first makes FinishIfAutoClose run the finish procedure; the page is
    // still returned to ShowPage.
    if (next.Finish) {
        CloseAfterFinish = true;
        FinishIfAutoClose();
    }
    return next.Page;
}

void TUninstaller::GoNext() {
    ShowPage(NextPageFor(CurrentPage));
}

void TUninstaller::NavClicker(ui::TComponent* sender) {
    if (sender->Tag == 2)
        GoNext();
}

void TUninstaller::PressNext() {
    // During a slide the button is disabled, so Enter does nothing until the slide ends.
    if (EnterPresses(Navigation_Next->Visible(), Navigation_Next->Enabled()))
        NavClicker(Navigation_Next);
}

void TUninstaller::AnimatePage(ui::TWinControl* newPage, ui::TWinControl* oldPage) {
    // Disabled here too: the animation's own start event comes through the worker, a moment later.
    Navigation_Next->SetEnabled(false);
    newPage->BringToFront();
    if (auto* layout = dynamic_cast<lumo::FXLayout*>(newPage))
        layout->PaddingFill().SetAround(5);
    // The page is taken out of alignment so the animation can move its Left.
    newPage->SetAlign(ui::TAlign::alNone);
    const ui::TRect area = Panels_Container->ClientRect();
    // The page starts one container width to the right: with a container 460 wide, Left is 460 and
    // the width is 460.
    newPage->SetBounds(area.Width(), 0, area.Width(), area.Height());
    newPage->Show();
    // The old page travels in the animation's Tag as a pointer, and PanelAnimateFinish reads it
    // back to hide it.
    PanelAnimate->Tag = reinterpret_cast<std::intptr_t>(oldPage);
    PanelAnimate->SetComponent(newPage);
    PanelAnimate->Start();
}

void TUninstaller::PanelAnimateStart() {
    Navigation_Next->SetEnabled(false);
}

void TUninstaller::PanelAnimateFinish() {
    Navigation_Next->SetEnabled(true);
    // The old page goes first: two pages in the client area at once would leave the second one
    // no room, and its rows would keep the zero heights they were squeezed to.
    if (auto* old = reinterpret_cast<ui::TControl*>(PanelAnimate->Tag))
        old->Hide();
    // Re-aligning to the client area makes the page follow later resizes again.
    if (auto* page = dynamic_cast<ui::TControl*>(PanelAnimate->Component()))
        page->SetAlign(ui::TAlign::alClient);
}

bool TUninstaller::AppProcessRunning() {
    // The free function also records the matching process in FoundProcess, which the Terminate
    // button ends.
    return vex::AppProcessRunning();
}

void TUninstaller::UninstallTickTimer() {
    // NextUninstallTick derives the progress, the next step and whether the sequence is done from
    // the current step and the failure flag.
    const TUninstallTick tick = NextUninstallTick(UninstallStep, UninstallFailed);
    Uninstall_Progress->SetValue(tick.Progress);
    UninstallStep = tick.Step;
    // UninstallDone stops the timer before the last step runs, so no further tick can start
    // another step.
    if (tick.Done)
        UninstallDone();
    RunUninstallStep(tick.RunStep); // last: a step's error leaves the sequence where it is
    if (tick.Done)
        ShowNotes(); // a step run after the end may have had more to tell
}

void TUninstaller::UninstallDone() {
    // ShowNotes runs first so that the result page opens with its notes filled.
    UninstallTick->SetEnabled(false);
    ShowNotes();
    // A hidden or destroyed window gets no result page; the close below still follows when
    // CloseAfterFinish is set.
    if (HandleAllocated() && ::IsWindowVisible(Handle()))
        ShowPage(PageAfterRemoval(UninstallFailed));
    if (CloseAfterFinish)
        Close();
}

void TUninstaller::Navigation_TerminateClick() {
    // The page stays as it is; the next press of the navigation button checks the process again
    // through NextPageFor.
    TerminateFoundProcess();
}

void TUninstaller::FormCloseQuery(bool& canClose) {
    canClose = true; // never refused, also while the removal runs
    // FinishUninstall sets Closing, so the close that CloseWizard triggers afterwards returns here
    // at once.
    if (Closing)
        return;
    // While this flag is set, CloseWizard skips its own Close, because the form is already
    // closing.
    FInCloseQuery = true;
    FinishUninstall();
    FInCloseQuery = false;
}

bool TUninstaller::HandleCommand(UINT message, WPARAM wParam) {
    // Accepts only IDCANCEL with notification code 0; everything else is left to the default
    // handling.
    if (message != WM_COMMAND || HIWORD(wParam) != 0 || LOWORD(wParam) != IDCANCEL)
        return false;
    Close(); // Esc is the window's close
    return true;
}

int RunWizard() {
    ui::EnsureExceptionReport();
    ui::InitializeGuiThread();
    // The theme manager is created before the form.
    lumo::ThemeManager(); // from here on, errors nobody handled show in the toolkit's dialog
    auto wizard = std::make_unique<TUninstaller>(nullptr);
    ui::Application().SetMainForm(wizard.get());
    ui::Application().Run();
    // The main form is cleared and the wizard destroyed before returning, so its destructor
    // empties CloseWizard and WizardWindow. The function then returns the FinishExitCode set by
    // FinishUninstall.
    ui::Application().SetMainForm(nullptr);
    wizard.reset();
    return FinishExitCode;
}

} // namespace vex
