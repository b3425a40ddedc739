#pragma once
// A small HTTP server on 127.0.0.1 for tests: fixed pages by path, one thread.
#include <winsock2.h>

#include <atomic>
#include <mutex>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

struct THttpPage {
    int Status = 200;
    std::string ContentType = "text/html; charset=utf-8";
    std::string Body;
};

class TLocalHttpServer {
public:
    explicit TLocalHttpServer(std::map<std::string, THttpPage> pages);
    ~TLocalHttpServer();
    unsigned short Port() const { return FPort; }
    std::wstring Url(const std::string& path) const;

private:
    void Serve();
    void Answer(SOCKET client);
    std::map<std::string, THttpPage> FPages;
    SOCKET FListener = INVALID_SOCKET;
    unsigned short FPort = 0;
    std::atomic<bool> FStopping{false};
    std::thread FThread;
    std::vector<std::thread> FClients;
    std::mutex FLock;
    std::vector<SOCKET> FOpen; // connections still being answered
};

// A port on which nothing listens (bound, then closed again).
unsigned short ClosedPort();

} // namespace testsupport
