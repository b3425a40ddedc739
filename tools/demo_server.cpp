// Serves the demo web app on 127.0.0.1 until the process is ended.
#include "LocalHttpServer.h"

#include <cstdio>
#include <cwchar>
#include <cstdlib>

int wmain(int argc, wchar_t** argv) {
    unsigned short port = 0;
    if (argc > 2 && std::wcscmp(argv[1], L"--port") == 0)
        port = static_cast<unsigned short>(std::wcstoul(argv[2], nullptr, 10));
    demo::TLocalHttpServer server(demo::DemoAppFolder(), port);
    if (!server.Listening()) {
        std::fprintf(stderr, "demo_server: port %u is in use\n", port);
        return 1;
    }
    std::printf("%ls\n", server.Url("/").c_str());
    std::fflush(stdout);
    for (;;)
        ::Sleep(INFINITE);
}
