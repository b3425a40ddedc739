// The MELODECK_* environment overrides follow the build setting. This file runs twice: in the
// development build's update tests, and in a test program whose shell parts are built as a
// release would build them.
#include "common/DevOverrides.h"
#include "shell/ShellEnvironment.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace {

class ScopedVariable {
public:
    ScopedVariable(const wchar_t* name, const std::wstring& value)
        : FName(name), FOld(vex::EnvironmentVariable(name)) {
        ::SetEnvironmentVariableW(FName, value.c_str());
    }
    ~ScopedVariable() { ::SetEnvironmentVariableW(FName, FOld.empty() ? nullptr : FOld.c_str()); }

private:
    const wchar_t* FName;
    std::wstring FOld;
};

std::wstring OwnPath() {
    wchar_t path[MAX_PATH]{};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

} // namespace

TEST(DevelopmentOverrides, AreHonouredOnlyWhenTheBuildSaysSo) {
    const std::wstring home = L"http://127.0.0.1:4321/", endpoint = L"https://127.0.0.1:4322/answer",
                       browser = OwnPath();
    const ScopedVariable homeVariable(L"MELODECK_HOME_URL", home);
    const ScopedVariable endpointVariable(L"MELODECK_UPDATE_ENDPOINT", endpoint);
    const ScopedVariable browserVariable(L"MELODECK_BROWSER", browser);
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
