// The MELODECK_* environment overrides follow the build setting. This file runs twice: in the
// development build's update tests, and in a test program whose shell parts are built as a
// release would build them.
#include "common/DevOverrides.h"
#include "shell/ShellEnvironment.h"
#include "../common/TestSupport.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace {

std::wstring OwnPath() {
    wchar_t path[MAX_PATH]{};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

} // namespace

TEST(DevelopmentOverrides, AreHonouredOnlyWhenTheBuildSaysSo) {
    const std::wstring home = L"http://127.0.0.1:4321/", endpoint = L"https://127.0.0.1:4322/answer",
                       browser = OwnPath();
    const testsupport::ScopedEnvironment homeVariable(L"MELODECK_HOME_URL", home);
    const testsupport::ScopedEnvironment endpointVariable(L"MELODECK_UPDATE_ENDPOINT", endpoint);
    const testsupport::ScopedEnvironment browserVariable(L"MELODECK_BROWSER", browser);
    const melodeck::TShellOptions options = melodeck::MachineShellOptions(false);
    if (vex::kDevelopmentOverrides) {
        EXPECT_EQ(options.HomeURL, home);
        EXPECT_EQ(melodeck::UpdateEndpoint(), endpoint);
        EXPECT_EQ(vex::DevelopmentOverride(L"MELODECK_BROWSER"), browser);
    } else {
        EXPECT_EQ(options.HomeURL, L"https://music.vantrelsoft.example/") << "a planted home address";
        EXPECT_EQ(melodeck::UpdateEndpoint(), L"https://api.vantrelsoft.example/")
            << "a planted version service";
        EXPECT_EQ(vex::DevelopmentOverride(L"MELODECK_BROWSER"), L"") << "a planted browser";
    }
}
