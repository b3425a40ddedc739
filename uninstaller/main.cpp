// Sweepkit: removes Melodeck. Start-up runs before any window: configuration, elevation,
// hand-over to a temporary copy, switches, and the silent mode.
#include "InstallerConfig.h"
#include "MainUnit.h"
#include "Removal.h"

#include "common/Utf.h"
#include "common/Vex.Console.h"
#include "common/Vex.Windows.h"

#include <windows.h>
#include <objbase.h>

#include <exception>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, wchar_t*, int) {
    // Libraries load from the system folder only, never from the (temporary) program folder.
    ::SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    try {
        vex::IsAdmin = vex::IsAdministrator();
        vex::LoadConfiguration();
        vex::ElevateFirst();
        vex::RelocateToTemp();
        vex::WaitForHandOver();
        vex::ProcessParameters();
        return vex::RunWizard();
    } catch (const std::exception& e) {
        // What no step handled: told where the user started the program from.
        const std::wstring text = vex::text::FromUtf8(e.what());
        if (vex::sysconsole::ConsoleCalled())
            vex::sysconsole::QuickOutput(L"<!> " + text);
        else
            vex::ShowMessageDialog(L"Error", text, ui::TMsgDlgButtons::mbOK);
    }
    return 1;
}
