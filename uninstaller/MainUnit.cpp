#include "MainUnit.h"

#include "InstallerConfig.h"
#include "Removal.h"
#include "WizardRules.h"

#include "toolkit/Lumo.Animation.h"
#include "ui/Application.h"

#include <string>

namespace vex {

using namespace wizard;

// The bar of the timed removal, 0 to 100.
class TStepProgress : public ui::TCustomControl {
public:
    explicit TStepProgress(ui::TComponent* owner) : ui::TCustomControl(owner) {
        OnPaint = [this](ui::TCanvas& canvas) {
            const ui::TRect all{0, 0, Width(), Height()};
            canvas.FillRect(all, RGB(230, 230, 230));
            canvas.FillRect({0, 0, Width() * FValue / 100, Height()}, RGB(255, 84, 112));
        };
    }
    int Value() const { return FValue; }
    void SetValue(int value) {
        FValue = value;
        Invalidate();
    }

private:
    int FValue = 0;
};

namespace {

constexpr int kClientWidth = 734, kClientHeight = 461;

// The names screen readers (and the tests) know the pages by.
const wchar_t* PageName(std::uint8_t tag) {
    static const wchar_t* const names[] = {
        L"", L"Welcome page", L"Processes page", L"Uninstall page", L"Success page", L"Error page"};
    return tag <= PageError ? names[tag] : L"";
}

ui::TFont FontOfHeight(int height, bool semibold = false) {
    ui::TFont font;
    font.Name = semibold ? L"Segoe UI Semibold" : L"Segoe UI";
    font.Size = height * 3 / 4; // a cell height, as the pages give it, to an em height
    return font;
}

template <typename T>
T* Aligned(T* control, ui::TWinControl* parent, ui::TAlign align, ui::TEdges margins = {}) {
    ui::AppendAligned(control, parent, align);
    control->SetMargins(margins);
    control->SetAlignWithMargins(margins != ui::TEdges{});
    return control;
}

ui::TLabel* NewText(ui::TWinControl* parent, std::wstring_view text, int height, bool semibold = false) {
    auto* label = new ui::TLabel(parent);
    label->SetAutoSize(false);
    label->SetWordWrap(true);
    label->SetFont(FontOfHeight(height, semibold));
    label->SetCaption(std::wstring(text));
    label->SetParent(parent);
    return label;
}

// An icon made of glyphs of the icon font, layered.
ui::TLabel* NewIcon(ui::TWinControl* parent, std::wstring glyphs) {
    auto* icon = new ui::TLabel(parent);
    icon->SetAutoSize(false);
    ui::TFont font;
    font.Name = L"Segoe MDL2 Assets";
    font.Size = 28;
    icon->SetFont(font);
    icon->Alignment = DT_CENTER;
    icon->SetCaption(glyphs.substr(0, 1));
    icon->SetParent(parent);
    return icon;
}

ui::TPicture PictureResource(const wchar_t* name) {
    ui::TPicture picture;
    picture.LoadFromResource(::GetModuleHandleW(nullptr), name, RT_RCDATA);
    return picture;
}

} // namespace

TUninstaller::TUninstaller(ui::TComponent* owner) : ui::TForm(owner) {
    SetBorderStyle(ui::TFormBorderStyle::bsSingle);
    Position = ui::TPosition::poScreenCenter;
    SetClientSize(kClientWidth, kClientHeight);
    ui::TFont font;
    font.Name = L"Segoe UI";
    SetFont(font);
    Handle(); // the pages are laid out in the real client area, so their rows keep their heights

    Cover_Image = Aligned(new ui::TImage(this), this, ui::TAlign::alLeft, {8, 0, 0, 0});
    Cover_Image->SetWidth(225);
    Cover_Image->Stretch = true;
    Cover_Image->Proportional = true;
    Cover_Image->Center = true;
    Cover_Image->SetPicture(PictureResource(L"Cover_Image"));

    Main_Container = Aligned(new ui::TPanel(this), this, ui::TAlign::alClient, {20, 20, 20, 20});
    Buttons_Container = Aligned(new ui::TPanel(this), Main_Container, ui::TAlign::alBottom, {0, 5, 0, 0});
    Buttons_Container->SetHeight(35);
    Panels_Container = Aligned(new ui::TPanel(this), Main_Container, ui::TAlign::alClient);

    Navigation_Next = Aligned(new ui::TButton(this), Buttons_Container, ui::TAlign::alRight);
    Navigation_Next->SetBounds(0, 0, 140, 35);
    Navigation_Next->Tag = 2;
    Navigation_Next->SetCaption(L"Uninstall");
    Navigation_Next->SetTabStop(true);
    Navigation_Next->OnClick = [this] { NavClicker(Navigation_Next); };

    UninstallTick = new ui::TTimer(this);
    UninstallTick->SetEnabled(false);
    UninstallTick->SetInterval(750);
    UninstallTick->OnTimer = [this] { UninstallTickTimer(); };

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

    BuildWelcome();
    BuildProcesses();
    BuildUninstall();
    BuildResult(Page_Success, PageSuccess, L"Page_Success", kSuccessTitle, kSuccessDescription);
    BuildResult(Page_Error, PageError, L"Page_Error", kErrorTitle, kErrorDescription);

    OnCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
    OnWindowMessage = [this](UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
        result = 0;
        return HandleCommand(message, wParam);
    };
    FormCreate();
}

TUninstaller::~TUninstaller() {
    CloseWizard = nullptr;
    WizardWindow = nullptr;
}

void TUninstaller::CreateParams(ui::TCreateParams& params) {
    ui::TForm::CreateParams(params);
    params.Style &= ~static_cast<DWORD>(WS_MINIMIZEBOX | WS_MAXIMIZEBOX); // only the system menu
}

ui::TPanel* TUninstaller::NewPage(std::uint8_t tag) {
    auto* page = Aligned(new ui::TPanel(this), Panels_Container, ui::TAlign::alClient);
    page->Tag = tag;
    page->SetVisible(false);
    return page;
}

void TUninstaller::BuildWelcome() {
    Page_Welcome = NewPage(PageWelcome);
    auto* row = Aligned(new ui::TPanel(this), Page_Welcome, ui::TAlign::alTop);
    row->SetHeight(70);
    Installer_Logo = Aligned(new ui::TImage(this), row, ui::TAlign::alLeft);
    Installer_Logo->SetWidth(80);
    Installer_Logo->Center = true;
    Installer_Logo->Proportional = true;
    Installer_Logo->Stretch = true;
    Installer_Logo->SetPicture(PictureResource(L"Installer_Logo"));
    Program_title = Aligned(NewText(row, L"", 24), row, ui::TAlign::alClient);

    Program_Install_Description = Aligned(NewText(Page_Welcome, kWelcomeDescription, 24), Page_Welcome,
                                          ui::TAlign::alTop, {0, 5, 0, 0});
    Program_Install_Description->SetHeight(75);

    Option_RemoveProgramData =
        Aligned(new ui::TCheckBox(this), Page_Welcome, ui::TAlign::alTop, {0, 25, 0, 0});
    Option_RemoveProgramData->SetHeight(30);
    Option_RemoveProgramData->SetFont(FontOfHeight(21));
    Option_RemoveProgramData->SetCaption(std::wstring(kRemoveDataOption));
    Option_RemoveProgramData->SetChecked(true);
    Option_RemoveProgramData->SetTabStop(true);
}

void TUninstaller::BuildProcesses() {
    Page_Processes = NewPage(PageProcesses);
    auto* row = Aligned(new ui::TPanel(this), Page_Processes, ui::TAlign::alTop);
    row->SetHeight(50);
    Aligned(NewIcon(row, {kGlyphProcesses}), row, ui::TAlign::alLeft)->SetWidth(45);
    Aligned(NewText(row, kProcessesTitle, 24, true), row, ui::TAlign::alClient);
    Aligned(NewText(Page_Processes, kProcessesDescription, 24), Page_Processes, ui::TAlign::alTop,
            {0, 5, 0, 0})
        ->SetHeight(69);

    Navigation_Terminate =
        Aligned(new ui::TButton(this), Page_Processes, ui::TAlign::alBottom, {125, 0, 125, 50});
    Navigation_Terminate->SetHeight(35);
    Navigation_Terminate->Tag = 5;
    Navigation_Terminate->SetCaption(std::wstring(kTerminateAll));
    Navigation_Terminate->SetTabStop(true);
    Navigation_Terminate->OnClick = [this] { Navigation_TerminateClick(); };

    Process_Names = Aligned(new ui::TListBox(this), Page_Processes, ui::TAlign::alClient, {10, 10, 10, 10});
    Process_Names->SetFont(FontOfHeight(22));
}

void TUninstaller::BuildUninstall() {
    Page_Uninstall = NewPage(PageUninstall);
    Aligned(NewIcon(Page_Uninstall, {kGlyphUninstall}), Page_Uninstall, ui::TAlign::alTop)->SetHeight(60);
    auto* text =
        Aligned(NewText(Page_Uninstall, kUninstalling, 24), Page_Uninstall, ui::TAlign::alTop, {0, 5, 0, 0});
    text->SetHeight(30);
    text->Alignment = DT_CENTER;
    for (int i = 0; i < 3; ++i) {
        auto* label = NewText(Page_Uninstall, kStepLabels[i], 13);
        label->SetWordWrap(false);
        label->SetBounds(kStepLabelPositions[i].X, kStepLabelPositions[i].Y, 140, 18);
    }
    Uninstall_Progress = new TStepProgress(this);
    Uninstall_Progress->SetParent(Page_Uninstall);
    Uninstall_Progress->SetBounds(17, 206, 423, 20);
}

void TUninstaller::BuildResult(ui::TPanel*& page, std::uint8_t tag, const wchar_t* name,
                               std::wstring_view title, std::wstring_view text) {
    page = NewPage(tag);
    page->Name = name;
    auto* row = Aligned(new ui::TPanel(this), page, ui::TAlign::alTop);
    row->SetHeight(50);
    const std::wstring glyphs =
        tag == PageSuccess ? std::wstring{kGlyphSuccessBack, kGlyphSuccessFront} : std::wstring{kGlyphError};
    Aligned(NewIcon(row, glyphs), row, ui::TAlign::alLeft)->SetWidth(45);
    Aligned(NewText(row, title, 24, true), row, ui::TAlign::alClient);
    Aligned(NewText(page, text, 24), page, ui::TAlign::alTop)->SetHeight(69);
}

void TUninstaller::FormCreate() {
    SetCaption(Formatted(kCaptionFormat, AppInfo.AppName));
    Program_title->SetCaption(Formatted(kTitleFormat, AppInfo.AppName));
    const DWORD data = ::GetFileAttributesW(AppInfo.AppDataPath.c_str());
    Option_RemoveProgramData->SetVisible(data != INVALID_FILE_ATTRIBUTES &&
                                         (data & FILE_ATTRIBUTE_DIRECTORY));
    Option_RemoveProgramData->SetChecked(AppInfo.RemoveProgramData);
    for (ui::TControl* control : Panels_Container->Controls())
        if (auto* page = dynamic_cast<ui::TWinControl*>(control))
            ::SetWindowTextW(page->Handle(), PageName(static_cast<std::uint8_t>(page->Tag)));
    WizardWindow = Handle();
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
    const TShowPage decision =
        DecideShowPage(page, CurrentPage, page == PageUninstall && AppProcessRunning());
    if (decision.Shown == NoPage)
        return;
    if (decision.ListProcesses) {
        Process_Names->Clear();
        const std::wstring& exe = AppInfo.ExeLocation;
        Process_Names->AddItem(exe.substr(exe.find_last_of(L"\\/") + 1));
    }
    if (decision.RestoreCheckMark)
        Option_RemoveProgramData->SetChecked(AppInfo.RemoveProgramData);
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
    Navigation_Next->SetCaption(std::wstring(navigation.Caption));
    if (decision.Slide && newPage)
        AnimatePage(newPage, oldPage);
}

std::uint8_t TUninstaller::NextPageFor(std::uint8_t page) {
    const TNextPage next = wizard::NextPageFor(page, page == PageProcesses && AppProcessRunning());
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

void TUninstaller::AnimatePage(ui::TWinControl* newPage, ui::TWinControl* oldPage) {
    newPage->BringToFront();
    newPage->SetAlign(ui::TAlign::alNone);
    const ui::TRect area = Panels_Container->ClientRect();
    newPage->SetBounds(area.Width(), 0, area.Width(), area.Height());
    newPage->Show();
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
    if (auto* page = dynamic_cast<ui::TControl*>(PanelAnimate->Component()))
        page->SetAlign(ui::TAlign::alClient);
}

bool TUninstaller::AppProcessRunning() {
    return vex::AppProcessRunning();
}

void TUninstaller::UninstallTickTimer() {
    const TUninstallTick tick = NextUninstallTick(UninstallStep, UninstallFailed);
    Uninstall_Progress->SetValue(tick.Progress);
    UninstallStep = tick.Step;
    if (tick.Done)
        UninstallDone();
    RunUninstallStep(tick.RunStep); // last: a step's error leaves the sequence where it is
}

void TUninstaller::UninstallDone() {
    UninstallTick->SetEnabled(false);
    if (HandleAllocated() && ::IsWindowVisible(Handle()))
        ShowPage(PageAfterRemoval(UninstallFailed));
    if (CloseAfterFinish)
        Close();
}

void TUninstaller::Navigation_TerminateClick() {
    TerminateFoundProcess();
}

void TUninstaller::FormCloseQuery(bool& canClose) {
    canClose = true; // never refused, also while the removal runs
    if (Closing)
        return;
    FInCloseQuery = true;
    FinishUninstall();
    FInCloseQuery = false;
}

bool TUninstaller::HandleCommand(UINT message, WPARAM wParam) {
    if (message != WM_COMMAND || HIWORD(wParam) > 1)
        return false;
    switch (LOWORD(wParam)) {
    case IDOK: // Enter, whatever has the focus
        if (EnterPresses(Navigation_Next->Visible(), Navigation_Next->Enabled()))
            NavClicker(Navigation_Next);
        return true;
    case IDCANCEL: // Esc
        Close();
        return true;
    default:
        return false;
    }
}

int RunWizard() {
    ui::EnsureExceptionReport();
    ui::InitializeGuiThread();
    auto wizard = std::make_unique<TUninstaller>(nullptr);
    ui::Application().SetMainForm(wizard.get());
    ui::Application().Run();
    ui::Application().SetMainForm(nullptr);
    wizard.reset();
    return FinishExitCode;
}

} // namespace vex
