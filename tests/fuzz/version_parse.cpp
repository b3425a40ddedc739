/*
 * Fuzzes TVersion parsing: any text that parses must print in full comma form and parse back to an
 * equal version that is not newer than itself.
 */
#include "FuzzInput.h"
#include "update/Vex.Version.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vex::TVersion version;
    try {
        version.Parse(FuzzText(data, size));
    } catch (const vex::EConvertError&) {
        return 0;
    }
    vex::TVersion again;
    again.Parse(version.ToString(L',', true));
    FUZZ_CHECK(again.CompareTo(version) == 0);
    FUZZ_CHECK(again.NewerThan(version) == false);
    return 0;
}
