/*
 * Tests the helpers for talking to a browser over pipes: Base64, splitting NUL-ended messages, the
 * block that hands over pipe handles, and reading the launcher's pid and a process's stat line. On
 * POSIX it also runs the launcher script under /bin/sh with a small shell browser. The test opens
 * both named pipes, writes the handshake and two messages, reads both answers back, and checks
 * that closing its end makes the browser exit.
 */
#include "runtime/Base64.h"
#include "runtime/BrowserPipeRules.h"

#include <gtest/gtest.h>

#include <cstring>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#endif

using namespace rt;
using namespace rt::pipe;

// Round trips cover every padding length, the empty string, and NUL and 0xFF bytes. A character
// outside the alphabet, or padding followed by more data, makes decoding fail.
TEST(BrowserPipeRules, Base64) {
    for (const std::string& s :
         {std::string(""), std::string("f"), std::string("fo"), std::string("foo"), std::string("foob"),
          std::string("fooba"), std::string("foobar"), std::string("\0\xff\x10", 3)}) {
        SCOPED_TRACE(s);
        EXPECT_EQ(Base64Decode(Base64Encode(s)), s);
    }
    EXPECT_EQ(Base64Encode("foobar"), "Zm9vYmFy");
    EXPECT_FALSE(Base64Decode("Zm9v!").has_value());
    EXPECT_FALSE(Base64Decode("Zg==Zg==").has_value());
}

// EncodeMessage adds one NUL at the end. The splitter keeps bytes between Feed calls and hands
// back a whole message from Next only once its NUL has arrived, so an empty message still comes
// out as "".
TEST(BrowserPipeRules, MessagesAreSplitAtEachNulAcrossReads) {
    EXPECT_EQ(EncodeMessage(R"({"id":1})"), std::string("{\"id\":1}\0", 9));
    TMessageSplitter splitter;
    const std::string stream =
        EncodeMessage("first") + EncodeMessage("") + EncodeMessage("{\"a\":\"b\"}") + "par";
    // Byte by byte, as a pipe may hand them over.
    std::vector<std::string> got;
    for (const char c : stream) {
        splitter.Feed(std::string_view(&c, 1));
        while (auto message = splitter.Next())
            got.push_back(*message);
    }
    EXPECT_EQ(got, (std::vector<std::string>{"first", "", "{\"a\":\"b\"}"}));
    // The "par" left over from the stream above is joined with this feed, which ends the message.
    splitter.Feed(std::string("tial\0", 5));
    EXPECT_EQ(splitter.Next(), "partial");
    EXPECT_FALSE(splitter.Next().has_value());
    EXPECT_FALSE(splitter.Failed());
}

// The limit applies to a message that has not ended yet. 999 bytes and a NUL pass. After that,
// eleven chunks of 100 bytes are fed: the splitter has not failed with 1000 bytes held, but has
// failed with 1100. Once failed, it gives nothing, not even after a NUL.
TEST(BrowserPipeRules, AMessageWithoutEndPastTheLimitStopsTheSplitter) {
    TMessageSplitter splitter(1000);
    splitter.Feed(std::string(999, 'x') + '\0');
    EXPECT_EQ(splitter.Next(), std::string(999, 'x')); // within the limit
    const std::string chunk(100, 'x');
    for (std::size_t fed = 0; fed <= 1000; fed += chunk.size()) {
        EXPECT_FALSE(splitter.Failed());
        splitter.Feed(chunk);
        ASSERT_FALSE(splitter.Next().has_value());
    }
    EXPECT_TRUE(splitter.Failed());
    splitter.Feed(std::string("\0", 1));
    EXPECT_FALSE(splitter.Next().has_value());
}

