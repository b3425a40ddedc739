// A browser or page renderer that ends while Melodeck plays is replaced by a new one at the page
// that was shown, a few times a minute at most.
#include "ShellTestSupport.h"
#include "../runtime/HostX.h"

#include "common/ScopeExit.h"

#include <vector>

using shelltest::ShellFixture;
using uitest::PumpUntil;

namespace {

class BrowserRecovery : public ShellFixture {
protected:
    // The host's processes of this test's browser profile, renderers alone or all of them.
    void Kill(bool renderersOnly) {
        const std::wstring profile = testsupport::HostPath(Data.Path() + L"\\Browser");
        Script(L"window.beforeFailure = 1");
        ASSERT_TRUE(
            testsupport::KillHostProcesses(renderersOnly ? L"type=renderer.*" + profile : profile, L"KILL"));
    }
    // The page is back: a new document at the address shown before, drawn in the window.
    bool PageIsBack(const std::wstring& url) {
        return PumpUntil(
            [&] {
                if (!Form->FirstLoadDone || Form->IsNavigating || Form->StartupLogo->Visible() ||
                    Form->Browser->LocationURL() != url ||
                    Script(L"typeof window.beforeFailure") != L"\"undefined\"")
                    return false;
                const HWND page =
                    ::FindWindowExW(Form->Browser->Handle(), nullptr, L"MdRuntimeView", nullptr);
                const COLORREF seen =
                    page ? runtimetest::ScreenPixel(page, 600, Form->ClientHeight() - 150) : 0xFFFFFF;
                return GetRValue(seen) < 0x20 && GetGValue(seen) < 0x20 && GetBValue(seen) < 0x20;
            },
            60000);
    }
};

} // namespace

TEST_F(BrowserRecovery, AnEndedRendererOrBrowserIsReplacedAtThePageShownUntilTheMinutesBudgetIsSpent) {
    Start();
    const std::wstring shown = Server->Url("/library");
    Form->Browser->Navigate(shown);
    ASSERT_TRUE(
        PumpUntil([&] { return !Form->IsNavigating && Form->Browser->LocationURL() == shown; }, 20000));

    // The runtime names what ended; the window's own handler runs after the test has looked.
    std::vector<COREWEBVIEW2_PROCESS_FAILED_KIND> kinds;
    const auto handler = Form->Browser->OnProcessFailed;
    Form->Browser->OnProcessFailed = [&](browser::TCustomEdgeBrowser* sender,
                                         COREWEBVIEW2_PROCESS_FAILED_KIND kind) {
        kinds.push_back(kind);
        handler(sender, kind);
    };
    const auto restore = vex::ScopeExit([&] { Form->Browser->OnProcessFailed = handler; });
    for (const bool renderersOnly : {true, false}) {
        SCOPED_TRACE(renderersOnly ? "renderer" : "browser");
        kinds.clear();
        Kill(renderersOnly);
        ASSERT_TRUE(PageIsBack(shown));
        ASSERT_FALSE(kinds.empty());
        EXPECT_EQ(kinds.front(), renderersOnly ? COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED
                                               : COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED);
        EXPECT_FALSE(Form->ErrorPane->Visible());
        // The taskbar buttons drive the new page.
        Form->Taskbar1->Click(1);
        EXPECT_TRUE(ScriptBecomes(L"navigator.mediaSession.playbackState", L"\"playing\""));
        Form->Taskbar1->Click(1);
        EXPECT_TRUE(ScriptBecomes(L"navigator.mediaSession.playbackState", L"\"paused\""));
    }

    // With the minute's recoveries spent the error pane stays, and its button still brings the
    // browser back.
    while (Form->RecoveryBudget().Take(::GetTickCount64())) {
    }
    Kill(false);
    ASSERT_TRUE(PumpUntil([&] { return Form->ErrorPane->Visible(); }, 30000));
    EXPECT_EQ(Form->Label4->Caption(), L"BROWSER_PROCESS_EXITED");
    EXPECT_FALSE(Form->StartupLogo->Visible());
    Form->BtAct_Reload->Click();
    EXPECT_TRUE(PumpUntil(
        [&] {
            return Form->FirstLoadDone && !Form->IsNavigating && !Form->ErrorPane->Visible() &&
                   Form->Browser->LocationURL() == Server->Url("/");
        },
        60000));
}
