// Runs beside a "WebView2Loader.dll" that is not ours: it must count as missing.
#include "browser/Edge2.h"
#include "browser/EdgeLoader.h"

#include "ui/Forms.h"

#include <gtest/gtest.h>

// Loading the foreign library by name first puts it in the process, so EnsureLoader must turn it
// down even though a module of that name is already loaded.
TEST(ForeignLoader, ALibraryWithoutOurMarkerIsTreatedAsMissing) {
    ASSERT_NE(::LoadLibraryW(L"WebView2Loader.dll"), nullptr) << "the foreign library must be there";
    EXPECT_FALSE(browser::EnsureLoader());
    ui::TForm form(nullptr);
    auto* control = new browser::TCustomEdgeBrowser(&form);
    control->SetParent(&form);
    HRESULT seen = S_OK;
    control->OnCreateWebViewCompleted = [&](browser::TCustomEdgeBrowser*, HRESULT hr) { seen = hr; };
    control->CreateWebView();
    // The completion is checked right after CreateWebView with no message pumping, so the failure
    // arrives at once.
    EXPECT_EQ(seen, E_FAIL);
    EXPECT_EQ(control->BrowserControlState(), browser::TBrowserControlState::Failed);
    // Its entry point was never called.
    using Called = int(WINAPI*)();
    // ForeignCalls returns how often the foreign entry points ran; zero means the control never
    // called into them.
    const auto called = reinterpret_cast<Called>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"WebView2Loader.dll"), "ForeignCalls")));
    ASSERT_NE(called, nullptr);
    EXPECT_EQ(called(), 0);
}
