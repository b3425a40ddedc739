/*
 * Fuzzes command-line splitting: any text gives at least one argument, and joining the parameters
 * and splitting again gives the same count, each equal up to its switch prefix.
 */
#include "FuzzInput.h"
#include "common/CommandLineRules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vex::cmdline;
    const Arguments args = SplitCommandLine(FuzzText(data, size));
    FUZZ_CHECK(!args.empty());
    (void)FindParameterIn(args, L"silent");

    // Whatever the arguments, passing them on must give them back unchanged.
    const Arguments back = SplitCommandLine(L"prog.exe " + JoinParameters(args));
    FUZZ_CHECK(back.size() == args.size());
    // Index 0 is the program name, replaced by prog.exe on the way back, so only parameters are
    // compared.
    for (std::size_t i = 1; i < args.size(); ++i)
        FUZZ_CHECK(back[i] == NormaliseSwitchPrefix(args[i]));
    return 0;
}
