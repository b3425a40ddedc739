// Asking the version service for a newer Melodeck and handing over to its installer.
#include "MainForm.h"

#include "common/Vex.ShellFolders.h"
#include "common/Vex.Strings.h"
#include "common/Vex.Windows.h"
#include "ui/Dialogs.h"
#include "update/Vex.Internet.h"

namespace melodeck {
namespace {

bool Ask(const std::wstring& text) {
    return ui::MessageDlg(text, ui::TMsgDlgType::mtWarning, ui::TMsgDlgButtons::mbYesNo) == ui::mrYes;
}

} // namespace

void TMainForm::DoUpdateCheck(bool notifyStatus) {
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

    // Only an installer fetched over https, signed by the maker and really started ends the
    // program; anything else is a failed download, and the file does not stay behind.
    std::wstring path;
    bool started = false;
    try {
        const std::wstring url = latest.GetDownloadLink("updateurl");
        path = vex::ExpandPath(L"%TEMP%\\updateinstall_" +
                               vex::RandomString(8, vex::csUpper | vex::csLower | vex::csNumbers) + L".exe");
        if (vex::IsHttpsUrl(url) && FOptions.Updates.Download(url, path) && FOptions.Updates.Verify(path))
            started = FOptions.Updates.StartInstaller(path);
    } catch (...) {
        started = false;
    }
    if (started) {
        ShutDownBrowser(); // nothing is saved on the way out
        FOptions.EndProcess();
        return;
    }
    if (!path.empty())
        ::DeleteFileW(path.c_str());
    if (Ask(L"The download failed. Open the website?"))
        vex::ExecuteProgram(FOptions.ProductPageURL, true, L"", false, L"");
}

} // namespace melodeck
