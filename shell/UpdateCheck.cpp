// Asking the version service for a newer Melodeck and handing over to its installer.
#include "MainForm.h"

#include "common/ScopeExit.h"
#include "common/Vex.ShellFolders.h"
#include "common/Vex.Strings.h"
#include "common/Vex.Windows.h"
#include "ui/Dialogs.h"
#include "update/HeldInstaller.h"
#include "update/Vex.Internet.h"

namespace melodeck {
namespace {

bool Ask(const std::wstring& text) {
    return ui::MessageDlg(text, ui::TMsgDlgType::mtWarning, ui::TMsgDlgButtons::mbYesNo) == ui::mrYes;
}

} // namespace

void TMainForm::DoUpdateCheck(bool notifyStatus) {
    // Its questions pump messages, so the daily timer (or a second click) could start another
    // check inside this one and stack a second prompt on the first: one check at a time.
    if (FUpdateCheckRunning)
        return;
    FUpdateCheckRunning = true;
    const auto reset = vex::ScopeExit([this] { FUpdateCheckRunning = false; });
    vex::TVersion latest;
    try {
        latest = FOptions.Updates.Query();
    } catch (...) {
        return; // no network, a refusal, a bad answer: silent, also when asked for
    }
    if (!latest.NewerThan(AppVersion())) {
        if (notifyStatus)
            ui::MessageDlg(L"There are no new updates avalabile.", ui::TMsgDlgType::mtWarning,
                           ui::TMsgDlgButtons::mbOK);
        return;
    }
    if (!Ask(L"There is a new version of Melodeck avalabile on the server. Do you wish to download It now? "
             L"The "
             L"app will close to update"))
        return;

    // Only an installer fetched over https into a new folder of ours, signed by the maker, newer
    // by its own version resource and really started ends the program; anything else is a failed
    // download, and nothing stays behind. The file is held open from its checks until the
    // installer has started, so what was checked is what starts.
    bool started = false;
    try {
        const std::wstring url = latest.GetDownloadLink("updateurl");
        std::unique_ptr<vex::THeldInstaller> installer;
        if (vex::IsHttpsUrl(url))
            installer = vex::THeldInstaller::InNewFolder(vex::ExpandPath(L"%TEMP%"));
        if (installer && FOptions.Updates.Download(url, installer->Path()) && installer->Hold() &&
            FOptions.Updates.Verify(installer->Handle(), installer->Path()))
            started = FOptions.Updates.StartInstaller(installer->Path());
        if (started)
            installer->Keep();
    } catch (...) {
        started = false;
    }
    if (started) {
        ShutDownBrowser(); // nothing is saved on the way out
        FOptions.EndProcess();
        return;
    }
    if (Ask(L"The download failed. Open the website?"))
        vex::ExecuteProgram(FOptions.ProductPageURL, true, L"", false, L"");
}

} // namespace melodeck
