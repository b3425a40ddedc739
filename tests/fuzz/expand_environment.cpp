/*
 * Fuzzes the path-expansion helpers with decoded text: a lookup that returns nothing must leave
 * the text unchanged, and the other calls need only finish without crashing.
 */
#include "FuzzInput.h"
#include "common/PathExpansion.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vex::paths;
    const std::wstring input = FuzzText(data, size);
    const auto nothing = [](const std::wstring&) { return std::wstring(); };
    // An empty lookup result leaves each token as written instead of deleting it.
    FUZZ_CHECK(ExpandEnvironmentText(input, nothing) == input);

    // Values holding tokens of their own are never expanded again.
    const auto recursive = [](const std::wstring& name) {
        // Names under four characters expand to their own token, which would loop forever if
        // values were expanded again.
        return name.size() < 4 ? L"%" + name + L"%" : L"v";
    };
    (void)ExpandEnvironmentText(input, recursive);
    (void)ExpandShellText(input, {{L"Start Menu", L"C:\\S"}, {L"Desktop", L"shell:Desktop"}});
    (void)ValidateFileName(input);
    return 0;
}
