// A browser that ends (killed, crashed, out of memory) or a page whose renderer ends would leave
// the window on its last frame for good; a new browser is started at the page that was shown.
#include "MainForm.h"

namespace melodeck {

void TMainForm::BrowserProcessFailed(COREWEBVIEW2_PROCESS_FAILED_KIND kind) {
    // A renderer and then its browser may both report one crash: one recovery serves both.
    if (BrowserRecovery->Enabled())
        return;
    if (!FRecoveryBudget.Take(::GetTickCount64())) {
        StartupLogo->Hide();
        Browser->Hide();
        ErrorPane->Show();
        ErrorPane->BringToFront();
        Label4->SetCaption(ProcessFailedName(kind));
        return;
    }
    const std::wstring shown = Browser->LocationURL();
    FRecoverURL = shown.empty() ? FOptions.HomeURL : shown;
    if (!FOptions.DebugMode) {
        StartupLogo->Show();
        StartupLogo->BringToFront();
    }
    // Not from inside the failing web view's own event: the control is rebuilt from the loop.
    BrowserRecovery->SetEnabled(true);
}

void TMainForm::BrowserRecoveryTimer() {
    BrowserRecovery->SetEnabled(false);
    InitializeWebView();
    StartURL = FRecoverURL;
    StartURLLoader->SetEnabled(true);
}

} // namespace melodeck
