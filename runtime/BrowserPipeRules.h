#pragma once
// The protocol's pipe transport, as pure rules: messages are JSON texts each ended by a NUL
// byte; the browser reads them from its descriptor 3 and answers on its descriptor 4.
// How a Windows parent hands over those two descriptors, and how a Wine parent does it for a
// Linux browser through a small shell launcher, are spelled out here so they can be tested.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt::pipe {

// The text and its terminating NUL. JSON text never holds a raw NUL (it is escaped).
std::string EncodeMessage(std::string_view json);

// Feed bytes as they arrive; Next gives each complete message in order. A message longer
// than kMaxMessage makes Failed true for good (a browser does not send such a thing).
class TMessageSplitter {
public:
    explicit TMessageSplitter(std::size_t maxMessage = kMaxMessage) : FMaxMessage(maxMessage) {}
    void Feed(std::string_view bytes);
    std::optional<std::string> Next();
    bool Failed() const { return FFailed; }

    static constexpr std::size_t kMaxMessage = 256u << 20;

private:
    std::size_t FMaxMessage;
    std::string FBuffer;
    std::size_t FScanned = 0; // bytes of FBuffer known to hold no NUL
    bool FFailed = false;
};

// The C runtime's block of inherited descriptors (STARTUPINFO's lpReserved2): a 32-bit count,
// one flag byte per descriptor, then one handle per descriptor, packed, little-endian. The
// child's C runtime makes descriptor n of the n-th entry. Descriptors 0 to 2 are left to the
// standard handles; 3 is the browser's reading end and 4 its writing end, both pipes.
std::string DescriptorBlock(std::uint64_t browserReads, std::uint64_t browserWrites);

// Under Wine a Linux browser gets none of a Windows parent's handles, so a shell started by
// its Unix path makes the two descriptors from FIFOs in the profile:
//  - it creates them owner-only, opens each first for reading and writing (never blocks), then
//    the browser's own ends (never blocks either, as each FIFO already has both sides), and
//    lets the other handles go;
//  - it writes its process id to kPidFile: from then on the host's opens cannot block (a
//    Wine open of a FIFO without a peer stalls the whole wineserver);
//  - it waits, bounded, for the host's handshake line, which is written only once the host
//    holds both its ends; then it removes the names and becomes the browser (same pid).
// The browser then sees the end of its input when the host ends, for any reason.
constexpr char kToBrowserFifo[] = "MdRuntimePipe.in";
constexpr char kFromBrowserFifo[] = "MdRuntimePipe.out";
constexpr char kPidFile[] = "MdRuntimeBrowser.pid";
constexpr char kLogFile[] = "MdRuntimeBrowser.log";
constexpr char kHandshake[] = "\n";
// The shell's script; its arguments are the profile's Unix path, then the browser and its own.
std::string LauncherScript();
// The launcher's process id from the pid file's text, once it is complete.
std::optional<unsigned long> LauncherPid(std::string_view pidFileText);

// What the host's process table says of a process (the text of its /proc/<pid>/stat): its state
// letter and its start time, which tells a process from a later one that got the same pid.
struct THostProcessStat {
    char State = 0;
    unsigned long long StartTime = 0;
};
std::optional<THostProcessStat> ParseHostProcessStat(std::string_view statText);

} // namespace rt::pipe
