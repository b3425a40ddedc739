/*
 * Serves fixed pages over HTTP on a loopback port the system picks, for tests. The constructor
 * binds and listens, then one thread accepts connections and starts a thread per client. Each
 * client thread reads a request head, looks its path up in the page map and writes one response
 * before closing. Open client sockets are shared under FLock so the destructor can shut idle ones
 * down; the destructor joins the accept thread before the client threads, because the accept
 * thread is what adds to FClients.
 */
#include "LocalHttpServer.h"

#include <ws2tcpip.h>

namespace testsupport {
namespace {

struct WinsockSession {
    WinsockSession() {
        WSADATA data;
        ::WSAStartup(MAKEWORD(2, 2), &data);
    }
};

SOCKET BindLoopback(unsigned short& port) {
    static WinsockSession winsock;
    SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    int length = sizeof address;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return s;
}

} // namespace

TLocalHttpServer::TLocalHttpServer(std::map<std::string, THttpPage> pages) : FPages(std::move(pages)) {
    FListener = BindLoopback(FPort);
    ::listen(FListener, 16);
    FThread = std::thread([this] { Serve(); });
}

TLocalHttpServer::~TLocalHttpServer() {
    // Set before the wake connection, so Serve sees it once accept returns and closes that client
    // instead of answering it.
    FStopping = true;
    // Closing the socket does not wake a blocked accept everywhere (Wine): a last client does.
    SOCKET wake = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(FPort);
    ::connect(wake, reinterpret_cast<sockaddr*>(&address), sizeof address);
    // After this join nothing else appends to FClients, so the loop below walks a list that no
    // longer changes.
    FThread.join();
    ::closesocket(wake);
    ::closesocket(FListener);
    // A browser keeps idle connections open: end them, so their threads return.
    {
        std::lock_guard lock(FLock);
        for (SOCKET client : FOpen)
            ::shutdown(client, SD_BOTH);
    }
    for (auto& client : FClients)
        client.join();
}

std::wstring TLocalHttpServer::Url(const std::string& path) const {
    return L"http://127.0.0.1:" + std::to_wstring(FPort) + std::wstring(path.begin(), path.end());
}

void TLocalHttpServer::Serve() {
    // A browser opens spare connections before it asks anything: each gets its own thread,
    // and a silent one is given up on after a while.
    while (!FStopping) {
        SOCKET client = ::accept(FListener, nullptr, nullptr);
        if (client == INVALID_SOCKET)
            return;
        if (FStopping) {
            ::closesocket(client);
            return;
        }
        // On Windows SO_RCVTIMEO takes a DWORD of milliseconds; a client silent for 5 s makes recv
        // fail and its thread return.
        const DWORD timeout = 5000;
        ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout),
                     sizeof timeout);
        {
            std::lock_guard lock(FLock);
            FOpen.push_back(client);
        }
        FClients.emplace_back([this, client] { Answer(client); });
    }
}

void TLocalHttpServer::Answer(SOCKET client) {
    // Removes the socket from FOpen and closes it on every return path, including a failed recv.
    struct Done {
        TLocalHttpServer& Server;
        SOCKET Client;
        ~Done() {
            std::lock_guard lock(Server.FLock);
            std::erase(Server.FOpen, Client);
            ::closesocket(Client);
        }
    } done{*this, client};
    std::string request;
    char buffer[4096];
    // Only the head is read, up to its blank line; any body is ignored.
    while (request.find("\r\n\r\n") == std::string::npos) {
        const int got = ::recv(client, buffer, sizeof buffer, 0);
        if (got <= 0)
            return;
        request.append(buffer, static_cast<std::size_t>(got));
    }
    const auto first = request.find(' ');
    const auto second = request.find(' ', first + 1);
    // "GET /app.css?v=2 HTTP/1.1" gives "/app.css?v=2", which the next line cuts to "/app.css".
    std::string path = first == std::string::npos ? "/" : request.substr(first + 1, second - first - 1);
    if (const auto query = path.find('?'); query != std::string::npos)
        path.resize(query);
    const auto it = FPages.find(path);
    const THttpPage page = it != FPages.end() ? it->second : THttpPage{404, "text/plain", "not found"};
    const std::string response = "HTTP/1.1 " + std::to_string(page.Status) +
                                 " OK\r\nContent-Type: " + page.ContentType +
                                 "\r\nContent-Length: " + std::to_string(page.Body.size()) +
                                 "\r\nConnection: close\r\nCache-Control: no-store\r\n\r\n" + page.Body;
    ::send(client, response.data(), static_cast<int>(response.size()), 0);
    ::shutdown(client, SD_SEND);
}

// Binds a loopback port and closes it at once, so nothing is listening on the port returned.
unsigned short ClosedPort() {
    unsigned short port = 0;
    SOCKET s = BindLoopback(port);
    ::closesocket(s);
    return port;
}

} // namespace testsupport