TEST(BrowserPipeRules, TheDescriptorBlockGivesTheBrowserItsPipesAsThreeAndFour) {
    // The block is a 4-byte count, then one flag byte per descriptor, then one 8-byte handle per
    // descriptor, with no padding: 4 + 5 + 40 bytes.
    const std::string block = DescriptorBlock(0x1234, 0xABCDEF);
    ASSERT_EQ(block.size(), 4u + 5u + 5u * 8u); // packed: count, flags, handles
    std::uint32_t count = 0;
    std::memcpy(&count, block.data(), 4);
    EXPECT_EQ(count, 5u);
    // Descriptors 0 to 2 closed (the standard handles stand), 3 and 4 open pipes.
    EXPECT_EQ(block.substr(4, 5), std::string("\0\0\0\x09\x09", 5));
    // Builds a handle from byte 7 down to byte 0, so the last byte is the most significant: the
    // handles are stored little-endian.
    const auto handle = [&](int fd) {
        std::uint64_t value = 0;
        for (int i = 7; i >= 0; --i)
            value = (value << 8) | static_cast<unsigned char>(block[9 + fd * 8 + i]);
        return value;
    };
    // Descriptors 0 to 2 carry a handle with all bits set.
    for (int fd = 0; fd < 3; ++fd)
        EXPECT_EQ(handle(fd), ~std::uint64_t{0}) << fd;
    EXPECT_EQ(handle(3), 0x1234u);
    EXPECT_EQ(handle(4), 0xABCDEFu);
}

