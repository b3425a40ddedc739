// A stand-in for a Windows browser started with --remote-debugging-pipe: it takes its pipes
// from its C runtime's descriptors 3 and 4, answers every message by its id, and ends when
// its input ends (the host has gone or let go).
#include <io.h>
#include <windows.h>

#include <cstdlib>
#include <string>

int wmain(int argc, wchar_t** argv) {
    bool pipeSwitch = false, portSwitch = false;
    for (int i = 1; i < argc; ++i) {
        const std::wstring arg = argv[i];
        pipeSwitch = pipeSwitch || arg == L"--remote-debugging-pipe";
        portSwitch = portSwitch || arg.rfind(L"--remote-debugging-port", 0) == 0;
    }
    const HANDLE in = reinterpret_cast<HANDLE>(_get_osfhandle(3));
    const HANDLE out = reinterpret_cast<HANDLE>(_get_osfhandle(4));
    if (in == INVALID_HANDLE_VALUE || out == INVALID_HANDLE_VALUE)
        return 3;
    std::string buffer;
    char chunk[4096];
    DWORD got = 0;
    while (::ReadFile(in, chunk, sizeof chunk, &got, nullptr) && got > 0) {
        buffer.append(chunk, got);
        for (std::size_t end; (end = buffer.find('\0')) != std::string::npos;) {
            const std::string message = buffer.substr(0, end);
            buffer.erase(0, end + 1);
            const std::size_t at = message.find("\"id\":");
            const long id = at == std::string::npos ? 0 : std::strtol(message.c_str() + at + 5, nullptr, 10);
            std::string answer =
                "{\"id\":" + std::to_string(id) +
                ",\"result\":{\"product\":\"PipeStandIn/1.0\",\"pipe\":" + (pipeSwitch ? "true" : "false") +
                ",\"port\":" + (portSwitch ? "true" : "false") + "}}";
            answer.push_back('\0');
            DWORD written = 0;
            if (!::WriteFile(out, answer.data(), static_cast<DWORD>(answer.size()), &written, nullptr))
                return 4;
        }
    }
    return 0;
}
