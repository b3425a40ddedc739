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
    // Libraries load from the system folder only, never from the program's folder: a copy with
    // rights may start from an all-users install folder that users can write to. This only
    // governs what loads after it, so the libraries that are not known DLLs (GDI+, the
    // accessibility and blending libraries, the common controls) are delay-loaded
    // (cmake/DelayLoad.cmake): none of them loads with the process, when the program's own
    // folder is still searched first.
    ::SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    try {
        vex::IsAdmin = vex::IsAdministrator();
        // Known before anything can fail, so that every way out deletes a temporary copy.
        vex::AutoDelete = vex::AutoDeleteRequested();
        vex::LoadConfiguration();
        vex::ElevateFirst();
        vex::RelocateToTemp();
        vex::WaitForHandOver();
        vex::ProcessParameters();
        vex::EndProgram(vex::RunWizard());
    } catch (const std::exception& e) {
        // What no step handled: told where the user started the program from, and never in a
        // window that an unattended run would wait on for ever.
        const std::wstring text = vex::text::FromUtf8(e.what());
        if (vex::sysconsole::ConsoleCalled())
            vex::sysconsole::QuickOutput(L"<!> " + text);
        else if (!vex::SilentRun())
            vex::ShowMessageDialog(L"Error", text, ui::TMsgDlgButtons::mbOK);
    }
    vex::EndProgram(1);
}
