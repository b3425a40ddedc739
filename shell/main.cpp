// Melodeck's entry: one copy per logon, the main window, the tray icon and the message loop.
#include "MainForm.h"

#include "common/StartTimeline.h"
#include "common/Vex.CommandLine.h"
#include "shell/Vex.Instances.h"
#include "ui/Application.h"

#include <objbase.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    ::OleInitialize(nullptr);
    try {
        const bool debugMode = vex::HasParameter(L"debug");
        ui::InitializeGuiThread();
        auto& application = ui::Application();
        application.Title = melodeck::kAppTitle;

        // Another copy is known before any window or browser exists: a second start must not
        // launch a browser against a profile in use.
        vex::SetInstanceIdentifier(melodeck::kAppId);
        vex::InitializeInstance(true, false);
        if (vex::OtherInstanceRunning()) {
            if (vex::AppInfoAvailable())
                vex::ShowOtherInstance();
            return 0;
        }

        auto options = melodeck::MachineShellOptions(debugMode);
        options.StartInTray = vex::HasParameter(L"tray");
        options.WindowCreated = [](HWND window) { vex::PublishMainWindow(window); };
        application.ShowMainForm = !options.StartInTray;
        vex::timeline::Mark("process entered");
        melodeck::TMainForm form(std::move(options));
        form.OnShow = [] { vex::timeline::Mark("window shown"); };
        form.TrayIcon->SetVisible(true);
        application.Run();
    } catch (...) {
        ui::HandleException(std::current_exception());
    }
    return 0;
}
