/*
 * Fuzzes registry location handling with the hive both taken from the text and fixed: the resolved
 * path is empty or ends in a backslash. For a path naming a subkey, its leaf is non-empty and it
 * lies within itself; a non-empty parent also names a subkey that contains it, never the reverse.
 */
#include "FuzzInput.h"
#include "common/RegistryLocation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vex::reg;
    const std::wstring location = FuzzText(data, size);
    for (const bool autoHive : {true, false}) {
        const auto resolved = ResolveLocation(location, kCurrentUser, autoHive);
        if (!autoHive)
            FUZZ_CHECK(resolved.Hive == kCurrentUser);
        FUZZ_CHECK(resolved.Path.empty() || resolved.Path.back() == L'\\');
        // The trailing backslash is dropped so ParentPath and LeafName see a bare key path.
        std::wstring whole = resolved.Path;
        if (!whole.empty() && whole.back() == L'\\')
            whole.pop_back();
        const std::wstring parent = ParentPath(whole);
        const std::wstring leaf = LeafName(whole);
        if (NamesSubkey(whole)) {
            FUZZ_CHECK(!leaf.empty());
            FUZZ_CHECK(KeyPathWithin(whole, whole));
            if (!parent.empty()) {
                FUZZ_CHECK(NamesSubkey(parent));
                FUZZ_CHECK(KeyPathWithin(whole, parent));
                FUZZ_CHECK(!KeyPathWithin(parent, whole));
            }
        }
    }
    return 0;
}