// A pid is read only from digits ended by a newline. Text without the newline, with other
// characters, or giving 0 or a negative number yields nothing, so a pid file that is only partly
// written is not read.
TEST(BrowserPipeRules, TheLauncherPidIsReadOnlyOnceComplete) {
    struct Case {
        const char* Text;
        unsigned long Pid;
    } cases[] = {{"4711\n", 4711}, {"4711", 0}, {"", 0}, {"\n", 0}, {"47x1\n", 0}, {"0\n", 0}, {"-3\n", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(LauncherPid(c.Text).value_or(0), c.Pid);
    }
}

// The state is the character after the last ") ", so a command name that itself holds ") " is
// passed over. The start time is field 22 of the stat line. A line cut before it, a start time
// that is not a number, or a state longer than one character yields nothing.
TEST(BrowserPipeRules, TheHostProcessStatGivesStateAndStartTime) {
    const struct {
        const char* Text;
        char State;
        unsigned long long StartTime; // 0: not read
    } cases[] = {
        {"25233 (cat) R 25189 25189 15057 0 -1 4194304 98 0 0 0 0 0 0 0 20 0 1 0 1410495 3133440 380\n", 'R',
         1410495},
        {"7 (a) b) (c) S 1 1 1 0 -1 0 0 0 0 0 0 0 0 0 20 0 1 0 99 0 0", 'S', 99}, // a name with ") "
        {"7 (x) Z 1 1 1 0 -1 0 0 0 0 0 0 0 0 0 20 0 1 0 123456789012\n", 'Z', 123456789012},
        {"7 (x) R 1 1 1 0 -1 0 0 0 0 0 0 0 0 0 20 0 1 0", 0, 0}, // cut before the start time
        {"7 (x) R 1 1 1 0 -1 0 0 0 0 0 0 0 0 0 20 0 1 0 12x4 5", 0, 0},
        {"7 (x) RS 1 1 1 0 -1 0 0 0 0 0 0 0 0 0 20 0 1 0 5 5", 0, 0},
        {"no process", 0, 0},
        {"", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        const auto stat = ParseHostProcessStat(c.Text);
        ASSERT_EQ(stat.has_value(), c.StartTime != 0);
        if (stat) {
            EXPECT_EQ(stat->State, c.State);
            EXPECT_EQ(stat->StartTime, c.StartTime);
        }
    }
}

#ifndef _WIN32
// The launcher itself, with /bin/sh, and a stand-in browser that answers each message on its
// descriptor 4; this test plays the host's part.
namespace {

// A file that does not exist yet reads as an empty string, which LauncherPid turns down, so the
// caller simply polls again.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// With WNOHANG, waitpid returns 0 while the child still runs. Once it has exited it is reaped, and
// later calls return -1, which also counts as not running.
bool Running(pid_t pid) {
    return ::waitpid(pid, nullptr, WNOHANG) == 0;
}

} // namespace

TEST(BrowserPipeRules, TheLauncherConnectsTheHostAndTheBrowserEndsWithTheHostsEnd) {
    char pattern[] = "/tmp/md-launcher-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::filesystem::path folder = pattern;
    const std::string script = LauncherScript();
    // The stand-in: reads NUL-ended messages from 3 and answers on 4 until its input ends.
    const char* browser = "while IFS= read -r -d '' m <&3; do printf 're:%s\\0' \"$m\" >&4; done; "
                          "echo ended >ended";
    // The child runs the script with sh as $0, the folder as $1 and the browser command after it.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::execl("/bin/sh", "sh", "-c", script.c_str(), "sh", folder.c_str(), "/bin/bash", "-c", browser,
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    const auto pidFile = folder / kPidFile;
    std::optional<unsigned long> pid;
    // Polls for the pid file for up to 10 s, 1000 times 10 ms.
    for (int i = 0; i < 1000 && !pid; ++i) {
        pid = LauncherPid(ReadText(pidFile));
        if (!pid)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(pid.has_value());
    // Because exec keeps the process id, the pid in the file is that of the forked child.
    EXPECT_EQ(*pid, static_cast<unsigned long>(child)); // the browser keeps the launcher's pid
    // Both named pipes must be FIFOs that only the owner can read and write.
    for (const char* name : {kToBrowserFifo, kFromBrowserFifo}) {
        struct stat info {};
        ASSERT_EQ(::stat((folder / name).c_str(), &info), 0) << name;
        EXPECT_TRUE(S_ISFIFO(info.st_mode)) << name;
        EXPECT_EQ(info.st_mode & 0777, 0600u) << name; // the owner's alone
    }
    // The host's opens find a peer at once (a blocking open would hang this test).
    const int toBrowser = ::open((folder / kToBrowserFifo).c_str(), O_WRONLY | O_NONBLOCK);
    const int fromBrowser = ::open((folder / kFromBrowserFifo).c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(toBrowser, 0);
    ASSERT_GE(fromBrowser, 0);
    ::fcntl(fromBrowser, F_SETFL, 0);
    const std::string out = std::string(kHandshake) + EncodeMessage("abc") + EncodeMessage("{\"id\":1}");
    ASSERT_EQ(::write(toBrowser, out.data(), out.size()), static_cast<ssize_t>(out.size()));
    TMessageSplitter splitter;
    std::vector<std::string> answers;
    char buffer[256];
    // The answers may come in pieces or several at once, so reads go through a splitter until two
    // whole messages are in.
    while (answers.size() < 2) {
        const ssize_t got = ::read(fromBrowser, buffer, sizeof buffer);
        ASSERT_GT(got, 0);
        splitter.Feed(std::string_view(buffer, static_cast<std::size_t>(got)));
        while (auto message = splitter.Next())
            answers.push_back(*message);
    }
    EXPECT_EQ(answers, (std::vector<std::string>{"re:abc", "re:{\"id\":1}"}));
    // The names are gone once both sides hold their ends.
    for (int i = 0; i < 200 && std::filesystem::exists(folder / kToBrowserFifo); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(std::filesystem::exists(folder / kToBrowserFifo));
    EXPECT_FALSE(std::filesystem::exists(folder / kFromBrowserFifo));

    // The host's end closes: the browser reads the end of its input and ends.
    ::close(toBrowser);
    bool ended = false;
    // Polls for up to 5 s for the child to exit.
    for (int i = 0; i < 500 && !ended; ++i) {
        ended = !Running(child);
        if (!ended)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(ReadText(folder / "ended"), "ended\n");
    // With the browser gone its writing end is closed, so a read returns 0 for end of file.
    EXPECT_EQ(::read(fromBrowser, buffer, sizeof buffer), 0); // and its end closed with it
    ::close(fromBrowser);
    // Kills and reaps a child that outlived the wait, so the test leaves no process behind.
    if (!ended)
        ::kill(child, SIGKILL), ::waitpid(child, nullptr, 0);
    std::filesystem::remove_all(folder);
}
#endif
