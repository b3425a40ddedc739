#pragma once
// The uninstaller's window: five pages in one container (Welcome, Processes, Uninstall,
// Success, Error), one navigation button below them, a slide from the right between pages and
// the timed removal on the Uninstall page.
#include <cstdint>
#include <memory>

#include "ui/Forms.h"
#include "ui/StdCtrls.h"
#include "ui/Timers.h"

namespace lumo {
class FXIntAnim;
}

namespace vex {

class TStepProgress;

class TUninstaller : public ui::TForm {
public:
    explicit TUninstaller(ui::TComponent* owner);
    ~TUninstaller() override;

    ui::TImage* Cover_Image = nullptr;
    ui::TPanel* Main_Container = nullptr;
    ui::TPanel* Panels_Container = nullptr;
    ui::TPanel* Buttons_Container = nullptr;
    ui::TButton* Navigation_Next = nullptr;
    ui::TTimer* UninstallTick = nullptr;
    lumo::FXIntAnim* PanelAnimate = nullptr;

    ui::TPanel* Page_Welcome = nullptr;
    ui::TImage* Installer_Logo = nullptr;
    ui::TLabel* Program_title = nullptr;
    ui::TLabel* Program_Install_Description = nullptr;
    ui::TCheckBox* Option_RemoveProgramData = nullptr;

    ui::TPanel* Page_Processes = nullptr;
    ui::TListBox* Process_Names = nullptr;
    ui::TButton* Navigation_Terminate = nullptr;

    ui::TPanel* Page_Uninstall = nullptr;
    TStepProgress* Uninstall_Progress = nullptr;

    ui::TPanel* Page_Success = nullptr;
    ui::TPanel* Page_Error = nullptr;

    std::uint8_t CurrentPage = 0;

    void ShowPage(std::uint8_t page);
    std::uint8_t NextPageFor(std::uint8_t page);
    void GoNext();
    void AnimatePage(ui::TWinControl* newPage, ui::TWinControl* oldPage);
    bool AppProcessRunning();
    void UninstallDone();

protected:
    void CreateParams(ui::TCreateParams& params) override;

private:
    void BuildWelcome();
    void BuildProcesses();
    void BuildUninstall();
    void BuildResult(ui::TPanel*& page, std::uint8_t tag, const wchar_t* name, std::wstring_view title,
                     std::wstring_view text);
    ui::TPanel* NewPage(std::uint8_t tag);

    void FormCreate();
    void FormCloseQuery(bool& canClose);
    void NavClicker(ui::TComponent* sender);
    void PanelAnimateStart();
    void PanelAnimateFinish();
    void UninstallTickTimer();
    void Navigation_TerminateClick();
    bool HandleCommand(UINT message, WPARAM wParam);

    bool FInCloseQuery = false;
};

// Opens the wizard on StartPage and runs it; the exit code the finish procedure set.
int RunWizard();

} // namespace vex
