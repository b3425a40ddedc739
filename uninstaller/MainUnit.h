#pragma once
// The uninstaller's window: five pages in one container (Welcome, Processes, Uninstall,
// Success, Error), one navigation button below them, a slide from the right between pages and
// the timed removal on the Uninstall page.
#include <cstdint>
#include <string_view>

#include "toolkit/Lumo.Forms.h"
#include "ui/Timers.h"

namespace lumo {
class CImage;
class FXButton;
class FXCheckBox;
class FXIntAnim;
class FXLayout;
class FXLinearStringsList;
class FXProgress;
class FXTextBox;
class TTitleBarPanel;
} // namespace lumo

namespace vex {

class TUninstaller : public lumo::FXForm {
public:
    explicit TUninstaller(ui::TComponent* owner);
    ~TUninstaller() override;

    lumo::CImage* Cover_Image = nullptr;
    lumo::TTitleBarPanel* TitleBarPanel1 = nullptr;
    lumo::FXLayout* Main_Container = nullptr;
    lumo::FXLayout* Panels_Container = nullptr;
    lumo::FXLayout* Buttons_Container = nullptr;
    lumo::FXButton* Navigation_Next = nullptr;
    ui::TTimer* UninstallTick = nullptr;
    lumo::FXIntAnim* PanelAnimate = nullptr;

    lumo::FXLayout* Page_Welcome = nullptr;
    lumo::CImage* Installer_Logo = nullptr;
    lumo::FXTextBox* Program_title = nullptr;
    lumo::FXTextBox* Program_Install_Description = nullptr;
    lumo::FXCheckBox* Option_RemoveProgramData = nullptr;

    lumo::FXLayout* Page_Processes = nullptr;
    lumo::FXLinearStringsList* Process_Names = nullptr;
    lumo::FXButton* Navigation_Terminate = nullptr;

    lumo::FXLayout* Page_Uninstall = nullptr;
    lumo::FXProgress* Uninstall_Progress = nullptr;

    lumo::FXLayout* Page_Success = nullptr;
    lumo::FXLayout* Page_Error = nullptr;
    // Below each result page's text: what the removal kept, or why it failed.
    lumo::FXTextBox* Success_Note = nullptr;
    lumo::FXTextBox* Error_Note = nullptr;

    std::uint8_t CurrentPage = 0;

    void ShowPage(std::uint8_t page);
    std::uint8_t NextPageFor(std::uint8_t page);
    void GoNext();
    void AnimatePage(ui::TWinControl* newPage, ui::TWinControl* oldPage);
    bool AppProcessRunning();
    void UninstallDone();

private:
    void BuildContainers();
    void BuildWelcome();
    void BuildProcesses();
    void BuildUninstall();
    lumo::FXLayout* BuildResult(std::uint8_t tag, std::wstring_view title, std::wstring_view text,
                                lumo::FXTextBox*& note);
    void ShowNotes();
    lumo::FXLayout* NewPage(std::uint8_t tag);

    void FormCreate();
    void FormCloseQuery(bool& canClose);
    void NavClicker(ui::TComponent* sender);
    void PanelAnimateStart();
    void PanelAnimateFinish();
    void UninstallTickTimer();
    void Navigation_TerminateClick();
    bool HandleCommand(UINT message, WPARAM wParam);
    void PressNext();

    bool FInCloseQuery = false;
};

// Opens the wizard on StartPage and runs it; the exit code the finish procedure set.
int RunWizard();

} // namespace vex
