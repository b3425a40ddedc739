/*
 * Frames protocol messages with a NUL and splits arriving bytes back into whole messages. It also
 * builds the two ways of handing the browser its pipes: the C runtime's descriptor block for a
 * Windows child, and the shell launcher script for a Linux browser under Wine. The launcher's pid
 * file text and the host's /proc stat line are parsed here as well.
 */
#include "BrowserPipeRules.h"

#include <charconv>

namespace rt::pipe {

std::string EncodeMessage(std::string_view json) {
    std::string message(json);
    message.push_back('\0');
    return message;
}

// Once the splitter has failed, new bytes are dropped, so the buffer stays empty.
void TMessageSplitter::Feed(std::string_view bytes) {
    if (!FFailed)
        FBuffer.append(bytes);
}

std::optional<std::string> TMessageSplitter::Next() {
    if (FFailed)
        return std::nullopt;
    // The search resumes where the last one stopped; if 100 bytes came without a NUL and then 50
    // more arrive, it starts at byte 100.
    const std::size_t end = FBuffer.find('\0', FScanned);
    if (end == std::string::npos) {
        FScanned = FBuffer.size();
        // The limit is checked only while no NUL is found, so only an unterminated message longer
        // than FMaxMessage fails the splitter.
        if (FBuffer.size() > FMaxMessage) {
            FFailed = true;
            FBuffer.clear();
        }
        return std::nullopt;
    }
    std::string message = FBuffer.substr(0, end);
    // The message and its NUL are removed; nothing left behind has been searched yet, so FScanned
    // starts again from 0.
    FBuffer.erase(0, end + 1);
    FScanned = 0;
    return message;
}

namespace {

constexpr unsigned char kOpen = 0x01; // FOPEN
constexpr unsigned char kPipe = 0x08; // FPIPE
// All bits set, with flag 0, marks descriptors 0 to 2 as having no handle.
constexpr std::uint64_t kNoHandle = ~std::uint64_t{0};

void PutLittleEndian(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

} // namespace

// Five entries give 4 + 5 + 5 × 8 = 49 bytes.
std::string DescriptorBlock(std::uint64_t browserReads, std::uint64_t browserWrites) {
    const std::uint64_t handles[] = {kNoHandle, kNoHandle, kNoHandle, browserReads, browserWrites};
    const unsigned char flags[] = {0, 0, 0, kOpen | kPipe, kOpen | kPipe};
    std::string block;
    PutLittleEndian(block, std::size(handles), 4);
    for (const unsigned char flag : flags)
        block.push_back(static_cast<char>(flag));
    for (const std::uint64_t handle : handles)
        PutLittleEndian(block, handle, 8);
    return block;
}

std::string LauncherScript() {
    // "$1" is the profile folder; after shift, "$@" is the browser and its arguments. The loop
    // tries up to 3000 times, 10 ms apart, before it removes the FIFOs and exits.
    const std::string in = kToBrowserFifo, out = kFromBrowserFifo, pid = kPidFile, log = kLogFile;
    // One line: the host passes it as one argument of a Windows command line.
    return "cd \"$1\" || exit 1; shift; umask 077; rm -f " + in + " " + out + " " + pid + "; mkfifo " + in +
           " " + out + " || exit 1; exec 5<>" + in + " 6<>" + out + " 3<" + in + " 4>" + out +
           " 5<&- 6<&-; echo $$ >" + pid +
           "; n=0; until read -r _ <&3; do n=$((n+1)); if [ $n -gt 3000 ]; then rm -f " + in + " " + out +
           "; exit 1; fi; sleep 0.01; done; rm -f " + in + " " + out + "; exec \"$@\" </dev/null >" + log +
           " 2>&1";
}

// The trailing newline written by echo shows that the file is complete: "123\n" gives 123, while
// "123", "12a\n" and "0\n" give nothing.
std::optional<unsigned long> LauncherPid(std::string_view text) {
    if (text.empty() || text.back() != '\n')
        return std::nullopt;
    text.remove_suffix(1);
    unsigned long pid = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), pid);
    if (error != std::errc() || end != text.data() + text.size() || pid == 0)
        return std::nullopt;
    return pid;
}

std::optional<THostProcessStat> ParseHostProcessStat(std::string_view text) {
    // "pid (name) S ppid ...": the name may hold spaces and parentheses, so fields count from the
    // last ") "; the start time is the 22nd field, 19 after the state.
    const auto close = text.rfind(") ");
    if (close == std::string_view::npos)
        return std::nullopt;
    text.remove_prefix(close + 2);
    THostProcessStat stat;
    // Field 0 is the state, which must be a single letter. After 19 fields are skipped, the text
    // begins at the start time.
    for (int field = 0; field < 19; ++field) {
        const auto space = text.find(' ');
        // A space at position 0 means an empty field, so the line is refused.
        if (space == 0 || space == std::string_view::npos)
            return std::nullopt;
        if (field == 0) {
            if (space != 1)
                return std::nullopt;
            stat.State = text[0];
        }
        text.remove_prefix(space + 1);
    }
    // The start time runs to the next space or newline, or to the end of the text.
    const auto end = text.find_first_of(" \n");
    const std::string_view start = text.substr(0, end);
    const auto [last, error] = std::from_chars(start.data(), start.data() + start.size(), stat.StartTime);
    if (start.empty() || error != std::errc() || last != start.data() + start.size())
        return std::nullopt;
    return stat;
}

} // namespace rt::pipe
