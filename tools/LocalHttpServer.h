#pragma once
// A small HTTP server on 127.0.0.1 for the demo and the tests: fixed pages by path, or the
// files of a folder (a path without a file behind it gets the folder's index.html, so a
// single-page app answers every one of its addresses).
#include "common/SocketHandle.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace demo {

struct THttpPage {
    int Status = 200;
    std::string ContentType = "text/html; charset=utf-8";
    std::string Body;
};

class TLocalHttpServer {
public:
    // Port 0 takes any free port.
    explicit TLocalHttpServer(std::map<std::string, THttpPage> pages, unsigned short port = 0);
    explicit TLocalHttpServer(std::wstring folder, unsigned short port = 0);
    ~TLocalHttpServer();
    TLocalHttpServer(const TLocalHttpServer&) = delete;
    TLocalHttpServer& operator=(const TLocalHttpServer&) = delete;

    // False when the port could not be bound.
    bool Listening() const { return static_cast<bool>(FListener); }
    unsigned short Port() const { return FPort; }
    std::wstring Url(const std::string& path) const;

    // What a request path answers with: a fixed page, a file of the folder, or 404.
    THttpPage PageFor(const std::string& path) const;

private:
    void Start(unsigned short port);
    void Serve();
    void Answer(vex::UniqueSocket client);
    std::map<std::string, THttpPage> FPages;
    std::wstring FFolder;
    vex::UniqueSocket FListener;
    unsigned short FPort = 0;
    std::atomic<bool> FStopping{false};
    std::thread FThread;
    std::vector<std::thread> FClients;
    std::mutex FLock;
    std::vector<SOCKET> FOpen; // connections still being answered
};

// A port on which nothing listens (bound, then closed again).
unsigned short ClosedPort();

// A port that takes connections and never answers: a request to it stays pending until it goes.
class TSilentPort {
public:
    TSilentPort();
    bool Listening() const { return static_cast<bool>(FListener); }
    unsigned short Port() const { return FPort; }

private:
    unsigned short FPort = 0;
    vex::UniqueSocket FListener;
};

// The demo web app's files, beside the running program.
std::wstring DemoAppFolder();

} // namespace demo
